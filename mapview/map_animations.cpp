// VRHCMapWindow: the short effect animations the rules play on the map, on the calling thread. Each
// holds the drawing lock for its whole run, so the interface thread's rendering waits meanwhile.
#include "directdraw.h"
#include "game.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "map_sheets.h"
#include "map_surface_blitter.h"
#include "map_window.h"
#include "main_window_services.h"
#include <algorithm>
#include <vector>

namespace {

// Plays short picture strips by drawing on the back buffer, presenting and sleeping frame by
// frame. Single-hex effects go through PlayEffectAtHex, which takes the lock, has the hex checked
// or scrolled into view and then runs the caller's drawing. PlayOverSavedHexes keeps the
// backgrounds in a scratch sheet between frames, and RepaintHexes finally draws the hexes anew
// from the game's state.
constexpr int FRAME_DELAY = 100;
// Milliseconds for Sleep: eight frames take at least 640 ms, against 800 ms with FRAME_DELAY.
constexpr int LEVEL_FRAME_DELAY = 80;
constexpr int EFFECT_FRAMES = 8;
// Either coordinate with this value means there is no hex, so AnimateTwoHexEffect can play on one
// hex alone.
constexpr int NO_EFFECT_HEX = 65535;

struct StripStart {
    int x;
    int y;
};

// The strip depends on the hex size. At d = 16 its eight frames fill x 0 to 127, which is why
// LargeBlast can start at x 128 on the same row.
StripStart SmallBlast(int d)
{
    return d == 16 ? StripStart{0, 64} : d == 32 ? StripStart{0, 0} : StripStart{0, 80};
}

StripStart LargeBlast(int d)
{
    return d == 16 ? StripStart{128, 64} : d == 32 ? StripStart{0, 32} : StripStart{0, 128};
}

void PlayEffectSound(VRHCGame& game, int sound)
{
    if (game.settings.playSe)
        game.services.mainWindow->PlaySoundEffect(sound);
}

// One animation's drawing: the lock, drawing disabled, and the renderer on the window's sheets.
class EffectScope {
public:
    // The flag is changed only while the lock is held: set after entering here, and put back
    // before leaving in the destructor.
    EffectScope(CRITICAL_SECTION& lock, BYTE& drawingEnabled) : lock(lock), drawingEnabled(drawingEnabled)
    {
        EnterCriticalSection(&lock);
        drawingEnabled = 0;
    }
    ~EffectScope()
    {
        drawingEnabled = 1;
        LeaveCriticalSection(&lock);
    }
    // A copy would leave the critical section a second time.
    EffectScope(const EffectScope&) = delete;
    EffectScope& operator=(const EffectScope&) = delete;

private:
    CRITICAL_SECTION& lock;
    BYTE& drawingEnabled;
};

// Saves a w x h area of the back buffer at (x, y) into a scratch sheet at (offset, 0), cut to the client
// area exactly as the restoring blit cuts it.
void SaveArea(MapBlitter& blitter, const MapViewGeometry& view, int sheet, int offset, int x, int y, int w, int h)
{
    RECT area{std::max(x, 0), std::max(y, 0), std::min(x + w, view.width), std::min(y + h, view.height)};
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // The cut-off margin is kept as a gap in the slot. With offset 48 and x = -10, area.left is 0
    // and the pixels land at 58, just where the restoring blit looks for its first visible column.
    blitter.CopyToSheet(sheet, offset + area.left - x, area.top - y, area);
}

} // namespace

// Tells whether an effect can be shown at the hex. A hex outside the view is scrolled to when
// movingFight is on; otherwise the effect is skipped.
bool VRHCMapWindow::PrepareEffectHex(int col, int row)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !game || !mapActive || !game->IsOnMap(col, row))
        return false;
    if (IsHexInView(col, row))
        return true;
    if (!game->settings.movingFight)
        return false;
    CenterOnHex(col, row, true);
    // Set again so that drawing is off for the animation, whatever the scroll left in the flag.
    drawingEnabled = 0;
    return true;
}

// Callers must have checked the window's surfaces and game, as both are dereferenced here. All
// hexes are drawn before the single Present, so they change together.
void VRHCMapWindow::RepaintHexes(const HexPoint* hexes, int count)
{
    VRHCGame* game = GetGame();
    SurfaceBlitter blitter(*surfaces, *game);
    const MapViewGeometry view = Geometry();
    MapRenderer renderer(*game, blitter, view, loadedSheetVariant == 1);
    for (int i = 0; i < count; ++i) {
        if (game->hexBitGrid)
            game->hexBitGrid->Set(hexes[i].col, hexes[i].row);
        const ViewPixel at = view.HexToPoint(hexes[i].col, hexes[i].row);
        renderer.DrawHex(at.x, at.y, hexes[i].col, hexes[i].row);
    }
    Present(true);
}

