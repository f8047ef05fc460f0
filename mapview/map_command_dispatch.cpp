// The command chosen in the unit command window: its marks, its questions, its execution through
// the rules' one command entry, and the step back.
#include "combat_values.h"
#include "command_availability.h"
#include "command_path.h"
#include "game.h"
#include "hex_actions.h"
#include "hex_geometry.h"
#include "hex_marks.h"
#include "map_commands.h"
#include "target_searches.h"
#include <cstdio>

namespace {

// Turns a chosen command into marks, questions and finally one request to the game.
// DispatchCommand picks a method that either calls ExecuteCommand at once or sets state and marks
// hexes so that a target can be chosen. The methods share commandHex, the hex the command is given
// from, while game.command names the acting troop and game.route holds the path not yet travelled.
// ExecuteCommand has the request checked before it leaves the command mode, and CancelCommandStep
// uses state to decide which single step to undo.
std::string CountryText(const VRHCGame& game, const char* format, int country)
{
    char text[256];
    const char* name = country >= 0 && country < COUNTRY_COUNT ? game.countryTables.countries[country].name : "";
    snprintf(text, sizeof text, format, name);
    return text;
}

bool IsAllyOrPartner(const VRHCGame& game, int self, int other)
{
    return other != self && (game.IsAllied(self, other) || game.HasNonAggressionPact(self, other));
}

} // namespace

const char* MapCommandUi::RunCommand(VRHCGame& game, const CommandRequest& request)
{
    return game.RunCommand(request);
}

// CountryText is local to this file; this wrapper gives the confirmation code access to it. The
// format must take exactly one string.
std::string FormatCountryQuestion(const VRHCGame& game, const char* format, int country)
{
    return CountryText(game, format, country);
}

// Gives {-1, -1} when the troop does not exist, which HasMoved then counts as moved for any real
// command hex.
HexPoint MapCommandLogic::TroopHex(const VRHCGame& game) const
{
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    return troop ? HexPoint{troop->col, troop->row} : HexPoint{-1, -1};
}

// A route that circles back to its start still counts as moved, because its hexes are not empty.
// The second test catches a command hex set away from the troop without a route, as an air drop
// can do.
bool MapCommandLogic::HasMoved(const VRHCGame& game) const
{
    return !game.route.hexes.empty() || !(commandHex == TroopHex(game));
}

bool MapCommandLogic::Ask(VRHCGame&, const std::string& text, const char* caption)
{
    return ui.Ask(text, caption);
}

void MapCommandLogic::MarkHexes(VRHCGame& game, const std::vector<HexPoint>& hexes, int bits)
{
    for (HexPoint hex : hexes)
        game.SetHexMark(hex.col, hex.row, bits);
}

// Each record is found by target.code but the relation is judged by target.country; the two differ
// for missiles. Allies and pact partners get a mark of their own, so they stand apart from other
// targets.
void MapCommandLogic::MarkTargetTroops(VRHCGame& game, const std::vector<TroopRef>& targets)
{
    int self = game.command.actingCountry;
    for (const TroopRef& target : targets) {
        const TroopRecord* troop = game.GetTroop(target.code, target.slot);
        if (!troop)
            continue;
        game.SetHexMark(troop->col, troop->row, IsAllyOrPartner(game, self, target.country) ? HM_TARGET_4 : HM_TARGET);
    }
}

void MapCommandLogic::DispatchCommand(VRHCGame& game, int code)
{
    // The window is hidden, not closed, so that a declined question or a refused command can show
    // it again.
    ui.ShowCommandWindow(false);
    if (!game.turn.gameRunning || !active)
        return;
    switch (code) {
    case CMD_ATTACK: DispatchAttack(game); break;
    case CMD_FIRE: DispatchFire(game); break;
    case CMD_CAPTURE: DispatchCapture(game); break;
    // These commands need no target, so they go straight to execution with zero arguments.
    case CMD_TRANSFORM:
    case CMD_STORE:
    case CMD_PILLBOX:
    case CMD_ROAD: ExecuteCommand(game, code, 0, 0); break;
    case CMD_DESTROY: DispatchDestroy(game); break;
    case CMD_JAM: DispatchJam(game); break;
    case CMD_REPAIR:
    case CMD_REINFORCE:
    case CMD_MERGE:
    case CMD_SPLIT:
    case CMD_CLEAR_MINES:
    case CMD_SWEEP_MINES: DispatchHexList(game, code); break;
    case CMD_LOAD: DispatchLoad(game); break;
    case CMD_AIRDROP: BeginAirDrop(game); break;
    case CMD_REARM: DispatchRearm(game); break;
    case CMD_BRIDGE: BeginBridge(game); break;
    case CMD_SUPPLY: DispatchSupply(game); break;
    case CMD_DISBAND: DispatchDisband(game); break;
    case CMD_SELF_DESTRUCT: DispatchSelfDestruct(game); break;
    case CMD_CANCEL: CancelCommandStep(game); break;
    default: break;   // a move and the end of the action come through ExecuteMoveOnly
    }
}

