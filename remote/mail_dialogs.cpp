// The mail settings, address input, mail server and automatic-send dialogs.
#include "mail_dialogs.h"
#include "app.h"
#include "error.h"
#include "game.h"
#include "mail_client.h"
#include "mail_codec.h"
#include "message_box.h"
#include "resource.h"
#include "text.h"
#include "work_area.h"
#include <commctrl.h>
#include <cstring>
#include <iterator>

namespace {

// The longest text in bytes that the edits accept, MakeEntry stores and FieldText reads back.
// These must stay equal, or a typed text would be cut when it is saved.
constexpr int FIELD_LIMIT = 40;

// The dialogs' shared warning box. Accept and Send show it and then leave the form open, so the
// user can correct the text.
int Notice(HWND owner, const char* text)
{
    return ShowMessageBox(owner, text, "注意", MB_OK | MB_ICONWARNING);
}

// strnlen bounds the scan to 41 bytes, the limit plus a terminator, so a field without a NUL
// cannot make the read run on into the next one.
std::string FieldText(const char* field)
{
    return std::string(field, strnlen(field, FIELD_LIMIT + 1));
}

// strncpy writes no terminator when the text has 40 bytes or more. The zeros from entry{} provide
// it, so the initializer must stay.
MailAddressEntry MakeEntry(const std::string& first, const std::string& second)
{
    MailAddressEntry entry{};
    strncpy(entry.first, first.c_str(), FIELD_LIMIT);
    strncpy(entry.second, second.c_str(), FIELD_LIMIT);
    return entry;
}

// EM_LIMITTEXT restricts only what the user types or pastes; a text set by SetDlgItemTextA is not
// shortened by it.
void LimitEdits(HWND dialog, std::initializer_list<int> ids)
{
    for (int id : ids)
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, FIELD_LIMIT, 0);
}

// The recipient: the text after the last ':' outside double-byte characters, else the whole text.
std::string RecipientAddress(const std::string& text)
{
    // Each ':' moves start past itself, so the last one wins and a name may contain colons.
    // "ab:c@d" gives start 3 and "c@d"; "a:b:c@d" gives start 2, then 4, and again "c@d". With no
    // colon start stays 0 and the whole text is the address; a colon at the very end gives an
    // empty address, which Send refuses.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
            ++i;
        else if (text[i] == ':')
            start = i + 1;
    }
    return text.substr(start);
}

} // namespace

