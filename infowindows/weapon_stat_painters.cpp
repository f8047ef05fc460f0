// The weapon and troop stat painters.
#include "weapon_stat_painters.h"
#include "bitmap.h"
#include "data_path.h"
#include "dc.h"
#include "error.h"
#include "game.h"
#include "interface_graphics.h"
#include "map_cell.h"
#include "names.h"
#include "rule_option.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The pattern must take exactly one int. Output past 31 characters is cut off instead of
// overrunning the buffer, and widths such as "%2d" pad small values so the figures line up in
// their columns.
std::string Format(const char* pattern, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A fixed-size name field may be filled to its last byte with no terminator, so the scan stops at
// the field size as well as at a zero byte.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// An absent or an empty bitmap gives null, which DrawSheetCell takes as nothing to draw. The
// handle still belongs to the game's bitmap, so callers must not delete it.
HBITMAP SheetOf(const VRHCGame& game, int slot)
{
    const qfCBitmap* bitmap = game.GetInterfaceBitmap(slot);
    return bitmap && !bitmap->IsEmpty() ? bitmap->GetHandle() : nullptr;
}

// The index from the top of the highest set bit of a byte: 0 for bit 7 ... 7 for bit 0.
int HighestBitFromTop(uint8_t mask)
{
    // Scanning from bit 7 down lets the topmost set bit win: 0x28 has bits 5 and 3 set and gives 7
    // - 5 = 2. A zero mask gives -1, which callers must test before using the result as a column.
    for (int bit = 7; bit >= 0; --bit)
        if (mask & (1 << bit))
            return 7 - bit;
    return -1;
}

// Loading reports failure by throwing a pointer to a qfCError. The handler deletes it and turns it
// into false, so a bad picture file costs a picture and not the whole painting.
bool LoadPictureFile(qfCBitmap& bitmap, const std::string& path)
{
    try {
        bitmap.LoadFromFile(path.c_str(), 0);
        return !bitmap.IsEmpty();
    } catch (qfCError* error) {
        delete error;
        return false;
    }
}

} // namespace

const char* GetTargetClassName(int targetClass)
{
    static const char* const names[TARGET_CLASSES] = {"超高空", "航空機", "ヘリ", "装甲硬", "艦船",
                                                      "潜水艦", "装甲軟", "弾道ミサイル", "巡航ミサイル"};
    return targetClass >= 0 && targetClass < TARGET_CLASSES ? names[targetClass] : names[TC_GROUND_HARD];
}

COLORREF FractionColour(int current, int maximum)
{
    if (maximum <= 0)
        return STAT_WHITE;
    // The red test must come before the orange one, since a quarter also passes the half test.
    // With a maximum of 10 the limits are 2 and 5: 2 is red, 5 orange, 6 white. With a maximum of
    // 3 the quarter rounds to 0, so 1 is already orange.
    if (current <= maximum / 4)
        return STAT_RED;
    if (current <= maximum / 2)
        return STAT_ORANGE;
    return STAT_WHITE;
}

int CategoryRow(int country) { return country >= 0 && country < 8 ? country + 1 : 0; }

void DrawSheetCell(HDC dc, int x, int y, HBITMAP sheet, int sourceX, int sourceY, int width, int height)
{
    if (!sheet)
        return;
    // The source is passed as left, top, right and bottom edges, not as a size, hence the sums.
    qfCDC(dc).DrawBitmap(x, y, sheet, {sourceX, sourceY, sourceX + width, sourceY + height});
}

