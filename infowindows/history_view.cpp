// The history window's rows, cells and text export.
#include "history_view.h"
#include "atomic_write.h"
#include "game.h"
#include "text.h"
#include <cstring>

namespace {

// Turns history records into positioned text and icon elements for two cells, the event and its
// result, and into lines of a text file. Both layouts switch on the record's kind and append
// through a CellBuilder, whose methods mostly return the x from which the caller places the next
// element. The viewer mask decides which records are listed and whether a party is named or shown
// as unknown. The record's value fields change meaning with the kind, so a kind's caption and
// result must be changed together.
constexpr int PARTY_GAP = 24;        // from the end of a party to the next element
constexpr int EVENT_PARTY_X = 49;    // where party 0 stands after the event's caption
constexpr int ICON = 16;

// The length is bounded because a name may fill its field without a terminating zero.
std::string PartyName(const HistoryRecord& record, int party)
{
    const char* name = party == 0 ? record.name0 : record.name1;
    return std::string(name, strnlen(name, HISTORY_NAME_BYTES));
}

int PartyCountry(const HistoryRecord& record, int party)
{
    // Drops the top bit, which is no part of the country number: 0x83 gives country 3.
    return (party == 0 ? record.country0 : record.country1) & 0x7F;
}

// Members (party 0: the value's low half, party 1: the high half) and strength (the second value's
// halves); each word holds before in its high byte and after in its low byte.
std::string PartyChange(const HistoryRecord& record, int party, uint8_t viewerMask)
{
    if (!IsHistoryPartyKnown(record, party, viewerMask))
        return " ? →  ?";
    // A members word of 0x0A07 prints as 10 before and 7 after. A strength word of 0 leaves out
    // the bracketed part.
    const int members = party == 0 ? record.ValueLow() : record.ValueHigh();
    const int strength = party == 0 ? record.Value2Low() : record.Value2High();
    if (strength == 0)
        return FormatText("%2d → %2d", HighByte(members), LowByte(members));
    return FormatText("%2d → %2d (%2d → %2d)", HighByte(members), LowByte(members), HighByte(strength),
                      LowByte(strength));
}

// Collects the elements of one cell. Widths are reckoned at 6 pixels a byte and not measured, so
// positions hold only for a font of that pitch. The record is kept by reference and must outlive
// the builder.
class CellBuilder {
public:
    explicit CellBuilder(const HistoryRecord& record, uint8_t viewerMask) : record(record), viewerMask(viewerMask) {}

    void Text(int x, const std::string& text) { elements.push_back({HistoryCellElement::TEXT, x, text}); }

    // The party with its name (or as unknown); its end.
    int Party(int x, int party)
    {
        if (!IsHistoryPartyKnown(record, party, viewerMask)) {
            elements.push_back({HistoryCellElement::UNKNOWN_PARTY, x, "Unknwon", party});
            // The same reckoning as for a known party: 17 for the icon and its gap, and 6 for each
            // of the 7 letters.
            return x + 59;
        }
        const std::string name = PartyName(record, party);
        elements.push_back({HistoryCellElement::PARTY, x, name, party});
        // A 10-byte name at x 49 ends at 49 + 17 + 60 = 126.
        return x + 17 + 6 * static_cast<int>(name.size());
    }
    // The party's icon only (the unknown square when the viewer did not see it); its end.
    int Icon(int x, int party, bool forceUnknown = false)
    {
        // A forced unknown overrides what the viewer knows about the party.
        const bool known = !forceUnknown && IsHistoryPartyKnown(record, party, viewerMask);
        elements.push_back({known ? HistoryCellElement::PARTY_ICON : HistoryCellElement::UNKNOWN_ICON, x, "", party});
        return x + ICON;
    }
    // An icon followed by a text 1 pixel after it; where the next icon starts.
    int IconWithText(int x, int party, const std::string& text, bool forceUnknown = false)
    {
        const int end = Icon(x, party, forceUnknown);
        Text(end + 1, text);
        // Leaves 12 pixels after the text: for 7 bytes at x 0 the text runs from 17 to 59 and the
        // next icon starts at 71.
        return end + 6 * static_cast<int>(text.size()) + 13;
    }
    int Tile(int x, int terrain, int ownerRow)
    {
        HistoryCellElement tile{HistoryCellElement::TILE, x, ""};
        tile.terrain = terrain;
        tile.ownerRow = ownerRow;
        elements.push_back(tile);
        // The 16 pixels of the tile and 1 of gap.
        return x + 17;
    }