// Control rectangles are client coordinates, so they can be set before the window has its final
// size. The outer window size is then worked out from the wanted client size and the dialog's own
// styles, moved to the owner's client area and fitted into the work area.
void PlaceMailDialog(HWND dialog, int x, int y, int clientWidth, int clientHeight, const MailControlPlace* places,
                     size_t count, HFONT font)
{
    for (size_t i = 0; i < count; ++i) {
        HWND control = GetDlgItem(dialog, places[i].id);
        // An id the dialog template lacks is passed over, and the remaining controls are still
        // placed.
        if (!control)
            continue;
        // The move does not repaint; the InvalidateRect at the end redraws the finished layout
        // once.
        MoveWindow(control, places[i].x, places[i].y, places[i].width, places[i].height, FALSE);
        if (font)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // AdjustWindowRectEx grows the rectangle outwards, so left and top become zero or negative.
    // Adding them to the origin puts the client area, not the frame, at the requested point: with
    // a 3 pixel border, x = 50 in an owner at screen 0 gives a window left of 47.
    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    // Without an owner the point is not converted and so counts as screen coordinates.
    POINT origin = {x, y};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner)
        ClientToScreen(owner, &origin);
    RECT placed = {origin.x + frame.left, origin.y + frame.top, origin.x + frame.right, origin.y + frame.bottom};
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int width = placed.right - placed.left, height = placed.bottom - placed.top;
    // The far edge is applied first and the near edge last. In a work area from 0 to 1024 a window
    // 400 wide at 700 moves to 624. One wider than the area would get a negative left from the
    // inner min, and the outer max brings it back to area.left, so the caption's start stays
    // visible.
    placed.left = std::max<LONG>(area.left, std::min<LONG>(placed.left, area.right - width));
    placed.top = std::max<LONG>(area.top, std::min<LONG>(placed.top, area.bottom - height));
    SetWindowPos(dialog, nullptr, placed.left, placed.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(dialog, nullptr, TRUE);
}

// Only trailing ASCII spaces go; leading ones and full-width blanks stay. Dropping single bytes
// cannot split a Shift-JIS character, because 0x20 is never a trail byte. A field of blanks alone
// becomes empty and so fails the callers' checks for a missing text. The buffer holds 1023 bytes
// and a terminator; longer text is cut.
std::string TrimmedItemText(HWND dialog, int id)
{
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    std::string value = text;
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

// ---- the small forms ----

int VRHCMailFormDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    // Cancel never calls Accept, so the public texts of the derived form keep the values they were
    // constructed with.
    if (id == IDCANCEL) {
        End(0);
        return 1;
    }
    if (id != IDOK)
        return 0;
    // A refused form stays open, yet the command still counts as handled and returns 1.
    if (Accept())
        End(1);
    return 1;
}

// A right click ends the form just as cancel does, with result 0 and the typed texts dropped.
int VRHCMailFormDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_RBUTTONUP) {
        End(0);
        return 1;
    }
    return 0;
}

// ---- address input ----

VRHCMailAddressInputDialog::VRHCMailAddressInputDialog(qfCWindow* parent, const std::string& name,
                                                       const std::string& address)
    : VRHCMailFormDialog(MAKEINTRESOURCEA(IDD_MAIL_ADDRESS_INPUT), parent, nullptr), name(name), address(address)
{
}

// The members given to the constructor fill the edits here, because the controls do not exist
// before the dialog is created. PlaceMailDialog hands the font to the controls, so it is a member
// and lives as long as the form.
int VRHCMailAddressInputDialog::OnInitDialog()
{
    static const MailControlPlace places[] = {
        {IDC_MAIL_LABEL1, 8, 8, 42, 14}, {IDC_MAIL_NAME, 32, 24, 280, 20}, {IDC_MAIL_LABEL2, 8, 52, 56, 14},
        {IDC_MAIL_OWN_ADDRESS, 32, 68, 280, 20}, {IDOK, 80, 96, 64, 22}, {IDCANCEL, 176, 96, 64, 22},
    };
    PlaceMailDialog(handle, 50, 100, 320, 126, places, std::size(places), font.Create(12, FW_NORMAL, "ＭＳ ゴシック"));
    LimitEdits(handle, {IDC_MAIL_NAME, IDC_MAIL_OWN_ADDRESS});
    SetDlgItemTextA(handle, IDC_MAIL_NAME, name.c_str());
    SetDlgItemTextA(handle, IDC_MAIL_OWN_ADDRESS, address.c_str());
    return 1;
}

// Both texts are read into locals and checked before either member changes, so a refusal leaves
// name and address as they were. The caller reads the members after a result of 1.
bool VRHCMailAddressInputDialog::Accept()
{
    std::string typedName = TrimmedItemText(handle, IDC_MAIL_NAME);
    std::string typedAddress = TrimmedItemText(handle, IDC_MAIL_OWN_ADDRESS);
    if (typedName.empty()) {
        Notice(handle, "[名前]を入力してください。");
        return false;
    }
    // An address goes into the mail commands: nothing that could end or change them.
    if (!IsSafeMailText(typedAddress, MTK_ADDRESS)) {
        Notice(handle, "[メールアドレス]を入力してください。");
        return false;
    }
    name = typedName;
    address = typedAddress;
    return true;
}

// ---- mail server ----

