// VRHCInfoPanelWindow's panes: the header of the side being played, the unit and terrain panes and the
// defence line. Each blanks its strip from the clean background, draws into the back bitmap and
// invalidates only its own rectangle.
#include "info_panel_window.h"
#include "bitmap.h"
#include "dc.h"
#include "game.h"
#include "interface_graphics.h"
#include "names.h"
#include "rule_option.h"
#include <cstdio>
#include <cstring>

namespace {

// Draws the panel's header, unit, terrain and defence panes into the shared back bitmap, from
// which the window paints itself. A pane restores its rows with BlankStrip, draws through an
// InfoPaneText whose scope then ends, and finally invalidates and updates the window. ShowUnit and
// ShowHex also record what they show in unitCountry, unitSlot, hexCol and hexRow, which DrawHeader
// and DrawDefenceLine read later. The defence line lies inside the terrain strip, so it has to be
// drawn after ShowHex, which wipes it. Simple mode shifts many coordinates up and leaves some rows
// out.
enum { STRIP_HEADER = 0, STRIP_UNIT = 1, STRIP_TERRAIN = 2 };

} // namespace

// Text drawing into the back bitmap with the game's 12-pixel regular font, transparent.
class InfoPaneText {
public:
    // Keeps the target bitmap selected in a private memory DC for the object's lifetime. GDI lets
    // a bitmap sit in one DC at a time, so callers end this object before UpdateWindow makes the
    // window paint from the same bitmap.
    InfoPaneText(HBITMAP target, const VRHCGame& game) : dc(CreateCompatibleDC(nullptr))
    {
        oldBitmap = SelectObject(dc, target);
        oldFont = SelectObject(dc, game.GetFont(6));
        SetBkMode(dc, TRANSPARENT);
    }
    ~InfoPaneText()
    {
        // The old font and bitmap go back before DeleteDC, so that the game's font and the back
        // bitmap are released for their next user.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
    }
    // A copy would restore and delete the same DC a second time.
    InfoPaneText(const InfoPaneText&) = delete;
    InfoPaneText& operator=(const InfoPaneText&) = delete;

