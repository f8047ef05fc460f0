// Cargo think actions: ground troops boarding a transport, and the transport carrying them to its
// landing or drop hex.
#include "think_transport.h"
#include "think_orders.h"
#include "think_shared_actions.h"
#include "think_terms.h"
#include "game.h"
#include "move_range.h"
#include <vector>

namespace {

// Brings ground troops and transports together and carries the cargo to its target. The two sides
// meet only through their orders: a boarder stores the transport's slot and hex, and the transport
// looks for boarders by scanning the country's troops for that slot. A transport leaves once
// nobody is still on the way to it and, for a landing, once its wait for more cargo is over. Cargo
// aboard holds its position until the transport stands on its target; there a landing transport
// changes to the unloading order, which also closes it to new boarders.
constexpr int CARGO_WAIT_TURNS = 3;
constexpr int INFANTRY_CARRY_CLASS = 2;
constexpr int VEHICLE_LOAD_CLASSES = 0x1E;
constexpr int MAX_OTHER_INFANTRY_BOARDERS = 2;

int PackMove(const TroopRecord& troop, const WeaponRecord& weapon)
{
    // An out-of-range armament pack is read as pack 0, so the table is never indexed past its end.
    return weapon.packs[troop.armamentPack < ARMAMENT_PACKS ? troop.armamentPack : 0].normalMove;
}

bool IsAboard(const TroopRecord& troop, int country, int carrierSlot)
{
    // The troop stores its carrier's country and slot plus one, while the arguments count from
    // zero: slot 6 is compared with 7.
    return troop.HasFlag(TF_BOARDED) && troop.carrierCountry == country + 1 && troop.carrierSlot == carrierSlot + 1;
}

// The cargo stays aboard only while its transport is on the way to a landing or drop hex. Once there the
// transport unloads; a transport with no such order (a ferry, one that found no landing, one that has
// taken the unloading order in the move that reached its hex) would otherwise keep the cargo for good.
bool IsCarryingToTarget(const TroopRecord& transport)
{
    const ThinkOrder order = ReadThinkOrder(transport);
    return (order.kind == TOK_LANDING_TARGET || order.kind == TOK_AIRDROP_TARGET) &&
           !(UnpackHexWord(order.a) == HexPoint{transport.col, transport.row});
}

} // namespace

// ---- boarding ----

bool VRHCThinkBoardTransportAction::PlanA()
{
    TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_BOARD_TRANSPORT)
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    const TroopRecord* transport = game.GetTroop(country, order.a);
    if (IsAboard(*troop, country, order.a)) {
        // Cargo aboard is held only while the transport is under way; on arrival its boarding
        // order is cleared, which frees it to leave.
        if (transport && IsCarryingToTarget(*transport))
            HoldPosition(*this);
        else
            ClearThinkOrder(*troop);
        // The troop is dealt with either way, so Execute must not send it towards the transport
        // again.
        handled = 1;
        return true;
    }
    // The order remembers where the transport stood. If it has moved since, or can no longer load
    // the troop, the order is dropped and PlanB may choose another transport.
    if (transport && IsTroopActive(*transport) && UnpackHexWord(order.b) == HexPoint{transport->col, transport->row} &&
        transport->CanLoadTroop(country, slot, country, order.a, -1, -1, false))
        return true;
    ClearThinkOrder(*troop);
    return false;
}

// Tests one transport for PlanB, which has already made sure that the troop, its weapon and its
// reach exist; they are used here without a check.
bool VRHCThinkBoardTransportAction::MayBoard(int candidate, int range)
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const TroopRecord* transport = game.GetTroop(country, candidate);
    const WeaponRecord* transportWeapon = transport ? game.GetWeapon(transport->weaponId) : nullptr;
    if (!transportWeapon || !IsTroopActive(*transport))
        return false;
    const ThinkOrder order = ReadThinkOrder(*transport);
    // A transport that is putting its cargo ashore must not be filled again at the same time.
    if (order.kind == TOK_UNLOADING)
        return false;
    // With a landing order the carry test is left out and CanLoadTroop below decides alone; with
    // another order the weapon must carry this class or offer a drop ride.
    if (order.kind != TOK_LANDING_TARGET) {
        // A faster aircraft that carries nothing yet may take an air-droppable troop to its drop.
        const bool dropRide = (weapon->capabilityFlags & WCF_AIRBORNE) &&
                              PackMove(*transport, *transportWeapon) > PackMove(*troop, *weapon) &&
                              !transport->HasFlag(TF_CARRYING);
        if (!transportWeapon->CanCarry(weapon->boardingClass) && !dropRide)
            return false;
    }
    // A negative cost means the transport's hex is not reached; it has to be tested apart, because
    // it would pass the range comparison.
    const int cost = reach.scoped->GetReachCost(transport->col, transport->row, -1);
    if (cost < 0 || cost > range || !transport->CanLoadTroop(country, slot, country, candidate, -1, -1, false))
        return false;
    const bool infantry = weapon->weaponType == AWT_INFANTRY;
    const int boarders = CountBoardersOfType(candidate, weapon->weaponType);
    // Infantry is refused once two boarders of its type are counted, any other type as soon as
    // there is one, so that one transport gets a mixed load.
    if (infantry ? boarders >= MAX_OTHER_INFANTRY_BOARDERS : boarders > 0)
        return false;
    // A troop of the vehicle classes may board only if more than one infantry hangar is free: with
    // exactly one left it is refused, and that place stays open for infantry.
    return infantry || !(weapon->boardingClass & VEHICLE_LOAD_CLASSES) ||
           transport->CountFreeHangars(INFANTRY_CARRY_CLASS, country) > 1;
}

bool VRHCThinkBoardTransportAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || troop->HasFlag(TF_BOARDED))
        return false;
    const int region = GetThinkRegionId(game, troop->col, troop->row);
    const HexPoint home = game.GetHomeHex(country);
    const bool targetsHere = RegionHasTargets(game, region);
    // Already where the fighting is.
    if (region > 0 && region != GetThinkRegionId(game, home.col, home.row) && targetsHere)
        return false;
    // With targets in its own region the troop goes no farther than two turns' movement for a
    // ride: 5 move points give a range of 10. Without targets its whole fuel counts.
    const int range = targetsHere ? 2 * troop->GetMovePoints() : troop->fuel;
    std::vector<int> candidates;
    for (int other = 0; other < game.GetTroopCount(country); ++other)
        if (other != slot && MayBoard(other, range))
            candidates.push_back(other);
    if (candidates.empty())
        return false;
    const int chosen = candidates[static_cast<size_t>(game.GetRandom(0, static_cast<int>(candidates.size()) - 1))];
    TroopRecord* transport = game.GetTroop(country, chosen);
    ThinkOrder order{TOK_BOARD_TRANSPORT};
    order.a = static_cast<uint16_t>(chosen);
    // The transport's present hex is stored so that PlanA can notice later that it has moved.
    order.b = PackHexWord({transport->col, transport->row});
    WriteThinkOrder(*troop, order);
    const WeaponRecord* transportWeapon = game.GetWeapon(transport->weaponId);
    // An empty transport that nobody else is boarding is turned over to the drop at once. The
    // order replaces the one it had and names no hex yet; the drop is planned when the transport
    // acts.
    if ((weapon->capabilityFlags & WCF_AIRBORNE) && transportWeapon && transportWeapon->layer <= AL_LOW &&
        !transport->HasFlag(TF_CARRYING) && CountBoardersOfType(chosen, AWT_ANY) == 0)
        WriteThinkOrder(*transport, ThinkOrder{TOK_AIRDROP_TARGET});
    return true;
}

int VRHCThinkBoardTransportAction::Execute()
{
    const TroopRecord* troop = Troop();
    if (handled || !troop)
        return 0;
    const int carrier = ReadThinkOrder(*troop).a;
    const TroopRecord* transport = game.GetTroop(country, carrier);
    if (!transport || !IsTroopActive(*transport))
        return 0;
    // If the transport cannot load the troop at this moment, the troop still moves to its hex, but
    // without asking to board.
    const bool loads = transport->CanLoadTroop(country, slot, country, carrier, -1, -1, false);
    return MoveAndAct(transport->col, transport->row, loads ? AP_BOARD : AP_MOVE, country, carrier);
}

// ---- delivering ----