void MapCommandLogic::DispatchAttack(VRHCGame& game)
{
    bool moved = HasMoved(game);
    state = MS_ATTACK_TARGET;
    VRHCAttackTargetSearch search(game.command.actingCountry, game.command.actingSlot, commandHex.col, commandHex.row, moved);
    search.Run();
    std::vector<TroopRef> targets;
    for (int32_t packed : search.targets) {
        TroopId id = UnpackTroopId(packed);
        // The code stays as it is for finding the record; the base comes off a missile's code just
        // to get its country for MarkTargetTroops.
        int country = id.code >= MISSILE_CODE_BASE ? id.code - MISSILE_CODE_BASE : id.code;
        targets.push_back({static_cast<int16_t>(id.code), static_cast<int16_t>(id.slot), static_cast<int16_t>(country)});
    }
    MarkTargetTroops(game, targets);
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    // With this rule option on, open hexes without a target troop can be marked as well.
    if (game.GetRuleOption(46) && troop) {
        int range = troop->GetMaxRange(3, moved, 0, 0);
        // Scans the square around the command hex and trims it to a disc by HexDistance.
        // Neighbouring hexes are left out: a range of 3 marks distances 2 and 3, and a range of 1
        // marks nothing.
        for (int row = commandHex.row - range; row <= commandHex.row + range; ++row)
            for (int col = commandHex.col - range; col <= commandHex.col + range; ++col) {
                int distance = HexDistance(commandHex, {col, row});
                if (range > 1 && distance > 1 && distance <= range && game.IsOnMap(col, row) &&
                    game.IsOpenTargetHex(game.command.actingCountry, col, row, true))
                    game.SetHexMark(col, row, HM_TARGET);
            }
    }
    ui.Redraw();
}

// The number of ready launch slots decides the path: none reports the wait and steps back, one
// goes straight to choosing a target, and several ask which slot to use.
void MapCommandLogic::DispatchFire(VRHCGame& game)
{
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    std::vector<int> slots;
    if (troop)
        troop->CollectMissileSlots(true, slots, HasMoved(game));
    if (slots.empty()) {
        char text[128];
        snprintf(text, sizeof text, "射撃可能まで、後 %d ターン必要です。", troop ? troop->GetMinLaunchDelay() : 0);
        ui.Notify(text, "報告");
        CancelCommandStep(game);
        return;
    }
    if (slots.size() == 1) {
        BeginFireWithSlot(game, slots.front());
        return;
    }
    // Set before the pick opens, so it names the question being asked. If PickSlot returns false,
    // nothing more happens here and the value stays set.
    pickKind = PK_FIRE_SLOT;
    int chosen = -1;
    if (ui.PickSlot(PK_FIRE_SLOT, slots, chosen))
        OnPick(game, PK_FIRE_SLOT, chosen);
}

void MapCommandLogic::BeginFireWithSlot(VRHCGame& game, int slot)
{
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    // Slots run from 0 to 4; any other value, such as the -1 a pick starts with, ends here without
    // changing state.
    if (!weapon || slot < 0 || slot > 4)
        return;
    // ConfirmFire later packs fireWeapon and fireSlot into the request, so both must be set before
    // a target can be confirmed.
    fireWeapon = weapon->GetSlotMissileWeaponId(slot);
    fireSlot = slot;
    state = MS_FIRE_TARGET;
    VRHCMissileTargetSearch search(game.command.actingCountry, fireWeapon, commandHex.col, commandHex.row, 0);
    search.markMode = 1;
    search.Run();
    ui.Redraw();
}

