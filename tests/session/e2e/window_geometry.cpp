// wingeom: what an end-to-end script asks of the program's own windows, which the script cannot see
// itself. Run under Wine beside the program:
//   wingeom <title> <id>          the screen centre "x y" of the window's item id (0: its client area)
//   wingeom <title> <id> <index>  the screen centre of list box item index
//   wingeom <title> <id> item <text>  the screen centre of the list box item of that text
//   wingeom <title> <id> text     the item's text, in UTF-8
//   wingeom <title> 0 close       asks the window to close
//   wingeom <title> <id> size     the item's client size "width height"
//   wingeom <title> 0 rect        the window's screen rectangle "left top right bottom"
//   wingeom <title> 0 hex <col> <row> <zoom> <map cols> <map rows>
//                                 the screen centre of a hex of the map window that is <title>, for a
//                                 map the view centres (smaller than the view); exit code 3 otherwise
//   wingeom <title> 0 covered <zoom> <map cols> <map rows>
//                                 "col row" of each hex of that map whose centre another window covers
//   wingeom <title> 0 windows     "class|title" of each other visible top-level window of its process
//   wingeom <title> <id> checked  1 when the button is checked, else 0
//   wingeom <title> <id> enabled  1 when the item takes input, else 0
// An id that is no child of the window names the first descendant with it (a control on a page panel).
//   wingeom <title> 0 owner       "class|above" of the window's owner, "above" when the window lies
//                                 over its owner in the stacking order ("below" otherwise)
// <title> "class:NAME" names the first visible window of that class, top-level or child.
// The exit code is 1 when the window or the item does not exist or is hidden.
#include "map_geometry.h"
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <shellapi.h>
#include <string>

