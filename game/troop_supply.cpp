// TroopRecord supply: the supply request with its costs, carrying it out, and the suppliers.
#include "troop.h"
#include "troop_internal.h"
#include "history.h"
#include "rule_option.h"
#include <algorithm>

using namespace troop_detail;

namespace {

// The supply part of an armament type: 2 engineering (11), 3 supplies (6), 1 every other.
int SupplyPartOf(int armamentType)
{
    // The result is used as an index into the parts of a request, so preparing and executing must
    // both choose the part through this function.
    if (armamentType == AT_SABOTAGE)
        return SP_ENGINEERING;
    if (armamentType == AT_SUPPLY)
        return SP_SUPPLIES;
    return SP_COMBAT;
}

} // namespace

// Only country and slot are read from the incoming request; the rest is rebuilt. With no weapon or
// game, or for a headquarters, the method returns right after the reset.
void TroopRecord::PrepareSupplyRequest(SupplyRequestRecord& request) const
{
    int country = request.country;
    int slot = request.slot;
    request = SupplyRequestRecord();
    request.country = country;
    request.slot = slot;
    const WeaponRecord* weapon = WeaponOf(*this);
    VRHCGame* game = OwnerGame(*this);
    if (!weapon || !game || weapon->weaponType == WT_HEADQUARTERS)
        return;
    const ArmamentPackRecord* pack = CurrentPack(*this, *weapon);
    bool paid = game->GetRuleOption(RO_PAID_SUPPLY) != 0;
    const CountryRecord* record = game->GetCountry(country);
    // A missing country record counts as no funds, so only supply that costs nothing can then be
    // offered.
    uint32_t funds = record ? record->funds : 0;
    int full = FullMembers(*weapon);
    int members = GetMemberCount();

    request.fuelNeeded = NeedsFuel() ? 1 : 0;
    // The cost scales with the members still present and is rounded up. With 3 of 4 members and 10
    // fuel missing, it is 30 / 4, so 8.
    if (paid && request.fuelNeeded)
        request.fuelCost = CeilDivide(static_cast<int64_t>(members) * (pack->fuel - fuel), full);
    // Fuel and ammunition are each compared with the full funds. With funds 10, fuel at 8 and
    // ammunition at 6 are both offered, although together they cost 14; Execute limits the amounts
    // later.
    bool fuelAffordable = funds >= static_cast<uint32_t>(request.fuelCost);
    request.fuelOffered = request.fuelChosen = request.fuelNeeded && fuelAffordable ? 1 : 0;

    for (int weaponSlot = 0; weaponSlot < WEAPON_SLOTS; ++weaponSlot) {
        if (!weapon->HasArmamentOrForm(weaponSlot))
            continue;
        int missing = GetMaxAmmunition(weaponSlot) - ammunition[weaponSlot];
        // Skips slots that are full, and also a count above the maximum, which would otherwise
        // give a negative cost.
        if (missing <= 0)
            continue;
        SupplyPart& part = request.parts[SupplyPartOf(weapon->GetSlotArmamentTypeWithForm(weaponSlot))];
        part.needed = 1;
        // Slots of the same part add up, and each is rounded up on its own: two slots at 2.5 cost
        // 3 + 3 = 6, not 5.
        if (paid)
            part.cost += CeilDivide(static_cast<int64_t>(GetSupplyPrice(weaponSlot)) * members * missing, full);
    }
    int64_t ammunitionCost = 0;
    for (const SupplyPart& part : request.parts)
        ammunitionCost += part.cost;
    // Ammunition is offered all or nothing. Parts costing 4 and 5 with funds of 8 are both
    // withheld, though either alone could be paid for.
    bool ammunitionAffordable = funds >= ammunitionCost;
    for (SupplyPart& part : request.parts)
        part.offered = part.chosen = part.needed && ammunitionAffordable ? 1 : 0;
}

