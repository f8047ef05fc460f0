// VRHCChatWindow: creation, the recipient controls, typing, adding and drawing lines.
#include "directplay.h"   // first: Winsock 2 before windows.h
#include "chat_window.h"
#include "game.h"
#include "ini.h"
#include "main_window_services.h"
#include "net_messages.h"
#include "net_receive.h"
#include "net_session.h"
#include "skin_button.h"
#include "work_area.h"
#include <windowsx.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the chat window: it takes typed and posted lines, keeps them in a ChatLineList and shows
// them in an owner-drawn list box. Both typed lines and UM_CHAT_LINE records pass through AddLine,
// which keeps the box and the list at the same indexes so that DrawLine can find a record by item
// number. Recipient controls are numbered by slot before the game starts and by side afterwards,
// while recipientMask holds slot bits throughout; RecipientIndex and SlotBehind convert between
// the two. Changes to the participants reach the controls through the refresh, rebuild and
// player-gone messages.
constexpr int CLIENT_WIDTH = 430;
constexpr int CLIENT_HEIGHT = 190;
constexpr int CHIME_SOUND = 17;
constexpr UINT UM_MAIN_HIDE_CHAT_MESSAGE = 1195;

// Enter in the edit acts as the send button.
LRESULT CALLBACK ChatEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Create stores the edit's former window procedure in its user data; other input is passed on
    // to it.
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_USERDATA));
    if (msg == WM_CHAR && (wParam == '\r' || wParam == '\n')) {
        // Enter arrives in OnCommand as a click on the send button, even while that button is
        // disabled; SendTypedLine itself turns an empty line away. The character is swallowed
        // because a single-line edit would answer it with a beep.
        SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(CHAT_SEND, BN_CLICKED), 0);
        return 0;
    }
    // Asks for all keys, so that dialog-style keyboard handling leaves Enter to the edit.
    if (msg == WM_GETDLGCODE)
        return CallWindowProcA(previous, edit, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    return CallWindowProcA(previous, edit, msg, wParam, lParam);
}

bool IsUsed(const ParticipantRecord& record)
{
    return record.slotIndex >= 0 && record.playerId != 0;
}

// The marks are numbered while the participants set up (recipients are slots), plain once the game
// runs (recipients are sides).
constexpr const char* SETUP_MARKS = "cmark_num18_14.bmp";
constexpr const char* GAME_MARKS = "cmark18_14.bmp";

// Mark k takes its faces from column k of the strip, as the recipient mark skin cuts them.
void SetMarkFaces(HWND chat, int k, const char* strip)
{
    // The cast gives null for a missing control or one of another class, and the mark is then left
    // alone.
    auto* mark = dynamic_cast<VRHCSkinButton*>(qfCWindow::FromHandle(GetDlgItem(chat, CHAT_MARK + k)));
    if (!mark)
        return;
    mark->LoadStripFaces(strip, GetSkinFaceLayout(SK_RECIPIENT_MARK, k));
    InvalidateRect(mark->GetHandle(), nullptr, TRUE);
}

} // namespace

VRHCChatWindow::VRHCChatWindow(qfCWindow* mainWindow, VRHCGame& game) : qfCWindow(CHAT_WINDOW_CLASS, mainWindow, 0), game(game)
{
    deleteOnDestroy = 1;
    Create();
}

