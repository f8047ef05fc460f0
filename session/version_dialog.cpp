// VRHCVersionDialog: its texts, the icon and the two ways to close it.
#include "version_dialog.h"
#include "app.h"
#include "dialog_helpers.h"
#include "game.h"
#include "resource.h"

namespace {

// OnInitDialog gives this id to the button and OnCommand compares against it, so both must use the
// constant.
constexpr int VERSION_OK = 1003;

} // namespace

VRHCVersionDialog::VRHCVersionDialog(qfCWindow* owner, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_VERSION), owner, nullptr), game(game)
{
}

int VRHCVersionDialog::OnInitDialog()
{
    RECT window{};
    GetWindowRect(handle, &window);
    // Shifts the box 220 right and 40 down from where it was created. SWP_NOSIZE makes the two
    // zeros ignored; the next call sets the size.
    SetWindowPos(handle, nullptr, window.left + 220, window.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetClientSize(handle, 308, 98);
    // Has to follow the move and the resize, because it judges the final rectangle.
    KeepWholeInWorkArea(*this);
    HFONT font = game.GetFont(4);
    MakeControl(handle, "Static", "Varnhold 2.0DX", SS_LEFT, 48, 8, 308, 14, 1000, font);
    MakeControl(handle, "Static", "Version 1.03a", SS_LEFT, 48, 26, 308, 14, 1001, font);
    MakeControl(handle, "Static", "六角盤戦略ゲーム制作チーム", SS_LEFT, 48, 44, 308, 14, 1002, font);
    MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 204, 66, 96, 24, VERSION_OK, font);
    return 0;
}

int VRHCVersionDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region; without it WM_PAINT would keep arriving.
        HDC dc = BeginPaint(handle, &paint);
        // LoadIconA returns a shared icon, so there is nothing to destroy after drawing.
        DrawIcon(dc, 8, 8, LoadIconA(theApp.instance, MAKEINTRESOURCEA(IDI_MAIN)));
        EndPaint(handle, &paint);
        return 0;
    }
    if (message.msg == WM_CLOSE) {
        End(0);
        message.result = 0;
        return 1;
    }
    return 0;
}

int VRHCVersionDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id != VERSION_OK)
        return 0;
    End(0);
    return 1;
}
