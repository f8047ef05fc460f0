// The end of a walk: leaving a building or carrier, the ambush, fuel and fast moves, the command carried
// out at the stop hex, crashes and running dry, and the air fuel burnt at the end of a country's turn.
#include "game.h"
#include "combat_internal.h"
#include "command_availability.h"
#include "foreground.h"
#include "hex_actions.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "unit_commands.h"

namespace {

// These values are passed to RunEventNotice as the kind of notice.
enum EventNoticeKind {
    EN_CRASHED = 0,
    EN_AMBUSHED = 6,
};

bool IsAirborne(const WeaponRecord& weapon)
{
    return GetMoveTypeClass(weapon) == 0;
}

bool IsHousedOrBoarded(const TroopRecord& troop)
{
    return troop.HasFlag(TF_HOUSED) || troop.HasFlag(TF_BOARDED);
}

// The pack's normal move points an aircraft burns at least: a half, or a quarter under rule option 0.
int MinimumAirBurn(const VRHCGame& game, const TroopRecord& troop, const WeaponRecord& weapon)
{
    // A pack index outside the table gives a burn of 0. For a normal move of 9 the minimum is 4,
    // or 2 under the option, as the division rounds down.
    int normal = troop.armamentPack < ARMAMENT_PACKS ? weapon.packs[troop.armamentPack].normalMove : 0;
    return normal / (game.GetRuleOption(RO_MINIMUM_FUEL) == 1 ? 4 : 2);
}

bool BuildingRefuelsHere(const VRHCGame& game, int country, const WeaponRecord& weapon, int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    return building && building->CanRefuel(country, GetWeaponDomainClass(weapon));
}

bool TerrainRefuelsHere(const VRHCGame& game, const WeaponRecord& weapon, int col, int row)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    // The mask holds one bit per domain class; the shift binds tighter than the &, so the class's
    // bit is moved to the bottom and then tested.
    return terrain && (terrain->refuelMask >> GetWeaponDomainClass(weapon) & 1) != 0;
}

// A VTOL on VTOL landing ground or a helicopter on helicopter landing ground.
bool OnLandingGround(const VRHCGame& game, const WeaponRecord& weapon, int col, int row)
{
    int domain = GetWeaponDomainClass(weapon);
    return (domain == BC_VTOL && game.HexTerrainFlag4(col, row, -1)) ||
           (domain == BC_HELICOPTER && game.HexTerrainFlag8(col, row, -1));
}

// A housed or boarded troop leaves its building or carrier at the start hex.
void LeavePlace(VRHCGame& game, int country, int slot, HexPoint start, int commandCode)
{
    // Dereferenced without a check, so the caller must have found the troop already.
    TroopRecord& troop = *game.GetTroop(country, slot);
    bool housed = troop.HasFlag(TF_HOUSED);
    bool boarded = troop.HasFlag(TF_BOARDED);
    if (housed) {
        int index = game.GetBuildingIndexAt(start.col, start.row);
        if (index >= 0)
            game.map.buildings[static_cast<size_t>(index)].RemoveFromGarrison(country, slot);
        // Building numbers are one-based here: index + 1 names the building, and a failed lookup
        // of -1 becomes 0.
        troop.LeaveBuilding(index + 1);
    } else if (boarded) {
        // The carrier is found through the troop's own link, so its entry is released before
        // LeaveCarrier is called.
        if (TroopRecord* carrier = game.GetTroop(troop.carrierCountry - 1, troop.carrierSlot - 1))
            carrier->UnloadTroop(country, slot);
        troop.LeaveCarrier();
    }
    // A housed troop that stores or a boarded one that loads goes straight back inside, so its
    // sight is not marked for the moment between.
    bool keepsSight = (housed && commandCode == CMD_STORE) || (boarded && commandCode == CMD_LOAD);
    if (HexPoint{troop.col, troop.row} == start && !keepsSight)
        game.MarkTroopSight(start.col, start.row, country, slot);
}