    const HistoryRecord& record;
    uint8_t viewerMask;
    std::vector<HistoryCellElement> elements;
};

// Words the caption by how the action ended, which is read from a different field for different
// kinds. An unlisted kind gives an empty string.
const char* EventCaption(const HistoryRecord& record)
{
    const int oldValue = record.ValueHigh();
    const int newValue = record.ValueLow();
    // All bits set marks a merge or split that failed.
    const bool failed = record.value == 0xFFFFFFFFu;
    // For refill and repair this field serves as a completion flag and names no weapon.
    const bool complete = record.weapon1 == 1;
    // For restore and reinforce this field holds the value at which the work is complete, and no
    // country.
    const int maximum = record.country1;
    switch (record.kind) {
    case HK_PRODUCED: return "生産完了";
    case HK_RESTORE: return newValue == maximum ? "修復完了" : "修復実行";
    case HK_TRANSFORM: return "変形完了";
    case HK_OCCUPY: return newValue == 0 ? "占領完了" : "占領実行";
    case HK_SUPPLY: return record.value == 1 ? "補給完了" : "補給不可";
    case HK_REFILL: return complete ? "補充完了" : "補充実行";
    case HK_EXCHANGE: return oldValue == newValue ? "交換不可" : "交換完了";
    case HK_MERGE: return failed ? "合流失敗" : "合流完了";
    case HK_SPLIT: return failed ? "分散失敗" : "分散完了";
    case HK_CAMP_BUILT: return "設営完了";
    case HK_BRIDGE_BUILT: return "架橋完了";
    case HK_SELF_DESTRUCT: return "自爆　　";
    case HK_DESTROY: return newValue == 0 ? "破壊完了" : "破壊実行";
    case HK_JAMMING: return "妨害開始";
    case HK_COMBAT: return "戦闘発生";
    case HK_MISFIRE: return "誤射発生";
    case HK_MINE_SWEPT: return "機雷掃海";
    case HK_DISBAND: return "部隊解散";
    case HK_SEA_MINE: return "機雷作動";
    case HK_MISSILE: return "ﾐｻｲﾙ発射";
    case HK_LAND_MINE: return "地雷作動";
    case HK_CRASH:
    case HK_FUEL_EMPTY: return "燃料切れ";
    case HK_PROD_START: return "生産開始";
    case HK_REINFORCEMENT: return "増援登場";
    case HK_REPAIR: return complete ? "修理完了" : "修理実行";
    case HK_ROAD: return "道路施設";
    case HK_REINFORCE: return newValue == maximum ? "補強完了" : "補強実行";
    case HK_GROUND_ATTACK: return "地上攻撃";
    case HK_MINE_REMOVED: return "地雷除去";
    case HK_MISFIRE_GROUND: return "誤射発生";
    case HK_TRANSPORT: return "輸送完了";
    default: return "";
    }
}

} // namespace

uint8_t HistoryViewerMask(int viewpoint)
{
    // One bit for each of the countries 0 to 7, so viewpoint 3 gives 0x08. Another viewpoint gets
    // every bit and so passes as all countries at once.
    return viewpoint >= 0 && viewpoint < 8 ? static_cast<uint8_t>(1 << viewpoint) : 0xFF;
}

HistoryTurnRange HistoryPageTurns(int page, int currentTurn)
{
    // Page 0 starts at turn 1 and so covers nine turns; later pages cover ten, the last one cut at
    // the current turn. In turn 25, page 0 is 1 to 9 and page 2 is 20 to 25.
    const int first = page * 10 == 0 ? 1 : page * 10;
    const int last = page * 10 + 9 < currentTurn ? page * 10 + 9 : currentTurn;
    return {first, last};
}

std::vector<std::string> HistoryPageLabels(int currentTurn)
{
    std::vector<std::string> labels;
    // The current turn's own page is included: turn 25 gives pages 0, 1 and 2.
    for (int page = 0; page <= currentTurn / 10; ++page) {
        const HistoryTurnRange range = HistoryPageTurns(page, currentTurn);
        labels.push_back(FormatText("%03d-%03dターン", range.first, range.last));
    }
    return labels;
}

bool IsHistoryRecordExported(const HistoryRecord& record, uint8_t viewerMask, uint32_t option)
{
    // The kind is checked before it is used as a shift count, so a kind beyond the known ones is
    // rejected and never selects an option bit.
    return (record.involvedCountries & viewerMask) != 0 && record.kind < HISTORY_KIND_COUNT &&
           (option >> record.kind & 1) != 0;
}

bool IsHistoryRowShown(const HistoryRecord& record, HistoryTurnRange range, uint8_t viewerMask, uint32_t option)
{
    // Both ends of the range count. The export calls the other test directly and so is not bound
    // to the page.
    return record.turn >= range.first && record.turn <= range.last &&
           IsHistoryRecordExported(record, viewerMask, option);
}

