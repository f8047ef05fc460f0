// The production-or-deployment choice beside a production hex.
#include "produce_or_deploy_chooser.h"
#include "app.h"
#include "game.h"
#include "resource.h"

namespace {

constexpr int FONT_2 = 2;
constexpr UINT_PTR RIGHT_BUTTON_POLL = 1;
constexpr UINT RIGHT_BUTTON_POLL_MS = 200;

// These are the values passed to End; ChooseProduceOrDeploy translates them into the public enum.
enum ChooserResult { CR_NEITHER = 0, CR_PRODUCE = 1, CR_DEPLOY = 2 };

} // namespace

VRHCProduceOrDeployChooser::VRHCProduceOrDeployChooser(qfCWindow* parent, VRHCGame& game, POINT at)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PICTURE_POPUP), parent, nullptr), game(game), at(at)
{
}

int VRHCProduceOrDeployChooser::OnInitDialog()
{
    // Without a frame the title is not shown; it names the window for scripts that look for it.
    SetWindowTextA(handle, PRODUCE_OR_DEPLOY_TITLE);
    // The size fits the two buttons below, each 96 by 24, one above the other.
    SetWindowPos(handle, HWND_TOP, at.x, at.y, 96, 48, SWP_SHOWWINDOW);
    HFONT font = game.GetFont(FONT_2);
    struct Choice {
        const char* text;
        int id;
        int y;
    } choices[] = {{"生産", CHOOSE_PRODUCE, 0}, {"配置", CHOOSE_DEPLOY, 24}};
    for (const Choice& choice : choices) {
        // For a child window the menu argument carries the control id, which comes back in
        // OnCommand.
        HWND button = CreateWindowExA(0, "Button", choice.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                      choice.y, 96, 24, handle,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(choice.id)), theApp.instance, nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // A right click outside this window sends it no message, so the button state is polled five
    // times a second.
    SetTimer(handle, RIGHT_BUTTON_POLL, RIGHT_BUTTON_POLL_MS, nullptr);
    SetFocus(GetDlgItem(handle, CHOOSE_PRODUCE));
    return 0;   // the focus is set
}

int VRHCProduceOrDeployChooser::OnCommand(WindowMessageRecord& message, int id, int code)
{
    switch (id) {
    case CHOOSE_PRODUCE: End(CR_PRODUCE); return 1;
    case CHOOSE_DEPLOY: End(CR_DEPLOY); return 1;
    case IDCANCEL: End(CR_NEITHER); return 1;
    default: return qfCModalDialog::OnCommand(message, id, code);
    }
}

// Gathers the ways to choose neither: the polled right button, a right click on the window or its
// buttons, and a click on the frame.
int VRHCProduceOrDeployChooser::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        // The high bit of the key state is set while the button is down.
        if (message.wParam == RIGHT_BUTTON_POLL && (GetAsyncKeyState(VK_RBUTTON) & 0x8000))
            End(CR_NEITHER);
        return 1;
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        End(CR_NEITHER);
        return 1;
    case WM_PARENTNOTIFY:
        // A right click on one of the two buttons goes to that button; the parent learns of it
        // through this notification, with the click message in the low word.
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN) {
            End(CR_NEITHER);
            return 1;
        }
        return 0;
    case WM_DESTROY:
        // The timer ends with the window, and 0 lets the message go on to further handling.
        KillTimer(handle, RIGHT_BUTTON_POLL);
        return 0;
    default: return qfCModalDialog::OnMessage(message);
    }
}

// Any result other than the two choices, including a dialog that ended without one, counts as
// neither.
ProduceOrDeploy ChooseProduceOrDeploy(qfCWindow* parent, VRHCGame& game, POINT at)
{
    VRHCProduceOrDeployChooser chooser(parent, game, at);
    chooser.ShowModal();
    switch (chooser.GetResult()) {
    case CR_PRODUCE: return ProduceOrDeploy::PRODUCE;
    case CR_DEPLOY: return ProduceOrDeploy::DEPLOY;
    default: return ProduceOrDeploy::NEITHER;
    }
}