namespace {

void Print(const std::string& text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void PrintCentre(HWND window, RECT rect)
{
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    char text[64];
    std::snprintf(text, sizeof text, "%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Print(text);
}

struct ClassSearch {
    const wchar_t* name;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<ClassSearch*>(parameter);
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    if (IsWindowVisible(window) && std::wcscmp(name, search->name) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK SearchTopLevel(HWND window, LPARAM parameter)
{
    if (MatchClass(window, parameter))
        EnumChildWindows(window, MatchClass, parameter);
    return reinterpret_cast<ClassSearch*>(parameter)->found == nullptr;
}

HWND FindTarget(const wchar_t* title)
{
    if (std::wcsncmp(title, L"class:", 6) != 0)
        return FindWindowW(nullptr, title);
    ClassSearch search{title + 6, nullptr};
    EnumWindows(SearchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One axis of the view's origin when the map is smaller than the view there: then the view centres
// it. False otherwise: the scroll bars of another process cannot be read under Wine, so a scrolled
// view is not known from outside.
bool CentredOrigin(int mapCount, int viewCount, int& origin)
{
    if (mapCount >= viewCount)
        return false;
    origin = ClampViewOrigin({0, 0}, {viewCount, viewCount}, mapCount, mapCount).col;
    return true;
}

// The hex layout the map view draws with, for a map the view centres; false otherwise.
bool CentredView(HWND map, int zoom, int mapCols, int mapRows, MapViewGeometry& view)
{
    RECT client{};
    GetClientRect(map, &client);
    view.d = HexSizeForZoom(zoom);
    view.width = client.right;
    view.height = client.bottom;
    const ViewExtent extent = view.GetViewSize();
    return CentredOrigin(mapCols, extent.cols, view.c0) && CentredOrigin(mapRows, extent.rows, view.r0);
}

// The screen centre of a hex on the map window.
int PrintHexCentre(HWND map, int col, int row, int zoom, int mapCols, int mapRows)
{
    MapViewGeometry view;
    if (!CentredView(map, zoom, mapCols, mapRows, view))
        return 3;
    if (!view.IsHexInView(col, row))
        return 1;
    const ViewPixel corner = view.HexToPoint(col, row);
    PrintCentre(map, RECT{corner.x, corner.y, corner.x + view.d, corner.y + view.d});
    return 0;
}

// The hexes a click would not reach: another window lies over their centre.
int PrintCoveredHexes(HWND map, int zoom, int mapCols, int mapRows)
{
    MapViewGeometry view;
    if (!CentredView(map, zoom, mapCols, mapRows, view))
        return 3;
    std::string lines;
    for (int row = 0; row < mapRows; ++row)
        for (int col = 0; col < mapCols; ++col) {
            const ViewPixel corner = view.HexToPoint(col, row);
            POINT centre{corner.x + view.d / 2, corner.y + view.d / 2};
            ClientToScreen(map, &centre);
            if (!view.IsHexInView(col, row) || WindowFromPoint(centre) != map)
                lines += std::to_string(col) + " " + std::to_string(row) + "\n";
        }
    Print(lines);
    return 0;
}

struct ProcessWindows {
    HWND self;
    DWORD process;
    std::string lines;
};

BOOL CALLBACK ListProcessWindow(HWND window, LPARAM parameter)
{
    auto* list = reinterpret_cast<ProcessWindows*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (window == list->self || process != list->process || !IsWindowVisible(window))
        return TRUE;
    wchar_t name[256] = L"";
    wchar_t title[256] = L"";
    GetClassNameW(window, name, 256);
    GetWindowTextW(window, title, 256);
    char utf8[1024] = "";
    std::wstring line = std::wstring(name) + L"|" + title;
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    list->lines += std::string(utf8) + "\n";
    return TRUE;
}

struct DescendantSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindDescendant(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<DescendantSearch*>(parameter);
    if (GetDlgCtrlID(window) != search->id)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindItem(HWND window, int id)
{
    if (HWND child = GetDlgItem(window, id))
        return child;
    DescendantSearch search{id, nullptr};
    EnumChildWindows(window, FindDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3)
        return 2;
    HWND window = FindTarget(arguments[1]);
    if (!window || !IsWindowVisible(window))
        return 1;
    const int id = _wtoi(arguments[2]);
    HWND item = id ? FindItem(window, id) : window;
    if (!item || !IsWindowVisible(item))
        return 1;
    if (count == 3) {
        RECT client{};
        GetClientRect(item, &client);
        PrintCentre(item, client);
        return 0;
    }
    if (std::wcscmp(arguments[3], L"close") == 0) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (std::wcscmp(arguments[3], L"owner") == 0) {
        HWND owner = GetWindow(window, GW_OWNER);
        if (!owner)
            return 1;
        bool above = false;
        for (HWND next = GetTopWindow(nullptr); next; next = GetWindow(next, GW_HWNDNEXT)) {
            if (next == window || next == owner) {
                above = next == window;
                break;
            }
        }
        wchar_t name[256] = L"";
        GetClassNameW(owner, name, 256);
        char utf8[512] = "";
        WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr);
        Print(std::string(utf8) + (above ? "|above\n" : "|below\n"));
        return 0;
    }
    if (std::wcscmp(arguments[3], L"windows") == 0) {
        ProcessWindows list{window, 0, {}};
        GetWindowThreadProcessId(window, &list.process);
        EnumWindows(ListProcessWindow, reinterpret_cast<LPARAM>(&list));
        Print(list.lines);
        return 0;
    }
    if (std::wcscmp(arguments[3], L"hex") == 0) {
        if (count < 9)
            return 2;
        return PrintHexCentre(item, _wtoi(arguments[4]), _wtoi(arguments[5]), _wtoi(arguments[6]), _wtoi(arguments[7]),
                              _wtoi(arguments[8]));
    }
    if (std::wcscmp(arguments[3], L"covered") == 0) {
        if (count < 7)
            return 2;
        return PrintCoveredHexes(item, _wtoi(arguments[4]), _wtoi(arguments[5]), _wtoi(arguments[6]));
    }
    if (std::wcscmp(arguments[3], L"size") == 0) {
        RECT client{};
        GetClientRect(item, &client);
        char text[64];
        std::snprintf(text, sizeof text, "%ld %ld\n", client.right, client.bottom);
        Print(text);
        return 0;
    }
    if (std::wcscmp(arguments[3], L"frame") == 0) {
        // The window's screen rectangle, its client origin on the screen and whether it is maximised.
        RECT outer{};
        GetWindowRect(item, &outer);
        POINT origin{0, 0};
        ClientToScreen(item, &origin);
        char text[128];
        std::snprintf(text, sizeof text, "%ld %ld %ld %ld %ld %ld %d\n", outer.left, outer.top, outer.right, outer.bottom,
                      origin.x, origin.y, IsZoomed(item) ? 1 : 0);
        Print(text);
        return 0;
    }
    if (std::wcscmp(arguments[3], L"rect") == 0) {
        RECT outer{};
        GetWindowRect(item, &outer);
        char text[80];
        std::snprintf(text, sizeof text, "%ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
        Print(text);
        return 0;
    }
    if (std::wcscmp(arguments[3], L"checked") == 0) {
        Print(SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1\n" : "0\n");
        return 0;
    }
    if (std::wcscmp(arguments[3], L"enabled") == 0) {
        Print(IsWindowEnabled(item) ? "1\n" : "0\n");
        return 0;
    }
    if (std::wcscmp(arguments[3], L"text") == 0) {
        wchar_t text[1024] = L"";
        // WM_GETTEXT, not GetWindowText: across processes only the message reads an edit's contents.
        SendMessageW(item, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
        char utf8[4096] = "";
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
        Print(std::string(utf8) + "\n");
        return 0;
    }
    int index = _wtoi(arguments[3]);
    if (std::wcscmp(arguments[3], L"item") == 0) {
        if (count < 5)
            return 2;
        index = -1;
        const int items = static_cast<int>(SendMessageW(item, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < items && index < 0; ++i) {
            wchar_t text[MAX_PATH] = L"";
            if (SendMessageW(item, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < MAX_PATH)
                SendMessageW(item, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            if (std::wcscmp(text, arguments[4]) == 0)
                index = i;
        }
        if (index < 0)
            return 1;
    }
    RECT rect{};
    if (SendMessageW(item, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return 1;
    PrintCentre(item, rect);
    return 0;
}
