// Clicks of a person's action phase: selecting a troop or a launching building, planning the route
// leg by leg, building the auto-move group, and picking targets for the command in preparation.
#include "command_availability.h"
#include "game.h"
#include "hex_actions.h"
#include "hex_geometry.h"
#include "hex_marks.h"
#include "map_commands.h"

// Turns map clicks into steps of a command. OnActionClick serves group building first, then the
// state of the command in preparation, and last the choice of a new troop or building. A selected
// troop starts in MS_ROUTE; clicking the route's end opens the command window, and target states
// then accept clicks on marked hexes. Where one candidate fits, the click acts at once; otherwise
// a popup is shown, and OnPick carries on from its answer. The acting troop is kept in
// game.command and the hex it acts from in commandHex, which the target checks rely on.
std::string FormatCountryQuestion(const VRHCGame& game, const char* format, int country);

namespace {

// Compared with the number of legs, in group mode only: with nine legs planned, a tenth is
// refused.
constexpr int GROUP_WAYPOINT_LIMIT = 9;

bool IsOwnOrAllied(const VRHCGame& game, int self, int country)
{
    return country == self || game.IsAllied(self, country);
}

// Counts the filled places among the troop's eight. Cargo carried by that cargo is not included.
int DirectCargo(const TroopRecord& troop)
{
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        int country = 0;
        if (troop.GetCarriedTroop(i, country) > 0)
            ++count;
    }
    return count;
}

} // namespace

// Gives -1 when the current turn belongs to none of the countries, so that comparisons with a
// troop's country fail.
int ClickingCountry(const VRHCGame& game)
{
    const int current = game.turn.state.currentCountry;
    return current < COUNTRY_COUNT ? current : -1;
}