void DrawStatText(HDC dc, const std::string& text, RECT box, bool centred)
{
    // DT_NOPREFIX keeps an ampersand in a name as a plain character, and DT_NOCLIP lets text wider
    // or taller than its box show in full, so the boxes set position rather than limits.
    DrawTextA(dc, text.c_str(), -1, &box, (centred ? DT_CENTER : DT_LEFT) | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

const WeaponRecord* FindTransformTarget(const VRHCGame& game, const WeaponRecord& weapon)
{
    // The field counts from 1 so that 0 can mean no other form; the catalogue index is one less,
    // so a stored 5 looks up weapon 4.
    return weapon.transformForm ? game.GetWeapon(weapon.transformForm - 1) : nullptr;
}

// ---- the header ----

std::string FormatProductionCell(const VRHCGame& game, const WeaponRecord& weapon)
{
    // The order of the tests matters: without the production rule the cell is a dash even for a
    // weapon that cannot be built, and the turn count appears just for producible weapons.
    if (!IsRuleInForce(game, RO_PRODUCTION))
        return "-";
    if (!(weapon.capabilityFlags & WCF_PRODUCIBLE))
        return "不可";
    if (IsRuleInForce(game, RO_PRODUCTION_COUNT))
        return Format("%dターン", weapon.productionTurns);
    return "○";
}

std::string FormatSearchCell(const VRHCGame& game, const WeaponRecord& weapon, int layer)
{
    if (!IsRuleInForce(game, RO_SEARCH) || layer < 0 || layer >= 6)
        return "-";
    if (IsRuleInForce(game, RO_LAYERED_SEARCH))
        return Format("%2d", weapon.search[layer]);
    // Without layered search the six columns all show the best layer's figure: values 1, 3, 5, 2,
    // 0, 0 read " 5" in each of them.
    return Format("%2d", *std::max_element(std::begin(weapon.search), std::end(weapon.search)));
}

std::string FormatInterceptCell(const VRHCGame& game, const WeaponRecord& weapon, int layer)
{
    if (!IsRuleInForce(game, RO_INTERCEPTION) || layer < 0 || layer >= 6)
        return "-";
    return Format("%2d", weapon.intercept[layer]);
}

void DrawWeaponHeader(const VRHCGame& game, HDC dc, const WeaponRecord& weapon, int country, bool highlight)
{
    DrawSheetCell(dc, 76, 10, SheetOf(game, IB_CATEGORY), 16 * weapon.GetWeaponTypeWithForm(true),
                  16 * CategoryRow(country), 16, 16);
    // The highlight covers the name alone. White is set right after it, because the later texts
    // use whatever colour the context holds.
    if (highlight)
        SetTextColor(dc, STAT_CYAN);
    DrawStatText(dc, FieldText(weapon.name, sizeof weapon.name), {96, 14, 288, 26});
    SetTextColor(dc, STAT_WHITE);
    DrawStatText(dc, GetWeaponTypeName(weapon.weaponType), {72, 36, 168, 48});
    DrawStatText(dc, GetTargetClassName(weapon.GetTargetClassForIcon()), {332, 14, 428, 26});
    DrawStatText(dc, FormatProductionCell(game, weapon), {382, 187, 430, 199}, true);
    // The price shown is for the whole unit: 120 for one member and a unit size of 10 read 1200.
    DrawStatText(dc, Format("%d", weapon.price * weapon.unitSize), {388, 158, 424, 170}, true);
    DrawWeaponPicture(dc, weapon);
    qfCDC icon(dc);
    game.DrawUnitIcon(icon, 390, 82, country, weapon.id, true);
    DrawStatText(dc, Format("%d", weapon.unitSize), {400, 129, 412, 141}, true);
    HBITMAP info = SheetOf(game, IB_INFO_BUTTONS);
    // The badges are 56 pixels wide and start at x 240 of the sheet, so a result of 2 takes the
    // cell at 240 + 112 = 352. Hangar badges use the same columns, 18 pixels lower.
    const int boarding = HighestBitFromTop(weapon.boardingClass);
    if (boarding >= 0)
        DrawSheetCell(dc, 244, 30, info, 240 + 56 * boarding, 0, 56, 18);
    DrawStatText(dc, GetMoveTypeShortName(weapon.moveType), {380, 36, 428, 48});
    for (int h = 0; h < 8; ++h) {
        const int j = HighestBitFromTop(weapon.hangarMask[h]);
        if (j < 0)
            continue;
        // Slots lie four to a row and keep their places when others are empty. Slot 5 gives x 88
        // and y 22, so its badge goes to (184, 230).
        const int x = (h % 4) * 88, y = (h / 4) * 22;
        DrawSheetCell(dc, x + 96, y + 208, info, 240 + 56 * j, 18, 56, 18);
        DrawStatText(dc, Format("%2d", weapon.hangarCapacity[h]), {x + 156, y + 214, x + 168, y + 226});
    }
    for (int k = 0; k < 6; ++k) {
        const int x = 120 + 60 * k;
        DrawStatText(dc, FormatSearchCell(game, weapon, k), {x, 258, x + 12, 270}, true);
        DrawStatText(dc, Format("%2d", weapon.avoidance[k]), {x, 280, x + 12, 292});
        DrawStatText(dc, FormatInterceptCell(game, weapon, k), {x, 302, x + 12, 314}, true);
    }
    // Avoidance is indexed by target class, so this figure is not one of the loop's six. It
    // follows the fourth column, whose box runs from 300 to 312, and therefore starts at 132 + 180
    // = 312.
    DrawStatText(dc, Format(":%2d", weapon.avoidance[TC_GROUND_SOFT]), {132 + 180, 280, 150 + 180, 292});
}

void DrawWeaponPicture(HDC dc, const WeaponRecord& weapon)
{
    std::string path;
    weapon.GetPictureFileName(path);
    // A weapon without a picture file leaves the area as the background has it; this is not
    // treated as an error.
    if (path.empty() || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    qfCBitmap picture;
    if (!LoadPictureFile(picture, path))
        return;
    const SIZE size = picture.GetSize();
    // The picture is centred in a 360 x 160 area whose corner is (16, 48): one of 200 x 100 goes
    // to (96, 78). Magenta pixels are left out, so the background shows through.
    qfCDC(dc).DrawBitmapTransparent((360 - size.cx) / 2 + 16, (160 - size.cy) / 2 + 48, picture.GetHandle(),
                                    {0, 0, size.cx, size.cy}, RGB(255, 0, 255));
}

// ---- the ability badges ----

std::vector<BadgePlacement> ComputeAbilityBadges(const VRHCGame& game, const WeaponRecord& weapon)
{
    std::vector<BadgePlacement> badges;
    // A badge that is not shown leaves a gap, since every place in the grid is fixed: seven
    // columns 60 apart from x 14, rows 24 apart from y 354. The source arguments are worked out
    // even for a hidden badge, so they must be harmless for a rank of 0.
    auto add = [&](int x, int y, bool shown, int sourceX, int sourceY) {
        if (shown)
            badges.push_back({x, y, sourceX, sourceY});
    };
    const int flags = weapon.capabilityFlags;
    const bool construction = flags & WCF_CONSTRUCTION;
    // Construction implies engineering, so a construction weapon also gets the engineering badge
    // and, under the bombing rule, the bombing one.
    const bool engineering = (flags & WCF_ENGINEER) || construction;
    const int night = weapon.nightAbility;
    // The tens of the ability choose the cell: 10 to 19 take the first, 20 to 29 the second. The
    // lower bound keeps 1 to 9 on the first cell instead of at -60.
    add(14, 354, night > 0, 60 * std::max(0, night / 10 - 1), 144);
    const int stealth = weapon.stealthRank;
    // Ranked badges run on across the sheet's rows of twelve cells. Stealth rank 2 sits at x 660,
    // the last cell of row 144, and rank 3 starts row 168 at x 0. The concealment, underwater and
    // ECM ranks below wrap in the same way at their own limits.
    add(74, 354, stealth > 0, stealth <= 2 ? 60 * (stealth + 9) : 60 * (stealth - 3), stealth <= 2 ? 144 : 168);
    const int conceal = weapon.concealmentRank;
    add(134, 354, conceal > 0, conceal <= 5 ? 60 * conceal + 360 : 60 * (conceal - 6), conceal <= 5 ? 168 : 192);
    const int underwater = weapon.underwaterConcealmentRank;
    add(194, 354, underwater > 0, underwater <= 8 ? 60 * underwater + 180 : 60 * (underwater - 9),
        underwater <= 8 ? 192 : 216);
    add(254, 354, weapon.layer == AL_GROUND, flags & WCF_HARD_ARMOUR ? 60 : 120, 216);
    bool hangar = false;
    // Class mask and capacity must both be set in the same slot; a mask in one slot and a capacity
    // in another do not make a hangar.
    for (int h = 0; h < 8; ++h)
        hangar = hangar || (weapon.hangarMask[h] && weapon.hangarCapacity[h]);
    add(314, 354, hangar, 180, 216);
    add(374, 354, flags & WCF_LANDING, 240, 216);
    add(14, 378, IsRuleInForce(game, RO_INTERCEPTION) && weapon.CanIntercept(), 300, 216);
    const int ecm = weapon.ecmRank;
    add(74, 378, ecm > 0, ecm <= 6 ? 60 * ecm + 300 : 60 * (ecm - 7), ecm <= 6 ? 216 : 240);
    add(134, 378, weapon.HasEcmArmament(), 180, 240);
    add(194, 378, weapon.HasMissileLauncher(), 240, 240);
    add(254, 378, weapon.HasSelfDestructArmament(), 300, 240);
    add(314, 378, weapon.transformForm != 0, 360, 240);
    add(374, 378, flags & WCF_AIRBORNE, 420, 240);
    add(14, 402, weapon.HasSupplyArmament(), 480, 240);
    add(74, 402, flags & WCF_CAPTURE, 540, 240);
    add(134, 402, engineering, 600, 240);
    add(194, 402, IsRuleInForce(game, RO_BOMBING) && (weapon.HasBombingWeapon() || engineering), 660, 240);
    add(254, 402, construction, 540, 72);
    add(314, 402, construction, 600, 72);
    add(374, 402, construction, 660, 72);
    add(14, 426, construction, 540, 96);
    add(74, 426, flags & WCF_MINE_CLEARING, 600, 96);
    add(134, 426, flags & WCF_MINESWEEPING, 660, 96);
    add(194, 426, weapon.supplyFlags & WSF_TANKER, 540, 120);
    add(254, 426, weapon.supplyFlags & WSF_SUPPLY_VEHICLE, 600, 120);
    add(314, 426, weapon.supplyFlags & WSF_SUPPLY_SHIP, 660, 120);
    return badges;
}

void DrawWeaponAbilityBadges(const VRHCGame& game, HDC dc, const WeaponRecord& weapon)
{
    HBITMAP info = SheetOf(game, IB_INFO_BUTTONS);
    for (const BadgePlacement& badge : ComputeAbilityBadges(game, weapon))
        DrawSheetCell(dc, badge.x, badge.y, info, badge.sourceX, badge.sourceY, 60, 24);
}

// ---- the movement costs ----

int MoveCostTerrainAt(int entry)
{
    // 1-5, 8, 6, 7, 9-30, 52, 51, 50, 53, 31-49.
    if (entry < 0 || entry >= MOVE_COST_ENTRIES)
        return -1;
    // The terrain order is irregular at two places, and the tables cover these. Entry 5 gives
    // terrain 8, entry 29 gives 30, entry 30 gives 52, entry 34 resumes at 31 and entry 52 ends at
    // 49.
    static const int head[8] = {1, 2, 3, 4, 5, 8, 6, 7};
    static const int middle[4] = {52, 51, 50, 53};
    if (entry < 8)
        return head[entry];
    if (entry < 30)
        return entry + 1;
    if (entry < 34)
        return middle[entry - 30];
    return entry - 3;
}

std::string FormatMoveCostCell(const VRHCGame& game, const WeaponRecord& weapon, int entry)
{
    // A catalogue with fewer terrains, or a move type without a column, reads as impassable.
    const TerrainRecord* terrain = game.GetTerrain(MoveCostTerrainAt(entry));
    // The move type is checked here because it indexes moveCost below. A weapon whose first pack
    // has no normal move gets a dash on all terrains, whatever their costs.
    if (!terrain || weapon.moveType >= TERRAIN_MOVE_TYPES || weapon.packs[0].normalMove == 0)
        return " -";
    const int cost = terrain->moveCost[weapon.moveType];
    return cost ? Format("%2d", cost) : " -";
}

void DrawWeaponMoveCosts(const VRHCGame& game, HDC dc, const WeaponRecord& weapon)
{
    qfCBitmap caption;
    std::string path;
    // If the caption picture cannot be loaded, the costs are still drawn. It must come first, or
    // it would cover them.
    if (LoadPictureFile(caption, BuildDataPath(path, "info_move.bmp", DF_BMP)))
        DrawSheetCell(dc, 8, 348, caption.GetHandle(), 0, 0, 432, 104);
    for (int i = 0; i < MOVE_COST_ENTRIES; ++i) {
        // The entries form rows of 18, 17 and 18, with the middle row set half a cell to the
        // right: entry 0 starts at x 14, entry 18 at 26 and entry 35 at 14 again.
        const int x = i < 18 ? 14 + 24 * i : i < 35 ? 24 * i - 406 : 24 * i - 826;
        const int y = i < 18 ? 370 : i < 35 ? 404 : 438;
        DrawStatText(dc, FormatMoveCostCell(game, weapon, i), {x, y, x + 12, y + 12});
    }
}

// ---- the pack figures ----

void DrawWeaponPackStats(const VRHCGame& game, HDC dc, int pack, const WeaponRecord& weapon, const TroopStateBlock* state)
{
    if (pack < 0 || pack >= ARMAMENT_PACKS)
        return;
    const ArmamentPackRecord& record = weapon.packs[pack];
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
        // An unused slot keeps its line blank and the later slots do not move up; slot 2 is at y
        // 308 in any case.
        if (!weapon.slots[s].armamentId)
            continue;
        const int y = 268 + 20 * s;
        const int most = record.ammunition[s];
        // The row is grey when this pack carries no ammunition for the slot, though the weapon
        // itself has the armament.
        const COLORREF row = most ? STAT_WHITE : STAT_GREY;
        SetTextColor(dc, row);
        DrawStatText(dc, FieldText(weapon.slots[s].name, sizeof weapon.slots[s].name), {456, y, 648, y + 12});
        DrawStatText(dc, Format("%2d", weapon.slots[s].attackCount), {654, y, 666, y + 12});
        if (state) {
            // FractionColour would answer white for a maximum of 0 and undo the grey, so it is
            // asked just when there is a maximum. The row colour is then put back for the
            // "/maximum" part.
            SetTextColor(dc, most > 0 ? FractionColour(state->ammunition[s], most) : row);
            DrawStatText(dc, Format("%2d", state->ammunition[s]), {674, y, 686, y + 12});
            SetTextColor(dc, row);
            DrawStatText(dc, Format("/%2d", most), {686, y, 704, y + 12});
        } else {
            DrawStatText(dc, Format("%2d", most), {686, y, 698, y + 12});
        }
    }
    // The last slot drawn may have left grey in the context.
    SetTextColor(dc, STAT_WHITE);
    DrawStatText(dc, Format("%2d", weapon.memberDurability), {524, 368, 566, 380});
    if (state) {
        SetTextColor(dc, FractionColour(state->fuel, record.fuel));
        DrawStatText(dc, Format("%3d", state->fuel), {632, 368, 650, 380});
        SetTextColor(dc, STAT_WHITE);
        DrawStatText(dc, Format("/%3d", record.fuel), {650, 368, 674, 380});
    } else {
        DrawStatText(dc, Format("%3d", record.fuel), {654, 368, 672, 380});
    }
    DrawStatText(dc, Format("%2d", record.normalMove), {524, 388, 536, 400});
    if (record.fastMove > 0 && IsRuleInForce(game, RO_FAST_MOVE))
        DrawStatText(dc, Format("%2d", record.fastMove), {660, 388, 672, 400});
    if (record.ecmAvoidance > 0)
        DrawStatText(dc, Format("%2d", record.ecmAvoidance), {524, 408, 536, 420});
}