void MapCommandLogic::DispatchCapture(VRHCGame& game)
{
    int self = game.command.actingCountry;
    const BuildingRecord* building = game.GetBuildingAt(commandHex.col, commandHex.row);
    std::string question;
    // Owners are stored one above the country number, with 0 for neutral. The actor's own building
    // raises no question, and a neutral one does so when it stands in a pact partner's territory.
    if (building && building->owner != 0) {
        int owner = building->owner - 1;
        if (owner != self && game.IsAllied(self, owner))
            question = "同盟国の建物を占領します。\n締結している全ての同盟が破棄されます。よろしいですか？";
        else if (owner != self && game.HasNonAggressionPact(self, owner))
            question = CountryText(game, "%s の建物へ占領を行います。\n不戦協定が破棄されますが、よろしいですか？", owner);
    } else if (building && game.IsTerritoryOfPactPartner(self, commandHex.col, commandHex.row)) {
        question = "不戦協定領内で中立建物を占領します。\n不戦協定が破棄されますが、よろしいですか？";
    }
    if (!question.empty() && !Ask(game, question, "占領確認")) {
        CancelCommandStep(game);
        return;
    }
    // Reached even when no building stands on the hex; whether the capture is allowed is left to
    // CheckCommand.
    ExecuteCommand(game, CMD_CAPTURE, 0, 0);
}

void MapCommandLogic::DispatchDestroy(VRHCGame& game)
{
    bool moved = HasMoved(game);
    std::vector<int> armaments;
    ListUsableArmaments(game, game.command.actingCountry, game.command.actingSlot, moved ? 0x80 : 0, 0, armaments);
    std::vector<int> candidates;
    // An armament is offered if its search finds at least one target from the command hex, so the
    // pick holds no choice without a target.
    for (int armament : armaments) {
        VRHCFirstDestroyTargetSearch search(game.command.actingCountry, game.command.actingSlot, armament, commandHex.col,
                                            commandHex.row, moved);
        if (search.Run() > 0)
            candidates.push_back(armament);
    }
    if (candidates.size() >= 2) {
        pickKind = PK_DESTROY_ARMAMENT;
        int chosen = -1;
        if (ui.PickSlot(PK_DESTROY_ARMAMENT, candidates, chosen))
            OnPick(game, PK_DESTROY_ARMAMENT, chosen);
        return;
    }
    // With no usable armament, -1 is passed on, because the troop may still be able to destroy
    // something through its own weapon's capabilities.
    BeginDestroyWithArmament(game, candidates.empty() ? -1 : candidates.front());
}

// Targets come from two sources: hexes the armament reaches and CanDestroyAt accepts, and hexes
// the troop can destroy by its own capability. A negative armament skips the first source.
void MapCommandLogic::BeginDestroyWithArmament(VRHCGame& game, int armament)
{
    fireWeapon = armament;
    std::vector<HexPoint> targets;
    bool moved = HasMoved(game);
    if (armament >= 0) {
        VRHCArmamentDestroySearch search(game.command.actingCountry, game.command.actingSlot, armament, commandHex.col,
                                         commandHex.row, moved);
        search.Run();
        VRHCDestroyAction action(game.command.actingCountry, game.command.actingSlot);
        HexHitArray& hits = search.GetHits();
        for (int i = 0; i < hits.GetCount(); ++i)
            if (action.CanDestroyAt(hits[i].col, hits[i].row))
                targets.push_back({hits[i].col, hits[i].row});
    }
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (weapon && (weapon->capabilityFlags & 0x11)) {
        VRHCDestroyAction action(game.command.actingCountry, game.command.actingSlot);
        std::vector<HexPoint> own;
        action.ListTargets(own, commandHex.col, commandHex.row);
        targets.insert(targets.end(), own.begin(), own.end());
        // When the troop's own hex is the sole target there is nothing to choose, so the question
        // comes at once without marks.
        if (targets.size() == 1 && targets.front() == commandHex) {
            ConfirmDestroy(game, commandHex.col, commandHex.row);
            return;
        }
    }
    if (targets.empty())
        return;
    // State changes once there is something to mark; an empty list returns before this point.
    state = MS_DESTROY_TARGET;
    MarkHexes(game, targets, HM_TARGET);
    ui.Redraw();
}

