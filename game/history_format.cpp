// The text line of a history record, as the viewpoint country of the turn may know it.
#include "history.h"
#include "game.h"
#include "names.h"
#include "text.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Builds one text line from a history record: turn and hex, then the event with its main party,
// then a comma and the details. FormatHistoryLine drives this through AppendEvent and
// AppendDetail, which both switch on the kind because value, value2, weapon1 and country1 are
// packed differently for different kinds. Troops pass through FormatHistoryParty, which hides
// those the viewpoint country neither owns nor saw when the record was made. The same record can
// therefore read differently when the viewpoint changes.
const char UNKNOWN_PARTY[] = "Unknwon";   // the spelling the history files and exports have always shown
const char UNKNOWN_NAME[] = "?";

// Names are fixed-width fields that may lack a terminator, so the scan stops at the limit.
void AppendBounded(std::string& out, const char* text, size_t limit)
{
    out.append(text, strnlen(text, limit));
}

// FormatHistoryParty clears its output, so the text is built in a string of its own before being
// joined to a line; Building does the same.
std::string Party(const VRHCGame& game, const HistoryRecord& record, int party)
{
    std::string text;
    FormatHistoryParty(game, record, party, text);
    return text;
}

std::string Building(const VRHCGame& game, const HistoryRecord& record, int terrainId, int ownerPlusOne)
{
    std::string text;
    FormatHistoryBuilding(game, record, terrainId, ownerPlusOne, text);
    return text;
}

// "a → b (c → d)" of a packed count pair and, when it has one, the packed strength pair.
void AppendStrengthPair(std::string& out, int counts, int strengths)
{
    // Counts of 2567 print as 10 →  7, and strengths of 15360 add (60 →  0). A strength pair of 0
    // means that none was recorded.
    if (strengths > 0)
        AppendFormat(out, "%2d → %2d (%2d → %2d)", counts >> 8, counts & 255, strengths >> 8, strengths & 255);
    else
        AppendFormat(out, "%2d → %2d", counts >> 8, counts & 255);
}

bool Failed(const HistoryRecord& record)
{
    // Tests all 32 bits against the marker MembersLeftRecord stores, before the halves are used as
    // counts.
    return record.value == 0xFFFFFFFFu;
}

void AppendTarget(const VRHCGame& game, const HistoryRecord& record, std::string& out)
{
    out += " → ";
    out += Building(game, record, record.TargetTerrain(), record.TargetOwner());
    // For target kinds name1 holds the hex text and not a troop name, so it is appended without
    // the visibility check.
    AppendBounded(out, record.name1, HISTORY_NAME_BYTES);
}

