// The mail slot dialog and the mail password dialog.
#include "mail_slot_dialog.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "mail_dialogs.h"
#include "mail_files.h"
#include "mail_turn_files.h"
#include "message_box.h"
#include "names.h"
#include "resource.h"
#include "save_game.h"
#include "skin_button.h"
#include "work_area.h"
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Row ids are this number plus the slot. With 20 slots they run from 1000 to 1019, just below
// ACT_ID; more slots would collide with the buttons.
constexpr int ROW_FIRST_ID = 1000;
constexpr int ROW_WIDTH = 656;
constexpr int ROW_HEIGHT = 20;
// Leaves a margin of 8 on both sides of a 656 wide row. Twenty rows starting at 36 end at 436,
// above the buttons at 448.
constexpr int CLIENT_WIDTH = 672;
constexpr int CLIENT_HEIGHT = 480;
constexpr int ACT_ID = 1020;
constexpr int CLOSE_ID = 1026;

// Record texts have a fixed size and may fill it without a closing zero, so the length is capped
// by the size of the field.
std::string Field(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

// Builds the path of a slot's file in the mail folder from its match name: a match named "abc"
// with extension "mxs" gives abc.mxs.
std::string MatchFilePath(const MailSlotRecord& record, const char* extension)
{
    std::string path;
    VRHCGame::BuildDataPath(path, (Field(record.matchName, sizeof record.matchName) + "." + extension).c_str(), DF_MAIL);
    return path;
}

} // namespace

// Values 1000 and 1001 mark a match that is over and get words; others are turn numbers padded to
// three digits, so 7 gives "007". Choosable relies on the same limit of 1000.
std::string MailSlotTurnText(const MailSlotRecord& record)
{
    if (record.turnWord == 1000)
        return "End";
    if (record.turnWord == 1001)
        return "敗北";
    char text[16];
    snprintf(text, sizeof text, "%03d", record.turnWord);
    return text;
}

// ---- rows ----

VRHCMailSlotRow::VRHCMailSlotRow(VRHCMailSlotDialog* dialog, int slot)
    : qfCControl("BUTTON", dialog, ROW_FIRST_ID + slot, BS_OWNERDRAW), dialog(dialog), slot(slot)
{
    // Slot 3 lies at y = 36 + 60 = 96. OnDrawItem copies the background from this same place, so
    // the two formulas must stay equal.
    CreateAt({8, 36 + ROW_HEIGHT * slot, ROW_WIDTH, ROW_HEIGHT});
}