// The area is marked just while the question is open. State is left alone throughout, so a refusal
// needs no step back, merely the window again.
void MapCommandLogic::DispatchJam(VRHCGame& game)
{
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    int ecm = troop ? troop->FindEcmSlot() : -1;
    if (!weapon || ecm < 0)
        return;
    int range = weapon->GetSlotRange(ecm);
    // Holds the whole disc, the troop's own hex included: away from the map edge, a range of 1
    // gives 7 hexes.
    std::vector<HexPoint> ring;
    for (int row = commandHex.row - range; row <= commandHex.row + range; ++row)
        for (int col = commandHex.col - range; col <= commandHex.col + range; ++col)
            if (game.IsOnMap(col, row) && HexDistance(commandHex, {col, row}) <= range)
                ring.push_back({col, row});
    MarkHexes(game, ring, HM_TARGET_3);
    ui.Redraw();
    bool yes = Ask(game, "妨害を行いますか？", "確認");
    // Clears the one bit set above on the same hexes, leaving other marks in place.
    for (HexPoint hex : ring)
        game.ClearHexMark(hex.col, hex.row, HM_TARGET_3);
    ui.Redraw();
    if (yes)
        ExecuteCommand(game, CMD_JAM, 0, 0);
    else
        ui.ShowCommandWindow(true);
}

// The switch gathers what differs between the commands: the list of hexes, the state that waits
// for a choice, and the mark used. DispatchCommand sends six codes here, so the default case
// stands for CMD_SWEEP_MINES.
void MapCommandLogic::DispatchHexList(VRHCGame& game, int code)
{
    int country = game.command.actingCountry;
    int slot = game.command.actingSlot;
    std::vector<HexPoint> hexes;
    int nextState = MS_NONE;
    int bits = HM_TARGET_2;
    switch (code) {
    case CMD_REPAIR:
        VRHCRepairAction(country, slot).ListTargets(hexes, commandHex.col, commandHex.row);
        nextState = MS_REPAIR_TARGET;
        break;
    case CMD_REINFORCE:
        VRHCReinforceAction(country, slot).ListTargets(hexes, commandHex.col, commandHex.row);
        nextState = MS_REINFORCE_TARGET;
        break;
    case CMD_MERGE:
        game.ListMergePartners(hexes, country, slot, commandHex.col, commandHex.row);
        nextState = MS_MERGE_PARTNER;
        break;
    case CMD_SPLIT:
        game.ListSplitHexes(hexes, country, slot, commandHex.col, commandHex.row);
        nextState = MS_SPLIT_HEX;
        break;
    case CMD_CLEAR_MINES:
        game.CollectLandMineHexes(hexes, country, commandHex.col, commandHex.row, false);
        nextState = MS_LAND_MINE;
        bits = HM_TARGET_3;
        break;
    default:
        game.CollectSeaMineHexes(hexes, country, commandHex.col, commandHex.row, false);
        nextState = MS_SEA_MINE;
        bits = HM_TARGET_3;
        break;
    }
    // Merging and splitting wait for a choice even with a single hex listed; the other commands
    // run at once when the troop's own hex is the sole target.
    bool atOnce = code != CMD_MERGE && code != CMD_SPLIT;
    if (atOnce && hexes.size() == 1 && hexes.front() == commandHex) {
        // Repair and reinforce take the column and row as two arguments, while mine clearing takes
        // one packed hex. The order must match the command's own layout.
        if (code == CMD_REPAIR || code == CMD_REINFORCE)
            ExecuteCommand(game, code, commandHex.col, commandHex.row);
        else
            ExecuteCommand(game, code, PackHexLong(commandHex), 0);
        return;
    }
    // Repair and reinforce stay in the present state when nothing can be served. The remaining
    // commands go on to their waiting state even with no hex marked.
    if (hexes.empty() && (code == CMD_REPAIR || code == CMD_REINFORCE))
        return;
    state = nextState;
    MarkHexes(game, hexes, bits);
    ui.Redraw();
}