// Works out the walk's cost when the caller passes -1: the reach cost of the stop hex, with a
// negative value counted as 0, plus the cost stored in the last route leg.
int CostFromMoveRange(const VRHCGame& game, const TroopRecord& troop)
{
    int cost = game.command.activeMoveRange ? game.command.activeMoveRange->GetReachCost(troop.col, troop.row, -1) : 0;
    if (cost < 0)
        cost = 0;
    if (!game.route.legs.empty())
        cost += game.route.legs.back().cost;
    return cost;
}

// The commands that are carried out only by a troop standing on the map.
bool NeedsStandingTroop(int code)
{
    // CMD_MOVE, CMD_AIRDROP and CMD_ROAD are listed although FinishMoveAndExecute has no case for
    // them: there the troop takes its hex and nothing more is executed. Store, load and rearm are
    // absent because they have branches of their own.
    switch (code) {
    case CMD_ATTACK: case CMD_FIRE: case CMD_CAPTURE: case CMD_DESTROY: case CMD_JAM: case CMD_REPAIR:
    case CMD_REINFORCE: case CMD_MERGE: case CMD_SPLIT: case CMD_AIRDROP: case CMD_BRIDGE: case CMD_PILLBOX:
    case CMD_ROAD: case CMD_SELF_DESTRUCT: case CMD_CLEAR_MINES: case CMD_SWEEP_MINES: case CMD_MOVE:
        return true;
    default:
        return false;
    }
}

// The fire command's targets: the hex (col | row << 16) and the missile weapon | armament slot << 16.
void FireAtCommandTarget(VRHCGame& game, int32_t target1, int32_t target2)
{
    HexPoint hex = UnpackHexLong(target1);
    game.ExecuteFire(hex.col, hex.row, LowWord(target2), HighWord(target2));
}

// In a turn this machine's person handed to the computer, with SelArms on, the person still confirms
// each attack of their own troops and may pick the armament; outside a remote match only.
bool IsDelegatedAttackAsked(const VRHCGame& game, int country)
{
    return game.turnPlay.delegated && game.settings.selArms && !IsRemoteMatch(game) && game.IsPlayerCountry(country);
}

// Fights the pair that is already in game.combatPair. Members are recorded before the fight, the
// attacker's first and then the defender's if it is a troop.
void FightPreparedAttack(VRHCGame& game, int country, bool fuelChanged)
{
    CombatPairRecord& pair = game.combatPair;
    pair.SnapshotMembers(game, 0);
    bool defenderIsUnit = pair.sides[1].isTarget && pair.HasUnit(1);
    if (defenderIsUnit) {
        pair.SnapshotMembers(game, 1);
        const TroopRecord* target = game.GetTroop(pair.sides[1].code, pair.sides[1].slot);
        if (!target || !target->IsUsed())
            return;   // the target died before the fight
    }
    if (IsDelegatedAttackAsked(game, country)) {
        // Set before the dialog opens and left set when the person refuses; a chosenWeaponSlot of
        // -1 then records the refusal.
        game.walk.attackConfirmed = 1;
        MapWindowServices& map = *game.services.mainWindow->GetMapWindow();
        // The dialog gets the pair itself, and the armament slot is read back from it after
        // acceptance.
        bool accepted = map.RunAttackConfirm(pair, fuelChanged ? 1 : 0, ACM_DELEGATED_ATTACK) == 1;
        game.walk.chosenWeaponSlot = accepted ? pair.sides[0].armamentSlot : -1;
        BringMainWindowToFront(game);
        if (!accepted)
            return;
    }
    game.ResolveCombat();
}

void FightSelfDestruct(VRHCGame& game, int country, int slot, int col, int row, int32_t target, int armamentSlot,
                       bool moved)
{
    // For this command the first target word holds the packed victim and the second the armament
    // slot. A victim that has died in the meantime ends the command without a fight.
    TroopId victim = UnpackTroopId(target);
    const TroopRecord* targetTroop = game.GetTroop(victim.code, victim.slot);
    if (!targetTroop || !targetTroop->IsUsed())
        return;
    CombatPairRecord pair{};
    pair.SetAttacker(game, country, slot, col, row, moved ? 1 : 0);
    pair.SetDefender(game, victim.code, victim.slot);
    pair.sides[0].armamentSlot = static_cast<int8_t>(armamentSlot);
    // The target gets no armament. Both slots have to be set before the hit rates are computed.
    pair.sides[1].armamentSlot = -1;
    pair.ComputeHitRates(game);
    pair.sides[1].isTarget = 1;
    pair.selfDestruct = 1;
    // ResolveCombat takes no arguments and works on the game's pair, so the local one is copied
    // there first.
    game.combatPair = pair;
    game.ResolveCombat();
}