// The base window has to exist first, because the child controls are created on its handle. The
// recipient state is worked out last, from check boxes that must already be there.
bool VRHCChatWindow::Create()
{
    title = "チャット";
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    RECT frame{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    // Grows the 430 by 190 client area to the outer size. Left and top turn negative, hence the
    // subtractions below.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    // A point in the main window's client area, converted to screen coordinates; without a parent
    // window it is used as a screen position as it stands.
    POINT corner{216, 0};
    if (parent && parent->GetHandle())
        ClientToScreen(parent->GetHandle(), &corner);
    x = corner.x;
    y = corner.y;
    if (!qfCWindow::Create())
        return false;
    // Uses the same key under which WM_DESTROY saves the placement.
    RestorePlacement(CHAT_WINDOW_CLASS, false, false);
    HFONT font = game.GetFont(6);
    // Controls are made without WS_VISIBLE unless the caller passes it, so the recipient boxes
    // start hidden until RefreshRecipients shows those in use.
    auto make = [&](const char* type, const char* text, DWORD bits, int cx, int cy, int cw, int ch, int controlId) {
        HWND control = CreateWindowExA(0, type, text, WS_CHILD | bits, cx, cy, cw, ch, handle,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        return control;
    };
    // The list box is owner-drawn without LBS_HASSTRINGS, so it stores the number given to
    // LB_ADDSTRING as item data instead of a text.
    make("ListBox", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 8,
         9, 410, 99, CHAT_LIST);
    // Pairs stand 38 pixels apart with the mark right beside its 14-pixel box: pair 3 has its box
    // at x 122 and its mark at 136.
    for (int i = 0; i < 8; ++i) {
        HWND box = make("Button", "", BS_CHECKBOX | WS_DISABLED, 8 + 38 * i, 116, 14, 18, CHAT_RECIPIENT + i);
        // Boxes start checked, so a participant is a recipient until unticked.
        SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
        HWND mark = (new VRHCRecipientMarkButton(this, i, CHAT_MARK + i, 22 + 38 * i, 117))->GetHandle();
        EnableWindow(mark, FALSE);
        ShowWindow(mark, SW_HIDE);
        // The window is opened while the participants gather: their marks are numbered until the game runs.
        if (game.remotePlay.participants.phase < NSP_STARTED)
            SetMarkFaces(handle, i, SETUP_MARKS);
    }
    HWND chime = make("Button", "着信音", WS_VISIBLE | BS_AUTOCHECKBOX, 320, 116, 60, 18, CHAT_CHIME);
    SendMessageA(chime, BM_SETCHECK, game.settings.networkChatBeep == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    HWND edit = make("Edit", "", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 8, 140, 390, 18, CHAT_EDIT);
    // Matches the buffer in SendTypedLine, which holds 256 bytes and the terminator.
    SendMessageA(edit, EM_LIMITTEXT, CHAT_TEXT_MAX, 0);
    // The inner call runs first: it installs ChatEditProc and returns the old procedure, which the
    // outer call stores where ChatEditProc looks for it.
    SetWindowLongPtrA(edit, GWLP_USERDATA, SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChatEditProc)));
    make("Button", "↑", WS_VISIBLE | BS_PUSHBUTTON | WS_DISABLED, 400, 140, 18, 18, CHAT_SEND);
    RefreshRecipients();
    Show(SW_SHOW);
    SetFocus(edit);
    return true;
}

void VRHCChatWindow::Show(int command)
{
    ShowWindow(handle, command);
    // Set for SW_SHOW alone; another showing command would leave it false.
    shown = command == SW_SHOW;
}

// Gives the control number for a slot, or 8 for none, which callers test as k > 7. Once the game
// has started, slot 2 playing side 5 uses box and mark 5; before that it uses 2.
int VRHCChatWindow::RecipientIndex(int slot) const
{
    const NetParticipantTable& table = game.remotePlay.participants;
    if (slot < 0 || slot >= PARTICIPANT_SLOTS || !IsUsed(table.records[slot]))
        return 8;
    if (table.phase >= NSP_STARTED)
        return table.records[slot].side < 8 ? table.records[slot].side : 8;
    return slot;
}

// The reverse of RecipientIndex, found by search. Callers pass 0 to 7; an index of 8 would match
// the first slot that has no control.
int VRHCChatWindow::SlotBehind(int index) const
{
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot)
        if (RecipientIndex(slot) == index)
            return slot;
    return -1;
}

// Needed when control numbers change their meaning between slots and sides. The pairs are hidden
// and ticked again, so that an old choice does not pass to whoever now stands behind the same
// number, and RefreshRecipients then shows those in use.
void VRHCChatWindow::RebuildRecipients(bool setup)
{
    recipientMask = 0;
    for (int k = 0; k < 8; ++k) {
        ShowWindow(GetDlgItem(handle, CHAT_RECIPIENT + k), SW_HIDE);
        CheckDlgButton(handle, CHAT_RECIPIENT + k, BST_CHECKED);
        ShowWindow(GetDlgItem(handle, CHAT_MARK + k), SW_HIDE);
        SetMarkFaces(handle, k, setup ? SETUP_MARKS : GAME_MARKS);
    }
    RefreshRecipients();
    // Has to follow RefreshRecipients, which sets plainColours to true.
    plainColours = setup;
}