// A single carrier is boarded at once. With none or several, the pick offers two lists: troops
// standing on the hex, headed by a PICK_HEADER entry, and troops garrisoned in its building.
void MapCommandLogic::DispatchLoad(VRHCGame& game)
{
    int country = game.command.actingCountry;
    int slot = game.command.actingSlot;
    std::vector<int32_t> carriers;
    game.CollectCarriersAt(carriers, country, slot, commandHex.col, commandHex.row);
    if (carriers.size() == 1) {
        TroopId carrier = UnpackTroopId(carriers.front());
        ExecuteCommand(game, CMD_LOAD, carrier.code, carrier.slot);
        return;
    }
    std::vector<int32_t> first{MakePickEntry(PICK_HEADER, 0)};
    std::vector<int32_t> second;
    std::vector<TroopRef> troops;
    game.GetHexTroops(commandHex.col, commandHex.row, troops);
    for (const TroopRef& troop : troops) {
        const TroopRecord* record = game.GetTroop(troop.code, troop.slot);
        // The troop itself is skipped, as it stands on the hex too and cannot carry itself.
        // CanLoadTroopNested then drops carriers that cannot take it.
        if (troop.code == country && troop.slot != slot && record &&
            record->CanLoadTroopNested(country, slot, troop.code, troop.slot, country, slot))
            first.push_back(MakePickEntry(troop.code, troop.slot));
    }
    if (const BuildingRecord* building = game.GetBuildingAt(commandHex.col, commandHex.row)) {
        for (const GarrisonSlot& entry : building->garrison) {
            // Garrison entries store the country plus one, so an entry of 0 becomes -1 and fails
            // the comparison with the acting country.
            int occupant = entry.country - 1;
            const TroopRecord* record = game.GetTroop(occupant, entry.slot);
            if (occupant == country && record && entry.slot != slot &&
                record->CanLoadTroopNested(country, slot, country, entry.slot, country, slot))
                second.push_back(MakePickEntry(country, entry.slot));
        }
    }
    pickKind = PK_CARRIER;
    int32_t chosen = 0;
    if (ui.PickEntry(PK_CARRIER, first, second, chosen))
        OnPick(game, PK_CARRIER, chosen);
    else
        ui.ShowCommandWindow(true);
}

void MapCommandLogic::DispatchRearm(VRHCGame& game)
{
    bool moved = HasMoved(game);
    std::vector<HexPoint> sources;
    game.ListArmChangeSources(sources, game.command.actingCountry, game.command.actingSlot, commandHex.col, commandHex.row, moved);
    // The dialog opens directly when there is one source hex with one supplier on it. In any other
    // case the source hexes are marked and the player chooses.
    if (sources.size() == 1) {
        std::vector<SupplySourceEntry> suppliers;
        game.CollectSupplySources(suppliers, game.command.actingCountry, game.command.actingSlot, commandHex.col, commandHex.row,
                                  sources.front(), !(sources.front() == commandHex));
        if (suppliers.size() == 1) {
            RunRearm(game, suppliers.front().code, suppliers.front().slot);
            return;
        }
    }
    state = MS_REARM_SOURCE;
    MarkHexes(game, sources, HM_TARGET_3);
    ui.Redraw();
}

// Goes ahead when the dialog is accepted, a different pack is chosen and the funds suffice.
// Otherwise control falls to the end, which clears the marks and brings the window back.
void MapCommandLogic::RunRearm(VRHCGame& game, int sourceCode, int sourceSlot)
{
    int pack = 0;
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    if (ui.RunRearmDialog(pack) && game.turn.gameRunning && troop && pack != troop->armamentPack) {
        int cost = game.ComputeRearmCost(game.command.actingCountry, game.command.actingSlot, pack);
        const CountryRecord& country = game.countryTables.countries[game.command.actingCountry & 7];
        // Funds are checked for source codes of 8 and above; a code below 8 passes whatever the
        // cost. Widening to 64 bits keeps the comparison free of overflow.
        if (sourceCode < 8 || static_cast<int64_t>(country.funds) >= cost) {
            ExecuteCommand(game, CMD_REARM, pack, PackWordPair(sourceCode, sourceSlot));
            return;
        }
        ui.Notify("軍資金が不足しています。", "警告");
    }
    // The game may stop running while the dialog is open; in that case neither marks nor window
    // are touched.
    if (!game.turn.gameRunning)
        return;
    game.ClearHexMarks(HM_TARGET_MARKS);
    ui.Redraw();
    ui.ShowCommandWindow(true);
}

// CancelCommandStep also calls this to go back from the second hex to the first, so it sets the
// state and rebuilds the marks itself.
void MapCommandLogic::BeginBridge(VRHCGame& game)
{
    state = MS_BRIDGE_FIRST;
    std::vector<HexPoint> sites;
    VRHCBridgeAction(game.command.actingCountry, game.command.actingSlot).ListBridgeSites(sites, commandHex.col, commandHex.row);
    MarkHexes(game, sites, HM_TARGET_3);
    ui.Redraw();
}

// The drop hexes are worked out from commandHex, so a caller stepping back must restore that hex
// first.
void MapCommandLogic::BeginAirDrop(VRHCGame& game)
{
    state = MS_AIRDROP_TARGET;
    std::vector<HexPoint> hexes;
    game.CollectAirDropHexes(game.command.actingCountry, game.command.actingSlot, commandHex.col, commandHex.row, hexes);
    MarkHexes(game, hexes, HM_TARGET_3);
    ui.Redraw();
}