void MapCommandLogic::OnActionClick(VRHCGame& game, int col, int row)
{
    if (!game.IsOnMap(col, row))
        return;
    if (game.troopGroup.mode && !game.troopGroup.confirmed) {
        int32_t chosen = 0;
        // True means a single usable troop that is still to be handled. When a popup was shown,
        // OnPick has already added the choice, and the result is false.
        if (PickTroopAt(game, col, row, chosen, true)) {
            TroopId id = UnpackTroopId(chosen);
            if (!game.IsTroopInGroup(id.code, id.slot))
                game.AddTroopToGroup(id.code, id.slot);
            ui.Redraw();
        }
        return;
    }
    if (active) {
        bool marked = game.IsHexMarkedAsTarget(col, row);
        switch (state) {
        case MS_ATTACK_TARGET: {
            int code = 0;
            int slot = 0;
            // False can also mean that a popup has taken over the choice, so nothing more may be
            // done here.
            if (marked && PickAttackTarget(game, col, row, code, slot))
                ConfirmAttack(game, code, slot);
            return;
        }
        case MS_MERGE_PARTNER:
        case MS_SPLIT_HEX: {
            if (!marked)
                return;
            int members = 0;
            int partnerSlot = -1;
            if (state == MS_MERGE_PARTNER) {
                const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
                const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
                TroopRef partner{};
                // The partner is the troop on the clicked hex in the same layer as the acting
                // troop's weapon, not just any troop there.
                if (!weapon || !game.GetOccupant(col, row, weapon->layer, partner))
                    return;
                partnerSlot = partner.slot;
            }
            // Map input is off while the dialog runs, so clicks cannot start another step
            // underneath it. The old value is put back, not simply 1.
            bool saved = game.view.inputEnabled;
            game.view.inputEnabled = 0;
            int code = state == MS_MERGE_PARTNER ? CMD_MERGE : CMD_SPLIT;
            bool accepted = ui.RunMemberDialog(code, {col, row}, partnerSlot, members);
            game.view.inputEnabled = saved;
            // Merging passes the partner as country and slot, splitting passes the hex; the
            // members chosen in the dialog go along in both cases.
            if (accepted)
                ExecuteCommand(game, code,
                               code == CMD_MERGE ? PackWordPair(game.command.actingCountry, partnerSlot) : PackHexLong({col, row}),
                               members);
            return;
        }
        case MS_FIRE_TARGET:
        case MS_BUILDING_FIRE_TARGET:
            if (marked)
                ConfirmFire(game, col, row);
            return;
        case MS_DESTROY_TARGET:
            if (marked)
                ConfirmDestroy(game, col, row);
            return;
        case MS_BRIDGE_FIRST: {
            if (!marked)
                return;
            std::vector<HexPoint> farSide;
            ListFarSideHexes(farSide, commandHex.col, commandHex.row, col, row);
            // With no far side to choose from, one click is enough and -1 stands for the second
            // hex. Otherwise the first hex is remembered and the marks are exchanged for those of
            // the second step.
            if (farSide.empty()) {
                ExecuteCommand(game, CMD_BRIDGE, PackHexLong({col, row}), -1);
                return;
            }
            state = MS_BRIDGE_SECOND;
            bridgeFirst = {col, row};
            game.ClearHexMarks(HM_TARGET_MARKS);
            MarkHexes(game, farSide, HM_TARGET_3);
            ui.Redraw();
            return;
        }
        case MS_BRIDGE_SECOND:
            if (marked)
                ExecuteCommand(game, CMD_BRIDGE, PackHexLong(bridgeFirst), PackHexLong({col, row}));
            return;
        case MS_SUPPLIER:
            if (marked)
                ExecuteCommand(game, CMD_SUPPLY, 1, PackHexLong({col, row}));
            return;
        case MS_REPAIR_TARGET:
        case MS_REINFORCE_TARGET:
            if (marked)
                ExecuteCommand(game, state == MS_REPAIR_TARGET ? CMD_REPAIR : CMD_REINFORCE, col, row);
            return;
        case MS_ROUTE: RouteClick(game, col, row); return;
        case MS_COMMAND_WINDOW:
            // A second click on the command hex ends the action with the move alone, provided the
            // troop may end there. Clicks elsewhere leave the window's state as it is.
            if (HexPoint{col, row} == commandHex &&
                game.CanEndActionAt(game.command.actingCountry, game.command.actingSlot, col, row))
                ExecuteMoveOnly(game);
            return;
        case MS_AIRDROP_TARGET:
            if (!marked)
                return;
            // Must be saved before commandHex is overwritten with the drop hex further down.
            savedCommandHex = commandHex;
            airDrop = true;
            ui.ShowUnitInPanel(game.command.actingCountry, game.command.actingSlot);
            game.ClearHexMarks(HM_TARGET_MARKS);
            game.MarkRouteTo(col, row, true);
            game.AddRouteWaypoint(col, row);
            ui.OpenCommandWindow(col, row, true, true);
            commandHex = {col, row};
            state = MS_AIRDROP_COMMAND;
            return;
        case MS_AIRDROP_COMMAND:
            if (HexPoint{col, row} == commandHex)
                ExecuteMoveOnly(game);
            return;
        case MS_REARM_SOURCE: {
            if (!marked)
                return;
            std::vector<SupplySourceEntry> suppliers;
            game.CollectSupplySources(suppliers, game.command.actingCountry, game.command.actingSlot, commandHex.col, commandHex.row,
                                      {col, row}, !(HexPoint{col, row} == commandHex));
            // A sole supplier is used without asking.
            if (suppliers.size() == 1) {
                RunRearm(game, suppliers.front().code, suppliers.front().slot);
                return;
            }
            std::vector<int32_t> list;
            for (const SupplySourceEntry& entry : suppliers)
                list.push_back(MakePickEntry(entry.code, entry.slot));
            PickAndRoute(game, PK_REARM_SOURCE, PK_REARM_SOURCE, list);
            return;
        }
        case MS_LAND_MINE:
        case MS_SEA_MINE:
            if (marked)
                ExecuteCommand(game, state == MS_LAND_MINE ? CMD_CLEAR_MINES : CMD_SWEEP_MINES, PackHexLong({col, row}), 0);
            return;
        case MS_SELF_DESTRUCT_TARGET: {
            if (!marked)
                return;
            std::vector<TroopRef> targets;
            game.CollectAdjacentTargets(targets, game.command.actingCountry, game.command.actingSlot, col, row, false);
            // A sole target goes straight on to the choice of weapon slot; otherwise the popup's
            // answer reaches the same method through OnPick.
            if (targets.size() == 1) {
                ChooseSelfDestructSlot(game, targets.front().code, targets.front().slot);
                return;
            }
            std::vector<int32_t> list{MakePickEntry(PICK_HEADER, 2)};
            for (const TroopRef& target : targets)
                list.push_back(MakePickEntry(target.code, target.slot));
            PickAndRoute(game, PK_SELF_DESTRUCT_TARGET, PK_TARGET, list);
            return;
        }
        default: return;
        }
    }
    if (!game.command.waitingForPhase)
        return;
    // Consent to cross pact borders belongs to one command, so a new selection starts with none.
    pactCrossings = 0;
    int32_t chosen = 0;
    if (PickTroopAt(game, col, row, chosen, false))
        OnPick(game, PK_SELECT, chosen);
}

