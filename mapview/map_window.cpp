// VRHCMapWindow: creation, docking beside the information panel, resizing and the surfaces.
#include "map_window.h"
#include "directdraw.h"
#include "game.h"
#include "mapwindow_services.h"

VRHCMapWindow* VRHCMapWindow::current = nullptr;
qfCEvent* VRHCMapWindow::resetDoneEvent = nullptr;

VRHCMapWindow::VRHCMapWindow(qfCWindow* parent) : qfCWindow(VRHC_MAPWINDOW_CNAME, parent, 0)
{
    InitializeCriticalSection(&drawingLock);
    Create();
}

VRHCMapWindow::~VRHCMapWindow()
{
    if (current == this)
        current = nullptr;
    delete surfaces;
    DeleteCriticalSection(&drawingLock);
}

int VRHCMapWindow::PanelOffset(const VRHCGame& game) const
{
    return game.settings.fixedInfoPanel ? VRHCGame::GetInfoPanelWidth() : 0;
}

bool VRHCMapWindow::Create()
{
    VRHCGame* game = GetGame();
    RECT parentClient{};
    GetClientRect(parent->GetHandle(), &parentClient);
    const int panel = game ? PanelOffset(*game) : 0;
    title = "";
    style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
    x = panel;
    y = 0;
    width = parentClient.right - panel;
    height = parentClient.bottom;
    windowClass.hbrBackground = nullptr;
    if (!qfCWindow::Create())
        return false;
    wheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    CreateSurfaces(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ApplyInfoPanelSide();
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
    current = this;
    return true;
}

void VRHCMapWindow::ApplyInfoPanelSide()
{
    VRHCGame* game = GetGame();
    if (!game)
        return;
    LONG extended = GetWindowLongA(handle, GWL_EXSTYLE);
    int left = 0;
    // The vertical bar stands on the side away from the panel.
    if (game->settings.leftInfoPanel) {
        extended &= ~WS_EX_LEFTSCROLLBAR;
        left = PanelOffset(*game);
    } else {
        extended |= WS_EX_LEFTSCROLLBAR;
    }
    SetWindowLongA(handle, GWL_EXSTYLE, extended);
    RECT window{};
    GetWindowRect(handle, &window);
    SetWindowPos(handle, nullptr, left, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT parentClient{};
    GetClientRect(parent->GetHandle(), &parentClient);
    OnParentResize(parentClient.right, parentClient.bottom);
}

void VRHCMapWindow::OnParentResize(int parentWidth, int parentHeight)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !game)
        return;
    const int panel = PanelOffset(*game);
    UpdateScreenPosition();
    client = {0, 0, parentWidth - nonClientWidth - panel, parentHeight - nonClientHeight};
    surfaces->SetScreenExtent(client.right, client.bottom);
    SetWindowPos(handle, nullptr, 0, 0, parentWidth - panel, parentHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    if (mapActive) {
        EnterCriticalSection(&drawingLock);
        ClampOrigin();
        LeaveCriticalSection(&drawingLock);
    }
}

POINT VRHCMapWindow::ClientScreenOrigin() const
{
    POINT origin{0, 0};
    ClientToScreen(handle, &origin);
    return origin;
}

void VRHCMapWindow::UpdateScreenPosition()
{
    if (!surfaces)
        return;
    POINT origin = ClientScreenOrigin();
    surfaces->SetScreenPosition(origin.x, origin.y);
}

void VRHCMapWindow::CreateSurfaces(int screenWidth, int screenHeight)
{
    delete surfaces;
    surfaces = nullptr;
    RECT window{};
    RECT inside{};
    GetWindowRect(handle, &window);
    GetClientRect(handle, &inside);
    nonClientWidth = (window.right - window.left) - inside.right;
    nonClientHeight = (window.bottom - window.top) - inside.bottom;
    VRHCGame* game = GetGame();
    const bool emulationFirst = game && game->settings.emulationOnlyDirectDraw;
    surfaces = new qfCDirectDraw(this, false, emulationFirst);
    // The back buffer is as large as the screen, so resizing never makes it again.
    surfaces->AddScreen(this, 0, inside.right, inside.bottom, screenWidth, screenHeight);
}