void MapCommandLogic::DispatchSupply(VRHCGame& game)
{
    int country = game.command.actingCountry;
    int slot = game.command.actingSlot;
    const TroopRecord* troop = game.GetTroop(country, slot);
    std::vector<HexPoint> suppliers;
    // The search for neighbouring suppliers is skipped for a troop with either flag set and for
    // one that a building on the command hex can service.
    if (troop && !troop->HasFlag(2) && !troop->HasFlag(8) &&
        !game.CanBuildingServiceTroop(country, slot, commandHex.col, commandHex.row)) {
        for (int direction = 0; direction < 6; ++direction) {
            HexPoint next = GetAdjacentHex(commandHex.col, commandHex.row, direction);
            if (game.IsOnMap(next.col, next.row) &&
                game.HasSupplierAt(country, slot, next.col, next.row, commandHex.col, commandHex.row))
                suppliers.push_back(next);
        }
    }
    // A choice is needed from two suppliers up. With none or one, the command runs with zero
    // arguments, so a lone supplier's hex is not passed along.
    if (suppliers.size() >= 2) {
        state = MS_SUPPLIER;
        MarkHexes(game, suppliers, HM_TARGET_3);
        ui.Redraw();
        return;
    }
    ExecuteCommand(game, CMD_SUPPLY, 0, 0);
}

// Warnings are tried in order and the first that applies replaces the plain question, so the
// player sees one text even when several would fit.
void MapCommandLogic::DispatchDisband(VRHCGame& game)
{
    int country = game.command.actingCountry;
    const TroopRecord* troop = game.GetTroop(country, game.command.actingSlot);
    if (!troop)
        return;
    const char* question = "部隊を解散します。\nよろしいですか？";
    // Cargo of the same country is counted along with its carrier: a troop carrying 2 others is
    // the last when 3 are in play, since 3 == 1 + 2.
    if (game.CountTroopsInPlay(country) == 1 + troop->CountNestedCargo(country))
        question = "部隊を解散します。\n最後の部隊ですがよろしいですか？";
    else if (troop->conditionFlags & 7)
        question = "部隊を解散します。\n勝敗条件が設定されていますがよろしいですか？";
    else if (game.CargoHasMarkedTroop(country, game.command.actingSlot))
        question = "部隊を解散します。\n勝敗条件が設定された部隊を搭載していますがよろしいですか？";
    if (Ask(game, question, "解散確認"))
        ExecuteCommand(game, CMD_DISBAND, 0, 0);
    else
        ui.ShowCommandWindow(true);
}

// Unlike disbanding, this asks nothing unless a warning applies. The question about breaking a
// pact waits for ExecuteCommand, because the target is not yet known here.
void MapCommandLogic::DispatchSelfDestruct(VRHCGame& game)
{
    int country = game.command.actingCountry;
    const TroopRecord* troop = game.GetTroop(country, game.command.actingSlot);
    if (!troop)
        return;
    const char* question = nullptr;
    if (game.CountTroopsInPlay(country) == 1)
        question = "自爆攻撃を行います。\n最後の部隊ですがよろしいですか？";
    else if (troop->conditionFlags & 7)
        question = "自爆攻撃を行います。\n勝敗条件が設定されていますがよろしいですか？";
    if (question && !Ask(game, question, "確認")) {
        ui.ShowCommandWindow(true);
        return;
    }
    state = MS_SELF_DESTRUCT_TARGET;
    std::vector<TroopRef> targets;
    game.CollectAdjacentTargets(targets, country, game.command.actingSlot, commandHex.col, commandHex.row, true);
    MarkTargetTroops(game, targets);
    ui.Redraw();
}