// Draws without presenting, so several hexes can share one frame. With d = 32 and startX = 0,
// frame 3 is read from x 96 to 127.
void VRHCMapWindow::DrawEffectFrame(int sheet, int startX, int startY, int frame, int x, int y)
{
    VRHCGame* game = GetGame();
    SurfaceBlitter blitter(*surfaces, *game);
    const MapViewGeometry view = Geometry();
    MapRenderer renderer(*game, blitter, view, loadedSheetVariant == 1);
    const int left = startX + frame * view.d;
    renderer.BlitSheet(sheet, x, y, RECT{left, startY, left + view.d, startY + view.d});
}

// Slots in the save sheet are 48 pixels apart at every hex size: at d = 32 the third hex uses x 96
// to 127. The sheet must therefore have room for count slots, and d may not exceed 48.
void VRHCMapWindow::PlayOverSavedHexes(const HexPoint* hexes, int count, int saveSheet, int stripSheet, int startX,
                                       int startY)
{
    // Each hex's background is saved side by side and restored before every frame.
    VRHCGame* game = GetGame();
    const MapViewGeometry view = Geometry();
    SurfaceBlitter blitter(*surfaces, *game);
    MapRenderer renderer(*game, blitter, view, loadedSheetVariant == 1);
    for (int i = 0; i < count; ++i) {
        const ViewPixel at = view.HexToPoint(hexes[i].col, hexes[i].row);
        SaveArea(blitter, view, saveSheet, i * 48, at.x, at.y, view.d, view.d);
    }
    for (int frame = 0; frame < EFFECT_FRAMES; ++frame) {
        for (int i = 0; i < count; ++i) {
            const ViewPixel at = view.HexToPoint(hexes[i].col, hexes[i].row);
            // Without this, the previous frame would show through wherever the next one leaves
            // pixels untouched.
            renderer.BlitSheet(saveSheet, at.x, at.y, RECT{i * 48, 0, i * 48 + view.d, view.d});
            DrawEffectFrame(stripSheet, startX, startY, frame, at.x, at.y);
        }
        Present(true);
        Sleep(FRAME_DELAY);
    }
    // Removes the last frame, and shows the hexes as the game has them now, not as they were
    // saved.
    RepaintHexes(hexes, count);
}

// The lock is taken before PrepareEffectHex because that may scroll the map. The callback runs
// before this returns, so callers may capture their locals by reference.
void VRHCMapWindow::PlayEffectAtHex(int col, int row, const std::function<void(VRHCGame& game)>& play)
{
    VRHCGame* game = GetGame();
    if (!game)
        return;
    EffectScope scope(drawingLock, drawingEnabled);
    if (PrepareEffectHex(col, row))
        play(*game);
}

// Frames are laid over one another without restoring the background, apart from the repaint at
// frame 2. The mark set there is not cleared here, so the closing repaint still includes it.
void VRHCMapWindow::AnimateShotAtHex(int col, int row, int a, int b)
{
    PlayEffectAtHex(col, row, [&](VRHCGame& game) {
        const MapViewGeometry view = Geometry();
        const ViewPixel at = view.HexToPoint(col, row);
        const StripStart strip = LargeBlast(view.d);
        PlayEffectSound(game, 13);
        for (int frame = 0; frame < EFFECT_FRAMES; ++frame) {
            if (frame == 2) {
                // The shot mark hides the struck troop from here on.
                game.SetShotMark(col, row, a, b);
                const HexPoint hex{col, row};
                RepaintHexes(&hex, 1);
            }
            DrawEffectFrame(SH_BOMB, strip.x, strip.y, frame, at.x, at.y);
            Present(true);
            Sleep(FRAME_DELAY);
        }
        const HexPoint hex{col, row};
        RepaintHexes(&hex, 1);
    });
}

// A zero sound plays silently, and a hex that cannot be shown gives no sound either.
void VRHCMapWindow::AnimateExplosionAtHex(int col, int row, int sound, int large)
{
    PlayEffectAtHex(col, row, [&](VRHCGame& game) {
        const int d = Geometry().d;
        const StripStart strip = large ? LargeBlast(d) : SmallBlast(d);
        if (sound)
            PlayEffectSound(game, 12);
        const HexPoint hex{col, row};
        PlayOverSavedHexes(&hex, 1, SH_SAVE_ONE, SH_BOMB, strip.x, strip.y);
    });
}