void VRHCMailSlotRow::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // Composed off screen, then copied, so that a repaint never flickers through the background.
    HDC dc = CreateCompatibleDC(item->hDC);
    HBITMAP picture = CreateCompatibleBitmap(item->hDC, ROW_WIDTH, ROW_HEIGHT);
    HGDIOBJ oldPicture = SelectObject(dc, picture);
    RECT whole = {0, 0, ROW_WIDTH, ROW_HEIGHT};
    // A new bitmap has undefined contents; black gives it a ground wherever the picture does not
    // cover the row.
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The chosen or pressed row takes the highlight strip at y = 300 of the button picture.
    // Another row copies the part of the dialog's background it covers and so looks transparent.
    if (slot == dialog->selected || (item->itemState & ODS_SELECTED))
        CopyPictureRect(dialog->buttons, dc, 0, 0, 0, 300, ROW_WIDTH, ROW_HEIGHT);
    else
        CopyPictureRect(dialog->background, dc, 0, 0, 8, 36 + ROW_HEIGHT * slot, ROW_WIDTH, ROW_HEIGHT);
    HFONT listFont = dialog->game.GetFont(6);   // the game's list font
    // A missing list font falls back to the system's font. The list font belongs to the game and
    // is not deleted here.
    HGDIOBJ oldFont = SelectObject(dc, listFont ? static_cast<HGDIOBJ>(listFont) : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, (item->itemState & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX keeps an ampersand in a match or map name from being drawn as an underline.
    auto text = [dc](const std::string& value, int left, int right, UINT format) {
        RECT box = {left, 4, right, 16};
        DrawTextA(dc, value.c_str(), -1, &box, format | DT_SINGLELINE | DT_NOPREFIX);
    };
    const MailSlotRecord& record = dialog->GetRecord(slot);
    if (!record.inUse) {
        text("新            規", 92, 332, DT_CENTER);
    } else {
        char date[32], time[32];
        // saveTime holds month, day, hour, minute and second in this order; the year has its own
        // field.
        snprintf(date, sizeof date, "%04d/%02d/%02d", record.saveYear, record.saveTime[0], record.saveTime[1]);
        snprintf(time, sizeof time, "%02d:%02d:%02d", record.saveTime[2], record.saveTime[3], record.saveTime[4]);
        text(Field(record.matchName, sizeof record.matchName), 8, 80, DT_LEFT);
        text(Field(record.mapName, sizeof record.mapName), 92, 332, DT_LEFT);
        text(date, 348, 408, DT_LEFT);
        text(time, 424, 472, DT_LEFT);
        text(MailSlotTurnText(record), 492, 516, DT_LEFT);
        // Only sides below 8 have a name to look up; another value leaves the column blank.
        text(record.sideInCharge < 8 ? GetSideColorName(record.sideInCharge) : "", 536, 592, DT_CENTER);
        text(dialog->IsAwaiting(slot) ? "未行動" : "行動済", 600, 648, DT_CENTER);
    }
    // The old font and bitmap go back before the deletions, because a bitmap still selected into a
    // device context cannot be deleted.
    SelectObject(dc, oldFont);
    BitBlt(item->hDC, 0, 0, ROW_WIDTH, ROW_HEIGHT, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldPicture);
    DeleteObject(picture);
    DeleteDC(dc);
}

// ---- slot dialog ----

VRHCMailSlotDialog::VRHCMailSlotDialog(qfCWindow* parent, VRHCGame& game, int mode, bool network)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_THINK_RULE_LIST), parent, nullptr), game(game), mode(mode), network(network)
{
    LoadFolderPicture(background, "slot_mail.bmp");
    LoadFolderPicture(buttons, "edit_btn.bmp");
    // All records are read before the window exists, because OnInitDialog and the rows' painting
    // work from them.
    for (int slot = 0; slot < MAIL_SLOT_COUNT; ++slot) {
        try {
            game.ReadMailSlot(slot, records[slot]);
        } catch (qfCError* error) {
            delete error;   // an unreadable slot shows as free and cannot be loaded
            memset(&records[slot], 0, sizeof records[slot]);
        }
    }
}

bool VRHCMailSlotDialog::IsAwaiting(int slot) const
{
    const MailSlotRecord& record = records[slot];
    // The tests run left to right, so a free slot or a side outside the range is settled without
    // building a path or asking about a turn file.
    return record.inUse && record.sideInCharge < 8 &&
           IsMailMatchAwaitingSide(MatchFilePath(record, "mxs").c_str(), record.sideInCharge, record.lastImportSaved);
}

// Decides which rows are enabled. A disabled row cannot be clicked, so Act does not test the
// choice against the mode again.
bool VRHCMailSlotDialog::Choosable(int slot) const
{
    const MailSlotRecord& record = records[slot];
    switch (mode) {
    case MSD_NEW:
    case MSD_CONVERT:
        return !record.inUse;
    case MSD_LOAD:
        // A finished match, with turn word 1000 or above, cannot be loaded. A free slot can be
        // picked here too, except for a network session.
        return record.inUse ? record.turnWord < 1000 : !network;
    case MSD_DELETE:
        return record.inUse != 0;
    default:
        return false;
    }
}

