// VRHCMapWindow: creation, docking beside the information panel, resizing, the keyboard hook and the
// surfaces.
#include "map_window.h"
#include "bitmap.h"
#include "data_path.h"
#include "directdraw.h"
#include "error.h"
#include "game.h"
#include "hex_grids.h"
#include "map_command_ui.h"
#include "map_window_services.h"

// Set at the end of Create and cleared by the destructor of the same window; the keyboard hook
// finds the map through it.
VRHCMapWindow* VRHCMapWindow::current = nullptr;
qfCEvent* VRHCMapWindow::resetDoneEvent = nullptr;
HHOOK VRHCMapWindow::keyboardHook = nullptr;
int VRHCMapWindow::systemMajorVersion = 0;

namespace {

int ReadSystemMajorVersion()
{
    OSVERSIONINFOA version{};
    // GetVersionExA requires the structure size to be filled in beforehand; on failure the version
    // is 0.
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) ? static_cast<int>(version.dwMajorVersion) : 0;
}

// Arrow keys pressed while the main window is active scroll the map.
LRESULT CALLBACK MapKeyboardHookProc(int code, WPARAM key, LPARAM flags)
{
    VRHCMapWindow* map = VRHCMapWindow::Current();
    // The arrow codes are consecutive: left, up, right, down. Bit 31 is set on release, so presses
    // and auto-repeat scroll and releases do not.
    if (code == HC_ACTION && map && key >= VK_LEFT && key <= VK_DOWN && !(flags & (1u << 31)) &&
        GetActiveWindow() == GetParent(map->GetHandle()))
        PostMessageA(map->GetHandle(), UM_MAP_KEY_SCROLL, key, 0);
    // The key is passed on in either case, so the hook takes nothing away from the focused
    // control.
    return CallNextHookEx(nullptr, code, key, flags);
}

} // namespace

VRHCMapWindow::VRHCMapWindow(qfCWindow* parent) : qfCWindow(VRHC_MAPWINDOW_CNAME, parent, 0)
{
    systemMajorVersion = ReadSystemMajorVersion();
    // Must precede Create, which enters this lock while making the surfaces.
    InitializeCriticalSection(&drawingLock);
    // The quick-info popup's picture; without it the map shows no popup.
    try {
        std::string path;
        auto picture = std::make_unique<qfCBitmap>();
        picture->LoadFromFile(BuildDataPath(path, "quicktroop.bmp", DF_BMP).c_str(), 0);
        // Handed over only after a successful load, so the member is either empty or holds a
        // readable picture.
        quickInfoPicture = std::move(picture);
    } catch (qfCError* error) {
        delete error;
    }
    Create();
    // Made after Create, when the window has been set up.
    commands = std::make_unique<MapCommandController>(*this);
    commands->AddHandlers();
}

VRHCMapWindow::~VRHCMapWindow()
{
    // Another map window may have become current since; its pointer must not be cleared.
    if (current == this)
        current = nullptr;
    DestroyWeaponPopups();
    delete surfaces;
    DeleteCriticalSection(&drawingLock);
}

int VRHCMapWindow::PanelOffset(const VRHCGame& game) const
{
    // A panel that is not fixed takes no room from the map.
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
    // Without a background brush Windows does not erase the window before painting, which would
    // show as flicker.
    windowClass.hbrBackground = nullptr;
    if (!qfCWindow::Create())
        return false;
    wheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    // Needs the window handle, and must come before ApplyInfoPanelSide, whose resize step returns
    // early without surfaces.
    CreateSurfaces(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ApplyInfoPanelSide();
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
    // Set last, so the hook does not see a window without its surfaces.
    current = this;
    // One hook serves later windows too. It covers just this thread, so no module handle is
    // needed.
    if (!keyboardHook)
        keyboardHook = SetWindowsHookExA(WH_KEYBOARD, MapKeyboardHookProc, nullptr, GetCurrentThreadId());
    return true;
}

void VRHCMapWindow::ApplyInfoPanelSide()
{
    VRHCGame* game = GetGame();
    if (!game)
        return;
    LONG extended = GetWindowLongA(handle, GWL_EXSTYLE);
    // With the panel on the right the map starts at 0 and is merely narrower.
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
    // SWP_FRAMECHANGED makes Windows recompute the frame; without it the changed scroll bar side
    // might not take effect.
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
    // Computed from the frame sizes that CreateSurfaces measured. A parent of 1024 x 768 with a
    // 200-pixel panel and 17 pixels of frame each way leaves 807 x 751.
    client = {0, 0, parentWidth - nonClientWidth - panel, parentHeight - nonClientHeight};
    surfaces->SetScreenExtent(client.right, client.bottom);
    // SWP_NOMOVE keeps the left edge chosen by ApplyInfoPanelSide, so the zeros are ignored.
    SetWindowPos(handle, nullptr, 0, 0, parentWidth - panel, parentHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    if (mapActive) {
        EnterCriticalSection(&drawingLock);
        // A larger view can force the origin back from the map's edge. Then the hexes on screen
        // have all shifted, and the whole bit grid is set before rendering.
        const int oldC0 = c0;
        const int oldR0 = r0;
        ClampOrigin();
        if ((oldC0 != c0 || oldR0 != r0) && game->hexBitGrid)
            game->hexBitGrid->SetAll();
        RenderView(true);
        LeaveCriticalSection(&drawingLock);
    }
    HideQuickInfo(true);
    Present();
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
    EnterCriticalSection(&drawingLock);
    delete surfaces;
    // Cleared at once, so the pointer does not refer to deleted surfaces if making the new ones
    // fails.
    surfaces = nullptr;
    RECT window{};
    RECT inside{};
    GetWindowRect(handle, &window);
    GetClientRect(handle, &inside);
    // A client rectangle starts at 0, so its right and bottom are its size; the difference is what
    // borders and scroll bars take.
    nonClientWidth = (window.right - window.left) - inside.right;
    nonClientHeight = (window.bottom - window.top) - inside.bottom;
    VRHCGame* game = GetGame();
    const bool emulationFirst = game && game->settings.emulationOnlyDirectDraw;
    surfaces = new qfCDirectDraw(this, false, emulationFirst);
    // The back buffer is as large as the screen, so resizing never makes it again.
    surfaces->AddScreen(this, 0, inside.right, inside.bottom, screenWidth, screenHeight);
    // The remembered render described the deleted back buffer and must not be reused for the new
    // one.
    lastRender = {};
    // Start-up has already reported a data set without its pictures: what cannot be read here stays
    // absent and draws nothing until a rebuild reads it.
    FillBackground();
    LoadAllSheets();
    LeaveCriticalSection(&drawingLock);
}

// Takes ownership of the error and deletes it, shown or not.
void VRHCMapWindow::ReportSheetFailure(qfCError* error)
{
    // Once per window: a missing picture would otherwise be reported at every zoom and colour change.
    if (sheetFailureReports++ == 0)
        error->Show(handle, nullptr);
    delete error;
}

// An error ends the rebuild at that point: groups already committed stay, and the group being
// built is dropped, leaving its previous sheets in use.
void VRHCMapWindow::RebuildSheets(const std::function<void()>& rebuild)
{
    try {
        rebuild();
    } catch (qfCError* error) {
        ReportSheetFailure(error);
    }
}
