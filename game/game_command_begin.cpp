// Game object: beginning a command (the acting object, what is reset, the movement range and its marks).
#include "game.h"
#include "command_availability.h"
#include "country.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "move_range.h"
#include "rule_option.h"
#include <algorithm>

namespace {

// Hands out a reference, so the main window must supply a map window object even when no window is
// open; FinishWith asks that object with IsPresent.
MapWindowServices& MapWindowOf(const VRHCGame& game)
{
    return *game.services.mainWindow->GetMapWindow();
}

// The reset shared by the functions that begin a command. It leaves code, onTurnThread,
// inProgress, the budgets and the move ranges alone, so each caller must set those it depends on.
void BeginCommandState(VRHCGame& game, int country, int slot, const BeginCommandOptions& options)
{
    CommandState& state = game.command;
    // The interceptors of the previous command may fire again.
    state.changeFlags = 0;
    state.pendingCode = 0xFF;
    state.pathList.clear();
    state.battleResultsChanged = 0;
    state.extraInt = 0;
    if (!options.keepExtras)
        std::fill(std::begin(state.extraBytes), std::end(state.extraBytes), 0);
    state.actingCountry = country;
    state.actingSlot = slot;
    state.interceptorsFired.clear();
    // What the fights of the previous command left for it.
    game.combat.alliedLossMask = 0;
    game.victory.destroyer = NO_DESTROYER;
    // Notes where the random pool stands before the command goes on. With the option off, the
    // values noted for an earlier command stay.
    if (options.randomSnapshot) {
        state.startCell = game.randomPool.GetCell();
        state.startOrderRow = game.randomPool.GetOrderRow();
    }
    if (options.routeLists) {
        game.route.legs.clear();
        game.route.hexes.clear();
    }
}

// Queues whole rows for drawing. If the view covers the map, the troop's row is enough; otherwise
// the rows above and below join it, so row 5 gives 4 to 6 and row 0 gives 0 and 1. The caller must
// have checked that hexBitGrid exists.
void QueueVictoryTargetRows(VRHCGame& game, int row)
{
    // Without a map window the view is empty: only a map without hexes fits it, and has no rows.
    POINT origin{};
    SIZE size{};
    MapWindowOf(game).GetView(origin, size);
    bool wholeMap = size.cx >= game.GetMapWidth() && size.cy >= game.GetMapHeight();
    int first = wholeMap ? row : row - 1;
    int last = wholeMap ? row : row + 1;
    for (int r = std::max(first, 0); r <= last && r < game.GetMapHeight(); ++r)
        for (int col = 0; col < game.GetMapWidth(); ++col)
            game.hexBitGrid->Set(col, r);
}

} // namespace

// With useGroupLeader at 1, the first slot of the troop group replaces the troop passed in, under
// the current country. An empty group leaves the arguments as they are.
void VRHCGame::BeginTroopCommand(int country, int slot, int useGroupLeader)
{
    if (useGroupLeader == 1 && !troopGroup.slots.empty()) {
        country = turn.state.currentCountry;
        slot = troopGroup.slots.front();
    }
    BeginCommandState(*this, country, slot, {true, true, false});
    command.code = COMMAND_NOT_CHOSEN;
    command.onTurnThread = 0;
    command.inProgress = 1;
    refresh.unchangedSinceSave = 0;
    // The panel is told before the troop is looked up, so it is also told about a slot that turns
    // out to hold no troop.
    services.mainWindow->ShowUnitInPanel(country, slot);
    const TroopRecord* troop = GetTroop(country, slot);
    if (!troop)
        return;

    command.ownMoveRange = std::make_unique<VRHCMoveRange>(*this, country, slot);
    VRHCMoveRange& range = *command.ownMoveRange;
    range.secondGrid = 1;
    bool canAct = CanTroopAct(country, slot, false);
    bool groupMode = troopGroup.mode == 1;
    // A group moves together as far as its fuel allows, through troops and zones of control.
    range.markTroops = groupMode ? 0 : 1;
    // A group gets its fuel as the normal budget and no fast budget. A single troop that cannot
    // act gets 0 for both, and the fast budget also needs the RO_FAST_MOVE rule at 1.
    command.normalBudget = groupMode ? troop->fuel : canAct ? troop->GetMovePoints() : 0;
    command.fastBudget = !groupMode && GetRuleOption(RO_FAST_MOVE) == 1 && canAct ? troop->GetFastMovePoints() : 0;

    SetHexMark(troop->col, troop->row, HM_SELECTED);
    if ((troop->conditionFlags & 0x07) != 0 && hexBitGrid)
        QueueVictoryTargetRows(*this, troop->row);
    if (troop->autoMoveFlag == 1)
        MarkAutoMoveRoute();
    // MarkMoveRange works on activeMoveRange, so the pointer must be set before the call below.
    command.activeMoveRange = command.ownMoveRange.get();
    SetHexMark(troop->col, troop->row, HM_TROOP);
    // Nothing has been spent yet, so the marks show the full budgets.
    MarkMoveRange(0);
}

