// VRHCInfoPanelWindow: creation, placement, the background, the buttons, the minimap and its drag.
#include "info_panel_window.h"
#include "dc.h"
#include "bitmap.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "interface_graphics.h"
#include "map_sheets.h"
#include "map_window.h"
#include "skin_button.h"
#include "troop_info_dialog.h"
#include <algorithm>
#include <memory>

// Owns the panel window and the back bitmap from which it is painted. Construction creates the
// window, its background and disabled buttons; Start then fills everything for a game, and Clear
// empties it again. After that, the UM_PANEL messages redraw panes and button faces. The minimap
// is rendered without a frame, copied with the view frame added, and placed in the back bitmap.
// Mode clicks are handled here, other toggles are posted to the parent, and a minimap drag reaches
// the map window on release.
VRHCInfoPanelWindow* VRHCInfoPanelWindow::current = nullptr;

namespace {

// A bitmap of the bmp folder, or null when it cannot be read (the panel then draws without it).
std::unique_ptr<qfCBitmap> LoadPanelPicture(const char* name)
{
    try {
        std::string path;
        auto picture = std::make_unique<qfCBitmap>();
        picture->LoadFromFile(BuildDataPath(path, name, DF_BMP).c_str(), 0);
        // The unique_ptr frees a half-loaded picture if LoadFromFile throws.
        return picture;
    } catch (qfCError* error) {
        // The error is thrown as a pointer, so the handler has to delete it.
        delete error;
        return nullptr;
    }
}

HBITMAP MakeBitmap(int width, int height)
{
    HDC screen = GetDC(nullptr);
    // Uses the screen DC because a new memory DC holds a monochrome bitmap and would yield one of
    // the same kind. Sizes below 1 are raised to 1.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void Free(HBITMAP& bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
    // Clearing the handle lets the drawing methods see that the bitmap is gone, and makes another
    // Free do nothing.
    bitmap = nullptr;
}

// The bottom row is exclusive, as the strip height is bottom minus top. The pane methods repeat
// these limits as numbers, so a change is needed in both places.
struct StripSpan {
    int top, bottom;
};
// Header, unit pane and terrain pane rows: normal and simple.
const StripSpan STRIP_SPANS[2][3] = {{{196, 260}, {265, 540}, {546, 672}}, {{172, 240}, {249, 536}, {546, 636}}};

// The map window's origin and whole visible hexes; without a map window the whole map is in view.
void GetMapView(POINT& origin, SIZE& visible)
{
    origin = {0, 0};
    visible = {0x7FFF, 0x7FFF};
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->GetView(origin, visible);
}

} // namespace

VRHCInfoPanelWindow::VRHCInfoPanelWindow(qfCWindow* parent) : qfCWindow(VRHC_INFOPANELWINDOW_CNAME, parent, 0)
{
    // Set before Create, because BuildBackground and Place return without doing anything when game
    // is null.
    game = GetGame();
    std::unique_ptr<qfCBitmap> parts = LoadPanelPicture("panel_btn.bmp");
    panelParts = parts.release();
    Create();
}

VRHCInfoPanelWindow::~VRHCInfoPanelWindow()
{
    // Another panel may have become current since, and its registration must survive.
    if (current == this)
        current = nullptr;
    FreeMinimap();
    Free(back);
    for (HBITMAP& strip : strips)
        Free(strip);
    delete panelParts;
}

bool VRHCInfoPanelWindow::Create()
{
    RECT parentClient{};
    GetClientRect(parent->GetHandle(), &parentClient);
    title = "";
    style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    x = 0;
    y = 0;
    width = VRHCGame::GetInfoPanelWidth();
    height = parentClient.bottom;
    // Without a class brush Windows does not fill the panel before painting, which would flicker.
    windowClass.hbrBackground = nullptr;
    if (!qfCWindow::Create())
        return false;
    current = this;
    BuildBackground(false);
    CreateButtons();
    Place();
    return true;
}

