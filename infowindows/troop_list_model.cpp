// The troop list's and destroyed-troop list's contents; the windows draw what these compose.
#include "troop_list_model.h"
#include "game.h"
#include <cstdio>
#include <cstring>

namespace {

// Turns troop, campaign pool and loss records into the texts and colours of list rows, and decides
// what the renumber and disband controls offer. Nothing is kept between calls; each result is
// built from the game and the arguments. Rows of the troop list and of the pool first map the
// record's status to a row state and then share one composer. A column's index is at once its
// place in the column table, its cell in a row and its bit in the display option, so columns can
// only be reordered in all three together.
struct ColumnInfo {
    const char* label;
    int width;
};

// The widths add up to 724, which TROOP_LIST_ALL_WIDTH repeats as a constant; change both
// together.
const ColumnInfo kColumns[TROOP_LIST_COLUMNS] = {
    {"部隊番号", 24}, {"兵器ﾀｲﾌﾟ", 24}, {"状態", 48}, {"座標", 48}, {"部隊名", 228},
    {"兵器名", 228}, {"機数", 32}, {"レベル", 28}, {"疲労", 32}, {"燃料", 32},
};

constexpr int LEVEL_COLUMN = 7;
constexpr int FATIGUE_COLUMN = 8;
constexpr int EXPERIENCE_RULE = 12;
constexpr int FATIGUE_RULE = 11;
constexpr int STATUS_IN_PLAY = 1;
constexpr int STATUS_RESERVE = 1000;
const char kNameHyphens[] = "--------------------------------";

std::string Format(const char* format, int value)
{
    char text[16];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Stops at the field's size, so a name without a terminating zero is not read past its end.
std::string BoundedName(const char* name, size_t size)
{
    return std::string(name, strnlen(name, size));
}

// The state column of a troop in play.
TroopListCell StateCell(const TroopRecord& troop)
{
    bool acted = troop.HasFlag(TF_ACTED);
    uint32_t actedColour = acted ? TLC_RED : TLC_BLACK;
    // The order of the tests is the order of precedence, since several flags can be set at once.
    // Production comes first and stays black even for a troop that has acted; a boarded troop that
    // carries others shows as boarded.
    if (troop.HasFlag(TF_IN_PRODUCTION))
        return {"生産中", TLC_BLACK};
    if (troop.HasFlag(TF_BOARDED))
        return {"搭乗中", actedColour};
    if (troop.HasFlag(TF_HOUSED))
        return {"収納中", actedColour};
    if (troop.HasFlag(TF_CARRYING))
        return {"搭載中", actedColour};
    if (!acted)
        return {troop.autoMoveFlag == 1 ? "オート" : "", TLC_BLACK};
    return {"行動済", TLC_RED};
}

// The limits use integer division: of a whole of 10, up to 2 is red, 3 to 5 orange and 6 or more
// black. With a whole of 3 only 0 is red.
uint32_t ShareColour(int value, int whole)
{
    if (value <= whole / 4)
        return TLC_RED;
    if (value <= whole / 2)
        return TLC_ORANGE;
    return TLC_BLACK;
}

} // namespace

int TroopListColumnWidth(int column)
{
    return column >= 0 && column < TROOP_LIST_COLUMNS ? kColumns[column].width : 0;
}

const char* TroopListColumnLabel(int column)
{
    return column >= 0 && column < TROOP_LIST_COLUMNS ? kColumns[column].label : "";
}

// Bits 7 and 8 can be cleared but are not set here: 0x3FF with both rules off becomes 0x27F, and a
// column the user has hidden stays hidden.
uint32_t EffectiveTroopListOption(uint32_t option, bool experienceRule, bool fatigueRule)
{
    if (!experienceRule)
        option &= ~(1u << LEVEL_COLUMN);
    if (!fatigueRule)
        option &= ~(1u << FATIGUE_COLUMN);
    return option;
}

uint32_t EffectiveTroopListOption(const VRHCGame& game, uint32_t option)
{
    return EffectiveTroopListOption(option, game.GetRuleOption(EXPERIENCE_RULE) != 0,
                                    game.GetRuleOption(FATIGUE_RULE) != 0);
}

// Bits beyond the ten columns are ignored. The option 0x27F leaves out 28 and 32 of the 724 and
// gives 664.
int TroopListVisibleWidth(uint32_t effectiveOption)
{
    int width = 0;
    for (int column = 0; column < TROOP_LIST_COLUMNS; ++column)
        if (effectiveOption & (1u << column))
            width += kColumns[column].width;
    return width;
}

namespace {

// Keeps the composer free of status numbers, because the troop list and the pool map them
// differently.
enum class RowState { OTHER, IN_PLAY, RESERVE };

// One row of a troop; the icon takes its colours from iconCountry.
TroopListRow ComposeRowOf(const VRHCGame& game, const TroopRecord* troop, RowState state, int iconCountry)
{
    TroopListRow row;
    // The row keeps its default kind and black colour and has no icon; only placeholder texts are
    // filled in.
    if (!troop || state == RowState::OTHER) {
        row.cells[0].text = "---";
        row.cells[2].text = "------";
        row.cells[3].text = "---";
        row.positionRow = "---";
        row.cells[4].text = kNameHyphens;
        row.cells[5].text = kNameHyphens;
        row.cells[6].text = row.cells[7].text = row.cells[8].text = "--";
        row.cells[9].text = "---";
        return row;
    }
    bool inPlay = state == RowState::IN_PLAY;
    row.kind = inPlay ? TLR_IN_PLAY : TLR_RESERVE;
    const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
    row.cells[0].text = Format("%3d", troop->troopNumber);
    if (weapon) {
        row.hasIcon = true;
        row.iconX = 16 * weapon->GetWeaponTypeWithForm(true);
        // Icon rows are shifted down by one: country 3 takes its icons from y = 64, and -1 would
        // take them from y = 0.
        row.iconY = 16 * (iconCountry + 1);
    }
    row.cells[4].text = BoundedName(troop->name, sizeof troop->name);
    row.cells[5].text = weapon ? BoundedName(weapon->name, sizeof weapon->name) : "";
    int members = troop->GetMemberCount();
    int limit = troop->memberLimit ? troop->memberLimit : TROOP_MEMBERS;
    row.cells[6].text = Format("%2d", members);
    row.cells[7].text = GetRankLetter(troop->GetRank());
    row.cells[8].text = Format("%2d", troop->fatigue);
    row.cells[9].text = Format("%3d", troop->fuel);
    // A reserve troop has no state or position to show, so the row ends here, with the grey laid
    // over every cell including those filled above.
    if (!inPlay) {
        row.cells[2].text = "未登場";
        row.cells[3].text = "---";
        row.positionRow = "---";
        for (TroopListCell& cell : row.cells)
            cell.colour = TLC_GREY;
        return row;
    }
    row.cells[2] = StateCell(*troop);
    row.cells[3].text = Format("%3d", troop->col);
    row.positionRow = Format("%3d", troop->row);
    if (troop->myUnitId > 0)
        row.cells[4].colour = row.cells[5].colour = TLC_BLUE;
    row.cells[6].colour = ShareColour(members, limit);
    // Fatigue of 25 to 36 is orange, 37 or more red.
    row.cells[8].colour = troop->fatigue > 36 ? TLC_RED : troop->fatigue > 24 ? TLC_ORANGE : TLC_BLACK;
    // Fuel is measured against the full load of the troop's own pack. The pack number is checked
    // because it indexes the weapon's packs; without a valid one the fuel stays black.
    if (weapon && troop->armamentPack < ARMAMENT_PACKS)
        row.cells[9].colour = ShareColour(troop->fuel, weapon->packs[troop->armamentPack].fuel);
    return row;
}

} // namespace

TroopListRow ComposeTroopListRow(const VRHCGame& game, int country, int slot)
{
    // An invalid country or slot gives a null troop, which becomes a placeholder row.
    const TroopRecord* troop =
        country >= 0 && country < COUNTRY_COUNT && slot >= 0 && slot < game.GetTroopCount(country)
            ? game.GetTroop(country, slot) : nullptr;
    const int status = troop ? troop->GetStatus() : 0;
    const RowState state = status == STATUS_IN_PLAY ? RowState::IN_PLAY
                           : status == STATUS_RESERVE ? RowState::RESERVE : RowState::OTHER;
    return ComposeRowOf(game, troop, state, country);
}

TroopListRow ComposePoolRow(const VRHCGame& game, int poolIndex)
{
    const TroopRecord* troop = game.GetCampaignPoolTroop(poolIndex);
    const int status = troop ? troop->GetStatus() : 0;
    // Every status other than 0 and the reserve counts as in play here, while the troop list
    // accepts only status 1.
    const RowState state = status == 0 ? RowState::OTHER
                           : status == STATUS_RESERVE ? RowState::RESERVE : RowState::IN_PLAY;
    TroopListRow row = ComposeRowOf(game, troop, state, game.campaign.state.country);
    if (state != RowState::RESERVE)
        return row;
    // The type test comes first, so an entry whose type cannot be placed on this map is light grey
    // even if it could not be placed now for another reason too.
    const uint32_t colour = !game.IsPoolTroopTypeDeployable(poolIndex) ? TLC_LIGHT_GREY
                            : !game.CanDeployPoolTroop(poolIndex) ? TLC_GREY : TLC_BLACK;
    for (TroopListCell& cell : row.cells)
        cell.colour = colour;
    return row;
}

std::string TroopListCountLabel(const VRHCGame& game, int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return "部隊数";
    int deployed = 0;
    int count = game.GetTroopCount(country);
    for (int slot = 0; slot < count; ++slot) {
        const TroopRecord* troop = game.GetTroop(country, slot);
        // Boarded troops are left out of the first figure, so it can be lower than the number of
        // troops in play.
        deployed += troop && troop->GetStatus() == STATUS_IN_PLAY && !troop->HasFlag(TF_BOARDED) ? 1 : 0;
    }
    char text[40];
    snprintf(text, sizeof text, "部隊数 %3d/%3d", deployed, game.GetTroopSlotCount(country));
    return text;
}

// With 2, 5, 9 free and own number 4 the result is 2, 4, 5, 9 with index 1 selected; with own
// number 12 the list stays as it is and nothing is selected. The input must ascend, or the own
// number could be inserted twice.
RenumberChoices BuildRenumberChoices(const std::vector<int>& freeNumbers, int ownNumber)
{
    RenumberChoices choices;
    int previous = 0;
    for (int number : freeNumbers) {
        if (ownNumber > previous && ownNumber < number) {
            choices.selected = static_cast<int>(choices.numbers.size());
            choices.numbers.push_back(ownNumber);
        }
        choices.numbers.push_back(number);
        previous = number;
    }
    return choices;
}

DisbandStep CheckTroopListDisband(const VRHCGame& game, int country, int slot, const DisbandSituation& situation)
{
    // Tested before the troop is looked up, so this refusal appears even when the row holds no
    // troop.
    if (situation.autoMoveSetting)
        return {DisbandStep::REFUSED, "オート移動設定中は、部隊表から解散を行うことはできません。"};
    const TroopRecord* troop =
        country >= 0 && country < COUNTRY_COUNT && slot >= 0 && slot < game.GetTroopCount(country)
            ? game.GetTroop(country, slot) : nullptr;
    // The default step is IGNORED with no text, so the click has no effect and no message.
    if (!troop || troop->GetStatus() != STATUS_IN_PLAY || troop->HasFlag(TF_IN_PRODUCTION) ||
        !game.CanDisband(country, slot, false))
        return {};
    if (situation.commandRunning) {
        bool acting = situation.actingCountry == country && situation.actingSlot == slot;
        return {DisbandStep::REFUSED, acting ? "行動中の部隊は、部隊表から解散を行うことはできません。"
                                             : "部隊行動処理中は、部隊表から解散を行うことはできません。"};
    }
    const char* question = "部隊を解散します。\nよろしいですか？";
    // Nested cargo counts along with its carrier: a carrier with two troops on board is the last
    // one when three are in play. This warning outranks the two about victory conditions, and only
    // one question is returned.
    if (game.CountTroopsInPlay(country) == 1 + troop->CountNestedCargo(country))
        question = "部隊を解散します。\n最後の部隊ですがよろしいですか？";
    else if (troop->conditionFlags & (TCF_CONDITION_A | TCF_TRANSPORT_TARGET | TCF_CONDITION_B))
        question = "部隊を解散します。\n勝敗条件が設定されていますがよろしいですか？";
    else if (game.CargoHasMarkedTroop(country, slot))
        question = "部隊を解散します。\n勝敗条件が設定された部隊を搭載していますがよろしいですか？";
    return {DisbandStep::ASK, question};
}

DestroyedRowTexts ComposeDestroyedRow(const LostTroopRecord* entry, int shownCountry, int viewpoint)
{
    // Turn 0 marks an unused entry. The viewpoint is range-checked before it is used as a shift
    // count; the shift binds tighter than the &, so viewpoint 3 tests bit 0x08.
    bool visible = entry && entry->turn != 0 && viewpoint >= 0 && viewpoint < COUNTRY_COUNT &&
                   (entry->seenByMask >> viewpoint & 1) != 0;
    if (!visible)
        return {"---", "---", "---", "---", kNameHyphens};
    DestroyedRowTexts texts;
    texts.turn = Format("%3d", entry->turn);
    // A viewer who saw another country's loss gets its turn, place and name, but dashes for the
    // number.
    texts.number = shownCountry == viewpoint ? Format("%3d", entry->troopNumber) : "---";
    texts.col = Format("%3d", entry->col);
    texts.row = Format("%3d", entry->row);
    texts.name = BoundedName(entry->name, sizeof entry->name);
    return texts;
}

int ChooseListCountry(const VRHCGame& game, bool viewpointFallback)
{
    if (game.IsNetworkGame() || (game.turn.gameRunning && game.remotePlay.mailGame))
        return game.GetLocalPlayerCountry();
    const int current = game.turn.state.currentCountry;
    // Control value 1 marks a country played by a person; for others the choice moves on to the
    // viewpoint, if the caller allows it.
    if (current < COUNTRY_COUNT && game.countryTables.countries[current].control == 1)
        return current;
    const int viewpoint = game.turn.state.viewpointCountry;
    if (viewpointFallback && viewpoint >= 0 && viewpoint < COUNTRY_COUNT)
        return viewpoint;
    return -1;
}