// Rebuilds the mask from the ticks of the participants in use. It shows controls but hides none;
// hiding is left to RebuildRecipients and UM_CHAT_PLAYER_GONE.
void VRHCChatWindow::RefreshRecipients()
{
    const NetParticipantTable& table = game.remotePlay.participants;
    recipientMask = 0;
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        const int k = RecipientIndex(slot);
        if (k > 7)
            continue;
        // The own player's pair is shown but disabled, and its bit stays out of the mask although
        // its box is ticked.
        const bool own = table.records[slot].playerId == table.ownPlayerId;
        for (int id : {CHAT_RECIPIENT + k, CHAT_MARK + k}) {
            ShowWindow(GetDlgItem(handle, id), SW_SHOW);
            EnableWindow(GetDlgItem(handle, id), !own);
        }
        if (!own && IsDlgButtonChecked(handle, CHAT_RECIPIENT + k) == BST_CHECKED)
            recipientMask = static_cast<uint16_t>(recipientMask | 1u << slot);
    }
    plainColours = true;
}

void VRHCChatWindow::ToggleRecipient(int index, bool fromMark)
{
    const int slot = SlotBehind(index);
    if (slot < 0)
        return;
    const bool checked = IsDlgButtonChecked(handle, CHAT_RECIPIENT + index) == BST_CHECKED;
    // A check box of style BS_CHECKBOX does not toggle itself; the mark toggles it the same way.
    (void)fromMark;
    CheckDlgButton(handle, CHAT_RECIPIENT + index, checked ? BST_UNCHECKED : BST_CHECKED);
    // Follows the state read before the toggle: with mask 0x0A, unticking the box of slot 1 leaves
    // 0x08, and ticking it again restores 0x0A.
    recipientMask = static_cast<uint16_t>(checked ? recipientMask & ~(1u << slot) : recipientMask | 1u << slot);
}

void VRHCChatWindow::AddPlayerText(int32_t player, const char* text)
{
    AddLine(player, text, CL_NOTICE);
}

void VRHCChatWindow::AddLine(int32_t speaker, const char* text, uint8_t flags)
{
    HWND list = GetDlgItem(handle, CHAT_LIST);
    // A full list drops its oldest record inside Add, so the box drops item 0 as well; otherwise
    // item numbers would point at the wrong records.
    if (lines.Count() >= CHAT_LINES_KEPT)
        SendMessageA(list, LB_DELETESTRING, 0, 0);
    const ChatLineRecord& line = lines.Add(game.remotePlay.participants, speaker, text, flags, recipientMask);
    // The item data is the line's rows: the list asks for the height while the item is added.
    const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, ChatLineRows(line));
    // Scrolls the new line into view.
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    InvalidateRect(list, nullptr, TRUE);
    NetLogWrite(ChatLogText(line).c_str(), false);
}

// Empties the edit, shows the line locally and sends it to the other participants. A line becomes
// private as soon as one of them is unticked.
void VRHCChatWindow::SendTypedLine()
{
    char text[CHAT_TEXT_MAX + 1] = "";
    GetDlgItemTextA(handle, CHAT_EDIT, text, sizeof text);
    // Clearing the edit raises EN_CHANGE, which OnCommand ignores while this flag is set; the send
    // button is disabled explicitly below.
    ignoreEditChange = true;
    SetDlgItemTextA(handle, CHAT_EDIT, "");
    ignoreEditChange = false;
    EnableWindow(GetDlgItem(handle, CHAT_SEND), FALSE);
    if (text[0] == '\0' || text[0] == '\r')
        return;
    const NetParticipantTable& table = game.remotePlay.participants;
    uint16_t everyone = 0;
    bool isPrivate = false;
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        if (!IsUsed(table.records[slot]) || table.records[slot].playerId == table.ownPlayerId)
            continue;
        everyone = static_cast<uint16_t>(everyone | 1u << slot);
        const int k = RecipientIndex(slot);
        if (k <= 7 && IsDlgButtonChecked(handle, CHAT_RECIPIENT + k) != BST_CHECKED)
            isPrivate = true;
    }
    // Speaker 0 stands for the local player. AddLine takes the recipient names from recipientMask,
    // the mask also used for sending.
    AddLine(0, text, isPrivate ? CL_PRIVATE | CL_OWN_RECIPIENTS : 0);
    // The line goes to the participants it names; the receivers show it as a line from this player.
    const uint16_t to = isPrivate ? static_cast<uint16_t>((recipientMask & everyone) | NET_CHAT_PRIVATE) : everyone;
    // Bits 0 to 7 are the slots. With no other participant the line stays in the local list and
    // nothing is sent.
    if (game.netSession && (to & 0xFF)) {
        const std::vector<uint8_t> message = BuildNetChat(to, text);
        game.netSession->Send(0, DPSEND_GUARANTEED, message.data(), static_cast<DWORD>(message.size()));
    }
}