void VRHCMapWindow::AnimateTwoHexEffect(int col, int row, int col2, int row2)
{
    VRHCGame* game = GetGame();
    if (!game || !game->settings.mapOnBombAnim || !surfaces || !mapActive)
        return;
    EffectScope scope(drawingLock, drawingEnabled);
    // Played even off the view: the frames are cut to the client area.
    std::vector<HexPoint> hexes;
    for (HexPoint hex : {HexPoint{col, row}, HexPoint{col2, row2}}) {
        if (hex.col != NO_EFFECT_HEX && hex.row != NO_EFFECT_HEX && game->IsOnMap(hex.col, hex.row))
            hexes.push_back(hex);
    }
    if (hexes.empty())
        return;
    // Only the first hex left in the list decides on scrolling; the second may stay outside the
    // view.
    if (!IsHexInView(hexes[0].col, hexes[0].row) && game->settings.movingFight) {
        CenterOnHex(hexes[0].col, hexes[0].row, true);
        drawingEnabled = 0;
    }
    // Must come before the save, so that the saved backgrounds show the current state and not
    // older pixels.
    RepaintHexes(hexes.data(), static_cast<int>(hexes.size()));
    const StripStart strip = SmallBlast(Geometry().d);
    PlayOverSavedHexes(hexes.data(), static_cast<int>(hexes.size()), SH_SAVE_TWO, SH_BOMB, strip.x, strip.y);
}

// Covers the hex and its neighbours. At the map's edge the missing neighbours are left out, so
// fewer slots of the save sheet are used.
void VRHCMapWindow::AnimateAreaEffect(int col, int row)
{
    PlayEffectAtHex(col, row, [&](VRHCGame& game) {
        std::vector<HexPoint> hexes{{col, row}};
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            const HexPoint next = game.GetNeighbourHex(col, row, direction);
            if (!next.IsNone())
                hexes.push_back(next);
        }
        PlayEffectSound(game, 14);
        PlayOverSavedHexes(hexes.data(), static_cast<int>(hexes.size()), SH_SAVE_SEVEN, SH_AREA_BOMB, 0, 0);
    });
}

void VRHCMapWindow::AnimateLevelIcon(const LevelChangeRecord& record, qfCEvent* event)
{
    PlayEffectAtHex(record.col, record.row, [&](VRHCGame& game) {
        const MapViewGeometry view = Geometry();
        const ViewPixel at = view.HexToPoint(record.col, record.row);
        const bool up = record.direction == 1;
        // The saved strip is 8 pixels taller than a hex to hold the icon's whole slide. Going up,
        // the icon moves from at.y - 1 to at.y - 8; going down, from at.y to at.y + 7.
        const int top = up ? at.y - 8 : at.y;
        SurfaceBlitter blitter(*surfaces, game);
        MapRenderer renderer(game, blitter, view, loadedSheetVariant == 1);
        // Drawn before the save, so the troop is part of the background that each frame restores.
        renderer.DrawTroop(at.x, at.y, record.country, record.slot, false);
        SaveArea(blitter, view, SH_SAVE_TWO, 0, at.x, top, view.d, view.d + 8);
        PlayEffectSound(game, up ? 19 : 20);
        const RECT icon = up ? RECT{0, 0, view.d, view.d} : RECT{view.d, 0, 2 * view.d, view.d};
        for (int frame = 0; frame < EFFECT_FRAMES; ++frame) {
            renderer.BlitSheet(SH_SAVE_TWO, at.x, top, RECT{0, 0, view.d, view.d + 8});
            renderer.BlitSheet(SH_LEVEL_ICONS, at.x, up ? top + 7 - frame : top + frame, icon);
            Present(true);
            Sleep(LEVEL_FRAME_DELAY);
        }
        renderer.BlitSheet(SH_SAVE_TWO, at.x, top, RECT{0, 0, view.d, view.d + 8});
        Present(true);
    });
    // The waiting thread always goes on, also when the animation was skipped.
    SignalRequestEvent(event);
}

void VRHCMapWindow::BlinkTroop(int code, int slot)
{
    const VRHCGame* game = GetGame();
    const TroopRecord* troop = game ? game->GetTroop(code, slot) : nullptr;
    // The troop list names a troop by its table place: a free record or one carried off the map has no hex.
    if (!troop || !troop->IsUsed() || !troop->IsOnMap())
        return;
    CenterAndBlinkHex(troop->col, troop->row);
}

// Shows the hex with and without HM_BLINK twice, sleeping about 300 ms in all and blocking the
// caller meanwhile. It ends with the mark cleared.
void VRHCMapWindow::CenterAndBlinkHex(int col, int row)
{
    VRHCGame* game = GetGame();
    if (!game || !game->hexBitGrid || !surfaces || !mapActive || !game->IsOnMap(col, row))
        return;
    if (!IsHexInView(col, row))
        CenterOnHex(col, row, false);
    drawingEnabled = 0;
    for (int blink = 0; blink < 2; ++blink) {
        if (blink)
            Sleep(FRAME_DELAY);
        game->SetHexMark(col, row, HM_BLINK);
        game->hexBitGrid->Set(col, row);
        RenderHex(col, row);
        PresentArea(HexRowBand(col, row));
        Sleep(FRAME_DELAY);
        game->ClearHexMark(col, row, HM_BLINK);
        game->hexBitGrid->Set(col, row);
        RenderHex(col, row);
        PresentArea(HexRowBand(col, row));
    }
    drawingEnabled = 1;
}
