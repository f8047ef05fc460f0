// Whether a troop may act or disband now, who can carry, supply or rearm it, and what its
// self-destruct armament can reach.
#include "combat_values.h"
#include "game.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_weapon.h"
#include <vector>

namespace {

// Carrier planes, VTOL, helicopters and hovercraft leave a carrier on their own.
bool IsSelfLaunching(const WeaponRecord& weapon)
{
    int launch = weapon.boardingClass;
    // The first three classes must match exactly, while hovercraft is tested as a bit and may be
    // combined with others.
    return launch == BOARD_HELICOPTER || launch == BOARD_VTOL || launch == BOARD_CARRIER_PLANE ||
           (launch & BOARD_HOVERCRAFT);
}

} // namespace

// A troop in the open may act unless it has acted already. A housed one also needs no enemy beside
// it, and a boarded one needs a way off its carrier as well.
bool VRHCGame::CanTroopAct(int country, int slot, bool ignoreActed) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!t || (t.troop->HasFlag(TF_ACTED) && !ignoreActed))
        return false;
    const TroopRecord& troop = *t.troop;
    bool boarded = troop.HasFlag(TF_BOARDED);
    if (!boarded && !troop.HasFlag(TF_HOUSED))
        return true;
    // An enemy beside the hex holds back housed and boarded troops alike; troops in the open have
    // already returned true.
    if (country >= 0 && country < COUNTRY_COUNT && IsEnemyBesideTroop(*this, t, country))
        return false;
    if (!boarded)
        return true;
    // A move cost above zero means the troop's own move type can stand on the carrier's hex.
    bool canEnter = GetMoveCost(troop.col, troop.row, t.weapon->moveType) > 0;
    if (IsSelfLaunching(*t.weapon))
        return canEnter;
    // Climbs from the troop to its carrier, then to that carrier's carrier. For a troop in a truck
    // on a ship, step 0 tries the truck and step 1 the ship. The limit ends the climb even if the
    // links form a loop.
    const TroopRecord* passenger = &troop;
    for (int step = 0; step < CARRIER_CHAIN_LIMIT; ++step) {
        // Carrier links are stored plus one: a stored country 3 and slot 8 mean country 2, slot 7,
        // and a stored 0 becomes -1.
        int carrierCountry = passenger->carrierCountry - 1;
        TroopAndWeapon carrier = LookupTroopAndWeapon(*this, carrierCountry, passenger->carrierSlot - 1);
        if (!carrier)
            return false;
        // Stepping off also requires that this carrier can stay on the hex.
        if (canEnter && carrier.troop->CanStayAt(troop.col, troop.row, carrierCountry))
            return true;
        // The other way off is an air drop: a carrier flying no higher than AL_LOW, an airborne
        // troop with fuel left, and at least one hex to land on. The list serves only for its
        // count.
        std::vector<HexPoint> dropHexes;
        if (carrier.weapon->layer <= AL_LOW && (t.weapon->capabilityFlags & WCF_AIRBORNE) && troop.fuel != 0 &&
            CollectAirDropHexes(country, slot, troop.col, troop.row, dropHexes) > 0)
            return true;
        // This was the outermost carrier, so no further way off remains.
        if (!carrier.troop->HasFlag(TF_BOARDED))
            return false;
        passenger = carrier.troop;
    }
    return false;
}

bool VRHCGame::CanDisband(int country, int slot, bool moved) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    return troop && !moved && !troop->HasFlag(TF_ACTED) && turn.state.phase == FASE_ACTION &&
           (!troop->HasFlag(TF_BOARDED) || CanTroopAct(country, slot, false));
}