bool TroopRecord::CarrierHasSupplyAmmo() const
{
    const TroopRecord* carrier = CarrierOf(*this);
    return carrier && carrier->GetSupplyAmmo() > 0;
}

bool TroopRecord::CanDrawSupplyFromCarrier() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const TroopRecord* carrier = CarrierOf(*this);
    const WeaponRecord* carrierWeapon = carrier ? WeaponOf(*carrier) : nullptr;
    if (!weapon || !carrierWeapon || weapon->weaponType == WT_HEADQUARTERS)
        return false;
    // The layer test relies on the order of the layer values: only those below AL_GROUND qualify.
    return (carrierWeapon->weaponType == WT_CARRIER || carrierWeapon->weaponType == WT_HELICOPTER_CARRIER) &&
           carrier->GetSupplyAmmo() >= 1 && weapon->layer < AL_GROUND;
}

// Neighbours are taken around this record's own position, while col and row give the shared hex
// and the place for the terrain test. The first supplier found is returned, so direction order
// decides between several; -1 means none.
int TroopRecord::FindAdjacentSupplier(int country, int slot, int col, int row) const
{
    const VRHCGame* game = OwnerGame(*this);
    if (!game)
        return -1;
    std::vector<HexPoint> hexes;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint hex = game->GetNeighbourHex(this->col, this->row, direction);
        if (!hex.IsNone())
            hexes.push_back(hex);
    }
    // The troop's own hex can hold a supplier only when stacking is allowed, and it is searched
    // last.
    if (game->GetRuleOption(RO_STACK))
        hexes.push_back({col, row});
    std::vector<TroopRef> occupants;
    for (const HexPoint& hex : hexes) {
        // The list is reused, so it is emptied to keep occupants of the previous hex out of this
        // one.
        occupants.clear();
        game->GetHexTroops(hex.col, hex.row, occupants);
        for (const TroopRef& ref : occupants) {
            if (ref.code != country || ref.slot == slot)
                continue;
            const TroopRecord* supplier = game->GetTroop(ref.code, ref.slot);
            if (supplier && supplier->CanSupplyTroop(country, slot, col, row))
                return ref.slot;
        }
    }
    return -1;
}

bool TroopRecord::CanSupplyTroop(int country, int slot, int col, int row) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const TroopRecord* target = TroopAt(*this, country, slot);
    const WeaponRecord* targetWeapon = target ? WeaponOf(*target) : nullptr;
    const VRHCGame* game = OwnerGame(*this);
    if (!weapon || !targetWeapon || !game)
        return false;
    // The supplier's type selects one bit, and the target's weapon must have that bit set. Any
    // other weapon type cannot supply at all.
    int bit = 0;
    switch (weapon->weaponType) {
    case WT_SUPPLY_VEHICLE: bit = WSF_SUPPLY_VEHICLE; break;
    case WT_TANKER: bit = WSF_TANKER; break;
    case WT_SUPPLY_SHIP: bit = WSF_SUPPLY_SHIP; break;
    default: return false;
    }
    if (!(targetWeapon->supplyFlags & bit) || GetSupplyAmmo() < 1)
        return false;
    // Only supply vehicles depend on the terrain, and a negative col or row leaves that test out.
    if (weapon->weaponType == WT_SUPPLY_VEHICLE && col >= 0 && row >= 0) {
        int baseClass = GetWeaponDomainClass(*targetWeapon);
        if (baseClass == BC_VTOL)
            return game->HexTerrainFlag4(col, row, -1);
        if (baseClass == BC_HELICOPTER)
            return game->HexTerrainFlag8(col, row, -1);
    }
    return true;
}

int SupplyRequestRecord::GetFuelCost() const
{
    return fuelOffered ? fuelCost : 0;
}

// Adds up what is offered, whether or not it is chosen, as the fuel cost does too.
int SupplyRequestRecord::GetAmmunitionCost() const
{
    int total = 0;
    for (const SupplyPart& part : parts)
        total += part.offered ? part.cost : 0;
    return total;
}