// Books and announces the crash while the record still exists, and removes the troop last.
void Crash(VRHCGame& game, int country, int slot)
{
    if (game.history)
        game.history->AddCrash(game, country, slot);
    if (game.IsPlayerCountry(country))
        game.services.mainWindow->RunEventNotice(EN_CRASHED, country, slot);
    RemoveTroopFromHex(game, country, slot);
}

} // namespace

// The ambusher takes the attacker's side without having moved, and the walking troop is the
// target.
void FightAmbush(VRHCGame& game, int ambushCountry, int ambushSlot, int country, int slot)
{
    const TroopRecord* ambusher = game.GetTroop(ambushCountry, ambushSlot);
    TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!ambusher || !weapon)
        return;
    CombatPairRecord pair{};
    pair.SetAttacker(game, ambushCountry, ambushSlot, ambusher->col, ambusher->row, 0);
    pair.SetDefender(game, country, slot);
    pair.ChooseWeapons(game);
    // ChooseWeapons has just run for the pair, so the target's choice is overwritten afterwards
    // and before the hit rates, leaving the surprised troop without an armament.
    pair.sides[1].armamentSlot = -1;
    pair.ComputeHitRates(game);
    pair.sides[1].isTarget = 1;
    game.combatPair = pair;
    if (game.IsPlayerCountry(country))
        game.services.mainWindow->RunEventNotice(EN_AMBUSHED, country, slot);
    game.ResolveCombat();
    // Only on the turn thread, a destroyed troop leaves a mark on its hex with one bit per layer:
    // layer 2 sets bit value 4.
    if (troop->GetTotalStrength() == 0 && game.command.onTurnThread)
        if (MapCellRecord* cell = game.GetCell(troop->col, troop->row))
            cell->fightMarks = static_cast<uint8_t>(cell->fightMarks | 1 << weapon->layer);
}

