// The terrain tables' rows and cells.
#include "land_tables.h"
#include "game.h"
#include "names.h"
#include "rule_option.h"
#include <cstdio>
#include <cstring>

namespace {

constexpr int KIND_BUILDING = 11;

// Indexed by carrier row, in the same order as CARRIER_IN_SIMPLE_MODE and the digits of each
// transport pattern; reordering one means reordering all three.
const char* const CARRIER_LABELS[LAND_TABLE_CARRIER_ROWS] = {
    "輸送機", "輸送ヘリ", "歩兵戦闘車", "兵員輸送車", "空母", "ﾍﾘ空母(空)", "ﾍﾘ空母(陸)", "揚陸艦(空)", "揚陸艦(陸)",
    "ﾎﾊﾞｰｸﾗﾌﾄ", "輸送艦",
};
// Simple mode drops rows 2, 5 and 6 and keeps the other eight.
const bool CARRIER_IN_SIMPLE_MODE[LAND_TABLE_CARRIER_ROWS] = {true, true, false, true, true, false,
                                                              false, true, true, true, true};

// The value patterns of the built-in transport table and the terrains that use each.
struct TransportPattern {
    const char* values;   // one digit per carrier row
    std::vector<int> terrains;
};
// Each terrain from 0 to 53 is listed exactly once. For terrain 28, "22111121112" gives 2 for
// carrier row 0 and 1 for row 2.
const TransportPattern TRANSPORT_PATTERNS[] = {
    {"22222222222", {0, 11, 12, 15, 16, 23, 24}},
    {"21112222212", {1, 6, 7, 17, 31, 32, 52}},
    {"22112222222", {2, 3, 4, 5, 8, 9, 10, 18, 19, 20, 21, 22, 38, 41, 44, 45, 46, 47, 48, 50, 53}},
    {"22112222212", {13, 14, 25, 26, 27, 37, 42}},
    {"22111121112", {28}},
    {"22221121222", {29, 30}},
    {"21112222222", {33, 34, 43, 51}},
    {"11112222222", {35, 36}},
    {"22111111111", {39, 40}},
    {"22111121212", {49}},
};

// Searches the patterns in turn and gives null for a terrain that none of them lists.
const char* TransportValues(int terrain)
{
    for (const TransportPattern& pattern : TRANSPORT_PATTERNS)
        for (int listed : pattern.terrains)
            if (listed == terrain)
                return pattern.values;
    return nullptr;
}

} // namespace

bool IsSimpleModeMoveType(int moveType)
{
    static const int SIMPLE[] = {0, 1, 2, 3, 6, 7, 9, 10, 11, 14, 17, 18, 19, 20, 22};
    for (int type : SIMPLE)
        if (type == moveType)
            return true;
    return false;
}

// Returns row numbers, not positions: the transport table in simple mode yields 0, 1, 3, 4, 7, 8,
// 9, 10. Labels and cell values must be looked up by these numbers.
std::vector<int> GetLandTableRows(LandTableKind kind, bool simpleMode)
{
    std::vector<int> rows;
    if (kind == LTK_TRANSPORT) {
        for (int row = 0; row < LAND_TABLE_CARRIER_ROWS; ++row)
            if (!simpleMode || CARRIER_IN_SIMPLE_MODE[row])
                rows.push_back(row);
        return rows;
    }
    for (int type = 0; type < TERRAIN_MOVE_TYPES; ++type)
        if (!simpleMode || IsSimpleModeMoveType(type))
            rows.push_back(type);
    return rows;
}

const char* GetLandTableRowLabel(LandTableKind kind, int row)
{
    if (kind == LTK_TRANSPORT)
        return row >= 0 && row < LAND_TABLE_CARRIER_ROWS ? CARRIER_LABELS[row] : "";
    return GetMoveTypeShortName(row);
}

int GetTerrainTransportValue(int terrain, int carrierRow)
{
    if (carrierRow < 0 || carrierRow >= LAND_TABLE_CARRIER_ROWS)
        return 9;
    // The range test and the null test both end in 9, which FormatLandTableValue turns into an
    // empty cell.
    const char* values = terrain >= 0 && terrain < LAND_TABLE_TRANSPORT_TERRAINS ? TransportValues(terrain) : nullptr;
    return values ? values[carrierRow] - '0' : 9;
}

std::string FormatLandTableValue(const VRHCGame& game, LandTableKind kind, int terrain, int row)
{
    const std::vector<TerrainRecord>& terrains = game.catalogue.terrains;
    if (terrain < 0 || static_cast<size_t>(terrain) >= terrains.size())
        return std::string();
    const TerrainRecord& record = terrains[static_cast<size_t>(terrain)];
    if (kind == LTK_TRANSPORT) {
        switch (GetTerrainTransportValue(terrain, row)) {
        case 0: return "－";
        case 1:
            // Terrains up to this kind get a plain circle. For higher kinds the sign depends on
            // the basing rule: one for any owner, one for the own side.
            if (record.kind <= KIND_BUILDING)
                return "○";
            return game.GetRuleOption(RO_ANY_OWNER_BASING) == 1 ? "全" : "味";
        case 2: return "×";
        default: return std::string();
        }
    }
    if (row < 0 || row >= TERRAIN_MOVE_TYPES)
        return std::string();
    const int cost = record.moveCost[row];
    // A move cost of 0 shows a dash in the avoidance table too, whatever avoidance is recorded.
    if (cost == 0)
        return "-";
    char text[8];
    std::snprintf(text, sizeof text, "%d", kind == LTK_MOVE ? cost : record.avoidance[row]);
    return text;
}

void DrawVerticalText(HDC dc, const char* text, int x, int y)
{
    const size_t length = std::strlen(text);
    for (size_t at = 0; at < length; y += 12) {
        // Code page 932 mixes one-byte and two-byte characters. A lead byte at the very end of the
        // text counts as a single byte, so nothing past the terminator is drawn.
        const bool wide = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[at])) && at + 1 < length;
        // These two bytes are the long-vowel mark, a horizontal stroke that would look wrong in
        // vertical text.
        if (wide && static_cast<BYTE>(text[at]) == 0x81 && static_cast<BYTE>(text[at + 1]) == 0x5B)
            TextOutA(dc, x + 4, y, "l", 1);
        else
            TextOutA(dc, x, y, text + at, wide ? 2 : 1);
        at += wide ? 2 : 1;
    }
}