VRHCMailServerDialog::VRHCMailServerDialog(qfCWindow* parent, const std::string& popServer,
                                           const std::string& smtpServer, const std::string& account,
                                           const std::string& password)
    : VRHCMailFormDialog(MAKEINTRESOURCEA(IDD_MAIL_SERVER), parent, nullptr), texts{popServer, smtpServer, account, password}
{
}

namespace {

// The order is shared with texts, with the missing and kinds tables in Accept, and with the server
// array of VRHCMailAddressDialog: POP3 server, SMTP server, account, password. Changing it in one
// place alone would store a text under the wrong heading. IDC_MAIL_NAME serves as the POP3
// server's edit in this dialog.
const int SERVER_EDITS[4] = {IDC_MAIL_NAME, IDC_MAIL_SMTP_SERVER, IDC_MAIL_ACCOUNT, IDC_MAIL_PASSWORD};

} // namespace

int VRHCMailServerDialog::OnInitDialog()
{
    static const MailControlPlace places[] = {
        {IDC_MAIL_LABEL1, 8, 11, 98, 14},  {IDC_MAIL_NAME, 106, 8, 280, 20},
        {IDC_MAIL_LABEL2, 8, 37, 98, 14},  {IDC_MAIL_SMTP_SERVER, 106, 34, 280, 20},
        {IDC_MAIL_LABEL3, 8, 63, 98, 14},  {IDC_MAIL_ACCOUNT, 106, 60, 280, 20},
        {IDC_MAIL_LABEL4, 8, 89, 98, 14},  {IDC_MAIL_PASSWORD, 106, 86, 280, 20},
        {IDOK, 123, 112, 64, 22},          {IDCANCEL, 207, 112, 64, 22},
    };
    PlaceMailDialog(handle, 50, 100, 394, 142, places, std::size(places), font.Create(12, FW_NORMAL, "ＭＳ ゴシック"));
    LimitEdits(handle, {IDC_MAIL_NAME, IDC_MAIL_SMTP_SERVER, IDC_MAIL_ACCOUNT, IDC_MAIL_PASSWORD});
    for (int i = 0; i < 4; ++i)
        SetDlgItemTextA(handle, SERVER_EDITS[i], texts[i].c_str());
    return 1;
}

// The first text that fails ends the check with its own notice, so the user sees one message at a
// time.
bool VRHCMailServerDialog::Accept()
{
    static const char* const missing[4] = {
        "[受信ﾒｰﾙｻｰﾊﾞｰ]を入力してください。", "[送信ﾒｰﾙｻｰﾊﾞｰ]を入力してください。",
        "[受信ﾒｰﾙｱｶｳﾝﾄ]を入力してください。", "[受信ﾒｰﾙﾊﾟｽﾜｰﾄﾞ]を入力してください。"};
    static const MailTextKind kinds[4] = {MTK_SERVER, MTK_SERVER, MTK_ACCOUNT, MTK_PASSWORD};
    std::string typed[4];
    for (int i = 0; i < 4; ++i) {
        typed[i] = TrimmedItemText(handle, SERVER_EDITS[i]);
        // These texts go into the mail commands: a line break or NUL would add a command of its own.
        if (!IsSafeMailText(typed[i], kinds[i])) {
            Notice(handle, missing[i]);
            return false;
        }
    }
    // Copied only after all four have passed: texts holds either the complete new set or the
    // complete old one.
    for (int i = 0; i < 4; ++i)
        texts[i] = typed[i];
    return true;
}

// ---- mail settings ----

VRHCMailAddressDialog::VRHCMailAddressDialog(qfCWindow* parent, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_MAIL_ADDRESS), parent, nullptr), game(game)
{
}