// An air transport carrying an air-droppable troop takes the drop order for it; the drop hex must be
// one to drop on, not where the transport stands.
bool VRHCThinkDeliverCargoAction::PlanDropOrder()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (troop->order.kind != TOK_AIRDROP_TARGET && weapon->layer <= AL_LOW && troop->HasFlag(TF_CARRYING)) {
        for (int entry = 0; entry < CARRIED_ENTRIES; ++entry) {
            int cargoCountry = -1;
            // Carried entries are numbered from one, so an empty entry gives -1 here and is passed
            // over, as is cargo of another country.
            const int cargoSlot = troop->GetCarriedTroop(entry, cargoCountry) - 1;
            TroopRecord* cargo = cargoSlot >= 0 && cargoCountry == country ? game.GetTroop(country, cargoSlot) : nullptr;
            const WeaponRecord* cargoWeapon = cargo ? game.GetWeapon(cargo->weaponId) : nullptr;
            if (!cargoWeapon || !(cargoWeapon->capabilityFlags & WCF_AIRBORNE))
                continue;
            WriteThinkOrder(*troop, ThinkOrder{TOK_AIRDROP_TARGET});
            // Cargo that came aboard without a boarding order gets one naming this transport,
            // because that order is what keeps it aboard on the way. Its hex is not needed: for a
            // troop aboard, PlanA reads the slot alone.
            if (cargo->order.kind != TOK_BOARD_TRANSPORT) {
                ThinkOrder board{TOK_BOARD_TRANSPORT};
                board.a = static_cast<uint16_t>(slot);
                WriteThinkOrder(*cargo, board);
            }
            break;
        }
    }
    if (troop->order.kind != TOK_AIRDROP_TARGET)
        return false;
    // A zero here means that no drop hex has been chosen. The order is read again afterwards
    // because the planning writes to the troop, not to a local copy.
    if (ReadThinkOrder(*troop).b == 0)
        PlanAirDrop();
    const ThinkOrder order = ReadThinkOrder(*troop);
    return game.IsAirDropHex(order.col, order.row) && !(HexPoint{order.col, order.row} == HexPoint{troop->col, troop->row});
}

bool VRHCThinkDeliverCargoAction::PlanA()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    if (order.kind == TOK_LANDING_TARGET) {
        const HexPoint target = UnpackHexWord(order.a);
        // A landing order lapses when the hex no longer takes this weapon, the transport already
        // stands there, or the region has nothing left to take.
        if (!weapon->CanBaseAt(target.col, target.row, country) || target == HexPoint{troop->col, troop->row} ||
            !RegionHasTargets(game, GetThinkRegionId(game, target.col, target.row)))
            return false;
    } else if (!PlanDropOrder()) {
        return false;
    }
    // With nothing aboard and nobody coming there is nothing to deliver.
    return troop->HasFlag(TF_CARRYING) || CountBoardersOfType(slot, AWT_ANY) > 0;
}

bool VRHCThinkDeliverCargoAction::IsWaitingForBoarders()
{
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* boarder = game.GetTroop(country, other);
        if (other != slot && boarder && IsTroopActive(*boarder) && boarder->order.kind == TOK_BOARD_TRANSPORT &&
            ReadThinkOrder(*boarder).a == slot && !IsAboard(*boarder, country, slot))
            return true;
    }
    return false;
}

// At a base, without infantry aboard and with room for more, the transport waits up to three turns,
// counting each turn once however often the action runs in it.
bool VRHCThinkDeliverCargoAction::WaitsForMoreCargo()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!weapon->CanBaseAt(troop->col, troop->row, country) || troop->FindCarriedByWeaponType(country, AWT_INFANTRY) ||
        troop->CountFreeHangars(INFANTRY_CARRY_CLASS, country) == 0)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    const uint16_t turn = static_cast<uint16_t>(game.turn.state.turn);
    // Zero starts the count and c keeps the turn last counted. Started on turn 10, b is 3, then 2
    // on turn 11 and 1 on turn 12; on turn 13 it reaches 0 and the transport leaves.
    if (order.b == 0) {
        order.b = CARGO_WAIT_TURNS;
        order.c = turn;
    } else if (order.c != turn) {
        --order.b;
        order.c = turn;
    }
    // The count lives in the order beside the landing hex, so it must be written back or the wait
    // would start afresh on each call.
    WriteThinkOrder(*troop, order);
    return order.b > 0;
}

int VRHCThinkDeliverCargoAction::Execute()
{
    // Set before the checks, so that a transport that stays to wait also ends its row.
    done = 1;
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !troop->HasFlag(TF_CARRYING) || IsWaitingForBoarders())
        return 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    const bool landing = order.kind == TOK_LANDING_TARGET;
    if (landing && WaitsForMoreCargo())
        return 0;
    const HexPoint target = landing ? UnpackHexWord(order.a) : HexPoint{order.col, order.row};
    // Any purpose but entering is replaced, so outside a housing building the transport travels
    // with its own kind of move.
    const int purpose = ChooseHousingPurpose(game, country, *weapon, target.col, target.row) == AP_ENTER_BUILDING
                            ? AP_ENTER_BUILDING
                            : AP_MOVE_ALONG_2;
    MoveAndAct(target.col, target.row, purpose, 0, 0);
    // The troop is looked up again because the move may have changed its hex or removed it. Short
    // of the target it keeps the landing order and continues later.
    TroopRecord* moved = Troop();
    if (landing && moved && HexPoint{moved->col, moved->row} == target)
        WriteThinkOrder(*moved, ThinkOrder{TOK_UNLOADING});
    return 0;
}