int VRHCMailSlotDialog::OnInitDialog()
{
    SetWindowTextA(handle, "メール対戦");
    RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    // The size wanted is that of the client area, so the borders given by the window's own styles
    // are added to it.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE)));
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The screen is the fallback for centring when there is no owner or it is minimized and has no
    // useful client area.
    RECT owner = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND ownerWindow = GetWindow(handle, GW_OWNER);
    if (ownerWindow && !IsIconic(ownerWindow)) {
        GetClientRect(ownerWindow, &owner);
        // Two points are mapped at once, which turns the whole rectangle into screen coordinates.
        MapWindowPoints(ownerWindow, nullptr, reinterpret_cast<POINT*>(&owner), 2);
    }
    // With an owner 1024 wide at x = 0 and a dialog 672 wide, the left edge comes to 176.
    RECT placed = {owner.left + (owner.right - owner.left - width) / 2, owner.top + (owner.bottom - owner.top - height) / 2, 0, 0};
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    ClampRectToWorkArea(placed);
    SetWindowPos(handle, nullptr, placed.left, placed.top, width, height, SWP_NOZORDER);
    // Uses the same key as SavePlacement in WM_DESTROY. It comes after the centring, which would
    // otherwise overwrite the position it sets.
    RestorePlacement("MailVsSlot", false, false);
    for (int slot = 0; slot < MAIL_SLOT_COUNT; ++slot) {
        rows[slot] = new VRHCMailSlotRow(this, slot);
        EnableWindow(rows[slot]->GetHandle(), Choosable(slot));
    }
    const int actFace = mode == MSD_NEW ? 5 : mode == MSD_DELETE ? 1 : 3;
    VRHCEditButton72* act = new VRHCEditButton72(this, actFace, ACT_ID, 504, 448);
    // Stays disabled until a row is picked; OnCommand enables it.
    EnableWindow(act->GetHandle(), FALSE);
    VRHCEditButton72* close = new VRHCEditButton72(this, 2, CLOSE_ID, 592, 448);
    // Enter goes to the close button at first, so that a stray key press neither starts nor
    // deletes a match.
    SendMessageA(handle, DM_SETDEFID, CLOSE_ID, 0);
    SetFocus(close->GetHandle());
    return 0;
}

int VRHCMailSlotDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id >= ROW_FIRST_ID && id < ROW_FIRST_ID + MAIL_SLOT_COUNT) {
        int previous = selected;
        selected = id - ROW_FIRST_ID;
        // The highlight is drawn from selected, so both the row that loses it and the row that
        // gains it need a repaint. No erasing is needed, as a row paints its whole area.
        if (previous >= 0 && rows[previous])
            InvalidateRect(rows[previous]->GetHandle(), nullptr, FALSE);
        InvalidateRect(rows[selected]->GetHandle(), nullptr, FALSE);
        EnableWindow(GetDlgItem(handle, ACT_ID), TRUE);
        // The row is already selected at this point, so a double click acts on the row under the
        // pointer.
        if (code == BN_DOUBLECLICKED)
            Act();
        return 1;
    }
    switch (id) {
    case ACT_ID:
        Act();
        return 1;
    case CLOSE_ID:
    case IDCANCEL:
        End(0);
        return 1;
    default:
        return 0;
    }
}

