// The terrain list's property columns.
#include "land_list_items.h"
#include "armament_table.h"
#include "game.h"
#include "rule_option.h"
#include <algorithm>
#include <cstdio>

namespace {

// Terrain kinds: up to 10 natural ground, 11 a plain building, 12 and above owned buildings.
constexpr int KIND_BUILDING = 11;

// Bits of TerrainRecord::flags, tested one at a time by FlagMark and LandingMark.
enum TerrainFlag : uint8_t {
    TF_CONCEALMENT = 1,
    TF_VTOL_LANDING = 4,
    TF_HELICOPTER_LANDING = 8,
    TF_AIRBORNE_LANDING = 16,
    TF_BRIDGING = 32,
    TF_PILLBOX = 64,
    TF_ROAD_FACILITY = 128,
};

// A position in this table is the item number everywhere: the bit in the mask, the index into
// OFFERED_BY and the case in FormatLandListValue. Reordering one means reordering all of them. In
// the first entry the value box covers pixels 5 to 41 of a 44-pixel column.
const LandListItemSpec ITEMS[LAND_LIST_ITEM_COUNT] = {
    {"収入", 44, 5, 36},       {"視界", 76, 5, 66},      {"占領耐久度", 64, 13, 36}, {"破壊耐久度", 64, 13, 36},
    {"収納", 32, 9, 12},       {"補充", 32, 9, 12},      {"修理", 32, 9, 12},        {"弾薬補給", 52, 21, 12},
    {"燃料補給", 52, 21, 12},  {"隠蔽", 32, 11, 12},     {"空挺", 32, 11, 12},       {"ヘリ着陸", 52, 19, 12},
    {"VTOL着陸", 52, 19, 12},  {"架橋", 32, 11, 12},     {"トーチカ", 44, 15, 12},   {"道路施設", 32, 11, 12},
};

// The rule option an item needs; -1 always offered, -2 the map's building income.
constexpr int ALWAYS = -1;
// Negative so that it cannot be mistaken for an index of a rule option; IsLandListItemOffered
// handles it before asking about rules.
constexpr int BUILDING_INCOME = -2;
// Runs parallel to ITEMS, one entry for each item in the same order.
const int OFFERED_BY[LAND_LIST_ITEM_COUNT] = {
    BUILDING_INCOME, RO_SEARCH, RO_CAPTURE_DURABILITY, RO_BOMBING, RO_HOUSING, RO_REPLENISH, RO_REPAIR, ALWAYS,
    ALWAYS,          RO_CONCEALMENT, ALWAYS, ALWAYS,   ALWAYS,     ALWAYS,     ALWAYS,     ALWAYS,
};

// The pattern must take exactly one int. Sixteen bytes hold any int in the patterns used here, and
// snprintf would cut off longer text rather than overrun.
std::string Format(const char* pattern, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// allyRule < 0: a service without a rule of its own, given to allies in owned buildings.
std::string ServiceMark(const VRHCGame& game, const TerrainRecord& terrain, uint16_t mask, int allyRule)
{
    // An empty mask means no service at all. Any set bit counts as service, and which bits are set
    // makes no difference to the mark.
    if (mask == 0)
        return "×";
    if (terrain.kind <= KIND_BUILDING)
        return "○";
    if (allyRule < 0)
        return "味";
    // 味 means allies are served as well, 自 the owner alone.
    return game.GetRuleOption(allyRule) == 1 ? "味" : "自";
}

// The flag decides whether landing is possible and the kind whether ownership matters. For an
// owned building, RO_ANY_OWNER_BASING widens the mark from allies (味) to everyone (全).
std::string LandingMark(const VRHCGame& game, const TerrainRecord& terrain, uint8_t flag)
{
    if (!(terrain.flags & flag))
        return "×";
    if (terrain.kind <= KIND_BUILDING)
        return "○";
    return game.GetRuleOption(RO_ANY_OWNER_BASING) == 1 ? "全" : "味";
}

std::string FlagMark(const TerrainRecord& terrain, uint8_t flag)
{
    return terrain.flags & flag ? "○" : "×";
}

} // namespace

// An item out of range gives the nearest entry instead of reading past the table: -1 gives item 0
// and 20 gives item 15.
const LandListItemSpec& GetLandListItem(int item)
{
    return ITEMS[std::clamp(item, 0, LAND_LIST_ITEM_COUNT - 1)];
}

bool IsLandListItemOffered(const VRHCGame& game, int item)
{
    if (item < 0 || item >= LAND_LIST_ITEM_COUNT)
        return false;
    const int rule = OFFERED_BY[item];
    if (rule == ALWAYS)
        return true;
    // Building income is hidden only when a game is running and its map does not have
    // buildingIncome set to 1.
    if (rule == BUILDING_INCOME)
        return game.turn.gameRunning != 1 || game.map.header.buildingIncome == 1;
    return IsRuleInForce(game, rule);
}

// The loop covers all 32 bits, not just the sixteen items. Bits 16 to 31 are never offered, so
// stray bits in the stored setting are cleared too.
uint32_t GetLandListMask(const VRHCGame& game)
{
    uint32_t mask = static_cast<uint32_t>(game.settings.landListOption);
    for (int item = 0; item < 32; ++item)
        if (!IsLandListItemOffered(game, item))
            mask &= ~(1u << item);
    return mask;
}

// With only items 0 and 1 set the result is 95 + 44 + 76 + 1 = 216; with all sixteen it is 820,
// the full width of the sheet.
int GetLandListWidth(uint32_t mask)
{
    int width = LAND_LIST_NAME_WIDTH;
    for (int item = 0; item < LAND_LIST_ITEM_COUNT; ++item)
        if (mask >> item & 1)
            width += ITEMS[item].columnWidth;
    return width + 1;
}

// Kind 11 counts as a building here and shows its figures, while ServiceMark and LandingMark still
// treat it like open ground and give it a plain ○.
std::string FormatLandListValue(const VRHCGame& game, const TerrainRecord& terrain, int item)
{
    const bool building = terrain.kind >= KIND_BUILDING;
    switch (item) {
    case 0:
        return building ? Format("%4d", terrain.income) : "-";
    case 1: {
        if (!building)
            return "-";
        const uint8_t* sight = terrain.sight;
        // Under layered search the six sight values are shown separately, otherwise only the
        // largest. Values 1, 3, 2, 0, 0, 0 read "1/3/2/0/0/0" in the first case and "3" in the
        // second.
        if (IsRuleInForce(game, RO_LAYERED_SEARCH)) {
            char text[40];
            std::snprintf(text, sizeof text, "%d/%d/%d/%d/%d/%d", sight[0], sight[1], sight[2], sight[3], sight[4],
                          sight[5]);
            return text;
        }
        return Format("%d", *std::max_element(sight, sight + 6));
    }
    case 2:
        return building ? Format("%2d", terrain.occupationPoints) : "-";
    case 3:
        // Ground that is not a building still shows a figure when it has a durability; only zero
        // becomes a dash.
        return building || terrain.durability != 0 ? Format("%2d", terrain.durability) : "-";
    case 4:
        return building ? Format("%d", terrain.housingCapacity) : "-";
    case 5:
        return ServiceMark(game, terrain, terrain.replenishMask, RO_ALLIED_REPLENISH);
    case 6:
        return ServiceMark(game, terrain, terrain.repairMask, RO_ALLIED_REPAIR);
    case 7:
        return ServiceMark(game, terrain, terrain.rearmMask, RO_ALLIED_REARM);
    case 8:
        // Refuelling has no ally rule, so -1 makes ServiceMark give 味 for any owned building that
        // offers it.
        return ServiceMark(game, terrain, terrain.refuelMask, -1);
    case 9:
        return FlagMark(terrain, TF_CONCEALMENT);
    case 10:
        return FlagMark(terrain, TF_AIRBORNE_LANDING);
    case 11:
        return LandingMark(game, terrain, TF_HELICOPTER_LANDING);
    case 12:
        return LandingMark(game, terrain, TF_VTOL_LANDING);
    case 13:
        return FlagMark(terrain, TF_BRIDGING);
    case 14:
        return FlagMark(terrain, TF_PILLBOX);
    case 15:
        return FlagMark(terrain, TF_ROAD_FACILITY);
    default:
        return std::string();
    }
}