// Looks at need, not at funds: a request whose parts cannot be afforded is still not empty.
bool SupplyRequestRecord::IsEmpty() const
{
    return !fuelNeeded && !parts[0].needed && !parts[1].needed && !parts[2].needed;
}

bool SupplyRequestRecord::Execute()
{
    VRHCGame* game = GetGame();
    return game && Execute(*game);
}

// Only the choices are taken from the request. Amounts and prices are worked out again from the
// troop and the funds as they are now, so the costs shown earlier are not binding.
bool SupplyRequestRecord::Execute(VRHCGame& owner)
{
    VRHCGame* game = &owner;
    TroopRecord* troop = game->GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? WeaponOf(*troop) : nullptr;
    CountryRecord* record = game->GetCountry(country);
    // The pack index is checked before it is used to address the weapon's packs below.
    if (!weapon || !record || troop->armamentPack >= ARMAMENT_PACKS)
        return false;
    const ArmamentPackRecord& pack = weapon->packs[troop->armamentPack];
    bool paid = game->GetRuleOption(RO_PAID_SUPPLY) != 0;
    int full = FullMembers(*weapon);
    // At least 1, because the affordable amounts are divided by the member count.
    int members = std::max(troop->GetMemberCount(), 1);
    bool supplied = false;

    if (fuelChosen) {
        int before = troop->fuel;
        if (paid) {
            // This reverses the cost formula and rounds down, so the cost rounded up below stays
            // within the funds. With funds 10, full 4 and 3 members, 40 / 3 gives 13 units, which
            // cost 39 / 4, so 10.
            int64_t affordable = static_cast<int64_t>(record->funds) * full / members;
            // The inner maximum keeps fuel above the pack's level from turning into a negative
            // amount.
            int amount = static_cast<int>(std::min<int64_t>(affordable, std::max(pack.fuel - troop->fuel, 0)));
            troop->fuel = static_cast<uint16_t>(troop->fuel + amount);
            game->SpendFunds(country, CeilDivide(static_cast<int64_t>(amount) * members, full));
        } else {
            troop->fuel = pack.fuel;
        }
        supplied |= troop->fuel != before;
    }
    for (int weaponSlot = 0; weaponSlot < WEAPON_SLOTS; ++weaponSlot) {
        if (!weapon->HasArmamentOrForm(weaponSlot) ||
            !parts[SupplyPartOf(weapon->GetSlotArmamentTypeWithForm(weaponSlot))].chosen)
            continue;
        int before = troop->ammunition[weaponSlot];
        int maximum = troop->GetMaxAmmunition(weaponSlot);
        if (paid) {
            int missing = maximum - before;
            if (missing <= 0)
                continue;
            int price = troop->GetSupplyPrice(weaponSlot);
            int amount = missing;
            // A price below 1 fills the slot without payment and also avoids a division by zero.
            if (price >= 1) {
                // Funds are read again for each slot, so lower slots are served first. With funds
                // 7, price 2 and 4 of 4 members, 28 / 8 gives 3 rounds for a cost of 6.
                int64_t affordable = static_cast<int64_t>(record->funds) * full / (static_cast<int64_t>(price) * members);
                amount = static_cast<int>(std::min<int64_t>(missing, affordable));
                game->SpendFunds(country, CeilDivide(static_cast<int64_t>(price) * members * amount, full));
            }
            troop->ammunition[weaponSlot] = static_cast<uint8_t>(before + amount);
        } else {
            troop->ammunition[weaponSlot] = static_cast<uint8_t>(maximum);
        }
        supplied |= troop->ammunition[weaponSlot] != before;
    }
    // A history entry is added only if fuel or ammunition really changed, and a game without a
    // history is still supplied.
    if (supplied && game->history)
        game->history->AddSupply(*game, country, slot, 1);
    return supplied;
}