// Closes a walk in a fixed order: leave the building or carrier, fight the ambush, burn fuel,
// carry out the command, mark the troop as acted, crash dry aircraft, then check deliveries and
// remove the dead. A cost of -1 means it is still to be worked out. After an ambush, a death on
// the way or a stop short of the target, the command is dropped but the later steps still run.
void VRHCGame::FinishMoveAndExecute(HexPoint start, HexPoint target, int commandCode, int32_t target1, int32_t target2,
                                    int cost)
{
    const int country = command.actingCountry;
    const int slot = command.actingSlot;
    TroopRecord* acting = GetTroop(country, slot);
    const WeaponRecord* weapon = acting ? GetWeapon(acting->weaponId) : nullptr;
    if (!weapon)
        return;
    TroopRecord& troop = *acting;

    // CheckTransportDelivery counts these up, so they have to start from 0 for this move.
    for (uint8_t& delivered : victory.deliveredThisMove)
        delivered = 0;
    // Passengers are brought along before the delivery check at the end, which compares each cargo
    // troop's own hex with its target.
    troop.MoveCarriedTroops(country);

    // Leaving the building or carrier, unless the troop stays put beside another troop of its layer.
    if (IsHousedOrBoarded(troop)) {
        HexPoint here{troop.col, troop.row};
        // A living troop that has not moved stays inside while another one holds its layer, since
        // leaving would put two troops on one layer of the hex.
        bool staysPut = troop.GetTotalStrength() > 0 && here == start &&
                        IsOtherOccupantOnLayer(start.col, start.row, weapon->layer, country, slot);
        if (staysPut && here == target) {
            bool boarded = troop.HasFlag(TF_BOARDED);
            // The links in the troop are one-based and the command's targets are not, hence the -
            // 1 on both before comparing.
            bool otherCarrier = boarded && !(troop.carrierCountry - 1 == target1 && troop.carrierSlot - 1 == target2);
            // Changing places needs no free layer: from a carrier into a building, from a building
            // onto a carrier, or from one carrier to another. The old place must still be released
            // first, or the troop would be held in two.
            if ((commandCode == CMD_STORE && boarded) || (commandCode == CMD_LOAD && !boarded) ||
                (commandCode == CMD_LOAD && otherCarrier))
                staysPut = false;
        }
        if (!staysPut)
            LeavePlace(*this, country, slot, start, commandCode);
    }

    bool ambushed = walk.ambush != 0;
    if (ambushed)
        FightAmbush(*this, walk.ambushCountry, walk.ambushSlot, country, slot);

    // Needs the final position, so it is worked out only after the walk and the ambush are over.
    if (cost == -1)
        cost = CostFromMoveRange(*this, troop);
    const ArmamentPackRecord* pack = troop.armamentPack < ARMAMENT_PACKS ? &weapon->packs[troop.armamentPack] : nullptr;
    // The plain cost is compared with the normal move before doubling: with a normal move of 6, a
    // cost of 8 is a fast move and burns 16.
    bool fast = pack && cost > pack->normalMove;
    if (fast)
        cost *= 2;
    // The minimum applies after the doubling. An aircraft with a normal move of 10 that spent 2
    // points still burns 5, or 2 under the option, unless it is inside something or over a
    // building that refuels it.
    if (IsAirborne(*weapon) && !IsHousedOrBoarded(troop) && !BuildingRefuelsHere(*this, country, *weapon, troop.col, troop.row))
        cost = std::max(cost, MinimumAirBurn(*this, troop, *weapon));
    int fuelBefore = troop.fuel;
    // Computed as a signed number and held at 0: fuel 3 minus cost 5 would otherwise wrap to a
    // huge unsigned value.
    troop.fuel = static_cast<uint16_t>(std::max(0, fuelBefore - cost));
    // Also serves as the sign that the troop has moved when the attack and self-destruct steps are
    // called.
    bool fuelChanged = troop.fuel != fuelBefore;

    int splitSlot = -1;
    HexPoint here{troop.col, troop.row};
    bool carriedOut = false;
    if (troop.GetTotalStrength() > 0 && !ambushed && !walk.destroyedDuringMove && here == target) {
        if (NeedsStandingTroop(commandCode)) {
            // A troop that is still inside skips the command and leaves carriedOut false.
            if (!IsHousedOrBoarded(troop)) {
                carriedOut = true;
                command.code = static_cast<uint16_t>(commandCode);
                // The troop takes its layer before the command runs, so the command finds it on
                // the map at its stop hex.
                SetOccupant(here.col, here.row, weapon->layer, PackOccupantCode(country), slot);
                switch (commandCode) {
                case CMD_ATTACK: FightPreparedAttack(*this, country, fuelChanged); break;
                case CMD_FIRE: FireAtCommandTarget(*this, target1, target2); break;
                case CMD_CAPTURE: ExecuteCapture(); break;
                case CMD_DESTROY: VRHCDestroyAction(*this, country, slot).Do(target1, target2); break;
                case CMD_JAM: VRHCJamAction(*this, country, slot).Do(target1, target2); break;
                case CMD_REPAIR: VRHCRepairAction(*this, country, slot).Do(target1, target2); break;
                case CMD_REINFORCE: VRHCReinforceAction(*this, country, slot).Do(target1, target2); break;
                case CMD_BRIDGE: VRHCBridgeAction(*this, country, slot).Do(target1, target2); break;
                // The first target word carries two 16-bit values, split here into its low and
                // high half. The merge also gets the doubled cost and the fast flag.
                case CMD_MERGE: ExecuteMerge(target1 & 0xFFFF, target1 >> 16, target2, fast, cost); break;
                case CMD_SPLIT: {
                    HexPoint hex = UnpackHexLong(target1);
                    // The new troop's slot is kept because it needs the same checks for dry tanks,
                    // delivery and removal as the original; -1 means there is none.
                    splitSlot = ExecuteSplit(hex.col, hex.row, target2, fast, cost);
                    break;
                }
                case CMD_PILLBOX: ExecuteBuildPillbox(); break;
                case CMD_SELF_DESTRUCT:
                    FightSelfDestruct(*this, country, slot, here.col, here.row, target1, target2, fuelChanged);
                    break;
                case CMD_CLEAR_MINES:
                case CMD_SWEEP_MINES: {
                    HexPoint mine = UnpackHexLong(target1);
                    ExecuteMineClearing(mine.col, mine.row, commandCode == CMD_CLEAR_MINES ? MINE_LAND : MINE_SEA);
                    break;
                }
                default: break;
                }
            }
        } else if (commandCode == CMD_STORE) {
            // Here carriedOut keeps the fallback below from claiming the hex for a troop that has
            // just gone inside. The same holds for loading and rearming.
            carriedOut = true;
            ExecuteStore();
        } else if (commandCode == CMD_LOAD) {
            carriedOut = true;
            ExecuteLoad(target1, target2);
        } else if (commandCode == CMD_REARM) {
            carriedOut = true;
            ExecuteRearm(target1, target2);
        }
    }
    // When no command ran, the troop still has to be entered at the hex where it stopped.
    if (!carriedOut && troop.IsOnMap() && troop.IsUsed())
        SetOccupant(troop.col, troop.row, weapon->layer, PackOccupantCode(country), slot);

    // The command or the ambush may have cost the last member, so only a living troop is marked as
    // acted.
    if (troop.GetMemberCount() > 0) {
        troop.MarkActed();
        if (walk.levelChanged)
            ShowLevelChange(country, slot, troop.col, troop.row, troop.experience, MAX_EXPERIENCE, true);
    }

    // Running dry: a ground or sea troop is booked; an aircraft away from refuelling ground crashes, and so
    // does one the split made.
    if (troop.GetMemberCount() > 0 && troop.fuel == 0 && !IsAirborne(*weapon) && fuelBefore > 0 && history)
        history->AddFuelEmpty(*this, country, slot);
    for (int which : {slot, splitSlot}) {
        // Looked up by slot because the pair may contain -1 for no split. The first troop's weapon
        // is used for both, as the split troop comes from it.
        TroopRecord* dry = which >= 0 ? GetTroop(country, which) : nullptr;
        if (dry && dry->IsUsed() && dry->GetMemberCount() > 0 && dry->fuel == 0 && IsAirborne(*weapon) &&
            !IsHousedOrBoarded(*dry) && !TerrainRefuelsHere(*this, *weapon, dry->col, dry->row))
            Crash(*this, country, which);
    }

    for (int which : {slot, splitSlot}) {
        // Looked up again, since a crash in the loop above may have removed the troop.
        TroopRecord* remaining = which >= 0 ? GetTroop(country, which) : nullptr;
        if (!remaining || !remaining->IsUsed())
            continue;
        if (remaining->GetMemberCount() > 0) {
            // Cargo is checked before its carrier: delivering the carrier erases what it still
            // holds.
            if (remaining->HasFlag(TF_CARRYING))
                CheckCargoDelivery(country, which);
            CheckTransportDelivery(country, which);
        } else {
            // A troop left without members gives up its hex here, after the steps that needed its
            // record.
            RemoveTroopFromHex(*this, country, which);
        }
    }
    if (hexBitGrid)
        hexBitGrid->SetAll();
}