// Appends to out without clearing it and returns only the number added, so callers may gather
// several hexes in one list.
int VRHCGame::CollectCarriersAt(std::vector<int32_t>& out, int country, int slot, int col, int row) const
{
    size_t before = out.size();
    if (!GetTroop(country, slot))
        return 0;
    for (const TroopRef& ref : TroopsAtHex(*this, col, row)) {
        if (ref.code != country || ref.slot == slot)
            continue;
        if (const TroopRecord* carrier = GetTroop(ref.code, ref.slot))
            carrier->CollectLoadTargets(out, country, slot, country, ref.slot);
    }
    return static_cast<int>(out.size() - before);
}

bool VRHCGame::HasOtherCarrierHere(int country, int slot) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    if (!troop || !troop->HasFlag(TF_BOARDED) || troop->HasFlag(TF_ACTED))
        return false;
    std::vector<int32_t> carriers;
    CollectCarriersAt(carriers, country, slot, troop->col, troop->row);
    // The stored link is brought back to zero-based numbers and packed, so that it compares
    // directly with the collected ids.
    int32_t current = PackTroopId({troop->carrierCountry - 1, troop->carrierSlot - 1});
    for (int32_t carrier : carriers)
        if (carrier != current)
            return true;
    return false;
}

bool VRHCGame::CanBuildingServiceTroop(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (!t || !building)
        return false;
    int domain = GetWeaponDomainClass(*t.weapon);
    // Each need is matched with its own service: a building that can only refuel does not help a
    // troop that is short of ammunition alone.
    return (t.troop->NeedsFuel() && building->CanRefuel(country, domain)) ||
           (t.troop->NeedsAmmunition() && building->CanRearm(country, domain));
}

bool VRHCGame::HasSupplierAt(int country, int slot, int supplierCol, int supplierRow, int col, int row) const
{
    if (!GetTroop(country, slot))
        return false;
    std::vector<TroopRef> troops;
    GetHexTroops(supplierCol, supplierRow, troops);
    for (const TroopRef& ref : troops) {
        if (ref.code != country || ref.slot == slot)
            continue;
        const TroopRecord* supplier = GetTroop(ref.code, ref.slot);
        // The supplier is looked for on its own hex, while col and row say where the troop to be
        // supplied would stand.
        if (supplier && supplier->CanSupplyTroop(country, slot, col, row))
            return true;
    }
    return false;
}

// Appends the sources that hex offers a troop standing at col, row and returns how many were
// added. Buildings and carriers count only on the troop's own hex; a ground supplier counts there
// and on neighbours.
int VRHCGame::CollectSupplySources(std::vector<SupplySourceEntry>& out, int country, int slot, int col, int row,
                                   HexPoint hex, bool isNeighbour) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!t || !IsOnMap(hex.col, hex.row))
        return 0;
    size_t before = out.size();
    if (!isNeighbour) {
        const BuildingRecord* building = GetBuildingAt(hex.col, hex.row);
        bool housedHere = t.troop->HasFlag(TF_HOUSED) && t.troop->col == hex.col && t.troop->row == hex.row;
        // Under the housing rule the troop must already be housed here or find a free garrison
        // slot; without that rule, the building's ability to rearm is enough.
        if (building && building->CanRearm(country, GetWeaponDomainClass(*t.weapon)) &&
            (!GetRuleOption(RO_HOUSING) || housedHere || building->HasFreeGarrisonSlot()))
            out.push_back({BUILDING_TARGET_CODE, PackHexWord(hex),
                           static_cast<int16_t>(building->terrainId)});
        for (const TroopRef& ref : TroopsAtHex(*this, hex.col, hex.row)) {
            if (ref.code != country || ref.slot == slot)
                continue;
            const TroopRecord* carrier = GetTroop(ref.code, ref.slot);
            if (carrier && carrier->CanCarryTroopClass(country, slot) && carrier->GetSupplyAmmo() > 0)
                out.push_back({ref.code, static_cast<uint16_t>(ref.slot), static_cast<int16_t>(carrier->weaponId)});
        }
        TroopRef occupant{};
        // Another troop holds this layer, so the troop could not stand here beside a ground
        // supplier. Sources found so far still count; the troop itself is no obstacle.
        if (GetOccupant(hex.col, hex.row, t.weapon->layer, occupant) && !(occupant.code == country && occupant.slot == slot))
            return static_cast<int>(out.size() - before);
    }
    TroopRef ground{};
    if (GetOccupant(hex.col, hex.row, AL_GROUND, ground) && ground.code == country && ground.slot != slot) {
        const TroopRecord* supplier = GetTroop(ground.code, ground.slot);
        if (supplier && supplier->CanSupplyTroop(country, slot, col, row))
            out.push_back({ground.code, static_cast<uint16_t>(ground.slot), static_cast<int16_t>(supplier->weaponId)});
    }
    return static_cast<int>(out.size() - before);
}