// Evaluated at each drawing, so kept lines change colour when the game starts or plainColours
// changes.
ChatColouring VRHCChatWindow::Colouring(const ChatLineRecord& line) const
{
    const NetParticipantTable& table = game.remotePlay.participants;
    ChatColouring colouring;
    colouring.bySide = table.phase >= NSP_STARTED && !plainColours;
    // Own lines are stored with speaker 0, so the own player id is looked up to find their side.
    const ParticipantRecord* speaker = table.FindByPlayer(line.speaker != 0 ? line.speaker : table.ownPlayerId);
    colouring.speakerSide = speaker ? speaker->side : -1;
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot)
        colouring.recipientSides[slot] = table.phase >= NSP_STARTED ? table.records[slot].side : slot;
    return colouring;
}

void VRHCChatWindow::DrawLine(const DRAWITEMSTRUCT& item)
{
    // An empty owner-drawn list box asks for drawing with item -1, which has no record.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines.Count())
        return;
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const ChatLineRecord& line = lines.Line(item.itemID);
    const std::vector<ChatRun> runs = ChatLineRuns(line, Colouring(line));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SetBkMode(dc, TRANSPARENT);
    int row = -1;
    int px = 0;
    for (const ChatGlyph& glyph : LayoutChatRuns(runs)) {
        // A change of row restarts at the left edge. The vertical position comes from the row
        // itself: row 2 is drawn 1 + 12 * 2 = 25 pixels below the item's top.
        if (glyph.row != row) {
            row = glyph.row;
            px = item.rcItem.left + 1;
        }
        SetTextColor(dc, runs[glyph.run].colour);
        TextOutA(dc, px, item.rcItem.top + 1 + CHAT_ROW_HEIGHT * glyph.row, runs[glyph.run].text.c_str() + glyph.offset,
                 glyph.bytes);
        // Characters are placed one by one with fixed advances, the font's maximum width for
        // double-byte and its average width for single-byte, to follow the column layout.
        px += glyph.bytes == 2 ? metrics.tmMaxCharWidth : metrics.tmAveCharWidth;
    }
}