// Spreads the address book over the dialog. Entry 0 holds the user's own name and address, entry 1
// the POP3 and SMTP servers, entry 2 the account and password, and the entries from 3 on are the
// recipients shown in the list. SaveAndClose writes the same layout back.
int VRHCMailAddressDialog::OnInitDialog()
{
    static const MailControlPlace places[] = {
        {IDC_MAIL_LABEL1, 8, 8, 42, 14},       {IDC_MAIL_NAME, 32, 24, 280, 20},
        {IDC_MAIL_LABEL2, 8, 52, 56, 14},      {IDC_MAIL_OWN_ADDRESS, 32, 68, 280, 20},
        {IDC_MAIL_SERVER_BUTTON, 320, 68, 64, 22}, {IDC_MAIL_LABEL3, 8, 98, 63, 14},
        {IDC_MAIL_LIST, 32, 114, 280, 180},    {IDC_MAIL_ADD, 320, 114, 64, 22},
        {IDC_MAIL_EDIT, 320, 142, 64, 22},     {IDC_MAIL_REMOVE, 320, 172, 64, 22},
        {IDOK, 320, 302, 64, 22},
    };
    PlaceMailDialog(handle, 100, 100, 392, 332, places, std::size(places), font.Create(12, FW_NORMAL, "ＭＳ ゴシック"));
    LimitEdits(handle, {IDC_MAIL_NAME, IDC_MAIL_OWN_ADDRESS});
    HWND list = GetDlgItem(handle, IDC_MAIL_LIST);
    // The first value is the mask and the second the style, so only this one bit changes. With it
    // a click in the address column selects the row too.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const char* const headings[2] = {"名前", "ﾒｰﾙｱﾄﾞﾚｽ"};
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNA item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH;
        item.cx = 133;
        // The cast is harmless because the control only reads the text when a column is inserted;
        // the same holds for the item texts set below.
        item.pszText = const_cast<char*>(headings[column]);
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<MailAddressEntry> book;
    try {
        game.LoadMailAddressBook(book);
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
        book.clear();
    }
    if (!book.empty()) {
        SetDlgItemTextA(handle, IDC_MAIL_NAME, FieldText(book[0].first).c_str());
        SetDlgItemTextA(handle, IDC_MAIL_OWN_ADDRESS, FieldText(book[0].second).c_str());
    }
    // The server texts are taken only when both of their entries exist; in a shorter book all four
    // stay empty.
    if (book.size() >= 3) {
        server[0] = FieldText(book[1].first);
        server[1] = FieldText(book[1].second);
        server[2] = FieldText(book[2].first);
        server[3] = FieldText(book[2].second);
    }
    // A book of 5 entries gives two rows, from entries 3 and 4.
    for (size_t i = 3; i < book.size(); ++i)
        AddRow(FieldText(book[i].first), FieldText(book[i].second));
    UpdateButtons();
    return 1;
}