// Callers must have checked that the troop may be commanded. The command hex is reset to (-1, -1),
// which matches no hex on the map until the route is finished.
void MapCommandLogic::SelectTroop(VRHCGame& game, int country, int slot)
{
    active = true;
    airDrop = false;
    game.command.inProgress = 1;
    state = MS_ROUTE;
    commandHex = {-1, -1};
    ui.CommandModeEntered();
    game.BeginTroopCommand(country, slot, 0);
    // Set again so that the flag is 1 whatever BeginTroopCommand left in it.
    game.command.inProgress = 1;
    ui.Redraw();
}

// Same start as SelectTroop, but for the troop already named in game.command. It does not come
// through a map click, so it has to clear the pact consents itself.
void MapCommandLogic::BeginCommandForCurrentTroop(VRHCGame& game)
{
    pactCrossings = 0;
    active = true;
    airDrop = false;
    state = MS_ROUTE;
    commandHex = {-1, -1};
    game.BeginTroopCommand(game.command.actingCountry, game.command.actingSlot, 1);
    game.command.inProgress = 1;
}

// Follows the new leg hex by hex and asks before each first entry into a pact partner's territory.
// The consents are gathered in a copy and stored only when every question was accepted, so one
// refusal also discards the earlier answers for this leg.
bool MapCommandLogic::ConfirmPactCrossings(VRHCGame& game, int col, int row)
{
    int self = game.command.actingCountry;
    std::vector<HexPoint> leg;
    game.AppendPathTo(leg, col, row);
    HexPoint from = game.route.hexes.empty() ? TroopHex(game) : game.route.hexes.back();
    uint16_t crossings = pactCrossings;
    for (HexPoint to : leg) {
        for (int partner = 0; partner < COUNTRY_COUNT; ++partner) {
            // One bit per country: after consent for countries 2 and 5 the mask is 0x24, and
            // neither is asked about again during this command.
            if (partner == self || !game.HasNonAggressionPact(self, partner) || (crossings >> partner & 1))
                continue;
            // Only a step from outside to inside counts. A leg that begins on the partner's land
            // raises no question until it leaves and enters again.
            if (!game.IsTerritoryOf(partner, to.col, to.row) || game.IsTerritoryOf(partner, from.col, from.row))
                continue;
            std::string text = FormatCountryQuestion(
                game, "%s との国境を越えます。\n不戦協定が破棄されますが、よろしいですか？", partner);
            if (!Ask(game, text, "確認"))
                return false;
            crossings = static_cast<uint16_t>(crossings | 1u << partner);
        }
        from = to;
    }
    pactCrossings = crossings;
    return true;
}

// A click on the route's end finishes the planning; any other hex marked for movement adds a leg.
// The pact question comes before both, so a refusal leaves the route as it was.
void MapCommandLogic::RouteClick(VRHCGame& game, int col, int row)
{
    if (!game.IsHexMarkedForMove(col, row))
        return;
    ui.ShowUnitInPanel(game.command.actingCountry, game.command.actingSlot);
    if (!ConfirmPactCrossings(game, col, row))
        return;
    // Without a route the end is the troop's own hex, so clicking the troop itself opens the
    // command window without a move.
    HexPoint end = game.route.hexes.empty() ? TroopHex(game) : game.route.hexes.back();
    if (HexPoint{col, row} == end) {
        const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
        // Only for a troop that stays where it is and has an automatic move stored; a newly
        // planned route is left alone.
        if (game.route.hexes.empty() && troop && troop->autoMoveFlag) {
            game.ClearAutoMoveRouteMarks();
            ui.Redraw();
        }
        if (game.troopGroup.mode) {
            PickAutoMoveTarget(game, col, row);
            return;
        }
        OpenCommandWindowAt(game, col, row);
        return;
    }
    if (game.troopGroup.mode && game.route.legs.size() >= static_cast<size_t>(GROUP_WAYPOINT_LIMIT)) {
        ui.Notify("オート移動では移動経由地点は８地点までしか設定できません。", "注意");
        return;
    }
    game.MarkRouteTo(col, row, false);
    game.AddRouteLegTo(col, row);
    ui.Redraw();
}

// Fixes the hex the command acts from, then drops the move and route marks, as the route is
// settled from here on.
void MapCommandLogic::OpenCommandWindowAt(VRHCGame& game, int col, int row)
{
    commandHex = {col, row};
    bool moved = HasMoved(game);
    ui.OpenCommandWindow(col, row, moved, false);
    state = MS_COMMAND_WINDOW;
    game.ClearHexMarks(HM_MOVE_MARKS | HM_ROUTE);
    ui.Redraw();
}