bool IsHistoryPartyKnown(const HistoryRecord& record, int party, uint8_t viewerMask)
{
    const uint8_t seen = party == 0 ? record.viewers0 : record.viewers1;
    const int country = PartyCountry(record, party);
    // A party is known if the viewer saw it or is its country. Viewer 2 has mask 0x04, which meets
    // a seen mask of 0x14. The test against 8 keeps larger party numbers from matching a viewer
    // bit.
    return (seen & viewerMask) != 0 || (country < 8 && (viewerMask >> country & 1) != 0);
}

std::vector<HistoryCellElement> LayoutHistoryEvent(const HistoryRecord& record, uint8_t viewerMask, int x0)
{
    CellBuilder cell(record, viewerMask);
    cell.Text(x0, EventCaption(record));
    const int x = x0 + EVENT_PARTY_X;
    switch (record.kind) {
    case HK_TRANSFORM: {
        // Party 1 stands before the arrow and party 0 after it, the reverse of the other two-party
        // kinds.
        const int end = cell.Party(x, 1);
        cell.Text(end, " → ");
        cell.Party(end + PARTY_GAP, 0);
        break;
    }
    case HK_SELF_DESTRUCT:
    case HK_COMBAT:
    case HK_MISFIRE: {
        const int end = cell.Party(x, 0);
        // A set form flag makes the attack one-sided: an arrow replaces "vs", and
        // LayoutHistoryResult leaves out party 0's change.
        cell.Text(end, record.kind == HK_SELF_DESTRUCT ? " -> " : record.formFlag != 0 ? " → " : " vs ");
        cell.Party(end + PARTY_GAP, 1);
        break;
    }
    case HK_MISSILE: {
        int end;
        // A building as the launcher is drawn as a tile, with the terrain in the weapon field's
        // low byte and the owner row in its high byte: 0x0312 is terrain 0x12, row 3.
        if (record.country0 & HISTORY_BUILDING_PARTY) {
            cell.Tile(x, LowByte(record.weapon0), HighByte(record.weapon0));
            // Equals the end of the tile just placed, 49 + 17 from the cell's start.
            end = x0 + 66;
        } else {
            end = cell.Party(x, 0);
        }
        cell.Text(end, " → ");
        const int tileEnd = cell.Tile(end + PARTY_GAP, record.TargetTerrain(), record.TargetOwner());
        cell.Text(tileEnd, PartyName(record, 1));
        break;
    }
    case HK_GROUND_ATTACK:
    case HK_MISFIRE_GROUND: {
        const int end = cell.Party(x, 0);
        cell.Text(end, " vs ");
        // The target is drawn as a terrain tile with its name, not as a party.
        const int tileEnd = cell.Tile(end + PARTY_GAP, record.TargetTerrain(), record.TargetOwner());
        cell.Text(tileEnd, PartyName(record, 1));
        break;
    }
    default:
        // A kind beyond the known ones gets no party, only its empty caption.
        if (record.kind < HISTORY_KIND_COUNT)
            cell.Party(x, 0);
        break;
    }
    return cell.elements;
}