// Carries out commands that involve no walk, so no fuel is burnt and no stop hex is checked.
// Commands not listed do nothing.
void CarryOutInPlace(VRHCGame& game, int commandCode, int32_t target1, int32_t target2)
{
    TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    if (!troop)
        return;
    switch (commandCode) {
    case CMD_FIRE: FireAtCommandTarget(game, target1, target2); break;
    case CMD_TRANSFORM: game.ExecuteTransform(); break;
    case CMD_REARM: {
        const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
        const CommandState& command = game.command;
        // A troop that is off the map but still entered as occupant gives up the layer before
        // rearming. The ownership check keeps another troop's entry untouched.
        if (weapon && !troop->IsOnMap() &&
            game.IsOccupantOnLayer(troop->col, troop->row, weapon->layer, command.actingCountry, command.actingSlot))
            game.SetOccupant(troop->col, troop->row, weapon->layer, 0, 0);
        game.ExecuteRearmInPlace(target1, target2);
        break;
    }
    case CMD_SUPPLY:
        // A first target of 1 names a particular supplier, packed in the low and high half of the
        // second; other values run the plain supply.
        if (target1 == 1)
            game.ExecuteSupplyFrom(target2 & 0xFFFF, target2 >> 16);
        else
            game.ExecuteSupply();
        break;
    case CMD_DISBAND: game.DisbandCurrentTroop(); break;
    default: break;
    }
}