void AppendEvent(const VRHCGame& game, const HistoryRecord& record, std::string& out)
{
    // What the halves mean depends on the kind: for building, refill and repair kinds low is the
    // new value and high the old one.
    int low = record.ValueLow();
    int high = record.ValueHigh();
    std::string p0 = Party(game, record, 0);
    switch (record.kind) {
    case HK_PRODUCED: out += "生産完了," + p0; break;
    // country1 carries the full durability here, so a new value of 60 with country1 at 60 is
    // completed and 50 is in progress.
    case HK_RESTORE: out += (record.country1 == low ? "修復完了," : "修復実行,") + p0; break;
    case HK_TRANSFORM: out += "変形完了," + Party(game, record, 1) + " → " + p0; break;
    case HK_OCCUPY: out += (low == 0 ? "占領完了," : "占領実行,") + p0; break;
    case HK_SUPPLY: out += (record.value == 1 ? "補給完了," : "補給不可,") + p0; break;
    case HK_REFILL: out += (record.weapon1 == 1 ? "補充完了," : "補充実行,") + p0; break;
    // Equal pack numbers mean that nothing was exchanged; AppendDetail then adds no text.
    case HK_EXCHANGE: out += (high == low ? "交換不可," : "交換完了,") + p0; break;
    case HK_MERGE: out += (Failed(record) ? "合流失敗," : "合流完了,") + p0; break;
    case HK_SPLIT: out += (Failed(record) ? "分散失敗," : "分散完了,") + p0; break;
    case HK_CAMP_BUILT: out += "設営完了," + p0; break;
    case HK_BRIDGE_BUILT: out += "架橋完了," + p0; break;
    case HK_SELF_DESTRUCT: out += "自爆　　," + p0 + " -> " + Party(game, record, 1); break;
    case HK_DESTROY: out += (low == 0 ? "破壊完了," : "破壊実行,") + p0; break;
    case HK_JAMMING: out += "妨害開始," + p0; break;
    case HK_COMBAT:
    case HK_MISFIRE:
        out += (record.kind == HK_COMBAT ? "戦闘発生," : "誤射発生,") + p0;
        out += record.formFlag == 1 ? " → " : " vs ";
        out += Party(game, record, 1);
        break;
    case HK_MINE_SWEPT: out += "機雷掃海," + p0; break;
    case HK_DISBAND: out += "部隊解散," + p0; break;
    case HK_SEA_MINE: out += "機雷作動," + p0; break;
    case HK_MISSILE:
        out += "ﾐｻｲﾙ発射,";
        // A launcher value of 8 marks a building, whose terrain and owner + 1 are unpacked from
        // weapon0. Lower values are troops and use the party text.
        out += record.country0 < HISTORY_BUILDING_PARTY ? p0 : Building(game, record, record.weapon0 & 0xFF, record.weapon0 >> 8);
        AppendTarget(game, record, out);
        break;
    case HK_LAND_MINE: out += "地雷作動," + p0; break;
    case HK_CRASH:
    // A crash shares the out-of-fuel event text; the detail column tells the two apart.
    case HK_FUEL_EMPTY: out += "燃料切れ," + p0; break;
    case HK_PROD_START: out += "生産開始," + p0; break;
    case HK_REINFORCEMENT: out += "増援登場," + p0; break;
    case HK_REPAIR: out += (record.weapon1 == 1 ? "修理完了," : "修理実行,") + p0; break;
    case HK_ROAD: out += "道路施設," + p0; break;
    case HK_REINFORCE: out += (record.country1 == low ? "補強完了," : "補強実行,") + p0; break;
    case HK_GROUND_ATTACK: out += "地上攻撃," + p0; AppendTarget(game, record, out); break;
    case HK_MINE_REMOVED: out += "地雷除去," + p0; break;
    case HK_MISFIRE_GROUND: out += "誤射発生," + p0; AppendTarget(game, record, out); break;
    case HK_TRANSPORT: out += "輸送完了," + p0; break;
    // An unknown kind adds no event text, yet the line keeps its commas.
    default: break;
    }
}

void AppendDetail(const VRHCGame& game, const HistoryRecord& record, std::string& out)
{
    int low = record.ValueLow();
    int high = record.ValueHigh();
    switch (record.kind) {
    case HK_RESTORE:
    case HK_DESTROY:
    case HK_REINFORCE:
        out += Building(game, record, record.TargetTerrain(), record.TargetOwner());
        AppendFormat(out, "耐久度 %d → %d", high, low);
        break;
    case HK_OCCUPY:
        out += Building(game, record, record.TargetTerrain(), record.TargetOwner());
        if (low == 0) {
            out += " → ";
            // Once the points reach 0 the building is shown again under its new owner. The
            // occupier's country plus one is the owner form: country 2 passes 3.
            out += Building(game, record, record.TargetTerrain(), (record.country0 & 15) + 1);
        } else {
            AppendFormat(out, " %d → %d", high, low);
        }
        break;
    case HK_SUPPLY:
        if (record.value == 0)
            out += "軍資金不足";
        break;
    case HK_REFILL: AppendFormat(out, "機数 %d → %d", high, low); break;
    case HK_EXCHANGE:
        if (high != low)
            AppendFormat(out, "PACK%d → PACK%d", high + 1, low + 1);
        break;
    case HK_MERGE:
        // A failed merge has no counts to show; its halves are just the marker.
        if (!Failed(record))
            AppendFormat(out, "合流後機数 %d  合流元残機数 %d", low, high);
        break;
    case HK_SPLIT:
        if (!Failed(record))
            AppendFormat(out, "分散後機数 %d  分散元残機数 %d", low, high);
        break;
    case HK_SELF_DESTRUCT:
    case HK_COMBAT:
    case HK_MISFIRE:
        // The arrow form shows only the side that was fired on.
        if (record.kind == HK_SELF_DESTRUCT || record.formFlag != 1) {
            out += Party(game, record, 0);
            AppendStrengthPair(out, low, record.Value2Low());
            out += "  ";
        }
        out += Party(game, record, 1);
        AppendStrengthPair(out, high, record.Value2High());
        break;
    case HK_MINE_SWEPT: out += record.country1 == 0 ? "未確認" : "掃海完了"; break;
    case HK_SEA_MINE:
    case HK_LAND_MINE: {
        // Mine hits keep members before in the low half and after in the high, and their strength
        // pair in the low half of value2, so AppendStrengthPair does not fit.
        int strengths = record.Value2Low();
        if (strengths > 0)
            AppendFormat(out, "%2d → %2d (%2d → %2d)", low, high, strengths >> 8, strengths & 255);
        else
            AppendFormat(out, "%2d → %2d", low, high);
        break;
    }
    case HK_MISSILE: AppendFormat(out, "残ミサイル数 %u", record.value); break;
    case HK_CRASH: out += "墜落"; break;
    case HK_FUEL_EMPTY: out += "燃料残 0"; break;
    case HK_REPAIR: AppendFormat(out, "耐久度 %d → %d", high, low); break;
    // The start is unpacked as column low and row high; col and row of the record are the road's
    // end.
    case HK_ROAD: AppendFormat(out, "%3d.%3d → %3d.%3d", low, high, record.col, record.row); break;
    case HK_GROUND_ATTACK:
    case HK_MISFIRE_GROUND:
        out += Party(game, record, 0);
        // The attacker's pair sits in the low half. No losses are recorded for the target, so its
        // side is printed with question marks.
        AppendFormat(out, " %2d → %2d", low >> 8, low & 255);
        out += "  ";
        out += UNKNOWN_PARTY;
        out += "? → ?";
        break;
    case HK_MINE_REMOVED: out += record.country1 == 0 ? "未確認" : "除去完了"; break;
    case HK_TRANSPORT:
        out += Party(game, record, 1);
        AppendFormat(out, "%2u", record.value);
        break;
    default: break;
    }
}

} // namespace