// Adds a row at the end: the present item count is the index after the last row. The name has to
// go in first, since a subitem can only be set on an existing item.
void VRHCMailAddressDialog::AddRow(const std::string& name, const std::string& address)
{
    HWND list = GetDlgItem(handle, IDC_MAIL_LIST);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(name.c_str());
    int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    // The control reports where it really put the row, and the address is written to that index
    // rather than to the requested one.
    item.iItem = row;
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(address.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

// The buffer starts zeroed, so a row or column that cannot be read gives an empty string. Its 82
// bytes leave ample room for a text of 40.
std::string VRHCMailAddressDialog::RowText(int row, int column)
{
    char text[FIELD_LIMIT * 2 + 2] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendDlgItemMessageA(handle, IDC_MAIL_LIST, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// LVM_GETNEXTITEM searches from before the first row and returns -1 when nothing is selected,
// which greys both buttons.
void VRHCMailAddressDialog::UpdateButtons()
{
    int selected = static_cast<int>(SendDlgItemMessageA(handle, IDC_MAIL_LIST, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    EnableWindow(GetDlgItem(handle, IDC_MAIL_EDIT), selected >= 0);
    EnableWindow(GetDlgItem(handle, IDC_MAIL_REMOVE), selected >= 0);
}

void VRHCMailAddressDialog::EditRow(int row)
{
    // The row is -1 after a double click on the list's empty area, or when the edit command comes
    // without a selection.
    if (row < 0)
        return;
    VRHCMailAddressInputDialog input(this, RowText(row, 0), RowText(row, 1));
    input.ShowModal();
    // The row is rewritten only after OK. The input dialog has checked both texts by then, so they
    // are taken over as they are.
    if (input.GetResult() == 1) {
        HWND list = GetDlgItem(handle, IDC_MAIL_LIST);
        LVITEMA item{};
        item.iSubItem = 0;
        item.pszText = const_cast<char*>(input.name.c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(input.address.c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }
    UpdateButtons();
}

int VRHCMailAddressDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    int selected = static_cast<int>(SendDlgItemMessageA(handle, IDC_MAIL_LIST, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    switch (id) {
    case IDC_MAIL_ADD: {
        // A new entry starts from empty texts and joins the list only when the input was accepted.
        VRHCMailAddressInputDialog input(this, "", "");
        input.ShowModal();
        if (input.GetResult() == 1)
            AddRow(input.name, input.address);
        UpdateButtons();
        return 1;
    }
    case IDC_MAIL_EDIT:
        EditRow(selected);
        return 1;
    case IDC_MAIL_REMOVE: {
        // The button is greyed without a selection, but the command is checked as well, since a
        // row of -1 names no item.
        if (selected < 0)
            return 1;
        std::string question = RowText(selected, 0) + " : " + RowText(selected, 1) + "\n削除します。よろしいですか？";
        if (ShowMessageBox(handle, question.c_str(), "確認", MB_YESNO | MB_ICONQUESTION) == IDYES)
            SendDlgItemMessageA(handle, IDC_MAIL_LIST, LVM_DELETEITEM, selected, 0);
        // Removing the row takes the selection with it, so the edit and remove buttons have to be
        // set again.
        UpdateButtons();
        return 1;
    }
    case IDC_MAIL_SERVER_BUTTON: {
        VRHCMailServerDialog dialog(this, server[0], server[1], server[2], server[3]);
        dialog.ShowModal();
        // The four texts are only kept in the member here; they reach the address book when
        // SaveAndClose runs.
        if (dialog.GetResult() == 1)
            for (int i = 0; i < 4; ++i)
                server[i] = dialog.texts[i];
        return 1;
    }
    // Escape arrives as IDCANCEL, so it also ends in a save; this dialog has no way to discard
    // changes.
    case IDOK:
    case IDCANCEL:
        SaveAndClose();
        return 1;
    default:
        return 0;
    }
}

int VRHCMailAddressDialog::OnNotify(WindowMessageRecord& message, WPARAM, NMHDR* header)
{
    if (header->idFrom != IDC_MAIL_LIST)
        return 0;
    // For a list view's double click the header is the start of an NMITEMACTIVATE, which makes
    // this cast valid. Other codes must not be read this way.
    if (header->code == NM_DBLCLK) {
        EditRow(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    } else if (header->code == NM_CLICK || header->code == LVN_ITEMCHANGED) {
        UpdateButtons();
    } else {
        return 0;
    }
    message.result = 0;
    return 1;
}

int VRHCMailAddressDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_RBUTTONUP) {
        SaveAndClose();
        return 1;
    }
    return 0;
}

// Rebuilds the whole book from the controls and the server array. The three leading entries are
// written even when empty, because the readers find the recipients by position: a list of 2 rows
// makes 5 entries. A failed save is shown, and the dialog still closes with 1.
void VRHCMailAddressDialog::SaveAndClose()
{
    std::vector<MailAddressEntry> book;
    book.push_back(MakeEntry(TrimmedItemText(handle, IDC_MAIL_NAME), TrimmedItemText(handle, IDC_MAIL_OWN_ADDRESS)));
    book.push_back(MakeEntry(server[0], server[1]));
    book.push_back(MakeEntry(server[2], server[3]));
    int rows = static_cast<int>(SendDlgItemMessageA(handle, IDC_MAIL_LIST, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        book.push_back(MakeEntry(RowText(row, 0), RowText(row, 1)));
    try {
        game.SaveMailAddressBook(book);
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
    }
    End(1);
}

// ---- automatic send ----

VRHCMailSendDialog::VRHCMailSendDialog(qfCWindow* parent, VRHCGame& game, const char* attachment,
                                       const char* recipient)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_MAIL_SEND), parent, nullptr), game(game),
      attachment(attachment ? attachment : ""), recipient(recipient ? recipient : "")
{
}

// IDC_MAIL_LIST is a combo box here. Its height of 200 includes the dropped list, which is why its
// rectangle reaches over the controls below it.
int VRHCMailSendDialog::OnInitDialog()
{
    static const MailControlPlace places[] = {
        {IDC_MAIL_LABEL1, 8, 11, 42, 14},  {IDC_MAIL_LIST, 50, 8, 280, 200}, {IDC_MAIL_LABEL2, 8, 41, 42, 14},
        {IDC_MAIL_NAME, 50, 38, 280, 20},  {IDC_MAIL_MESSAGE, 8, 66, 322, 120},
        {IDC_MAIL_SETTINGS, 8, 190, 90, 22}, {IDOK, 140, 190, 90, 22}, {IDCANCEL, 240, 190, 90, 22},
    };
    PlaceMailDialog(handle, 100, 100, 338, 220, places, std::size(places), font.Create(12, FW_NORMAL, "ＭＳ ゴシック"));
    SendDlgItemMessageA(handle, IDC_MAIL_LIST, CB_LIMITTEXT, FIELD_LIMIT, 0);
    SendDlgItemMessageA(handle, IDC_MAIL_MESSAGE, EM_LIMITTEXT, 512, 0);
    SetDlgItemTextA(handle, IDC_MAIL_NAME, "Varnhold2.0DX メール対戦データ");
    try {
        game.LoadMailAddressBook(book);
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
        book.clear();
    }
    // The book must be loaded first, since the recipients come from it. The given address is
    // selected if the book has it and otherwise stands as plain text.
    FillRecipients(recipient, true);
    return 1;
}

// Lists the recipients as "name:address", the form RecipientAddress takes apart again. With
// selectGiven the first entry whose address equals text is selected; without it, or without a
// match, text goes into the edit field unchanged.
void VRHCMailSendDialog::FillRecipients(const std::string& text, bool selectGiven)
{
    HWND combo = GetDlgItem(handle, IDC_MAIL_LIST);
    // This empties the edit field along with the list, so the text has to be put back at the end.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    bool selected = false;
    for (size_t i = 3; i < book.size(); ++i) {
        std::string row = FieldText(book[i].first) + ":" + FieldText(book[i].second);
        // The selection uses the index the combo box returns, because a sorted one need not keep
        // the order of the book.
        int index = static_cast<int>(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str())));
        if (selectGiven && !selected && FieldText(book[i].second) == text) {
            SendMessageA(combo, CB_SETCURSEL, index, 0);
            selected = true;
        }
    }
    if (!selected)
        SetWindowTextA(combo, text.c_str());
}

// Greys the buttons and the close box together, so that neither a second send nor a close can
// start during a transfer.
void VRHCMailSendDialog::EnableControls(bool enable)
{
    for (int id : {IDOK, IDCANCEL, IDC_MAIL_SETTINGS})
        EnableWindow(GetDlgItem(handle, id), enable);
    EnableMenuItem(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

int VRHCMailSendDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case IDC_MAIL_SETTINGS: {
        // Read before the list is refilled, which would erase it. It is put back as typed, even
        // where the book has changed.
        std::string typed = TrimmedItemText(handle, IDC_MAIL_LIST);
        VRHCMailAddressDialog settings(this, game);
        settings.ShowModal();
        // The settings dialog saves when it closes, so the copy held here is out of date and is
        // loaded again.
        book.clear();
        try {
            game.LoadMailAddressBook(book);
            if (game.remotePlay.mailGame)
                game.StampSenderAddress(game.remotePlay.mailSlotNumber);
        } catch (qfCError* error) {
            error->Show(handle, nullptr);
            delete error;
        }
        FillRecipients(typed, false);
        return 1;
    }
    case IDOK:
        Send();
        return 1;
    case IDCANCEL:
        // The close box is greyed while a transfer runs; a late close waits for it to end.
        if (IsWindowEnabled(GetDlgItem(handle, IDCANCEL)))
            End(0);
        return 1;
    default:
        return 0;
    }
}

// Checks the server data, then the recipient and subject, then logs in to POP3 and sends by SMTP.
// Only a completed SendMail sets sent and closes the dialog; a refused text or a socket error
// gives a notice and leaves the form usable.
void VRHCMailSendDialog::Send()
{
    // At least three entries must exist before entries 1 and 2 are read, and both servers, the
    // account and the password must be filled in. This check returns before the controls are
    // disabled, so it has nothing to restore.
    bool complete = book.size() >= 3 && book[1].first[0] && book[1].second[0] && book[2].first[0] && book[2].second[0];
    // The sender's address goes into MAIL FROM: one that could change the dialogue counts as missing.
    if (!complete || (!book.empty() && book[0].second[0] && !IsSafeMailText(FieldText(book[0].second), MTK_ADDRESS))) {
        Notice(handle, "メールサーバー情報が設定されていません。\n[メール送信設定]の[ﾒｰﾙｻｰﾊﾞｰ]よりサーバー情報を設定してください。");
        return;
    }
    EnableControls(false);
    std::string address = RecipientAddress(TrimmedItemText(handle, IDC_MAIL_LIST));
    std::string subject = TrimmedItemText(handle, IDC_MAIL_NAME);
    if (!IsSafeMailText(address, MTK_ADDRESS)) {
        Notice(handle, "メールの宛先が正しくありません。");
    } else if (subject.empty()) {
        Notice(handle, "件名を入力してください。");
    } else {
        // The reported length can exceed the real one for double-byte text, so it only sizes the
        // buffer, with one byte more for the terminator. The resize then cuts the string at its
        // first NUL.
        int length = GetWindowTextLengthA(GetDlgItem(handle, IDC_MAIL_MESSAGE));
        std::string body(static_cast<size_t>(length) + 1, '\0');
        GetDlgItemTextA(handle, IDC_MAIL_MESSAGE, body.data(), length + 1);
        body.resize(strlen(body.c_str()));
        try {
            {
                // The POP3 login comes first for servers that accept SMTP only from a client that
                // has just logged in to its mailbox. The inner block destroys this client before
                // the SMTP one is created.
                VRHCMailClient pop(MCM_POP3, book);
                pop.SetPort(popPort);
                pop.Connect();
                pop.PopLogin();
            }
            VRHCMailClient smtp(MCM_SMTP, book);
            smtp.SetPort(smtpPort);
            smtp.Connect();
            smtp.SendMail(attachment.c_str(), address.c_str(), subject.c_str(), body.c_str());
            // Reached only when no step has thrown, so a failed login or transfer leaves sent
            // false.
            sent = true;
        } catch (VRHCWinSockError* error) {
            delete error;
            Notice(handle, "メール送信中にエラーが発生しました。");
        }
    }
    if (sent) {
        ShowMessageBox(handle, "メールを送信しました。", "報告", MB_OK | MB_ICONINFORMATION);
        End(1);
        return;
    }
    // Both refused input and a failed transfer arrive here, and the user can try again.
    EnableControls(true);
}