    void Draw(const char* text, int left, int top, int right, int bottom, UINT align,
              COLORREF colour = RGB(255, 255, 255))
    {
        SetTextColor(dc, colour);
        RECT r{left, top, right, bottom};
        // DT_NOPREFIX prints an ampersand in a name as it is, and DT_VCENTER works only together
        // with DT_SINGLELINE.
        DrawTextA(dc, text, -1, &r, align | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }
    // A piece of panel_btn.bmp (key colour magenta when keyed).
    void Part(const qfCBitmap* parts, int x, int y, int w, int h, int sx, int sy, bool keyed)
    {
        // The picture may have failed to load; the piece is then left out while the text around it
        // still appears.
        if (!parts)
            return;
        HDC from = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(from, parts->GetHandle());
        if (keyed)
            TransparentBlt(dc, x, y, w, h, from, sx, sy, w, h, RGB(255, 0, 255));
        else
            BitBlt(dc, x, y, w, h, from, sx, sy, SRCCOPY);
        SelectObject(from, old);
        DeleteDC(from);
    }
    HDC Handle() const { return dc; }

private:
    HDC dc;
    HGDIOBJ oldBitmap;
    HGDIOBJ oldFont;
};

namespace {

// The thresholds use integer division: with a maximum of 10, values up to 2 are red, 3 to 5 orange
// and 6 upwards white. A maximum of 0 would turn a value of 0 red, so callers whose maximum can be
// 0 test it first and use white.
COLORREF WarningColour(int value, int maximum)
{
    if (value <= maximum / 4)
        return RGB(255, 0, 0);
    if (value <= maximum / 2)
        return RGB(255, 160, 64);
    return RGB(255, 255, 255);
}

} // namespace

// A strip bitmap begins at panel row stripTop[strip], so panel rows are shifted to find their
// source. The defence line at 592, in the terrain strip that starts at 546, is restored from strip
// row 46. The rows asked for must lie within the strip's span.
void VRHCInfoPanelWindow::BlankStrip(int strip, int top, int bottom)
{
    CopyBitmapRect(back, 0, top, strips[strip], 0, top - stripTop[strip], VRHCGame::GetInfoPanelWidth(), bottom - top);
}

void VRHCInfoPanelWindow::DrawHeader()
{
    if (!back || !game || !strips[STRIP_HEADER])
        return;
    const bool simple = game->program.simpleMode != 0;
    const int top = stripTop[STRIP_HEADER];
    // Repeats the header's end in STRIP_SPANS; a larger value would ask for rows the saved strip
    // does not hold.
    const int bottom = simple ? 240 : 260;
    BlankStrip(STRIP_HEADER, top, bottom);
    const TurnStateRecord& turn = game->turn.state;
    const int current = turn.currentCountry;
    if (game->turn.gameRunning) {
        // In a network game the header follows the local player's country even while another side
        // moves; otherwise it follows the side whose turn it is. The value 8 is accepted too, but
        // shows dashes instead of funds.
        const int p = game->IsNetworkGame() ? game->GetLocalPlayerCountry() : current;
        if (p >= 0 && p <= 8) {
            InfoPaneText text(back, *game);
            const int dy = simple ? -26 : 0;
            const int iconDy = simple ? -24 : 0;
            char line[48];
            std::snprintf(line, sizeof line, "%03d/%03d", turn.turn, game->map.header.turnLimit);
            text.Draw(line, 52, 206 + dy, 94, 218 + dy, DT_RIGHT);
            if (game->GetRuleOption(35))
                text.Part(panelParts, 98, 200 + iconDy, 18, 18, game->IsNightTurn() ? 542 : 524, 32, false);
            // The phase pictures form a grid with 40 pixels per country and 14 per phase: country
            // 2 in phase 3 is cut from x 80, y 100. Country 8 has its own column at 500.
            if (turn.phase >= 1 && turn.phase <= 6)
                text.Part(panelParts, 164, 204 + iconDy, 40, 14, current == 8 ? 500 : 40 * current, 58 + 14 * turn.phase,
                          false);
            const int viewer = turn.viewpointCountry;
            // With a viewpoint of 8 or more, the funds and market rate stay blank.
            if (viewer < 8) {
                // Figures are readable for the viewer's own country, or for any country under rule
                // option 32; otherwise question marks stand in for them.
                const bool open = game->GetRuleOption(32) || viewer == p;
                if (p > 7) {
                    text.Draw("--", 52, 226 + dy, 112, 238 + dy, DT_RIGHT);
                    if (!simple)
                        text.Draw("--", 168, 226 + dy, 192, 238 + dy, DT_RIGHT);
                } else if (const CountryRecord* country = game->GetCountry(p)) {
                    if (open)
                        std::snprintf(line, sizeof line, "%d", static_cast<int>(country->funds));
                    else
                        std::snprintf(line, sizeof line, "?????????");
                    // The funds are unsigned, so the setting is cast to keep the comparison
                    // between equal types.
                    const bool alarm = game->settings.playMoneyAlarm == 1 &&
                                       country->funds < static_cast<uint32_t>(game->settings.moneyAlarm) &&
                                       game->IsPlayerCountry(p);
                    text.Draw(line, 52, 226 + dy, 112, 238 + dy, DT_RIGHT, alarm ? RGB(255, 0, 0) : RGB(255, 255, 255));
                    if (!simple) {
                        if (!game->GetRuleOption(RO_MARKET))
                            std::snprintf(line, sizeof line, "--");
                        else if (open)
                            std::snprintf(line, sizeof line, "%d%%", static_cast<int>(country->marketRate));
                        else
                            std::snprintf(line, sizeof line, "???%%");
                        // This branch runs only in the normal layout, where dy is 0, so the offset
                        // is left out.
                        text.Draw(line, 168, 226, 192, 238, DT_RIGHT);
                    }
                }
            }
            // The position depends on i, so a skipped country leaves a gap and the others keep
            // their places. Country 3 sits at x 84 and is cut from x 72, from row 60 when it is
            // the current side and from row 48 otherwise.
            for (int i = 0; i < 8; ++i) {
                const CountryRecord* country = game->GetCountry(i);
                if (!country || country->control == CC_OUT_OF_PLAY || country->status != CS_ALIVE)
                    continue;
                text.Part(panelParts, 12 + 24 * i, 244 + (simple ? -22 : 0), 24, 12, 24 * i, i == current ? 60 : 48,
                          false);
            }
        }
    }
    InvalidatePanel(0, top, VRHCGame::GetInfoPanelWidth(), bottom);
    // While a side not run by a player moves, the hex and unit panes are emptied. Testing for 8 or
    // more first keeps such a value out of IsPlayerCountry, and the -1 tests avoid redrawing panes
    // that are already empty.
    if (game->turn.gameRunning && (current >= 8 || !game->IsPlayerCountry(current))) {
        if (hexCol != -1)
            ShowHex(-1, -1);
        if (unitCountry != -1)
            ShowUnit(-1, -1);
    }
    UpdateWindow(handle);
}

void VRHCInfoPanelWindow::ShowUnit(int country, int slot)
{
    // Stored before the early return, so that a later UM_PANEL_RESHOW_UNIT knows the unit even if
    // nothing can be drawn now.
    unitCountry = country;
    unitSlot = slot;
    if (!back || !game || !strips[STRIP_UNIT])
        return;
    const bool simple = game->program.simpleMode != 0;
    const int top = stripTop[STRIP_UNIT];
    const int bottom = simple ? 536 : 540;
    BlankStrip(STRIP_UNIT, top, bottom);
    // Country -1 or a slot outside the list gives null and leaves the pane blank. The order of the
    // tests keeps -1 out of GetTroopCount.
    const TroopRecord* troop = country == -1 || slot < 0 || slot >= game->GetTroopCount(country)
                                   ? nullptr
                                   : game->GetTroop(country, slot);
    // A troop whose status is not 1 is treated like no troop at all.
    const WeaponRecord* weapon = troop && troop->GetStatus() == 1 ? game->GetWeapon(troop->weaponId) : nullptr;
    if (weapon) {
        InfoPaneText text(back, *game);
        const int dy = simple ? -16 : 0;
        text.Draw(troop->name, 12, 272, 204, 284, DT_LEFT, troop->myUnitId > 0 ? RGB(0, 255, 255) : RGB(255, 255, 255));
        // The lookup above takes the full country value, while pictures use its remainder by 100,
        // so 102 would be drawn with the pictures of country 2.
        DrawUnitSummary(text, *troop, *weapon, country % 100, dy);
        DrawUnitMembers(text, *troop, *weapon, country % 100, dy);
        DrawArmamentRows(text, *troop, *weapon, simple);
    }
    InvalidatePanel(0, top, VRHCGame::GetInfoPanelWidth(), bottom);
    UpdateWindow(handle);
}

// The sheet holds 16-pixel cells, with the weapon type and form choosing the column. Callers pass
// row 0 for an uncoloured use or a country of 8 and above, and country + 1 for the rest.
void VRHCInfoPanelWindow::DrawTypeIcon(InfoPaneText& text, const WeaponRecord& weapon, int row, int x, int y)
{
    const qfCBitmap* icons = game->GetInterfaceBitmap(IB_CATEGORY);
    if (!icons || icons->IsEmpty())
        return;
    text.Part(icons, x, y, 16, 16, 16 * weapon.GetWeaponTypeWithForm(true), 16 * row, false);
}

// Type, members, country, layer and unit pictures, fuel, fatigue and movement.
void VRHCInfoPanelWindow::DrawUnitSummary(InfoPaneText& text, const TroopRecord& troop, const WeaponRecord& weapon,
                                          int country, int dy)
{
    const bool simple = game->program.simpleMode != 0;
    // The remainder keeps the index inside packs whatever number the troop record holds.
    const ArmamentPackRecord& pack = weapon.packs[troop.armamentPack % ARMAMENT_PACKS];
    char line[48];
    DrawTypeIcon(text, weapon, country >= 8 ? 0 : country + 1, 12, 288 + dy);
    text.Draw(GetWeaponTypeName(weapon.weaponType), 32, 292 + dy, 128, 304 + dy, DT_LEFT);
    // A limit of 0 stands for ten members, which also gives WarningColour a usable maximum.
    const int limit = troop.memberLimit ? troop.memberLimit : 10;
    const int members = troop.GetMemberCount();
    std::snprintf(line, sizeof line, "%2d", members);
    text.Draw(line, 172, 292 + dy, 184, 304 + dy, DT_LEFT, WarningColour(members, limit));
    std::snprintf(line, sizeof line, "/%2d", limit);
    text.Draw(line, 184, 292 + dy, 202, 304 + dy, DT_LEFT);
    if (country < 8)
        text.Part(panelParts, 12, 306 + dy, 20, 12, 468 + 20 * country, 0, true);
    // An unknown layer falls back to 0, so the source rectangles below stay on their pictures.
    const int layer = weapon.layer < ALTITUDE_LAYERS ? weapon.layer : 0;
    const int frameX = simple ? 12 : 18;
    const int frameY = simple ? 294 : 310;
    // Layer 0 has its frame at (540, 112), while the others lie side by side on row 76, layer 2 at
    // x 576. The unit picture goes 2 pixels inside this frame, and OpenShownTroopDetail tests
    // clicks against that same inner square, so the positions must change together.
    text.Part(panelParts, frameX, frameY, 36, 36, layer == 0 ? 540 : 504 + 36 * layer, layer == 0 ? 112 : 76, true);
    {
        qfCDC dc(text.Handle());
        game->DrawUnitIcon(dc, frameX + 2, frameY + 2, country, troop.weaponId, false);
    }
    // The digit sheet has one 10-pixel cell for each count from 1 to 10; 7 members are cut from x
    // 60. A count outside that range gets no overlay.
    if (members >= 1 && members <= 10)
        if (const qfCBitmap* numbers = game->GetInterfaceBitmap(IB_EXNUM))
            text.Part(numbers, frameX + 2, frameY + 16, 10, 10, 10 * (members - 1), 0, true);
    text.Part(panelParts, 44, simple ? 318 : 333, 24, 13, 576 + 24 * layer, 112, false);
    std::snprintf(line, sizeof line, "%3d", static_cast<int>(troop.fuel));
    // A pack without fuel is drawn white, since WarningColour would show 0 of 0 as red.
    text.Draw(line, 108, 312 + dy, 126, 324 + dy, DT_LEFT,
              pack.fuel ? WarningColour(troop.fuel, pack.fuel) : RGB(255, 255, 255));
    std::snprintf(line, sizeof line, "/%3d", static_cast<int>(pack.fuel));
    text.Draw(line, 126, 312 + dy, 150, 324 + dy, DT_LEFT);
    std::snprintf(line, sizeof line, "%2d", static_cast<int>(pack.normalMove));
    text.Draw(line, 138, 332 + dy, 150, 344 + dy, DT_LEFT);
    // The simple layout has no room for fatigue and fast movement, and the rows below therefore
    // use plain coordinates without dy.
    if (simple)
        return;
    if (game->GetRuleOption(11)) {
        std::snprintf(line, sizeof line, "%2d", static_cast<int>(troop.fatigue));
        text.Draw(line, 190, 312, 202, 324, DT_LEFT, troop.fatigue >= 50 ? RGB(255, 0, 0) : RGB(255, 255, 255));
    } else {
        text.Draw("--", 190, 312, 202, 324, DT_LEFT);
    }
    text.Part(panelParts, 108, 329, 28, 15, 372, 16, false);
    // Fast movement appears only if rule option 19 is on and it gains something over the normal
    // value.
    if (game->GetRuleOption(19) && pack.fastMove > pack.normalMove) {
        text.Part(panelParts, 160, 329, 28, 15, 400, 16, false);
        std::snprintf(line, sizeof line, "%2d", static_cast<int>(pack.fastMove));
        text.Draw(line, 190, 332, 202, 344, DT_LEFT);
    }
}

// A bar of panel_btn.bmp: the filled row for the first `filled` of `width` pixels, the empty track after.
void VRHCInfoPanelWindow::DrawBar(InfoPaneText& text, int x, int y, int filled, int filledRow)
{
    // Clamping keeps a value above its maximum, or a negative one, inside the 64-pixel bar.
    filled = filled < 0 ? 0 : filled > 64 ? 64 : filled;
    if (filled > 0)
        text.Part(panelParts, x, y, filled, 10, 444, filledRow, false);
    // The source moves along with the destination so the track picture continues without a jump:
    // at 20 filled, the other 44 pixels come from x 464.
    if (filled < 64)
        text.Part(panelParts, x + filled, y, 64 - filled, 10, 444 + filled, 52, false);
}

// Full strength, member strengths, rank, experience, jamming and the armament packs.
void VRHCInfoPanelWindow::DrawUnitMembers(InfoPaneText& text, const TroopRecord& troop, const WeaponRecord& weapon,
                                          int country, int dy)
{
    const bool simple = game->program.simpleMode != 0;
    char line[16];
    DrawTypeIcon(text, weapon, 0, 12, 368 + dy);
    std::snprintf(line, sizeof line, "%2d", static_cast<int>(weapon.memberDurability));
    text.Draw(line, 29, 372 + dy, 41, 384 + dy, DT_LEFT);
    for (int i = 0; i < 10; ++i) {
        // A member with no strength leaves its place empty, and the others do not move up.
        if (!troop.members[i])
            continue;
        // Two rows of five: member 7 gets x 62 and y 20 plus dy, which puts its icon at x 111.
        const int x = 31 * (i % 5);
        const int y = 20 * (i / 5) + dy;
        DrawTypeIcon(text, weapon, country >= 8 ? 0 : country + 1, 49 + x, 348 + y);
        std::snprintf(line, sizeof line, "%2d", troop.members[i]);
        text.Draw(line, 66 + x, 352 + y, 78 + x, 364 + y, DT_LEFT);
    }
    const int rank = troop.GetRank();
    // The rank pictures are stored in reverse, rank 34 at x 0 and rank 0 at x 544. A rank outside
    // the range draws none.
    if (rank >= 0 && rank <= 34)
        text.Part(panelParts, 32, 388 + dy, 16, 16, 16 * (34 - rank), 16, false);
    // Percent is scaled to the 64-pixel bar, 50 giving 32. With rule option 12 off the bar shows
    // an empty track.
    DrawBar(text, 50, 390 + dy, game->GetRuleOption(12) ? GetRankProgressPercent(troop.experience) * 64 / 100 : 0, 42);
    text.Part(panelParts, 154, 388 + dy, 48, 16, troop.jammedByMask ? 420 : 372, 0, false);
    // Unusable packs leave a gap, so a pack keeps its place; the one in use is cut from row 56
    // instead of 40.
    for (int i = 0; i < ARMAMENT_PACKS; ++i) {
        if (weapon.IsPackUsable(i))
            text.Part(panelParts, 16 + 48 * i, simple ? 516 : 520, 40, 16, 192 + 40 * i, i == troop.armamentPack ? 56 : 40,
                      false);
    }
}

void VRHCInfoPanelWindow::DrawArmamentRows(InfoPaneText& text, const TroopRecord& troop, const WeaponRecord& weapon,
                                           bool simple)
{
    const ArmamentPackRecord& pack = weapon.packs[troop.armamentPack % ARMAMENT_PACKS];
    char line[16];
    for (int j = 0; j < WEAPON_SLOTS; ++j) {
        // An empty slot keeps its 16-pixel row blank, so slot j stays aligned with its ammunition
        // figures.
        const ArmamentRecord* armament = game->GetArmament(weapon.slots[j].armamentId);
        if (!armament)
            continue;
        const int y = (simple ? 432 : 440) + 16 * j;
        const int maximum = pack.ammunition[j];
        // The record's name field may fill all its bytes without a terminator. The buffer has one
        // more byte and starts zeroed, which ends the string after a full copy.
        char name[sizeof armament->name + 1] = {};
        std::memcpy(name, armament->name, sizeof armament->name);
        // Grey marks an armament for which the current pack carries no ammunition.
        text.Draw(name, 12, y, 108, y + 12, DT_LEFT, maximum ? RGB(255, 255, 255) : RGB(128, 128, 128));
        const int flags = weapon.GetSlotArmamentFlags(j);
        // Bits 8 and 16 are independent, so both must be tested first: flags 24 give 全, 8 alone 攻,
        // 16 alone 防, and neither leaves the column empty.
        const char* role = (flags & 8) && (flags & 16) ? "全" : (flags & 8) ? "攻" : (flags & 16) ? "防" : "";
        text.Draw(role, 116, y, 128, y + 12, DT_LEFT);
        if (flags & 64)
            text.Draw("Ｅ", 128, y, 140, y + 12, DT_LEFT);
        const int type = armament->type;
        // A missile's reach is the fuel in the first pack of its own weapon record, or 0 if that
        // record is not found. Supply and sabotage have no range to show.
        if (type == AT_CRUISE_MISSILE || type == AT_BALLISTIC_MISSILE) {
            const WeaponRecord* missile = game->GetWeapon(armament->missileWeaponId);
            std::snprintf(line, sizeof line, "%2d", missile ? static_cast<int>(missile->packs[0].fuel) : 0);
        } else if (type == AT_SUPPLY || type == AT_SABOTAGE) {
            std::snprintf(line, sizeof line, "--");
        } else {
            std::snprintf(line, sizeof line, "%2d", weapon.GetSlotRange(j));
        }
        text.Draw(line, 156, y, 168, y + 12, DT_LEFT);
        std::snprintf(line, sizeof line, "%2d", troop.ammunition[j]);
        // With no ammunition in the pack the figure is white rather than red, matching the fuel
        // figure's rule.
        text.Draw(line, 188, y, 200, y + 12, DT_LEFT,
                  maximum ? WarningColour(troop.ammunition[j], maximum) : RGB(255, 255, 255));
    }
}

void VRHCInfoPanelWindow::ShowHex(int col, int row)
{
    // Kept even if the pane cannot be drawn, because UM_PANEL_RESHOW_HEX and the defence line use
    // it.
    hexCol = col;
    hexRow = row;
    if (!back || !game || !strips[STRIP_TERRAIN])
        return;
    const bool simple = game->program.simpleMode != 0;
    const int top = stripTop[STRIP_TERRAIN];
    const int bottom = simple ? 636 : 672;
    BlankStrip(STRIP_TERRAIN, top, bottom);
    // Column -1 means no hex and is tested before the map bounds; an off-map position also leaves
    // the pane blank.
    const TerrainRecord* terrain = col == -1 || !game->IsOnMap(col, row) ? nullptr : GetShownTerrain(*game, col, row);
    if (terrain) {
        InfoPaneText text(back, *game);
        const BuildingRecord* building = game->GetBuildingAt(col, row);
        char name[sizeof terrain->name + 1] = {};
        std::memcpy(name, terrain->name, sizeof terrain->name);
        char line[64];
        const MapCellRecord* cell = game->GetCell(col, row);
        // Owners are stored from 1, with 0 for none, so owner 3 is looked up as side 2. Only the
        // first character of the colour name is printed.
        if (building && building->owner > 0)
            std::snprintf(line, sizeof line, "%s(%c)", name, GetSideColorName(building->owner - 1)[0]);
        else if (!building && cell && cell->HasRoad())
            std::snprintf(line, sizeof line, "%s（道路）", name);
        else
            std::snprintf(line, sizeof line, "%s", name);
        text.Draw(line, 40, 552, 136, 564, DT_CENTER);
        // Income is shown if the map pays it, or whenever no game is running. A destroyed building
        // reads 0 instead of its terrain's income.
        if (building && (game->map.header.buildingIncome || !game->turn.gameRunning))
            std::snprintf(line, sizeof line, "%4d", building->destroyed ? 0 : static_cast<int>(terrain->income));
        else
            std::snprintf(line, sizeof line, " --");
        text.Draw(line, 176, 552, 200, 564, DT_LEFT);
        qfCDC dc(text.Handle());
        game->DrawHexTile(dc, 12, 574, col, row);
        // Without a running game both sight details are shown regardless of the rule options.
        const bool sightOn = game->GetRuleOption(3) || !game->turn.gameRunning;
        const bool layered = game->GetRuleOption(4) || !game->turn.gameRunning;
        if (sightOn && building && layered)
            std::snprintf(line, sizeof line, "%d/%d/%d/%d/%d/%d", terrain->sight[0], terrain->sight[1], terrain->sight[2],
                          terrain->sight[3], terrain->sight[4], terrain->sight[5]);
        else if (sightOn && building) {
            // Without layered sight the six values shrink to their largest, so 2, 3, 5, 4, 1, 0
            // reads 5.
            int best = 0;
            for (uint8_t value : terrain->sight)
                best = value > best ? value : best;
            std::snprintf(line, sizeof line, "%d", best);
        } else
            std::snprintf(line, sizeof line, sightOn && layered ? "-/-/-/-/-/-" : "-");
        text.Draw(line, 104, 572, 170, 584, DT_CENTER);
        // In the simple layout the coordinate line takes rows 612 to 624, where these rows would
        // be drawn.
        if (!simple)
            DrawStrengthRows(text, *terrain, building, col, row);
        std::snprintf(line, sizeof line, "X:%03d，Y:%03d", col, row);
        text.Draw(line, 56, simple ? 612 : 652, 128, simple ? 624 : 664, DT_LEFT);
    }
    InvalidatePanel(0, top, VRHCGame::GetInfoPanelWidth(), bottom);
    UpdateWindow(handle);
}

// The durability of a building, field camp or temporary bridge, and a building's occupation points.
void VRHCInfoPanelWindow::DrawStrengthRows(InfoPaneText& text, const TerrainRecord& terrain, const BuildingRecord* building,
                                           int col, int row)
{
    constexpr int KIND_PILLBOX = 7;
    constexpr int KIND_TEMPORARY_BRIDGE = 10;
    char line[32];
    if (building || terrain.kind == KIND_PILLBOX || terrain.kind == KIND_TEMPORARY_BRIDGE) {
        // None found reads 0.
        int durability = 0;
        if (building) {
            durability = building->durability;
        } else if (terrain.kind == KIND_PILLBOX) {
            if (int camp = game->FindCampAt(col, row); camp >= 0)
                durability = game->map.camps[static_cast<size_t>(camp)].durability;
        } else if (int bridge = game->FindBridgeAt(col, row); bridge >= 0) {
            durability = game->map.bridges[static_cast<size_t>(bridge)].durability;
        }
        if (game->GetRuleOption(15)) {
            const bool reinforce = game->GetRuleOption(47) != 0;
            // The maximum follows rule option 47, but the colours compare with the ordinary
            // durability. With 100 ordinary and 150 reinforced, 120 is blue, reads 120/150 and
            // fills 51 pixels; 80 would be orange.
            const int maximum = reinforce ? terrain.reinforcedDurability : terrain.durability;
            COLORREF colour = RGB(255, 255, 255);
            if (durability == 0)
                colour = RGB(255, 0, 0);
            else if (durability < terrain.durability)
                colour = RGB(255, 160, 64);
            else if (reinforce && durability > terrain.durability)
                colour = RGB(150, 200, 255);
            std::snprintf(line, sizeof line, "%3d", durability);
            text.Draw(line, 76, 632, 94, 644, DT_CENTER, colour);
            std::snprintf(line, sizeof line, "/%3d", maximum);
            text.Draw(line, 94, 632, 118, 644, DT_CENTER);
            DrawBar(text, 124, 633, maximum > 0 ? durability * 64 / maximum : 0, 42);
        } else {
            text.Draw("---/---", 76, 632, 118, 644, DT_CENTER);
            // With durability numbers switched off the bar can still tell a building that is not
            // intact, by staying empty.
            DrawBar(text, 124, 633, building && !building->IsIntact() ? 0 : 64, 42);
        }
    }
    if (!building)
        return;
    if (game->GetRuleOption(5)) {
        std::snprintf(line, sizeof line, "%3d/%3d", static_cast<int>(building->occupationPoints),
                      static_cast<int>(terrain.occupationPoints));
        text.Draw(line, 76, 612, 118, 624, DT_CENTER);
        // Terrain with 0 occupation points gets an empty bar, which avoids dividing by zero; 50 of
        // 200 fills 16 pixels.
        DrawBar(text, 124, 613,
                terrain.occupationPoints ? building->occupationPoints * 64 / terrain.occupationPoints : 0, 32);
    } else {
        text.Draw("---/---", 76, 612, 118, 624, DT_CENTER);
        DrawBar(text, 124, 613, 64, 32);
    }
}

// Shows the avoidance of the pane's unit on the shown hex. With the flag set, the unit must
// actually stand there; without it, the value is given for that hex wherever the unit is.
void VRHCInfoPanelWindow::DrawDefenceLine(bool onlyOnShownHex)
{
    if (!back || !game || !strips[STRIP_TERRAIN])
        return;
    BlankStrip(STRIP_TERRAIN, 592, 604);
    const TroopRecord* troop = unitCountry == -1 || unitSlot < 0 || unitSlot >= game->GetTroopCount(unitCountry)
                                   ? nullptr
                                   : game->GetTroop(unitCountry, unitSlot);
    // Any status but 0 is accepted here, while ShowUnit requires 1.
    if (hexCol != -1 && troop && troop->GetStatus() != 0 &&
        (!onlyOnShownHex || (troop->col == hexCol && troop->row == hexRow))) {
        const WeaponRecord* weapon = game->GetWeapon(troop->weaponId);
        const TerrainRecord* terrain = GetShownTerrain(*game, hexCol, hexRow);
        // The movement type indexes avoidance, so it is checked against the table size first.
        if (weapon && terrain && weapon->moveType < TERRAIN_MOVE_TYPES) {
            InfoPaneText text(back, *game);
            text.Draw(GetMoveTypeName(weapon->moveType), 104, 592, 176, 604, DT_LEFT);
            char line[16];
            std::snprintf(line, sizeof line, "%3d%%", terrain->avoidance[weapon->moveType]);
            text.Draw(line, 176, 592, 200, 604, DT_LEFT);
        }
    }
    InvalidatePanel(104, 592, 200, 604);
    UpdateWindow(handle);
}
