// VRHCRuleWindow: placement, the read-only pages, refreshing and the requests to close.
#include "rule_window.h"
#include "dialog_helpers.h"
#include "game.h"
#include "info_panel_window.h"
#include "resource.h"
#include "win_info_dialog.h"

// Displays the running game's rules in a modeless, read-only window. It draws from its own copy of
// the rules, taken when the dialog starts and again on UM_CHILD_REBUILD, so a change in the game
// appears only after that message. OK, the close box and a right click do not destroy the window;
// they post a request to its owner. The position is saved on destruction under the name used to
// place the next window.
VRHCRuleWindow::VRHCRuleWindow(qfCWindow* parent, VRHCGame& game)
    : qfCModalOrModelessDialog(MAKEINTRESOURCEA(IDD_RULE_WINDOW), parent, 1, nullptr), game(game)
{
}

void VRHCRuleWindow::BuildPages()
{
    // The last argument asks for the name field that Refresh fills, in place of a preset list.
    pages.BuildRulePages(this, game, rules, false, true);
}

void VRHCSimpleRuleWindow::BuildPages()
{
    pages.BuildSimpleRulePage(this, game, rules, false, true);
}

int VRHCRuleWindow::OnInitDialog()
{
    // Copied first because BuildPages and Refresh both read this member.
    rules = game.rules;
    SetClientSize(handle, 400, ClientHeight());
    RECT frame{};
    // Measured after the client size is set, so the width and height passed on include the frame.
    GetWindowRect(handle, &frame);
    const POINT corner = FloatingWindowCorner(game, OwnerHandle(parent), VRHC_RULEWINDOW_CNAME);
    MoveInWorkArea(corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top, TRUE, WAF_WHOLE);
    BuildPages();
    MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 296, ButtonTop(), 96, 24, RP_OK, game.GetFont(4));
    Refresh();
    pages.ShowRulePage(selectedTab, -1);
    // Shown only now, when the controls are filled and the first page is chosen.
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return 1;
}

void VRHCRuleWindow::Refresh()
{
    const int number = rules.presetNumber;
    // Numbers above 22 have no preset to take a name from: 22 is still looked up, 23 shows the
    // custom label.
    SetDlgItemTextA(handle, RP_NAME, number > 22 ? "カスタム" : game.GetRulePreset(number).name.c_str());
    ShowRuleOptions(pages, rules, false, nullptr);
}

void VRHCRuleWindow::AskToClose()
{
    // Posted, not sent, so the current message handler returns before the owner acts on the
    // request.
    PostMessageA(OwnerHandle(parent), UM_MAIN_CLOSE_RULE_WINDOW, 0, 0);
}

int VRHCRuleWindow::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == RP_OK || id == IDOK || id == IDCANCEL) {
        AskToClose();
        return 1;
    }
    return 0;
}

int VRHCRuleWindow::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (header && header->idFrom == RP_TABS && header->code == TCN_SELCHANGE) {
        const int shown = static_cast<int>(SendDlgItemMessageA(handle, RP_TABS, TCM_GETCURSEL, 0, 0));
        if (shown >= 0 && shown < RULE_PAGE_COUNT && shown != selectedTab) {
            pages.ShowRulePage(shown, selectedTab);
            selectedTab = shown;
        }
        return 1;
    }
    return 0;
}

int VRHCRuleWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case UM_CHILD_REBUILD:
        rules = game.rules;
        Refresh();
        return 1;
    case WM_CLOSE:
    case WM_RBUTTONUP:
        AskToClose();
        return 1;
    // Right clicks on child controls do not reach WM_RBUTTONUP of this window, so they are caught
    // here.
    case WM_PARENTNOTIFY:
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN)
            AskToClose();
        return 0;
    case WM_LBUTTONDOWN:
        BringWindowToTop(handle);
        return 0;
    case WM_DESTROY:
        // The window still exists during WM_DESTROY, so its position can still be read.
        SavePlacement(VRHC_RULEWINDOW_CNAME);
        return 0;
    default:
        return HandlePageWindowMessage(*this, message) ? 1 : 0;
    }
}

HWND OpenRuleWindow(qfCWindow* mainWindow, VRHCGame& game)
{
    // The class must be chosen before Show, because the dialog's setup calls its virtual layout
    // methods. It is allocated with new since a modeless window outlives this call.
    VRHCRuleWindow* window =
        game.program.simpleMode ? new VRHCSimpleRuleWindow(mainWindow, game) : new VRHCRuleWindow(mainWindow, game);
    if (window->Show())
        return window->GetHandle();
    delete window;   // no window was made, so nothing deletes it
    return nullptr;
}