// Gathers what can be chosen on the hex: launching building and standing troops in first, garrison
// in second. True is returned for a sole entry that can be used, with chosen filled in. A sole
// troop that cannot be used is merely shown in the panel.
bool MapCommandLogic::PickTroopAt(VRHCGame& game, int col, int row, int32_t& chosen, bool group)
{
    int self = ClickingCountry(game);
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    // Counts choices, not list entries: own carriers add their direct cargo. A lone carrier with
    // two troops aboard gives 3, so the popup opens although first holds one entry.
    int count = 0;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    int buildingIndex = game.GetBuildingIndexAt(col, row);
    // Owners are stored one higher than the country index, with 0 for none: country 2 is stored as
    // 3. Garrison entries follow the same scheme.
    if (building && building->owner && IsOwnOrAllied(game, self, building->owner - 1)) {
        for (const GarrisonSlot& entry : building->garrison) {
            int country = entry.country - 1;
            const TroopRecord* troop = game.GetTroop(country, entry.slot);
            if (!entry.country || !troop || !troop->IsUsed() || (group && country != self))
                continue;
            second.push_back(MakePickEntry(country, entry.slot));
            count += 1 + (country == self ? DirectCargo(*troop) : 0);
        }
    }
    // A building is offered only to its owner, only while intact with launches left, and not when
    // a group is being built.
    if (!group && building && building->owner == self + 1 && building->IsIntact() &&
        building->GetLaunchWeaponId() > 0 && building->launchesLeft > 0) {
        first.push_back(MakePickEntry(PICK_BUILDING, buildingIndex));
        ++count;
    }
    // With option 17 off, only layer 0 is searched.
    int layers = game.GetRuleOption(17) ? 6 : 1;
    for (int layer = 0; layer < layers; ++layer) {
        TroopRef occupant{};
        // A pending occupant is used when the layer has no present one.
        if (!game.GetOccupant(col, row, layer, occupant) && !game.GetPendingOccupant(col, row, layer, occupant))
            continue;
        const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
        if (!troop)
            continue;
        bool shown = IsOwnOrAllied(game, self, occupant.country) ||
                     game.IsTroopVisibleTo(game.turn.state.currentCountry, occupant.code, occupant.slot);
        if (!shown || (group && occupant.code != self))
            continue;
        first.push_back(MakePickEntry(occupant.code, occupant.slot));
        count += 1 + (occupant.code == self ? DirectCargo(*troop) : 0);
    }
    if (count == 0)
        return false;
    if (count == 1) {
        int32_t only = first.empty() ? second.front() : first.front();
        int code = LowWord(only);
        int slot = HighWord(only);
        if (code == PICK_BUILDING) {
            chosen = only;
            return true;
        }
        if (code == self && (game.CanTroopAct(code, slot, false) || game.HasOtherCarrierHere(code, slot))) {
            chosen = only;
            return true;
        }
        ui.ShowUnitInPanel(code, slot);
        return false;
    }
    pickKind = group ? PK_GROUP : PK_SELECT;
    bool saved = game.view.inputEnabled;
    game.view.inputEnabled = 0;
    int32_t picked = 0;
    bool any = ui.PickEntry(pickKind, first, second, picked);
    game.view.inputEnabled = saved;
    if (any)
        OnPick(game, pickKind, picked);
    // False even after a successful choice: OnPick has already acted on it, and true would make
    // the caller handle a second one.
    return false;
}

// Fills code and slot and returns true for exactly one candidate. With none it returns false, and
// with several it returns false after opening the popup.
bool MapCommandLogic::PickAttackTarget(VRHCGame& game, int col, int row, int& code, int& slot)
{
    bool moved = HasMoved(game);
    std::vector<int32_t> list;
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    if (game.GetRuleOption(46) && troop) {
        int range = troop->GetMaxRange(3, moved, 0, 0);
        int distance = HexDistance(commandHex, {col, row});
        // Under option 46 the hex itself can be a target, but not an adjacent one: with range 3,
        // distances 2 and 3 qualify, 1 and 4 do not. The entry then carries PICK_HEX as code and
        // the packed hex as slot.
        if (range > 1 && game.IsOpenTargetHex(game.command.actingCountry, col, row, true) && distance > 1 && distance <= range)
            list.push_back(MakePickEntry(PICK_HEX, PackHexWord({col, row})));
    }
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    for (const TroopRef& target : troops)
        if (game.CanAttackTarget(game.command.actingCountry, game.command.actingSlot, commandHex.col, commandHex.row, target.code,
                                 target.slot, moved, false, nullptr))
            list.push_back(MakePickEntry(target.code, target.slot));
    if (list.empty())
        return false;
    if (list.size() == 1) {
        code = LowWord(list.front());
        slot = HighWord(list.front());
        return true;
    }
    // Added after the size checks, so that the header is not counted as a target.
    list.insert(list.begin(), MakePickEntry(PICK_HEADER, 2));
    PickAndRoute(game, PK_TARGET, PK_TARGET, list);
    return false;
}