// Deletes the slot in delete mode and stays open; in the other modes it only closes with 1, and
// the caller takes the slot from GetSelected.
void VRHCMailSlotDialog::Act()
{
    if (selected < 0 || selected >= MAIL_SLOT_COUNT)
        return;
    if (mode != MSD_DELETE) {
        if (network) {
            // A match for the session must give every participant a country.
            SaveSummaryRecord summary;
            // Stays false when no summary was read, and the participants are then not checked.
            bool read = false;
            try {
                read = game.ReadMailMatchSummary(selected, summary);
            } catch (qfCError* error) {
                error->Show(handle, nullptr);
                delete error;
                return;
            }
            // With 3 countries alive and 4 participants the match is refused, and the dialog stays
            // open for another choice.
            if (read && summary.countriesAlive < game.remotePlay.participants.CountParticipants()) {
                ShowMessageBox(handle, "参加人数が多すぎます。\nマップを選択しなおしてください。", "注意", MB_OK | MB_ICONWARNING);
                return;
            }
        }
        End(1);
        return;
    }
    const MailSlotRecord& record = records[selected];
    char question[512];
    snprintf(question, sizeof question, "%s.%s [%s] ターン:%s 担当国:%s\n上記対戦データを削除しますか？",
             Field(record.matchName, sizeof record.matchName).c_str(), "mxs", Field(record.mapName, sizeof record.mapName).c_str(),
             MailSlotTurnText(record).c_str(), record.sideInCharge < 8 ? GetSideColorName(record.sideInCharge) : "");
    if (ShowMessageBox(handle, question, "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        SetFocus(rows[selected]->GetHandle());
        return;
    }
    try {
        // Runs before any change to the list, so that a failed deletion leaves the row as it was.
        game.DeleteMailSlot(selected);
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
        return;
    }
    // The zeroed record makes the row draw as free. It is disabled as well, because a free slot
    // cannot be chosen for deletion.
    memset(&records[selected], 0, sizeof records[selected]);
    EnableWindow(rows[selected]->GetHandle(), FALSE);
    InvalidateRect(rows[selected]->GetHandle(), nullptr, FALSE);
    EnableWindow(GetDlgItem(handle, ACT_ID), FALSE);
    // Reset last, since the lines above still index by it. The row repaints later and then finds
    // itself no longer selected.
    selected = -1;
}

int VRHCMailSlotDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(handle, &area);
        HDC dc = reinterpret_cast<HDC>(message.wParam);
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        CopyPictureRect(background, dc, 0, 0, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
        // Tells Windows that the background is already erased, so that it does not paint over the
        // picture.
        message.result = 1;
        return 1;
    }
    case WM_NCHITTEST:
        // The dialog's whole own surface acts as a title bar, so it can be dragged anywhere
        // outside its child controls.
        message.result = HTCAPTION;
        return 1;
    case WM_CLOSE:
    case WM_RBUTTONUP:
        End(0);
        return 1;
    case WM_PARENTNOTIFY:
        // A right click on a row or button goes to that child, not to the dialog; this notice lets
        // it close the dialog as well.
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN) {
            End(0);
            return 1;
        }
        break;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case WM_DESTROY:
        SavePlacement("MailVsSlot");
        break;
    default:
        break;
    }
    return qfCModalDialog::OnMessage(message);
}

// ---- password dialog ----

VRHCMailPasswordDialog::VRHCMailPasswordDialog(qfCWindow* parent, VRHCGame& game, int mode, int slot)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_MAIL_PASSWORD), parent, nullptr), game(game), mode(mode), slot(slot)
{
}

int VRHCMailPasswordDialog::OnInitDialog()
{
    static const MailControlPlace places[] = {
        {IDC_MAIL_PASSWORD_PROMPT, 50, 8, 200, 20}, {IDC_MAIL_PASSWORD_NOTE, 0, 34, 300, 14},
        {IDC_MAIL_PASSWORD_NUMBER, 116, 54, 68, 22}, {IDC_MAIL_PASSWORD_KEEP, 8, 80, 200, 16},
        {IDC_MAIL_PASSWORD_OK, 65, 102, 80, 22},    {IDC_MAIL_PASSWORD_CANCEL, 155, 102, 80, 22},
    };
    RECT owner = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND ownerWindow = GetWindow(handle, GW_OWNER);
    if (ownerWindow && !IsIconic(ownerWindow))
        GetClientRect(ownerWindow, &owner);
    PlaceMailDialog(handle, (owner.right - 300) / 2, (owner.bottom - 130) / 2, 300, 130, places, std::size(places),
                    font.Create(12, FW_NORMAL, "ＭＳ ゴシック"));
    SetDlgItemTextA(handle, IDC_MAIL_PASSWORD_PROMPT,
                    mode == MPD_SET ? "パスワードを設定して下さい。" : "パスワードを入力して下さい。");
    // The limit counts a sign or a point too and holds for what the user enters. It keeps the
    // entry well within the 16 byte buffers in OnCommand.
    SendDlgItemMessageA(handle, IDC_MAIL_PASSWORD_NUMBER, EM_LIMITTEXT, 6, 0);
    // Zeroed, so that a failed read leaves keepPassword at 0 and the field stays empty.
    MailSlotRecord record{};
    if (mode == MPD_CHECK) {
        try {
            game.ReadMailSlot(slot, record);
        } catch (qfCError* error) {
            delete error;
        }
        int32_t kept = 0;
        // The number is filled in only when the slot says it was kept and the store also returns
        // it. The user still has to confirm it.
        if (record.keepPassword == 1 && ReadKeptMailPassword(slot, record.matchName, kept)) {
            CheckDlgButton(handle, IDC_MAIL_PASSWORD_KEEP, BST_CHECKED);
            SetDlgItemInt(handle, IDC_MAIL_PASSWORD_NUMBER, static_cast<UINT>(kept), TRUE);
        }
    }
    return 1;
}

int VRHCMailPasswordDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id == IDC_MAIL_PASSWORD_NUMBER && code == EN_CHANGE) {
        // Only digits, '.' and '-' are taken: anything else typed or pasted is dropped.
        char text[16] = {}, kept[16] = {};
        GetDlgItemTextA(handle, id, text, sizeof text);
        size_t n = 0;
        for (const char* c = text; *c; ++c)
            if (strchr("0123456789.-", *c))
                kept[n++] = *c;
        // Setting the text raises EN_CHANGE again. The second pass finds nothing to drop and
        // stops; without this test it would go on forever. Typing "12a3" leaves "123".
        if (strcmp(text, kept) != 0)
            SetDlgItemTextA(handle, id, kept);
        return 1;
    }
    if (id == IDCANCEL || id == IDC_MAIL_PASSWORD_CANCEL) {
        End(0);
        return 1;
    }
    if (id != IDOK && id != IDC_MAIL_PASSWORD_OK)
        return 0;
    char text[16] = {};
    GetDlgItemTextA(handle, IDC_MAIL_PASSWORD_NUMBER, text, sizeof text);
    if (!text[0]) {
        ShowMessageBox(handle, mode == MPD_SET ? "パスワードを設定してください。" : "パスワードを入力してください。", "注意",
                       MB_OK | MB_ICONWARNING);
        return 1;
    }
    // Reading stops at the first character that is not part of a whole number: "12.5" gives 12 and
    // "-" alone gives 0.
    int32_t number = static_cast<int32_t>(strtol(text, nullptr, 10));
    bool keep = IsDlgButtonChecked(handle, IDC_MAIL_PASSWORD_KEEP) == BST_CHECKED;
    if (mode == MPD_CHECK) {
        int local = game.turn.state.localMailCountry;
        // The range test comes first because local indexes the check values. The match holds only
        // the scrambled value, so the entry is scrambled before it is compared.
        if (local < 0 || local >= 8 ||
            ScrambleMailPassword(number) != game.remotePlay.mailMatchState.passwordChecks[local]) {
            ShowMessageBox(handle, "パスワードが違います。", "注意", MB_OK | MB_ICONWARNING);
            return 1;
        }
        try {
            MailSlotRecord record;
            // The record is read afresh, so that writing it back changes only the two password
            // fields.
            game.ReadMailSlot(slot, record);
            record.keepPassword = keep ? 1 : 0;
            // The number itself does not go into the slot record; KeepMailPassword holds it, and
            // the record only notes that it is kept.
            record.storedPassword = 0;
            // An unticked box skips the store and goes straight to forgetting, which also drops a
            // number kept earlier.
            if (!keep || !KeepMailPassword(slot, record.matchName, number)) {
                ForgetMailPassword(slot, record.matchName);
                record.keepPassword = 0;   // a store that refused keeps nothing: the number is asked again
            }
            game.WriteMailSlot(slot, record);
        } catch (qfCError* error) {
            error->Show(handle, nullptr);
            delete error;
            // The dialog stays open when the slot cannot be read or written, even though the
            // password was right.
            return 1;
        }
    }
    // Set only for an accepted entry and before closing, for the caller to read. In set mode the
    // dialog stores nothing itself, so these two fields are its whole result.
    password = number;
    keepPassword = keep;
    End(1);
    return 1;
}