std::vector<HistoryCellElement> LayoutHistoryResult(const HistoryRecord& record, uint8_t viewerMask, int x0)
{
    CellBuilder cell(record, viewerMask);
    const int oldValue = record.ValueHigh();
    const int newValue = record.ValueLow();
    const bool failed = record.value == 0xFFFFFFFFu;
    switch (record.kind) {
    case HK_RESTORE:
    case HK_DESTROY:
    case HK_REINFORCE:
        cell.Tile(x0, record.TargetTerrain(), record.TargetOwner());
        cell.Text(x0 + 17, FormatText("耐久度 %d → %d", oldValue, newValue));
        break;
    case HK_OCCUPY:
        cell.Tile(x0, record.TargetTerrain(), record.TargetOwner());
        // A remaining value of 0 means the place was taken: the tile is repeated under its new
        // owner. Owner rows are one above the country number, so country 2 uses row 3. The second
        // tile stands at 17 + 24 = 41.
        if (newValue != 0) {
            cell.Text(x0 + 17, FormatText(" %d → %d", oldValue, newValue));
        } else {
            cell.Text(x0 + 17, " → ");
            cell.Tile(x0 + 41, record.TargetTerrain(), PartyCountry(record, 0) + 1);
        }
        break;
    case HK_SUPPLY:
        // Only a value of 0 has a reason to show; otherwise the cell stays empty.
        if (record.value == 0)
            cell.Text(x0, "軍資金不足");
        break;
    case HK_REFILL: cell.Text(x0, FormatText("機数 %d → %d", oldValue, newValue)); break;
    case HK_EXCHANGE:
        // Packs are stored from 0 and shown from 1: a change from 0 to 2 reads PACK1 → PACK3.
        // Equal packs mean no exchange, so nothing is shown.
        if (oldValue != newValue)
            cell.Text(x0, FormatText("PACK%d → PACK%d", oldValue + 1, newValue + 1));
        break;
    case HK_MERGE:
        // After a failure both halves hold 0xFFFF and are no counts, so the cell is left empty, as
        // for a failed split.
        if (!failed)
            cell.Text(x0, FormatText("合流後機数 %d  合流元残機数 %d", newValue, oldValue));
        break;
    case HK_SPLIT:
        if (!failed)
            cell.Text(x0, FormatText("分散後機数 %d  分散元残機数 %d", newValue, oldValue));
        break;
    case HK_SELF_DESTRUCT: {
        const int next = cell.IconWithText(x0, 0, PartyChange(record, 0, viewerMask));
        cell.IconWithText(next, 1, PartyChange(record, 1, viewerMask));
        break;
    }
    case HK_COMBAT:
    case HK_MISFIRE: {
        int x = x0;
        if (record.formFlag == 0)
            x = cell.IconWithText(x, 0, PartyChange(record, 0, viewerMask));
        cell.IconWithText(x, 1, PartyChange(record, 1, viewerMask));
        break;
    }
    case HK_MINE_SWEPT:
    case HK_MINE_REMOVED:
        // Here the field is a flag for a confirmed result, not a country.
        if (record.country1 != 0)
            cell.Text(x0, record.kind == HK_MINE_REMOVED ? "除去完了" : "掃海完了");
        else
            cell.Text(x0, "未確認");
        break;
    case HK_SEA_MINE:
    case HK_LAND_MINE: {
        std::string change = " ? →  ?";
        if (IsHistoryPartyKnown(record, 0, viewerMask)) {
            const int strength = record.Value2Low();
            // For mines the low half is the count before and the high half the count after, so the
            // two variables are printed in the opposite order to the other kinds: low 10 and high
            // 6 read as 10 and then 6.
            change = strength == 0 ? FormatText("%2d → %2d", newValue, oldValue)
                                   : FormatText("%2d → %2d (%2d → %2d)", newValue, oldValue, HighByte(strength),
                                                LowByte(strength));
        }
        cell.IconWithText(x0, 0, change);
        break;
    }
    // The whole value is one signed number here and is not split into halves.
    case HK_MISSILE: cell.Text(x0, FormatText("残ミサイル数 %d", static_cast<int32_t>(record.value))); break;
    case HK_CRASH: cell.Text(x0, "墜落"); break;
    case HK_FUEL_EMPTY: cell.Text(x0, "燃料残 0"); break;
    case HK_REPAIR: cell.Text(x0, FormatText("耐久度 %d → %d", oldValue, newValue)); break;
    case HK_ROAD:
        // The value's low and high halves form the first coordinate pair, the record's own
        // position the second.
        cell.Text(x0, FormatText("%3d,%3d → %3d,%3d", newValue, oldValue, record.col, record.row));
        break;
    case HK_GROUND_ATTACK:
    case HK_MISFIRE_GROUND: {
        // The low half is split again into bytes, before and after, as in PartyChange, but without
        // a strength.
        const int members = record.ValueLow();
        const std::string change = IsHistoryPartyKnown(record, 0, viewerMask)
                                       ? FormatText("%2d → %2d", HighByte(members), LowByte(members))
                                       : " ? →  ?";
        const int next = cell.IconWithText(x0, 0, change);
        // The target's side is shown as unknown to every viewer, whatever the record says.
        cell.IconWithText(next, 1, " ? →  ?", true);
        break;
    }
    case HK_TRANSPORT: {
        // The event cell names party 0; party 1 appears here, and the count beside it is hidden
        // from a viewer who does not know that party.
        const int end = cell.Party(x0, 1);
        cell.Text(end + 1, IsHistoryPartyKnown(record, 1, viewerMask)
                               ? FormatText("%2d", static_cast<int32_t>(record.value))
                               : " ?");
        break;
    }
    default: break;
    }
    return cell.elements;
}

bool ExportHistoryText(const VRHCGame& game, const std::string& path, uint8_t viewerMask, uint32_t option,
                       std::string& error)
{
    std::string text;
    const int count = game.GetHistoryCount();
    HistoryRecord record{};
    std::string line;
    for (int i = 0; i < count; ++i) {
        // Records that cannot be fetched are skipped like those filtered out, and the export goes
        // on.
        if (!game.GetHistoryRecord(i, record) || !IsHistoryRecordExported(record, viewerMask, option))
            continue;
        line.clear();
        FormatHistoryLine(game, record, line);
        text += line;
        text += "\r\n";
    }
    // The text is complete in memory before the file is touched. If no record passes the filter,
    // an empty text is written; the error string is set only when writing fails.
    if (WriteFileReplacing(path.c_str(), text.data(), text.size()))
        return true;
    error = "履歴テキストを書き込めませんでした。\n" + path;
    return false;
}