void MapCommandLogic::PickAutoMoveTarget(VRHCGame& game, int col, int row)
{
    int self = game.command.actingCountry;
    std::vector<int32_t> list;
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    for (const TroopRef& troop : troops) {
        // Leaves out the acting troop and those already in the group, which cannot follow
        // themselves, as well as codes above 8.
        if (troop.code > 8 || (troop.code == self && troop.slot == game.command.actingSlot) ||
            (troop.code == self && game.IsTroopInGroup(troop.code, troop.slot)))
            continue;
        if (IsOwnOrAllied(game, self, troop.country) || game.IsTroopVisibleTo(self, troop.code, troop.slot))
            list.push_back(MakePickEntry(troop.code, troop.slot));
    }
    if (list.empty()) {
        // With no troop to follow, the move goes to the hex; the first 0 is the same value OnPick
        // posts when the hex entry is chosen.
        ui.PostFollowTarget(0, 0);
        return;
    }
    // Both entries go in at the front, so the final order is header, hex, troops.
    list.insert(list.begin(), MakePickEntry(PICK_HEX, PackHexWord({col, row})));
    list.insert(list.begin(), MakePickEntry(PICK_HEADER, 3));
    PickAndRoute(game, PK_FOLLOW_TARGET, PK_FOLLOW_TARGET, list);
}

// The orders are stored while the route and the group still exist; only then is the command
// finished and the group cleared.
void MapCommandLogic::ConfirmAutoMove(VRHCGame& game, int follow, int code, int slot)
{
    game.StoreAutoMoveOrders(follow, code, slot);
    game.FinishTroopCommand(0);
    active = false;
    state = MS_NONE;
    game.command.inProgress = 0;
    game.ClearTroopGroup();
    ui.CommandModeLeft();
    ui.Redraw();
}

// Takes up the answer of a popup. Most kinds carry a code in the low word and a slot in the high
// word, or a building's index after PICK_BUILDING.
void MapCommandLogic::OnPick(VRHCGame& game, int kind, int32_t entry)
{
    int a = LowWord(entry);
    int b = HighWord(entry);
    switch (kind) {
    case PK_SELECT:
        if (a == PICK_BUILDING) {
            // The command mode is entered only if the launch could begin; otherwise the next click
            // selects afresh.
            if (BeginBuildingLaunch(game, b)) {
                active = true;
                game.command.inProgress = 1;
            }
        } else if (a == ClickingCountry(game) && (game.CanTroopAct(a, b, false) || game.HasOtherCarrierHere(a, b))) {
            SelectTroop(game, a, b);
        } else {
            ui.ShowUnitInPanel(a, b);
        }
        return;
    case PK_GROUP:
        if (!game.IsTroopInGroup(a, b))
            game.AddTroopToGroup(a, b);
        ui.Redraw();
        return;
    case PK_CARRIER: ExecuteCommand(game, CMD_LOAD, a, b); return;
    case PK_TARGET:
        // The same popup kind serves firing and attacking. In the firing states the high word is a
        // packed hex, not a slot.
        if (state == MS_FIRE_TARGET || state == MS_BUILDING_FIRE_TARGET) {
            HexPoint hex = UnpackHexWord(b);
            ConfirmFire(game, hex.col, hex.row);
        } else {
            ConfirmAttack(game, a, b);
        }
        return;
    case PK_FOLLOW_TARGET: ui.PostFollowTarget(a == PICK_HEX ? 0 : 1, entry); return;
    case PK_REARM_SOURCE: RunRearm(game, a, b); return;
    case PK_SELF_DESTRUCT_TARGET: ChooseSelfDestructSlot(game, a, b); return;
    // Weapon popups hand the slot as the whole entry.
    case PK_FIRE_SLOT: BeginFireWithSlot(game, entry); return;
    case PK_DESTROY_ARMAMENT: BeginDestroyWithArmament(game, entry); return;
    case PK_SELF_DESTRUCT_SLOT:
        // The entry is just the weapon slot, so the target must already have been put into
        // selfDestructCode and selfDestructSlot.
        ExecuteCommand(game, CMD_SELF_DESTRUCT, PackWordPair(selfDestructCode, selfDestructSlot), entry);
        return;
    default: return;
    }
}