// Puts the panel at the parent's left or right edge. It also hides a panel that is not fixed, so
// ShowFloating has to show it after this call.
void VRHCInfoPanelWindow::Place()
{
    if (!handle || !game)
        return;
    RECT parentClient{};
    GetClientRect(parent->GetHandle(), &parentClient);
    const int left = game->settings.leftInfoPanel ? 0 : parentClient.right - VRHCGame::GetInfoPanelWidth();
    SetWindowPos(handle, HWND_TOP, left, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(handle, game->settings.fixedInfoPanel ? SW_SHOW : SW_HIDE);
}

void VRHCInfoPanelWindow::SetHeight(int newHeight)
{
    if (!handle)
        return;
    Place();
    // A changed size brings WM_SIZE, which rebuilds the back bitmap for the new height.
    SetWindowPos(handle, nullptr, 0, 0, VRHCGame::GetInfoPanelWidth(), newHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VRHCInfoPanelWindow::ShowFloating(bool show)
{
    // A fixed panel is shown by Place and ignores floating requests.
    if (!handle || !game || game->settings.fixedInfoPanel)
        return;
    if (show) {
        Place();
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ShowWindow(handle, SW_HIDE);
    }
}

// Replaces the back bitmap with one of the current size: the picture on top and the lower picture
// repeated beneath it. With keepDrawn the old contents are laid over the result, as needed when
// resizing; without it everything drawn so far is dropped.
void VRHCInfoPanelWindow::BuildBackground(bool keepDrawn)
{
    if (!handle || !game)
        return;
    const bool simple = game->program.simpleMode != 0;
    std::unique_ptr<qfCBitmap> picture = LoadPanelPicture(simple ? "panel_bg_e.bmp" : "panel_bg.bmp");
    std::unique_ptr<qfCBitmap> under = LoadPanelPicture("panel_under.bmp");
    RECT client{};
    GetClientRect(handle, &client);
    const SIZE pictureSize = picture ? picture->GetSize() : SIZE{0, 0};
    const int newWidth = std::max<int>(client.right, 1);
    // A window shorter than the picture still gets the full picture, so that panes below its edge
    // have rows to draw on.
    const int newHeight = std::max<int>(client.bottom, pictureSize.cy);
    HBITMAP made = MakeBitmap(newWidth, newHeight);
    if (!made)
        return;
    if (picture)
        CopyBitmapRect(made, 0, 0, picture->GetHandle(), 0, 0, pictureSize.cx, pictureSize.cy);
    // A missing picture or one of height 0 skips the loop, which would otherwise not advance.
    const SIZE underSize = under ? under->GetSize() : SIZE{0, 0};
    if (underSize.cy > 0)
        for (int y = pictureSize.cy; y < newHeight; y += underSize.cy)
            CopyBitmapRect(made, 0, y, under->GetHandle(), 0, 0, underSize.cx, underSize.cy);
    for (int i = 0; i < 3; ++i) {
        // A strip is cut once and kept by later rebuilds.
        if (strips[i])
            continue;
        const StripSpan span = STRIP_SPANS[simple ? 1 : 0][i];
        stripTop[i] = span.top;
        strips[i] = MakeBitmap(VRHCGame::GetInfoPanelWidth(), span.bottom - span.top);
        CopyBitmapRect(strips[i], 0, 0, made, 0, span.top, VRHCGame::GetInfoPanelWidth(), span.bottom - span.top);
    }
    // This must follow the cutting of the strips; otherwise old text would become part of the
    // background that BlankStrip restores.
    if (keepDrawn && back)
        CopyBitmapRect(made, 0, 0, back, 0, 0, backWidth, backHeight);
    // Freed only now, since the copy above still reads from it.
    Free(back);
    back = made;
    backWidth = newWidth;
    backHeight = newHeight;
}

// No button pointers are kept; later code finds the buttons by id with GetDlgItem.
void VRHCInfoPanelWindow::CreateButtons()
{
    const bool simple = game && game->program.simpleMode;
    for (int i = 0; i < 3; ++i)
        new VRHCPanelButton64(this, i, IPB_MODE_FIRST + i, 144, 8 + 20 * i);
    for (int i = 0; i < 3; ++i) {
        // The two columns interleave their pictures: the left takes 0, 2 and 4, the right 1, 3 and
        // 5.
        new VRHCPanelButton32(this, 2 * i, IPB_ECM_FIRST + i, 144, 76 + 20 * i);
        new VRHCPanelButton32(this, 2 * i + 1, IPB_INTERCEPT_FIRST + i, 176, 76 + 20 * i);
    }
    for (int i = 0; i < 6; ++i) {
        new VRHCPanelButton30(this, i, IPB_SIGHT_FIRST + i, 30 * (i + 1), 144);
        // In simple mode this row takes the place of the sight buttons, which are hidden below.
        new VRHCPanelButton30(this, i, IPB_UNIT_LAYER_FIRST + i, 30 * (i + 1), simple ? 144 : 168);
    }
    // Walks the whole id range and passes over numbers without a button. Buttons stay disabled
    // until Start enables those the rules permit.
    for (int id = IPB_MODE_FIRST; id <= IPB_INTERCEPT_FIRST + 2; ++id) {
        if (HWND button = GetDlgItem(handle, id)) {
            EnableWindow(button, FALSE);
            if (simple && id >= IPB_SIGHT_FIRST && id < IPB_SIGHT_FIRST + 6)
                ShowWindow(button, SW_HIDE);
        }
    }
}

// Sets the pushed faces of a row of buttons from a mask; enable -1 leaves their enabled state.
void VRHCInfoPanelWindow::SetRowPushed(int firstId, int count, int mask, bool enable)
{
    // Bit i belongs to button firstId + i, so mask 5 pushes the first and third. The enabled state
    // is set as well, so callers that want it unchanged pass the current state of the row's first
    // button.
    for (int i = 0; i < count; ++i) {
        HWND button = GetDlgItem(handle, firstId + i);
        if (auto* skin = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(button))) {
            skin->alwaysPushed = (mask >> i) & 1;
            InvalidateRect(button, nullptr, FALSE);
        }
        EnableWindow(button, enable);
    }
}

void VRHCInfoPanelWindow::Start()
{
    if (!game)
        return;
    // Comes before the minimap, which is drawn into the new back bitmap and would be lost by a
    // later rebuild.
    BuildBackground(false);
    LayoutMinimap();
    SetRowPushed(IPB_MODE_FIRST, 3, 1 << mode, true);
    const MapViewOptions& view = game->view.options;
    SetRowPushed(IPB_ECM_FIRST, 3, view.smallMasks[MVO_JAMMING], true);
    const bool intercept = game->GetRuleOption(31) != 0;
    // With rule option 31 off, the stored mask is ignored and the row is shown released and
    // disabled.
    SetRowPushed(IPB_INTERCEPT_FIRST, 3, intercept ? view.smallMasks[MVO_INTERCEPTION] : 0, intercept);
    const bool sight = game->GetRuleOption(3) != 0;
    const bool layered = game->GetRuleOption(4) != 0;
    // Without sight rules the row is released and disabled. With unlayered sight all six are
    // pushed (0x3F) but disabled, as the layers cannot be chosen singly.
    if (!sight)
        SetRowPushed(IPB_SIGHT_FIRST, 6, 0, false);
    else if (layered)
        SetRowPushed(IPB_SIGHT_FIRST, 6, view.layerMasks[MVL_SIGHT], true);
    else
        SetRowPushed(IPB_SIGHT_FIRST, 6, 0x3F, false);
    SetRowPushed(IPB_UNIT_LAYER_FIRST, 6, view.layerMasks[MVL_TROOPS], true);
    ShowUnit(-1, -1);
    ShowHex(-1, -1);
    DrawHeader();
    InvalidateRect(handle, nullptr, FALSE);
}

void VRHCInfoPanelWindow::Clear()
{
    BuildBackground(false);
    // With the bitmaps gone, RenderMinimap and DrawViewFrame return early and clicks no longer
    // start a drag.
    FreeMinimap();
    layout = MinimapLayout{};
    SetRowPushed(IPB_MODE_FIRST, 3, 0, false);
    SetRowPushed(IPB_SIGHT_FIRST, 6, 0, false);
    SetRowPushed(IPB_UNIT_LAYER_FIRST, 6, 0, false);
    SetRowPushed(IPB_ECM_FIRST, 3, 0, false);
    SetRowPushed(IPB_INTERCEPT_FIRST, 3, 0, false);
    // Forgets the shown unit and hex, so a later reshow message draws blank panes.
    unitCountry = unitSlot = hexCol = hexRow = -1;
    InvalidateRect(handle, nullptr, FALSE);
}

void VRHCInfoPanelWindow::FreeMinimap()
{
    Free(minimap);
    Free(minimapFramed);
}

void VRHCInfoPanelWindow::LayoutMinimap()
{
    FreeMinimap();
    layout = ComputeMinimapLayout(game->GetMapWidth(), game->GetMapHeight());
    // A layout without width leaves both bitmaps null and the area shows the background.
    if (layout.width <= 0)
        return;
    // Two bitmaps are kept so that the frame can move without choosing all the map pixels again.
    minimap = MakeBitmap(layout.width, layout.height);
    minimapFramed = MakeBitmap(layout.width, layout.height);
    RenderMinimap();
    DrawViewFrame();
    InvalidatePanel(MINIMAP_AREA_LEFT, MINIMAP_AREA_TOP, MINIMAP_AREA_LEFT + MINIMAP_AREA_SIZE,
                    MINIMAP_AREA_TOP + MINIMAP_AREA_SIZE);
}

void VRHCInfoPanelWindow::RenderMinimap()
{
    if (!minimap || !game)
        return;
    const int s = layout.scale;
    // The palettes come in two sizes, one for single-pixel cells and one for larger ones.
    qfCBitmap* terrainPalette = game->GetInterfaceBitmap(s == 1 ? IB_HQ1 : IB_HQ2);
    qfCBitmap* sidePalette = game->GetInterfaceBitmap(s == 1 ? IB_HQC1 : IB_HQC2);
    if (!terrainPalette || !sidePalette)
        return;
    HDC target = CreateCompatibleDC(nullptr);
    HDC terrainDc = CreateCompatibleDC(nullptr);
    HDC sideDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTarget = SelectObject(target, minimap);
    HGDIOBJ oldTerrain = SelectObject(terrainDc, terrainPalette->GetHandle());
    HGDIOBJ oldSide = SelectObject(sideDc, sidePalette->GetHandle());
    // Mode 0 reads the top row of the terrain palette, the other modes the row below it, which
    // starts s pixels down.
    const int terrainRow = mode == 0 ? 0 : s;
    const int viewer = game->turn.state.viewpointCountry;
    const int k = layout.step;
    for (int y = 0; y * s < layout.height; ++y) {
        for (int x = 0; x * s < layout.width; ++x) {
            // Cell x is drawn at pixel x * s and stands for map column x * k. With scale 1 and
            // step 2, cell 5 is pixel 5 and column 10.
            const MinimapPixel pixel = ChooseMinimapPixel(*game, x * k, y * k, k, mode, viewer);
            if (pixel.side)
                BitBlt(target, x * s, y * s, s, s, sideDc, pixel.column * s, 0, SRCCOPY);
            else
                BitBlt(target, x * s, y * s, s, s, terrainDc, pixel.column * s, terrainRow, SRCCOPY);
        }
    }
    // The minimap must leave this DC before DrawViewFrame can copy from it.
    SelectObject(sideDc, oldSide);
    SelectObject(terrainDc, oldTerrain);
    SelectObject(target, oldTarget);
    DeleteDC(sideDc);
    DeleteDC(terrainDc);
    DeleteDC(target);
}

void VRHCInfoPanelWindow::DrawViewFrame()
{
    if (!minimap || !minimapFramed || !back || !game)
        return;
    // Starting from the frameless copy removes the previous frame.
    CopyBitmapRect(minimapFramed, 0, 0, minimap, 0, 0, layout.width, layout.height);
    POINT origin{};
    SIZE visible{};
    GetMapView(origin, visible);
    // During a drag the map has not scrolled yet, so the frame follows the pointer's target
    // instead of the map window's origin.
    if (dragging) {
        origin.x = dragCol;
        origin.y = dragRow;
    }
    MinimapFrame frame;
    if (ComputeMinimapFrame(layout, origin.x, origin.y, visible.cx, visible.cy, game->GetMapWidth(),
                            game->GetMapHeight(), frame)) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, minimapFramed);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        const RECT r{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
        FrameRect(dc, &r, white);
        DeleteObject(white);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    CopyBitmapRect(back, layout.left, layout.top, minimapFramed, 0, 0, layout.width, layout.height);
    InvalidatePanel(layout.left, layout.top, layout.left + layout.width, layout.top + layout.height);
}

void VRHCInfoPanelWindow::SetMode(int newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    // The mode is kept even while the row is disabled, and Start pushes the matching button later.
    SetRowPushed(IPB_MODE_FIRST, 3, 1 << mode, IsWindowEnabled(GetDlgItem(handle, IPB_MODE_FIRST)) != 0);
    RenderMinimap();
    DrawViewFrame();
    UpdateWindow(handle);
}

void VRHCInfoPanelWindow::OnToggle(int id)
{
    struct Row {
        int first;
        UINT request;
    };
    static const Row rows[] = {{IPB_SIGHT_FIRST, UM_MAIN_TOGGLE_SIGHT_LAYER},
                               {IPB_UNIT_LAYER_FIRST, UM_MAIN_TOGGLE_UNIT_LAYER},
                               {IPB_ECM_FIRST, UM_MAIN_TOGGLE_ECM_AREA},
                               {IPB_INTERCEPT_FIRST, UM_MAIN_TOGGLE_INTERCEPT_AREA}};
    for (const Row& row : rows) {
        const int count = row.first == IPB_ECM_FIRST || row.first == IPB_INTERCEPT_FIRST ? 3 : 6;
        if (id < row.first || id >= row.first + count)
            continue;
        HWND button = GetDlgItem(handle, id);
        // A released button is shown pushed at once, before the parent has handled the request.
        // One already pushed keeps its face until a sync message sets it from the stored mask.
        if (auto* skin = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(button)); skin && !skin->alwaysPushed) {
            skin->alwaysPushed = 1;
            RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        // The parent gets the index within the row, not the button id; the third button of a row
        // sends 2.
        PostMessageA(parent->GetHandle(), row.request, static_cast<WPARAM>(id - row.first), 0);
        return;
    }
}

int VRHCInfoPanelWindow::OnCommand(WindowMessageRecord& message, int id, int code)
{
    // Both tests rely on the ids of the rows being contiguous.
    if (id >= IPB_MODE_FIRST && id < IPB_MODE_FIRST + 3) {
        SetMode(id - IPB_MODE_FIRST);
        return 1;
    }
    if (id >= IPB_SIGHT_FIRST && id <= IPB_INTERCEPT_FIRST + 2) {
        OnToggle(id);
        return 1;
    }
    return qfCWindow::OnCommand(message, id, code);
}

// Turns a panel point into the map origin it would scroll to, stored in dragCol and dragRow until
// the button is released.
void VRHCInfoPanelWindow::UpdateDrag(int x, int y)
{
    POINT origin{};
    SIZE visible{};
    GetMapView(origin, visible);
    MinimapPointToOrigin(layout, x, y, visible.cx, visible.cy, game->GetMapWidth(), game->GetMapHeight(), dragCol,
                         dragRow);
    DrawViewFrame();
}

void VRHCInfoPanelWindow::OpenShownTroopDetail(int x, int y)
{
    // The unit picture's square; the troop shown must be in play.
    const bool simple = game->program.simpleMode != 0;
    const int left = simple ? 14 : 20, top = simple ? 296 : 312;
    if (x < left || x >= left + 32 || y < top || y >= top + 32 || unitCountry < 0 || unitCountry > CIVILIAN_COUNTRY)
        return;
    const TroopRecord* troop = game->GetTroop(unitCountry, unitSlot);
    if (!troop || troop->GetStatus() != 1)
        return;
    VRHCTroopInfoDialog dialog(this, *game, unitCountry, unitSlot);
    dialog.Create();
}

bool VRHCInfoPanelWindow::OnMouse(UINT msg, int x, int y)
{
    if (!game)
        return false;
    switch (msg) {
    case WM_LBUTTONDOWN:
        // Clicks without a running game are consumed and have no effect.
        if (!game->turn.gameRunning)
            return true;
        if (minimap && layout.Contains(x, y)) {
            // Capture keeps the moves and the release coming when the pointer leaves the panel.
            SetCapture(handle);
            dragging = true;
            UpdateDrag(x, y);
            return true;
        }
        OpenShownTroopDetail(x, y);
        return true;
    case WM_MOUSEMOVE:
        if (dragging)
            UpdateDrag(x, y);
        return true;
    case WM_LBUTTONUP:
        if (dragging) {
            // Cleared first, so a later DrawViewFrame takes its origin from the map window again.
            dragging = false;
            if (HWND map = VRHCMapWindow::Current() ? VRHCMapWindow::Current()->GetHandle() : nullptr)
                PostMessageA(map, UM_MAP_SCROLL_TO, static_cast<WPARAM>(PackHexLong({dragCol, dragRow})), 0);
            ReleaseCapture();
        }
        return true;
    }
    return false;
}

// Passes FALSE for erasing, because the paint copies the bitmap over the area anyway.
void VRHCInfoPanelWindow::InvalidatePanel(int left, int top, int right, int bottom)
{
    const RECT r{left, top, right, bottom};
    InvalidateRect(handle, &r, FALSE);
}

int VRHCInfoPanelWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_SIZE:
        BuildBackground(true);
        message.result = 0;
        return 1;
    case WM_PAINT: {
        qfCPaintDC dc(handle);
        if (back)
            dc.DrawBitmap(0, 0, back, RECT{0, 0, backWidth, backHeight});
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND:
        // The paint that follows copies the whole back bitmap.
        if (!back)
            return 0;
        message.result = 1;
        return 1;
    case WM_CTLCOLORBTN:
        // The hollow brush keeps Windows from filling the area behind the buttons with a solid
        // colour.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // The cast to short keeps the sign: under capture, a pointer left of the panel gives -5,
        // which LOWORD alone would turn into 65531.
        if (OnMouse(message.msg, static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)))) {
            message.result = 0;
            return 1;
        }
        return 0;
    case UM_CHILD_REBUILD:
        // A rebuild picks the map pixels again and then falls through, while a plain redraw only
        // renews the frame.
        RenderMinimap();
        [[fallthrough]];
    case UM_CHILD_REDRAW:
        DrawViewFrame();
        UpdateWindow(handle);
        break;
    case UM_PANEL_START:
        Start();
        break;
    case UM_PANEL_SHOW_UNIT:
        // The casts to int bring back -1, the value for no unit.
        ShowUnit(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
        break;
    case UM_PANEL_RESHOW_UNIT:
        ShowUnit(unitCountry, unitSlot);
        break;
    case UM_PANEL_SHOW_HEX:
        ShowHex(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
        break;
    case UM_PANEL_RESHOW_HEX:
        ShowHex(hexCol, hexRow);
        break;
    case UM_PANEL_CLEAR:
        Clear();
        break;
    case UM_PANEL_SYNC_SIGHT_BUTTONS:
        // The row's enabled state is read back and passed on, so syncing the faces cannot enable a
        // row the rules disabled.
        SetRowPushed(IPB_SIGHT_FIRST, 6, game->view.options.layerMasks[MVL_SIGHT],
                     IsWindowEnabled(GetDlgItem(handle, IPB_SIGHT_FIRST)) != 0);
        break;
    case UM_PANEL_SYNC_UNIT_BUTTONS:
        SetRowPushed(IPB_UNIT_LAYER_FIRST, 6, game->view.options.layerMasks[MVL_TROOPS],
                     IsWindowEnabled(GetDlgItem(handle, IPB_UNIT_LAYER_FIRST)) != 0);
        break;
    case UM_PANEL_HEADER:
        DrawHeader();
        break;
    case UM_PANEL_SYNC_ECM_BUTTONS:
        SetRowPushed(IPB_ECM_FIRST, 3, game->view.options.smallMasks[MVO_JAMMING],
                     IsWindowEnabled(GetDlgItem(handle, IPB_ECM_FIRST)) != 0);
        break;
    case UM_PANEL_SYNC_INTERCEPT_BUTTONS:
        SetRowPushed(IPB_INTERCEPT_FIRST, 3, game->view.options.smallMasks[MVO_INTERCEPTION],
                     IsWindowEnabled(GetDlgItem(handle, IPB_INTERCEPT_FIRST)) != 0);
        break;
    case UM_PANEL_DEFENCE_LINE:
        DrawDefenceLine(message.wParam != 0);
        break;
    case UM_PANEL_PLACE:
        Place();
        break;
    default:
        return qfCWindow::OnMessage(message);
    }
    // Cases that end in break are reported as handled with result 0; unknown messages have already
    // gone to the base class.
    message.result = 0;
    return 1;
}