// Returns 1 for messages dealt with here, setting message.result where Windows expects an answer,
// and 0 for the rest.
int VRHCChatWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case UM_CHAT_LINE: {
        auto* record = reinterpret_cast<ChatPostRecord*>(message.lParam);
        if (record) {
            // Forces a terminator into the last byte, so a text filling the array can still be
            // read as a C string.
            record->text[sizeof record->text - 1] = '\0';
            AddLine(static_cast<int32_t>(message.wParam), record->text, static_cast<uint8_t>(record->value));
            // Ownership came with the message. The line list has its own copy by now, so the
            // record can go.
            delete record;
        }
        const bool active = GetActiveWindow() == handle;
        if (ChatLineRings(IsDlgButtonChecked(handle, CHAT_CHIME) == BST_CHECKED, IsWindowVisible(handle) != 0, active))
            game.services.mainWindow->PlaySoundEffect(CHIME_SOUND);
        return 1;
    }
    case UM_CHAT_REFRESH_CONTROLS:
        RefreshRecipients();
        return 1;
    case UM_CHAT_PLAYER_GONE: {
        // The parameter is a control number, not a slot, and needs SlotBehind to reach the mask
        // bit.
        const int k = static_cast<int>(message.wParam);
        if (k >= 0 && k <= 7) {
            const int slot = SlotBehind(k);
            ShowWindow(GetDlgItem(handle, CHAT_RECIPIENT + k), SW_HIDE);
            ShowWindow(GetDlgItem(handle, CHAT_MARK + k), SW_HIDE);
            if (slot >= 0)
                recipientMask = static_cast<uint16_t>(recipientMask & ~(1u << slot));
            // The receive thread frees the gone player's slot right after posting this, so the slot
            // behind k is often no longer found: no slot that is no longer used stays a recipient.
            for (int s = 0; s < PARTICIPANT_SLOTS; ++s)
                if (RecipientIndex(s) > 7)
                    recipientMask = static_cast<uint16_t>(recipientMask & ~(1u << s));
        }
        return 1;
    }
    case UM_CHAT_REPAINT_LIST:
        InvalidateRect(GetDlgItem(handle, CHAT_LIST), nullptr, TRUE);
        return 1;
    case UM_CHAT_REPAINT_MARKS:
        for (int k = 0; k < 8; ++k)
            InvalidateRect(GetDlgItem(handle, CHAT_MARK + k), nullptr, TRUE);
        return 1;
    case UM_CHAT_SETUP:
        RebuildRecipients(true);
        return 1;
    case UM_CHAT_REFRESH_PLAYERS:
        RebuildRecipients(false);
        return 1;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
        if (measure && measure->CtlID == CHAT_LIST) {
            // The item data is the row count given to LB_ADDSTRING: 3 rows make 36 pixels, and a
            // count below 1 is measured as one row.
            const int rows = static_cast<int>(measure->itemData);
            measure->itemHeight = static_cast<UINT>(CHAT_ROW_HEIGHT * (rows > 0 ? rows : 1));
            message.result = TRUE;
            return 1;
        }
        return 0;
    }
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.lParam);
        if (draw && draw->CtlID == CHAT_LIST) {
            DrawLine(*draw);
            message.result = TRUE;
            return 1;
        }
        return 0;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(message.wParam), TRANSPARENT);
        // The same brush as the window background, so that check boxes and labels blend in.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
        return 1;
    case WM_SETFOCUS:
        InvalidateRect(GetDlgItem(handle, CHAT_LIST), nullptr, TRUE);
        return 0;
    case WM_MOVING:
        if (auto* rect = reinterpret_cast<RECT*>(message.lParam)) {
            // WM_MOVING lets the rectangle be changed in place; the TRUE result makes Windows use
            // the changed one.
            ClampRectToWorkArea(*rect);
            message.result = TRUE;
            return 1;
        }
        return 0;
    // Closing asks the main window to hide the chat, or hides it here when there is no parent
    // window. The window is not destroyed, so its lines are kept.
    case WM_CLOSE:
        if (parent && parent->GetHandle())
            PostMessageA(parent->GetHandle(), UM_MAIN_HIDE_CHAT_MESSAGE, 0, 0);
        else
            Show(SW_HIDE);
        message.result = 0;
        return 1;
    case WM_DESTROY:
        SavePlacement(CHAT_WINDOW_CLASS);
        return 0;
    default:
        return 0;
    }
}

int VRHCChatWindow::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id == CHAT_EDIT && code == EN_CHANGE) {
        if (ignoreEditChange)
            return 1;
        // The send button is enabled as long as the edit holds text.
        EnableWindow(GetDlgItem(handle, CHAT_SEND), GetWindowTextLengthA(GetDlgItem(handle, CHAT_EDIT)) > 0);
        return 1;
    }
    if (id == CHAT_SEND) {
        SendTypedLine();
        return 1;
    }
    if (id == CHAT_CHIME) {
        // The chime box is an automatic check box and has already toggled, so its new state is
        // read and written to both the settings and the ini entry.
        const bool on = IsDlgButtonChecked(handle, CHAT_CHIME) == BST_CHECKED;
        game.settings.networkChatBeep = on ? 1 : 0;
        qfCIniEntry(INI_ENVIRONMENT, "NetworkChatBepp").WriteInt(on ? 1 : 0);
        return 1;
    }
    // Box and mark of the same number lead to the same toggle; subtracting the base id gives the
    // control number from 0 to 7.
    if (id >= CHAT_RECIPIENT && id < CHAT_RECIPIENT + 8) {
        ToggleRecipient(id - CHAT_RECIPIENT, false);
        return 1;
    }
    if (id >= CHAT_MARK && id < CHAT_MARK + 8) {
        ToggleRecipient(id - CHAT_MARK, true);
        return 1;
    }
    return 0;
}
