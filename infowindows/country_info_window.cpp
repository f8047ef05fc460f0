// VRHCCountryInfoWindow: the country table's window, its redraws and the anthem editing.
#include "country_info_window.h"
#include "control.h"
#include "country_info_drawing.h"
#include "data_path.h"
#include "game.h"
#include "info_panel_window.h"
#include "main_window_services.h"
#include "text.h"
#include <climits>

namespace {

// Keeps the country table as a finished picture in a bitmap, which painting and erasing only copy
// to the screen. A second, untouched copy of the background lets single cells be restored before
// their text is written again, so new figures do not pile up on old ones. Captions go into the
// picture before columns, and both before the window is shown. A click on an anthem cell moves one
// shared combo box over it and notes the country; when the list closes, the choice is stored, the
// columns are redrawn and the box is hidden.
constexpr int CLIENT_WIDTH = 603;
constexpr int CLIENT_HEIGHT = 513;
constexpr int CLIENT_HEIGHT_SIMPLE = 471;
constexpr int COLUMN_PITCH = 124;
constexpr int COLUMN_WIDTH = 122;
constexpr int ANTHEM_LIST_TOP = 193;
// For a combo box this height includes the dropped list, not just the closed field.
constexpr int ANTHEM_LIST_HEIGHT = 128;
// Anthem values below 50 index the anthem names; 50 and up are background music, so value 53 is
// music entry 3.
constexpr int FIRST_BGM_ANTHEM = 50;
constexpr int FONT_12 = 6;

// The simple mode picture goes with the lower client height. The caller owns the bitmap; null
// means that it did not load.
HBITMAP LoadBackground(const VRHCGame& game)
{
    std::string path;
    BuildDataPath(path, game.program.simpleMode ? "jineis.bmp" : "jinei.bmp", DF_BMP);
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// Runs draw with a memory DC that holds the bitmap; nothing without a bitmap.
template <typename Draw> void DrawInto(HBITMAP bitmap, Draw draw)
{
    if (!bitmap)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    // The bitmap must leave the DC before the DC is deleted, and a bitmap still selected in a DC
    // cannot be deleted or replaced by the redraw code.
    SelectObject(dc, old);
    DeleteDC(dc);
}

} // namespace

// Divides the point by the column and row pitch, then uses the remainders to reject the gaps. With
// x = 240 and y = 200, dx is 133 and dy is 7, which gives column 1, 9 pixels in, and so country 1.
int CountryInfoAnthemCellAt(int x, int y, bool simpleMode)
{
    const int pitch = CountryInfoLowerBase(simpleMode, false);
    const int dx = x - 107;
    const int dy = y - ANTHEM_LIST_TOP;
    // Negative offsets are tested first because integer division rounds toward zero: dx = -1 would
    // otherwise count as column 0.
    if (dx < 0 || dy < 0 || dx / COLUMN_PITCH > 3 || dy / pitch > 1)
        return -1;
    // A cell is 122 pixels wide within a pitch of 124, and 19 high, so remainders of 122 or 123
    // fall between two columns.
    if (dx % COLUMN_PITCH > COLUMN_WIDTH - 1 || dy % pitch > 18)
        return -1;
    return dx / COLUMN_PITCH + 4 * (dy / pitch);
}

VRHCCountryInfoWindow::VRHCCountryInfoWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_COUNTRYINFOWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_COUNTRY_INFO)
{
    LoadBackgrounds();
    Create();
}

VRHCCountryInfoWindow::~VRHCCountryInfoWindow()
{
    if (drawing)
        DeleteObject(drawing);
    if (clean)
        DeleteObject(clean);
}

HWND VRHCCountryInfoWindow::GetAnthemList() const { return anthemList ? anthemList->GetHandle() : nullptr; }

void VRHCCountryInfoWindow::LoadBackgrounds()
{
    // A missing picture leaves the window blank; a later redraw request loads it again.
    drawing = LoadBackground(game);
    // Loaded separately because the drawing is written on, while this copy has to stay free of
    // text to restore cells from.
    clean = LoadBackground(game);
}

// On a failed frame it stops before the combo box exists, which is why the other methods test the
// list for null.
bool VRHCCountryInfoWindow::Create()
{
    if (!CreateFixedFrame("陣営情報", CLIENT_WIDTH, game.program.simpleMode ? CLIENT_HEIGHT_SIMPLE : CLIENT_HEIGHT))
        return false;
    DrawLabels();
    DrawColumns();

    anthemList = new qfCComboBox(this, COUNTRY_INFO_ANTHEM_LIST_ID,
                                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE);
    anthemList->CreateAt({0, 0, COLUMN_WIDTH, ANTHEM_LIST_HEIGHT});
    HWND list = anthemList->GetHandle();
    ShowWindow(list, SW_HIDE);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(FONT_12)), FALSE);
    // The item data carries the anthem value, since positions do not match it: with 10 anthems,
    // the first music entry is at position 10 but has value 50.
    auto add = [list](const std::string& name, int data) {
        const LRESULT item = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (item >= 0)
            SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(data));
    };
    const CatalogueBlock& catalogue = game.catalogue;
    // The shorter of the two lists sets the limit, so that an offered anthem has both a name and a
    // wave file entry.
    const size_t anthems = std::min(catalogue.anthemNames.size(), catalogue.anthemWaveFiles.size());
    for (size_t entry = 0; entry < anthems && entry < FIRST_BGM_ANTHEM; ++entry)
        add(catalogue.anthemNames[entry], static_cast<int>(entry));
    // The anthem byte holds 50 + the entry, so music past what it can name is not offered.
    for (size_t entry = 0; entry < catalogue.bgmFileNames.size() && FIRST_BGM_ANTHEM + entry <= UCHAR_MAX; ++entry)
        add(catalogue.bgmFileNames[entry], FIRST_BGM_ANTHEM + static_cast<int>(entry));

    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