int VRHCGame::ListArmChangeSources(std::vector<HexPoint>& out, int country, int slot, int col, int row, bool) const
{
    size_t before = out.size();
    std::vector<SupplySourceEntry> sources;
    // Direction -1 stands for the troop's own hex, the rest for its neighbours. A hex is listed
    // once, however many sources it offers.
    for (int direction = -1; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint hex = direction < 0 ? HexPoint{col, row} : GetNeighbourHex(col, row, direction);
        sources.clear();
        if (CollectSupplySources(sources, country, slot, col, row, hex, direction >= 0) > 0)
            out.push_back(hex);
    }
    return static_cast<int>(out.size() - before);
}

bool VRHCGame::CanRearmAt(int country, int slot, int col, int row, bool moved) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    std::vector<HexPoint> hexes;
    // A weapon without several packs has nothing to change to, so the hexes are not searched for
    // it.
    return t && t.weapon->HasSeveralPacks() && ListArmChangeSources(hexes, country, slot, col, row, moved) > 0;
}

// Takes at most one target from each hex: the first troop there that one of the self-destruct
// armaments can hit. Returns whether anything was added to out.
bool VRHCGame::CollectAdjacentTargets(std::vector<TroopRef>& out, int country, int slot, int col, int row,
                                      bool withNeighbours) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    std::vector<int> slots;
    if (!t || !t.troop->CollectSelfDestructSlots(slots))
        return false;
    size_t before = out.size();
    auto takeFirstTarget = [&](HexPoint hex, int) {
        std::vector<TroopRef> troops;
        GetHexTroops(hex.col, hex.row, troops);
        for (const TroopRef& ref : troops) {
            if (ref.country == country)
                continue;
            // Allies are judged by the attack rule alone, without a visibility test; other
            // countries' troops count only when this country can see them.
            if (IsAllied(country, ref.country) ? !GetRuleOption(RO_ATTACK_ALLIES)
                                               : !IsTroopVisibleTo(country, ref.code, ref.slot))
                continue;
            TroopAndWeapon target = LookupTroopAndWeapon(*this, ref.code, ref.slot);
            if (!target)
                continue;
            int targetClass = target.weapon->GetTargetClassForIcon();
            bool hit = false;
            // One armament with a hit rate above zero against the target's class is enough.
            for (int armament : slots)
                hit = hit || t.weapon->GetSlotHitRate(armament, targetClass) > 0;
            if (hit) {
                out.push_back(ref);
                // This leaves only the lambda, so the search goes on with the next hex.
                return;
            }
        }
    };
    if (withNeighbours)
        ForNeighboursAndSelf(*this, col, row, takeFirstTarget);
    else if (IsOnMap(col, row))
        takeFirstTarget(HexPoint{col, row}, HEX_DIRECTIONS);
    return out.size() > before;
}

bool VRHCGame::CanSelfDestruct(int country, int slot, int col, int row) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    std::vector<TroopRef> targets;
    // An armament alone is not enough: a target must be in reach on the given hex or beside it,
    // which need not be where the troop stands now.
    return troop && troop->CanSelfDestruct() && CollectAdjacentTargets(targets, country, slot, col, row, true);
}