// Changes the actor and the thread flag but leaves code and inProgress as they were.
// SetCommandTroopOnUiThread differs from it in the flag alone.
void VRHCGame::SetCommandTroopOnTurnThread(int country, int slot)
{
    BeginCommandState(*this, country, slot, {false, true, false});
    command.onTurnThread = 1;
}

void VRHCGame::SetCommandTroopOnUiThread(int country, int slot)
{
    BeginCommandState(*this, country, slot, {false, true, false});
    command.onTurnThread = 0;
}

void VRHCGame::ResetCommandState(int country, int slot)
{
    BeginCommandState(*this, country, slot, {true, true, false});
    command.onTurnThread = 0;
}

// The building's index travels in the slot argument, and BUILDING_ACTOR in place of a country
// tells the two uses apart. No movement range is made.
void VRHCGame::BeginBuildingCommand(int building)
{
    BeginCommandState(*this, BUILDING_ACTOR, building, {true, true, false});
    command.code = 1;
    command.onTurnThread = 0;
    command.inProgress = 1;
    refresh.unchangedSinceSave = 0;
}

// The range stays the caller's: a bare pointer is kept, so the range must live until the finish of
// the command sets activeMoveRange to null.
void VRHCGame::BeginAiCommand(int country, int slot, VRHCMoveRange* range)
{
    BeginCommandState(*this, country, slot, {true, true, false});
    command.code = COMMAND_NOT_CHOSEN;
    command.onTurnThread = 1;
    command.aiStopMode = AI_STOP_ANY;
    command.inProgress = 1;
    command.activeMoveRange = range;
}

// The acting country is the plain one, while the missile itself is looked up under
// MISSILE_CODE_BASE plus the country. Without the missile or its weapon the command has begun but
// gets no new range.
void VRHCGame::BeginMissileFlight(int country, int slot)
{
    BeginCommandState(*this, country, slot, {false, false, true});
    command.code = 1;
    command.onTurnThread = 0;
    command.inProgress = 1;
    const TroopRecord* missile = GetTroop(MISSILE_CODE_BASE + country, slot);
    const WeaponRecord* weapon = missile ? GetWeapon(missile->weaponId) : nullptr;
    if (!weapon)
        return;
    command.ownMoveRange = std::make_unique<VRHCMoveRange>(*this, MISSILE_CODE_BASE + country, missile->col,
                                                           missile->row, weapon->moveType, weapon->layer);
    // The fuel is the reach of the flight and has to be set before Compute uses it.
    command.ownMoveRange->budget = missile->fuel;
    command.ownMoveRange->Compute();
    command.activeMoveRange = command.ownMoveRange.get();
}

// Redraws the marks for what is left after spending used points. With budgets 6 and 9 and 2 used,
// costs 0 to 4 get the normal mark and 5 to 7 the second one.
void VRHCGame::MarkMoveRange(int used)
{
    ClearHexMarks(HM_MOVE_MARKS);
    if (!command.activeMoveRange)
        return;
    VRHCMoveRange& range = *command.activeMoveRange;
    int normal = command.normalBudget - used;
    int fast = command.fastBudget - used;
    // The floor is -1 and not 0 so that the second band can start at normal + 1 = 0. With budgets
    // 6 and 9 and 7 used, no normal marks are set and the second band covers 0 to 2.
    if (normal < 0)
        normal = -1;
    if (fast < 0)
        fast = 0;
    if (CanAirDrop(command.actingCountry, command.actingSlot)) {
        // A troop that can be dropped from its carrier stays where it is dropped.
        range.budget = 0;
        range.Compute();
        range.MarkMoveHexes(0, 0);
    } else {
        // One computation with the larger remainder serves both bands.
        range.budget = std::max(normal, fast);
        range.Compute();
        if (normal >= 0)
            range.MarkMoveHexes(0, normal);
        if (command.normalBudget < command.fastBudget)
            range.MarkSecondMoveHexes(normal + 1, fast);
    }
    // Blocked hexes are unmarked last, once the marks they might carry have been set.
    range.MarkInterceptionHexes();
    range.UnmarkBlockedHexes();
    MapWindowOf(*this).PostRefresh(nullptr);
}