void MapCommandLogic::ChooseSelfDestructSlot(VRHCGame& game, int targetCode, int targetSlot)
{
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const TroopRecord* target = game.GetTroop(targetCode, targetSlot);
    const WeaponRecord* targetWeapon = target ? game.GetWeapon(target->weaponId) : nullptr;
    std::vector<int> slots;
    if (!troop || !targetWeapon)
        return;
    troop->CollectSelfDestructSlots(slots);
    std::vector<int> usable;
    // Keeps the slots with a hit rate above zero against the target's class, so the pick leaves
    // out those that could not hit.
    for (int slot : slots)
        if (troop->GetHitRate(slot, targetWeapon->GetTargetClassForIcon()) > 0)
            usable.push_back(slot);
    int32_t packedTarget = PackWordPair(targetCode, targetSlot);
    if (usable.size() == 1) {
        ExecuteCommand(game, CMD_SELF_DESTRUCT, packedTarget, usable.front());
        return;
    }
    if (usable.empty())
        return;
    // The pick hands back just a slot number, so the target has to be remembered here until the
    // choice is made.
    selfDestructCode = targetCode;
    selfDestructSlot = targetSlot;
    pickKind = PK_SELF_DESTRUCT_SLOT;
    int chosen = -1;
    if (ui.PickSlot(PK_SELF_DESTRUCT_SLOT, usable, chosen))
        OnPick(game, PK_SELF_DESTRUCT_SLOT, chosen);
}

// Each troop command ends here, in a fixed order: ask about a self-destruct attack, build the
// request, have it checked, leave the command mode, then run it. Until the check passes, active,
// state and route are unchanged, so a refused command can be chosen again.
void MapCommandLogic::ExecuteCommand(VRHCGame& game, int code, int32_t target1, int32_t target2)
{
    int country = game.command.actingCountry;
    int slot = game.command.actingSlot;
    if (code == CMD_SELF_DESTRUCT) {
        // The target was packed as code and slot, and the low word is the code. Codes above 99 are
        // missiles and are reduced to their country.
        int target = LowWord(target1);
        int targetCountry = target > 99 ? target - MISSILE_CODE_BASE : target;
        const char* format = nullptr;
        if (targetCountry != country && game.HasNonAggressionPact(country, targetCountry))
            format = "%s の部隊へ自爆攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？";
        else if (targetCountry != country && game.IsAllied(country, targetCountry))
            format = "%s の部隊へ自爆攻撃を行います。\n締結している全ての同盟が破棄されますが、よろしいですか？";
        if (format && !Ask(game, CountryText(game, format, targetCountry), "攻撃確認")) {
            CancelCommandStep(game);
            return;
        }
    }
    HexPoint troopHex = TroopHex(game);
    bool moved = HasMoved(game);
    CommandRequest request = MakeCommandRequest(CommandSource::MapWindow, country, slot, code, commandHex, target1,
                                                target2, game.route.hexes);
    // These are carried out where the troop now stands, so any planned route is dropped from the
    // request. Fire and rearm count among them just when the troop has not moved.
    bool inPlace = code == CMD_TRANSFORM || code == CMD_SUPPLY || code == CMD_DISBAND ||
                   ((code == CMD_FIRE || code == CMD_REARM) && !moved);
    if (inPlace) {
        request.target = troopHex;
        // A dropped troop reaches the command hex without marching, so the request is flagged
        // direct and carries no path.
        request.path.clear();
    } else if (airDrop) {
        request.direct = true;
        request.path.clear();
    }
    // A null result means the request is accepted; otherwise it is the text shown to the player.
    if (const char* refusal = game.CheckCommand(request)) {
        // Nothing is carried out; the person sees why and chooses again.
        lastRefusal = refusal;
        ui.Notify(refusal, COMMAND_REFUSED_CAPTION);
        // The dispatch hid the window; the command mode stays, so the window comes back to choose from.
        ui.ShowCommandWindow(true);
        return;
    }
    lastRefusal = nullptr;
    ui.CloseCommandWindow();
    // Cleared before RunCommand, so anything it calls back into finds the command mode already
    // left. command.inProgress, in contrast, stays set until the run is over.
    active = false;
    state = MS_NONE;
    if (TroopRecord* troop = game.GetTroop(country, slot); troop && troop->autoMoveFlag)
        troop->ResetRouteBlock();
    ui.RunCommand(game, request);
    game.command.inProgress = 0;
    // Comes last, so that the interface is told when no command is in progress any more.
    ui.CommandModeLeft();
}

// Resets this object's own fields and nothing else: marks, windows and game.command are left to
// the caller. A hex of {-1, -1} means none.
void MapCommandLogic::Reset()
{
    active = false;
    state = MS_NONE;
    commandHex = {-1, -1};
    airDrop = false;
    savedCommandHex = {-1, -1};
    fireWeapon = 0;
    fireSlot = 0;
    selfDestructCode = 0;
    selfDestructSlot = 0;
    bridgeFirst = {-1, -1};
    pactCrossings = 0;
    pickKind = PK_SELECT;
    lastRefusal = nullptr;
}