void FormatHistoryParty(const VRHCGame& game, const HistoryRecord& record, int party, std::string& out)
{
    out.clear();
    int viewer = game.turn.state.viewpointCountry;
    int country = (party == 0 ? record.country0 : record.country1) & 0x7F;
    int viewers = party == 0 ? record.viewers0 : record.viewers1;
    // The range check comes before the shift, so a viewpoint outside the countries sees nothing.
    // With viewers 5, countries 0 and 2 pass and country 1 does not.
    bool seen = viewer >= 0 && viewer < COUNTRY_COUNT && (viewers >> viewer & 1) != 0;
    // A country can read its own party even without a viewer bit. Otherwise both name and side are
    // replaced, so the text does not reveal the owner.
    if (!seen && viewer != country) {
        out = UNKNOWN_PARTY;
        return;
    }
    if (country == HISTORY_BUILDING_PARTY)
        out = "[民]";
    else if (country < COUNTRY_COUNT)
        AppendFormat(out, "[%c]", GetSideColorName(country)[0]);
    else
        out = "[?]";
    AppendBounded(out, party == 0 ? record.name0 : record.name1, HISTORY_NAME_BYTES);
}

void FormatHistoryBuilding(const VRHCGame& game, const HistoryRecord&, int terrainId, int ownerPlusOne,
                           std::string& out)
{
    out.clear();
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    // A terrain id that finds no record gives "?" alone, with no owner.
    if (!terrain) {
        out = UNKNOWN_NAME;
        return;
    }
    // Categories above 11 are buildings (capital and above): they are named with their owner first.
    if (terrain->kind > 11) {
        // Owner 0 is neutral; from 1 upwards the colour name is looked up one lower, so 3 names
        // side 2.
        if (ownerPlusOne == 0)
            out = "中立";
        else if (ownerPlusOne <= COUNTRY_COUNT + 1)
            out = GetSideColorName(ownerPlusOne - 1);
        else
            out = UNKNOWN_NAME;
    }
    AppendBounded(out, terrain->name, sizeof(terrain->name));
}

void FormatHistoryLine(const VRHCGame& game, const HistoryRecord& record, std::string& out)
{
    out.clear();
    // Turn 3 at column 12, row 7 starts the line as "003,012.007,".
    AppendFormat(out, "%03d,%03d.%03d,", record.turn, record.col, record.row);
    AppendEvent(game, record, out);
    // Added even when no detail follows, so such a line ends in a comma.
    out += ",";
    AppendDetail(game, record, out);
}
