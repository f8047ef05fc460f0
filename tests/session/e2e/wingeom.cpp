// wingeom: what an end-to-end script asks of the program's own windows, which the script cannot see
// itself. Run under Wine beside the program:
//   wingeom <title> <id>          the screen centre "x y" of the window's item id (0: its client area)
//   wingeom <title> <id> <index>  the screen centre of list box item index
//   wingeom <title> <id> item <text>  the screen centre of the list box item of that text
//   wingeom <title> <id> text     the item's text, in UTF-8
//   wingeom <title> 0 close       asks the window to close
//   wingeom <title> <id> size     the item's client size "width height"
// The exit code is 1 when the window or the item does not exist or is hidden.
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

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3)
        return 2;
    HWND window = FindWindowW(nullptr, arguments[1]);
    if (!window || !IsWindowVisible(window))
        return 1;
    const int id = _wtoi(arguments[2]);
    HWND item = id ? GetDlgItem(window, id) : window;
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
    if (std::wcscmp(arguments[3], L"size") == 0) {
        RECT client{};
        GetClientRect(item, &client);
        char text[64];
        std::snprintf(text, sizeof text, "%ld %ld\n", client.right, client.bottom);
        Print(text);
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