// No targets are needed, because ExecuteCommand takes the destination from commandHex and the path
// from game.route.
void MapCommandLogic::ExecuteMoveOnly(VRHCGame& game)
{
    if (game.turn.gameRunning)
        ExecuteCommand(game, CMD_MOVE, 0, 0);
}

// Draws nothing and tells the interface nothing; both callers redraw afterwards.
void MapCommandLogic::LeaveCommandMode(VRHCGame& game)
{
    game.FinishTroopCommand(0);
    active = false;
    state = MS_NONE;
    game.command.inProgress = 0;
}

// RemoveLastRouteLeg hands back a hex through its two arguments, and commandHex moves there so
// that it keeps matching the shortened route.
void MapCommandLogic::TakeBackLastLeg(VRHCGame& game)
{
    int col = 0;
    int row = 0;
    game.RemoveLastRouteLeg(col, row);
    commandHex = {col, row};
    state = MS_ROUTE;
}

// kind says what the answer means to OnPick, while mode tells the interface how to ask; the second
// list is left empty.
void MapCommandLogic::PickAndRoute(VRHCGame& game, int kind, int mode, const std::vector<int32_t>& first)
{
    pickKind = kind;
    int32_t chosen = 0;
    if (ui.PickEntry(mode, first, {}, chosen))
        OnPick(game, kind, chosen);
}

// Undoes one step, chosen by state, and for some states by the route or airDrop as well. Since
// many declined questions end here, state must still describe the step being left when this is
// called.
void MapCommandLogic::CancelCommandStep(VRHCGame& game)
{
    switch (state) {
    // A building has no route or command window to return to, so its command ends altogether.
    case MS_BUILDING_FIRE_TARGET:
        active = false;
        state = MS_NONE;
        game.command.inProgress = 0;
        game.FinishCommand();
        return;
    case MS_BRIDGE_SECOND:
        game.ClearHexMarks(HM_TARGET_3);
        BeginBridge(game);
        return;
    case MS_ROUTE:
    case MS_COMMAND_WINDOW: {
        ui.CloseCommandWindow();
        // With a route planned, both states take back one leg. Without one, the window gives way
        // to choosing a route, and cancelling again from there leaves the command mode.
        if (!game.route.hexes.empty()) {
            // Tested before the leg is removed: a count of 1 means this step takes back the last
            // remaining leg.
            if (game.route.legs.size() == 1)
                game.MarkAutoMoveRoute();
            TakeBackLastLeg(game);
        } else if (state == MS_COMMAND_WINDOW) {
            state = MS_ROUTE;
            game.MarkAutoMoveRoute();
            game.RefreshMoveRange();
        } else {
            // Read before LeaveCommandMode, so that finishing the command cannot change which
            // notice is sent.
            bool group = game.troopGroup.mode != 0;
            LeaveCommandMode(game);
            if (group)
                ui.GroupSelectionCancelled();
            else
                ui.CommandModeLeft();
        }
        ui.Redraw();
        return;
    }
    case MS_AIRDROP_COMMAND:
        ui.CloseCommandWindow();
        game.ClearRouteWaypoints();
        // The saved hex must be back in place before BeginAirDrop, which lists the drop hexes from
        // it.
        commandHex = savedCommandHex;
        airDrop = false;
        BeginAirDrop(game);
        return;
    case MS_NONE:
        return;
    default:
        // During an air drop, cancelling a target choice returns to the command window at the drop
        // hex and keeps airDrop set. A further cancel then goes back to choosing the drop hex.
        if (airDrop) {
            game.ClearHexMarks(HM_TARGET_MARKS);
            ui.Redraw();
            ui.OpenCommandWindow(commandHex.col, commandHex.row, true, true);
            state = MS_AIRDROP_COMMAND;
            return;
        }
        // Reached from target choices outside an air drop: the marks go, the window closes, and
        // one leg is taken back, which returns the state to MS_ROUTE.
        game.ClearHexMarks(HM_TARGET_MARKS | HM_TROOP);
        ui.CloseCommandWindow();
        TakeBackLastLeg(game);
        ui.Redraw();
        return;
    }
}

// Drops the whole command at once, whichever step it has reached, and redraws even when no command
// was active.
void MapCommandLogic::CancelCommand(VRHCGame& game)
{
    if (active) {
        ui.CloseCommandWindow();
        LeaveCommandMode(game);
    }
    ui.Redraw();
}
