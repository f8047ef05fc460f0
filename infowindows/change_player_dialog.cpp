/*
 * Shows a popup with a combo box per country and two buttons, over a bitmap that has the captions
 * and country names drawn into it once. Opening fills the combos from GetChangePlayerChoice. The
 * game stays untouched until OK, when UpdateData reads the combos back and hands each selection to
 * ApplyChangePlayerChoice. Cancelling, closing and right-clicking end through Finish with 0 and
 * change nothing. The window position is saved on destruction and restored on opening.
 */
#include "change_player_dialog.h"
#include "change_player_choices.h"
#include "control.h"
#include "data_path.h"
#include "dc.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "resource.h"
#include <cstring>
#include <string>

namespace {

constexpr int CLIENT_WIDTH = 603;
constexpr int CLIENT_HEIGHT = 169;
constexpr int COLUMN_WIDTH = 122;

// Countries four apart share a column: country 5 gives 107 + 124 * 1 = 231, the same x as country
// 1. Callers choose the block with country / 4.
int ColumnX(int country) { return 107 + 124 * (country % 4); }

void Centred(HDC dc, const char* text, int left, int top, int right, int bottom)
{
    RECT box{left, top, right, bottom};
    DrawTextA(dc, text, -1, &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

VRHCChangePlayerDialog::VRHCChangePlayerDialog(qfCWindow* parent, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PICTURE_POPUP), parent, nullptr), game(game)
{
    try {
        std::string path;
        face.LoadFromFile(BuildDataPath(path, "changeplayer.bmp", DF_BMP).c_str(), 0);
        hasFace = !face.IsEmpty();
    } catch (qfCError* error) {
        delete error;   // without its face the dialog still works
    }
}

// Captions and names go into the face itself, so every repaint shows them.
void VRHCChangePlayerDialog::DrawCaptions()
{
    if (!hasFace)
        return;
    // The screen DC needs the window handle, so this runs from OnInitDialog and not from the
    // constructor.
    HDC screen = GetDC(handle);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ oldBitmap = SelectObject(dc, face.GetHandle());
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(4));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const struct {
        const char* text;
        int top;
    } captions[] = {{"国      色", 6}, {"陣  営  名", 29}, {"参  戦  者", 50}};
    for (const auto& caption : captions)
        for (int block = 0; block < 2; ++block) {
            // The second block repeats the captions 69 pixels lower, so the first caption is drawn
            // at 6 and 75.
            const int top = caption.top + 69 * block;
            Centred(dc, caption.text, 4, top, 104, top + 14);
        }
    SetTextColor(dc, RGB(255, 255, 255));
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (game.countryTables.countries[country].control == CC_OUT_OF_PLAY)
            continue;
        const CountryRecord& record = game.countryTables.countries[country];
        // The name field may be filled to its last byte without a terminator, so strnlen bounds
        // the copy.
        const std::string name(record.name, strnlen(record.name, sizeof record.name));
        const int top = 27 + 69 * (country / 4);
        Centred(dc, name.c_str(), ColumnX(country), top, ColumnX(country) + COLUMN_WIDTH, top + 14);
    }
    // The old objects go back before the DC is deleted: a bitmap can be selected into one DC at a
    // time, and WM_PAINT needs the face again.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ReleaseDC(handle, screen);
}

int VRHCChangePlayerDialog::OnInitDialog()
{
    SetWindowTextA(handle, "ﾌﾟﾚｲﾔｰ変更");   // never shown (no caption bar); names the window for automation
    SetClientSize(handle, CLIENT_WIDTH, CLIENT_HEIGHT);
    CenterOnOwner(handle, OwnerHandle(parent));
    DrawCaptions();
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        auto* combo = new qfCComboBox(this, CHANGE_PLAYER_FIRST_COMBO + country,
                                      CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE);
        // For a drop-down list the height given at creation includes the opened list, not just the
        // closed box.
        combo->CreateAt({ColumnX(country), 46 + 69 * (country / 4), COLUMN_WIDTH, 64});
        HWND box = combo->GetHandle();
        SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(6)), FALSE);
        const ChangePlayerChoice choice = GetChangePlayerChoice(game, country);
        for (const char* item : choice.items)
            SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(choice.selected), 0);
        // A country that is out of play or destroyed still gets a box, greyed and showing its
        // single entry as the reason.
        EnableWindow(box, choice.enabled);
    }
    const struct {
        int id;
        const char* text;
        int x;
    } buttons[] = {{CHANGE_PLAYER_OK, "OK", 398}, {CHANGE_PLAYER_CANCEL, "ｷｬﾝｾﾙ", 504}};
    for (const auto& button : buttons) {
        auto* push = new qfCPushButton(this, button.id);
        push->CreateWithText(button.text, {button.x, 140, 96, 24});
        SendMessageA(push->GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(4)), FALSE);
    }
    RECT frame{};
    GetWindowRect(handle, &frame);
    ClampRectToWorkArea(frame);
    SetWindowPos(handle, nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Restoring comes after centring and clamping, so a remembered position overrides that default
    // and not the other way round.
    RestorePlacement("ChangePlayer", false, true);
    return 1;
}

int VRHCChangePlayerDialog::UpdateData(bool save)
{
    if (!save)
        return 1;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // A box without a selection answers CB_ERR, which is -1, and a disabled box answers 0 for
        // its single entry. ApplyChangePlayerChoice ignores both, so the loop needs no test of its
        // own.
        const int item = static_cast<int>(SendDlgItemMessageA(handle, CHANGE_PLAYER_FIRST_COMBO + country, CB_GETCURSEL, 0, 0));
        ApplyChangePlayerChoice(game, country, item);
    }
    return 1;
}

void VRHCChangePlayerDialog::Finish(int answer)
{
    // The selections are read before End, while the combo boxes still exist.
    if (answer == 1)
        UpdateData(true);
    End(answer);
}

int VRHCChangePlayerDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    message.result = 0;
    if (id == CHANGE_PLAYER_OK) {
        Finish(1);
        return 1;
    }
    // IDCANCEL is what the dialog keyboard handling sends for Escape.
    if (id == CHANGE_PLAYER_CANCEL || id == IDCANCEL) {
        Finish(0);
        return 1;
    }
    return 0;
}

int VRHCChangePlayerDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // The position has to be read while the window still exists; the message then goes on to
        // the base class.
        SavePlacement("ChangePlayer");
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(handle, &paint);
        // BeginPaint and EndPaint run even without a face, since an update region left unvalidated
        // would bring WM_PAINT back endlessly.
        if (hasFace)
            qfCDC(dc).DrawBitmap(0, 0, face.GetHandle(), {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT});
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND:
        // With a face the background is reported as erased, which avoids a flash before the bitmap
        // covers it. Without one the base class does the erasing.
        if (!hasFace)
            break;
        message.result = 1;
        return 1;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        Finish(0);
        message.result = 0;
        return 1;
    default: break;
    }
    return qfCModalDialog::OnMessage(message);
}