void VRHCCountryInfoWindow::DrawLabels()
{
    DrawInto(drawing, [this](HDC dc) { DrawCountryInfoLabels(dc, game, false); });
}

void VRHCCountryInfoWindow::DrawColumns()
{
    DrawInto(drawing, [this](HDC dc) { DrawCountryInfoColumns(dc, game, clean, true, false); });
}

// No erase is asked for, because painting covers the whole client area; UpdateWindow makes it
// happen at once.
void VRHCCountryInfoWindow::Refresh()
{
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
}

// Finds the country under the point, checks that its anthem may be edited, selects its present
// anthem in the list and places the list over the cell.
void VRHCCountryInfoWindow::ClickAnthem(int x, int y)
{
    const int country = CountryInfoAnthemCellAt(x, y, game.program.simpleMode != 0);
    if (country < 0 || !anthemList)
        return;
    const CountryRecord& record = game.countryTables.countries[country];
    if (record.control == CC_OUT_OF_PLAY)
        return;
    // In a network game, or a running mail game, only the local player's country can be edited;
    // otherwise it must be alive.
    if (game.IsNetworkGame() || (game.turn.gameRunning && game.remotePlay.mailGame)) {
        if (country != game.GetLocalPlayerCountry())
            return;
    } else if (record.status != CS_ALIVE) {
        return;
    }
    edited = country;
    HWND list = anthemList->GetHandle();
    // Clearing the selection first leaves the list without a choice when no item carries the
    // country's anthem value.
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
        if (SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == record.anthem) {
            SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            break;
        }
    const int base = country < 4 ? 0 : CountryInfoLowerBase(game.program.simpleMode != 0, false);
    SetWindowPos(list, HWND_TOP, CountryInfoColumnX(country), base + ANTHEM_LIST_TOP, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    SetFocus(list);
}

// Runs when the list closes, with or without a new choice. An unchanged value leaves the record
// alone, but the list is still hidden and the editing ended.
void VRHCCountryInfoWindow::ApplyAnthem()
{
    HWND list = GetAnthemList();
    const LRESULT item = list ? SendMessageA(list, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (edited >= 0 && edited < COUNTRY_COUNT && item != CB_ERR) {
        const LRESULT data = SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
        CountryRecord& record = game.countryTables.countries[edited];
        if (data >= 0 && data <= UCHAR_MAX && data != record.anthem) {
            record.anthem = static_cast<uint8_t>(data);
            if (edited == game.turn.state.currentCountry && game.services.mainWindow)
                game.services.mainWindow->PostPlayMusic(edited + 1, 1);
            // For values below 50 this unsigned subtraction wraps round, so the test of data
            // against 50 has to stand before the use of entry.
            const size_t entry = static_cast<size_t>(data) - FIRST_BGM_ANTHEM;
            if (data >= FIRST_BGM_ANTHEM && entry < game.catalogue.bgmPaths.size())
                CopyTextField(game.turn.state.anthemFiles[edited], ANTHEM_PATH_LENGTH,
                              game.catalogue.bgmPaths[entry].c_str());
        }
    }
    // Ends the edit, so a later call without a new click changes no record.
    edited = -1;
    DrawColumns();
    if (list)
        ShowWindow(list, SW_HIDE);
    Refresh();
}

int VRHCCountryInfoWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        const int height = game.program.simpleMode ? CLIENT_HEIGHT_SIMPLE : CLIENT_HEIGHT;
        DrawInto(drawing, [dc, height](HDC source) { BitBlt(dc, 0, 0, CLIENT_WIDTH, height, source, 0, 0, SRCCOPY); });
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT update{};
        if (!GetUpdateRect(handle, &update, FALSE))
            return 0;
        HDC target = reinterpret_cast<HDC>(message.wParam);
        DrawInto(drawing, [&](HDC source) {
            BitBlt(target, update.left, update.top, update.right - update.left, update.bottom - update.top, source,
                   update.left, update.top, SRCCOPY);
        });
        InvalidateRect(handle, &update, FALSE);
        message.result = 1;
        return 1;
    }
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign of client coordinates; without them -1 would arrive as
        // 65535.
        ClickAnthem(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)));
        BringWindowToTop(handle);
        message.result = 0;
        return 1;
    case UM_CHILD_REDRAW:
        // Captions are never erased one by one, so a full redraw starts from a fresh background,
        // then falls through to the columns. A rebuild needs only the columns.
        if (drawing)
            DeleteObject(drawing);
        drawing = LoadBackground(game);
        if (!clean)
            clean = LoadBackground(game);
        DrawLabels();
        [[fallthrough]];
    case UM_CHILD_REBUILD:
        DrawColumns();
        Refresh();
        message.result = 0;
        return 1;
    default:
        return qfCWindow::OnMessage(message);
    }
}

int VRHCCountryInfoWindow::OnCommand(WindowMessageRecord&, int id, int code)
{
    // Takes these two commands without acting, so they do not close the window.
    if (id == IDOK || id == IDCANCEL)
        return 1;
    if (id == COUNTRY_INFO_ANTHEM_LIST_ID && code == CBN_CLOSEUP) {
        ApplyAnthem();
        return 1;
    }
    return 0;
}