// Only aircraft can get true. A hex is suitable if it is landing ground for the type or, with the
// housing rule off, holds a building that refuels it.
bool VRHCGame::IsUnsuitableStopHex(int country, int slot, int col, int row) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || !IsAirborne(*weapon))
        return false;
    if (!GetRuleOption(RO_HOUSING) && BuildingRefuelsHere(*this, country, *weapon, col, row))
        return false;
    return !OnLandingGround(*this, *weapon, col, row);
}

// Charges idle aircraft the minimum burn, crashes those that cannot pay, and then frees the
// country's troops and missiles to act again.
void VRHCGame::ConsumeAirFuelAtTurnEnd(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        TroopRecord& troop = *GetTroop(country, slot);
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        // Troops that acted are skipped because FinishMoveAndExecute has already charged their
        // minimum. The acted flags are therefore cleared only after this loop.
        if (troop.GetStatus() != 1 || troop.HasFlag(TF_IN_PRODUCTION) || troop.HasFlag(TF_ACTED) ||
            IsHousedOrBoarded(troop) || !weapon || !IsAirborne(*weapon))
            continue;
        if (!GetRuleOption(RO_HOUSING) && BuildingRefuelsHere(*this, country, *weapon, troop.col, troop.row))
            continue;
        // Landing ground spares the fuel if it has no building, if the building belongs to an
        // ally, or if the any-owner option is on. Under a neutral building, owner 0, the aircraft
        // still burns fuel.
        if (OnLandingGround(*this, *weapon, troop.col, troop.row)) {
            const BuildingRecord* building = GetBuildingAt(troop.col, troop.row);
            bool anyOwner = GetRuleOption(RO_ANY_OWNER_BASING) == 1;
            if (anyOwner || !building || (building->owner != 0 && IsAllied(building->owner - 1, country)))
                continue;
        }
        int burn = MinimumAirBurn(*this, troop, *weapon);
        // The comparison is strict: with a burn of 5, fuel 6 leaves 1, while fuel 5 ends in a
        // crash.
        if (burn < troop.fuel) {
            troop.fuel = static_cast<uint16_t>(troop.fuel - burn);
            continue;
        }
        troop.fuel = 0;
        // The position is copied because Crash removes the troop, and the redraw below still needs
        // the hex.
        HexPoint hex{troop.col, troop.row};
        Crash(*this, country, slot);
        if (hexBitGrid)
            hexBitGrid->Set(hex.col, hex.row);
        services.mainWindow->RefreshInfoPanel();
        services.mainWindow->ReshowUnitInPanel();
        services.mainWindow->GetMapWindow()->RedrawHex(hex.col, hex.row);
    }
    // Missiles sit in their own table under MISSILE_CODE_BASE + country, so both codes are walked.
    // Troops in production keep the flag until CompleteProduction clears it.
    for (int code : {country, MISSILE_CODE_BASE + country})
        for (int slot = 0; slot < GetTroopCount(code); ++slot) {
            TroopRecord& troop = *GetTroop(code, slot);
            if (troop.GetStatus() == 1 && !troop.HasFlag(TF_IN_PRODUCTION))
                troop.flags &= static_cast<uint16_t>(~TF_ACTED);
        }
    // A crash above can have changed what decides the game. The command code is set first so that
    // CheckVictory does not run under the one left over from the last command.
    if (victory.recheckFlags) {
        command.code = CMD_DISBAND;
        command.secondWord = 0;
        CheckVictory(true);
    }
}
