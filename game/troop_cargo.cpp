// TroopRecord cargo: hangar assignment, loading tests, the nesting limit and the carrier group walks.
// Every walk down or up the carrier tree is bounded by the nesting limit, so that records whose
// links form a loop (a damaged file) cannot hang or overflow the stack.
#include "troop.h"
#include "troop_internal.h"
#include "rule_option.h"
#include <algorithm>

using namespace troop_detail;

namespace {

// Follows the carrier links up to the outermost carrier.
const TroopRecord* OutermostCarrier(const TroopRecord* troop, int& country, int& slot)
{
    // Only a record flagged TF_BOARDED is followed, so a troop that is not aboard is returned at
    // once with country and slot as the caller set them. A link loop ends after MAX_NESTED_CARGO +
    // 1 steps and returns whichever record was reached. A null troop skips the loop and comes back
    // as null.
    for (int depth = 0; troop && troop->HasFlag(TF_BOARDED) && depth <= MAX_NESTED_CARGO; ++depth) {
        int carrierCountry = 0;
        int carrierSlot = 0;
        const TroopRecord* carrier = CarrierOf(*troop, &carrierCountry, &carrierSlot);
        // A boarded troop whose carrier link is zero or leads to no record counts as outermost
        // itself.
        if (!carrier)
            break;
        // Record, country and slot move up together, so the outputs name the returned record and
        // not a carrier that failed to resolve.
        troop = carrier;
        country = carrierCountry;
        slot = carrierSlot;
    }
    return troop;
}

// Hangars of the carrier that its present cargo leaves free, assigned in entry order.
void FindFreeHangars(const TroopRecord& carrier, const WeaponRecord& weapon, int country, bool (&free)[8])
{
    for (bool& hangar : free)
        hangar = true;
    // The assignment is greedy: earlier entries pick first and no pick is revised, so the order of
    // entries can change which hangars stay free.
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        const TroopRecord* cargo = CarriedRecord(carrier, index, country);
        const WeaponRecord* cargoWeapon = cargo ? WeaponOf(*cargo) : nullptr;
        // An entry that is empty, or has no record or weapon, occupies no hangar here.
        if (!cargoWeapon)
            continue;
        int members = cargo->GetMemberCount();
        int best = -1;
        for (int hangar = 0; hangar < 8; ++hangar) {
            if (!free[hangar] || !(weapon.hangarMask[hangar] & cargoWeapon->boardingClass) ||
                weapon.hangarCapacity[hangar] < members)
                continue;
            // The narrowest suitable hangar wins: the lowest mask value, then the lowest capacity.
            // With masks 1 and 3, cargo of class 1 takes the hangar with mask 1 and leaves the one
            // with mask 3 for cargo of class 2. On a full tie the lower index stays.
            if (best < 0 || weapon.hangarMask[hangar] < weapon.hangarMask[best] ||
                (weapon.hangarMask[hangar] == weapon.hangarMask[best] &&
                 weapon.hangarCapacity[hangar] < weapon.hangarCapacity[best]))
                best = hangar;
        }
        // Cargo that fits no remaining hangar is passed over and blocks nothing for later entries.
        if (best >= 0)
            free[best] = false;
    }
}

// Non-civilian cargo shares its carrier's country, so only civilians (bit 15) are told apart;
// civilians have no records and therefore carry nothing themselves.
bool CarriesTroopAtDepth(const TroopRecord& carrier, int country, int slot, bool directOnly, int depth)
{
    if (depth > MAX_NESTED_CARGO)
        return false;
    // The country argument serves twice: it is the country of the troop being sought and the one
    // used to look up nested records.
    bool civilianWanted = country == CIVILIAN_COUNTRY;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int entryCountry = country;
        int number = carrier.GetCarriedTroop(index, entryCountry);
        if (number == 0)
            continue;
        bool civilianEntry = (carrier.carried[index] & 0x8000) != 0;
        // Entry numbers are one-based with 0 for empty, so number 5 means slot 4. The civilian bit
        // must agree too, because a civilian and a troop can share a slot number.
        if (number - 1 == slot && civilianEntry == civilianWanted)
            return true;
        // A search for a civilian stays among the direct entries, since the civilian country
        // cannot be used to look up the records of nested carriers.
        if (directOnly || civilianEntry || civilianWanted)
            continue;
        const TroopRecord* cargo = TroopAt(carrier, country, number - 1);
        if (cargo && CarriesTroopAtDepth(*cargo, country, slot, false, depth + 1))
            return true;
    }
    return false;
}

// Counts the entries on each level below the carrier, but not the carrier itself. Two entries, one
// of which carries three more, give 2 + 3 = 5.
int CountNestedCargoAtDepth(const TroopRecord& carrier, int country, int depth)
{
    int count = 0;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        // GetCarriedTroop may change the country it is given, so each entry starts again from the
        // carrier's country.
        int entryCountry = country;
        int number = carrier.GetCarriedTroop(index, entryCountry);
        if (number == 0)
            continue;
        // The entry is counted before its record is looked up, so civilians and entries without a
        // record count as well.
        ++count;
        const TroopRecord* cargo =
            entryCountry == CIVILIAN_COUNTRY ? nullptr : TroopAt(carrier, entryCountry, number - 1);
        // Entries at the deepest permitted level are still counted, but their own cargo is not
        // visited.
        if (cargo && depth < MAX_NESTED_CARGO)
            count += CountNestedCargoAtDepth(*cargo, entryCountry, depth + 1);
    }
    return count;
}

void MoveCarriedTroopsAtDepth(const TroopRecord& carrier, int country, int depth)
{
    if (depth > MAX_NESTED_CARGO)
        return;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        TroopRecord* cargo = CarriedRecord(carrier, index, country);
        if (!cargo)
            continue;
        // The position is written before descending, because the next level copies it from this
        // record in turn.
        cargo->col = carrier.col;
        cargo->row = carrier.row;
        MoveCarriedTroopsAtDepth(*cargo, country, depth + 1);
    }
}

// Asks whether the carrier or something nested in it can take the passenger, and stops at the
// first that can. Refusal by the guards or by the nesting limit gives up the whole branch, while a
// failed loading test still lets the cargo below be tried.
bool CanLoadNestedAtDepth(const TroopRecord& carrier, int passengerCountry, int passengerSlot, int carrierCountry,
                          int carrierSlot, int excludedCountry, int excludedSlot, int depth)
{
    if (carrierCountry < 0 || carrierCountry >= COUNTRY_COUNT || carrier.HasFlag(TF_IN_PRODUCTION) ||
        (carrierCountry == excludedCountry && carrierSlot == excludedSlot) || depth > MAX_NESTED_CARGO)
        return false;
    // CanLoadTroopAnyHangar does not test the nesting limit itself, so it has to be checked here
    // first.
    if (!carrier.FitsNestingLimit(passengerCountry, passengerSlot, carrierCountry))
        return false;
    if (carrier.CanLoadTroopAnyHangar(passengerCountry, passengerSlot, carrierCountry, carrierSlot))
        return true;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int slot = -1;
        const TroopRecord* cargo = CarriedRecord(carrier, index, carrierCountry, &slot);
        // The passenger is skipped together with everything it carries, so it can never be offered
        // a place inside itself.
        if (!cargo || (carrierCountry == passengerCountry && slot == passengerSlot))
            continue;
        // The exclusion applies to the starting carrier alone; -1, -1 matches no record further
        // down, because carrierCountry has already been checked to be at least 0.
        if (CanLoadNestedAtDepth(*cargo, passengerCountry, passengerSlot, carrierCountry, slot, -1, -1, depth + 1))
            return true;
    }
    return false;
}

void CollectLoadTargetsAtDepth(const TroopRecord& carrier, std::vector<int32_t>& targets, int passengerCountry,
                               int passengerSlot, int carrierCountry, int carrierSlot, int depth)
{
    // Stopping at the passenger keeps both it and its own cargo out of the targets.
    if (carrierCountry < 0 || carrierCountry >= COUNTRY_COUNT || carrier.HasFlag(TF_IN_PRODUCTION) ||
        (carrierCountry == passengerCountry && carrierSlot == passengerSlot) || depth > MAX_NESTED_CARGO)
        return;
    // A carrier is listed before its cargo, and one that cannot load the passenger is still
    // searched for nested carriers that can.
    if (carrier.CanLoadTroopAnyHangar(passengerCountry, passengerSlot, carrierCountry, carrierSlot))
        targets.push_back(PackTroopId({carrierCountry, carrierSlot}));
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int slot = -1;
        const TroopRecord* cargo = CarriedRecord(carrier, index, carrierCountry, &slot);
        if (cargo)
            CollectLoadTargetsAtDepth(*cargo, targets, passengerCountry, passengerSlot, carrierCountry, slot, depth + 1);
    }
}

// The loading tests shared by CanLoadTroop and CanLoadTroopAnyHangar, after the nesting test.
bool PassesLoadTests(const TroopRecord& carrier, const TroopRecord& passenger, int passengerCountry, int passengerSlot,
                     int carrierCountry, int carrierSlot, int col, int row, bool baseTest, bool carriedPassesHangar)
{
    const WeaponRecord* passengerWeapon = WeaponOf(passenger);
    if (!passengerWeapon)
        return false;
    // FindFreeHangars already counts a direct passenger as occupying a hangar. Without this
    // exemption, a carrier with one hangar would refuse the very troop that stands in it.
    bool hangar = carriedPassesHangar && passengerCountry == carrierCountry &&
                  carrier.CarriesTroop(passengerCountry, passengerSlot, true);
    if (!hangar &&
        !carrier.HasFreeHangar(passengerWeapon->boardingClass, passenger.GetMemberCount(), carrierCountry))
        return false;
    VRHCGame* game = OwnerGame(carrier);
    // BOARD_ANYWHERE makes the place irrelevant, so the location test and its need for a game are
    // skipped.
    if (!(passengerWeapon->boardingClass & BOARD_ANYWHERE) &&
        (!game ||
         !CanBoardAtLocation(*game, carrierCountry, carrierSlot, passengerCountry, passengerSlot, col, row, baseTest)))
        return false;
    // Equal strength is enough; the rule refuses only a passenger with more strength steps than
    // the carrier.
    if (RuleOn(carrier, RO_CARGO_STRENGTH_LIMIT) && carrier.GetStrengthSteps() < passenger.GetStrengthSteps())
        return false;
    return true;
}

} // namespace

// Call this after the carrier's own col and row have been set, since the cargo at each level takes
// over the position found there. The country is the carrier's and is used to look up its entries.
void TroopRecord::MoveCarriedTroops(int country)
{
    MoveCarriedTroopsAtDepth(*this, country, 0);
}

bool TroopRecord::HasFreeHangar(int boardingMask, int memberCount, int country) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon)
        return false;
    bool free[8];
    // Free hangars are worked out from the present cargo on each call and are not stored, so a
    // change to the carried entries shows at the next test. The country must be the carrier's for
    // those entries to resolve.
    FindFreeHangars(*this, *weapon, country, free);
    for (int hangar = 0; hangar < 8; ++hangar) {
        // One shared bit between the masks is enough, and a hangar whose capacity equals the
        // member count still fits.
        if (free[hangar] && (weapon->hangarMask[hangar] & boardingMask) && weapon->hangarCapacity[hangar] >= memberCount)
            return true;
    }
    return false;
}

// Capacity is not considered here, so a result above zero does not promise that HasFreeHangar
// succeeds for a troop with many members.
int TroopRecord::CountFreeHangars(int boardingMask, int country) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon)
        return 0;
    bool free[8];
    FindFreeHangars(*this, *weapon, country, free);
    int count = 0;
    for (int hangar = 0; hangar < 8; ++hangar)
        count += free[hangar] && (weapon->hangarMask[hangar] & boardingMask) ? 1 : 0;
    return count;
}

bool TroopRecord::CanLoad(int country, int weaponId) const
{
    const VRHCGame* game = OwnerGame(*this);
    const WeaponRecord* passenger = game ? game->GetWeapon(weaponId) : nullptr;
    return passenger && HasFreeHangar(passenger->boardingClass, GetMemberCount(), country);
}

// Ignores the present cargo and compares only class and member count with the hangars. A full
// carrier can therefore return true here while HasFreeHangar returns false.
bool TroopRecord::CanCarryTroopClass(int country, int slot) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const TroopRecord* other = TroopAt(*this, country, slot);
    const WeaponRecord* otherWeapon = other ? WeaponOf(*other) : nullptr;
    if (!weapon || !otherWeapon)
        return false;
    int members = other->GetMemberCount();
    for (int hangar = 0; hangar < 8; ++hangar) {
        if ((weapon->hangarMask[hangar] & otherWeapon->boardingClass) && weapon->hangarCapacity[hangar] >= members)
            return true;
    }
    return false;
}

// Loading needs both a suitable free hangar and an empty carried entry; if either is lacking,
// nothing is changed. The passenger is held as const, so this method does not itself write the
// carrier links or TF_BOARDED that the upward walk reads.
bool TroopRecord::LoadTroop(int country, int slot, int carrierCountry)
{
    const TroopRecord* passenger = TroopAt(*this, country, slot);
    const WeaponRecord* weapon = passenger ? WeaponOf(*passenger) : nullptr;
    if (!weapon || !HasFreeHangar(weapon->boardingClass, passenger->GetMemberCount(), carrierCountry))
        return false;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        if (carried[index] != 0)
            continue;
        if (country == CIVILIAN_COUNTRY)
            SetCarriedCivilianTroop(index, slot);
        else
            SetCarriedTroop(index, slot);
        flags |= TF_CARRYING;
        return true;
    }
    return false;
}

// Removes the first matching entry and keeps scanning, because TF_CARRYING may be cleared only
// when nothing else is aboard. With two troops aboard, unloading one finds the other and keeps the
// flag.
void TroopRecord::UnloadTroop(int country, int slot)
{
    bool civilian = country == CIVILIAN_COUNTRY;
    bool any = false;
    bool removed = false;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int entryCountry = -1;
        int number = GetCarriedTroop(index, entryCountry);
        if (number == 0)
            continue;
        // A duplicate entry of the same troop is not removed with the first; it counts as
        // remaining cargo.
        if (!removed && number - 1 == slot && (entryCountry == CIVILIAN_COUNTRY) == civilian) {
            ClearCarriedTroop(index);
            removed = true;
            continue;
        }
        any = true;
    }
    if (!any)
        flags &= static_cast<uint16_t>(~TF_CARRYING);
}

bool TroopRecord::CarriesTroop(int country, int slot, bool directOnly) const
{
    return CarriesTroopAtDepth(*this, country, slot, directOnly, 0);
}

int TroopRecord::CountNestedCargo(int country) const
{
    return CountNestedCargoAtDepth(*this, country, 0);
}

bool TroopRecord::FitsNestingLimit(int passengerCountry, int passengerSlot, int carrierCountry) const
{
    // A passenger already aboard at some level is part of the count, so moving it must not add it
    // a second time.
    if (CarriesTroop(passengerCountry, passengerSlot, false))
        return true;
    const TroopRecord* passenger = TroopAt(*this, passengerCountry, passengerSlot);
    int passengerCargo = passenger ? passenger->CountNestedCargo(passengerCountry) : 0;
    // The passenger counts as one on top of its own cargo. A carrier with 3 nested entries and a
    // passenger carrying 1 give 3 + 1 + 1 = 5, which must not exceed MAX_NESTED_CARGO.
    return CountNestedCargo(carrierCountry) + passengerCargo + 1 <= MAX_NESTED_CARGO;
}

bool TroopRecord::CanLoadTroop(int passengerCountry, int passengerSlot, int carrierCountry, int carrierSlot, int col,
                               int row, bool baseTest) const
{
    if (carrierCountry < 0 || carrierCountry >= COUNTRY_COUNT || HasFlag(TF_IN_PRODUCTION))
        return false;
    const TroopRecord* passenger = TroopAt(*this, passengerCountry, passengerSlot);
    if (!passenger || !FitsNestingLimit(passengerCountry, passengerSlot, carrierCountry))
        return false;
    // The final false means that a passenger already aboard gets no exemption and needs another
    // free hangar.
    return PassesLoadTests(*this, *passenger, passengerCountry, passengerSlot, carrierCountry, carrierSlot, col, row,
                           baseTest, false);
}

// Leaves out the nesting limit, so a caller that depends on it must call FitsNestingLimit as well.
// The -1 position stands for where the outermost carrier is, and the false base test selects the
// stricter CanStayAt.
bool TroopRecord::CanLoadTroopAnyHangar(int passengerCountry, int passengerSlot, int carrierCountry,
                                        int carrierSlot) const
{
    if (carrierCountry < 0 || carrierCountry >= COUNTRY_COUNT || HasFlag(TF_IN_PRODUCTION))
        return false;
    const TroopRecord* passenger = TroopAt(*this, passengerCountry, passengerSlot);
    if (!passenger)
        return false;
    return PassesLoadTests(*this, *passenger, passengerCountry, passengerSlot, carrierCountry, carrierSlot, -1, -1,
                           false, true);
}

bool TroopRecord::CanLoadTroopNested(int passengerCountry, int passengerSlot, int carrierCountry, int carrierSlot,
                                     int excludedCountry, int excludedSlot) const
{
    return CanLoadNestedAtDepth(*this, passengerCountry, passengerSlot, carrierCountry, carrierSlot, excludedCountry,
                                excludedSlot, 0);
}

// Targets are appended and the vector is not cleared, so results from several carriers can be
// gathered in one list.
void TroopRecord::CollectLoadTargets(std::vector<int32_t>& targets, int passengerCountry, int passengerSlot,
                                     int carrierCountry, int carrierSlot) const
{
    CollectLoadTargetsAtDepth(*this, targets, passengerCountry, passengerSlot, carrierCountry, carrierSlot, 0);
}

bool TroopRecord::CanStayAt(int col, int row, int country) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const VRHCGame* game = OwnerGame(*this);
    if (!weapon || !game || !weapon->CanBaseAt(col, row, country))
        return false;
    // Housing matters only with the rule on, for a weapon outside the ground layer, on a hex with
    // a building. In other cases passing CanBaseAt is enough.
    if (!game->GetRuleOption(RO_HOUSING) || weapon->layer == AL_GROUND || game->GetBuildingIndexAt(col, row) < 0)
        return true;
    const TerrainRecord* terrain = game->GetEffectiveTerrain(col, row);
    int terrainFlags = terrain ? terrain->flags : 0;
    int baseClass = GetWeaponDomainClass(*weapon);
    bool terrainAdmits = (baseClass == BC_VTOL && (terrainFlags & TERRAIN_VTOL_LANDING)) ||
                         (baseClass == BC_HELICOPTER && (terrainFlags & TERRAIN_HELICOPTER_LANDING));
    // On a building hex the terrain must offer a landing place for the weapon's own domain class;
    // failing that, the troop must already be flagged as housed.
    return terrainAdmits || HasFlag(TF_HOUSED);
}

// Uses the game from GetGame and refuses when there is none; code that works on a particular game
// should call the overload that takes it.
bool CanBoardAtLocation(int carrierCountry, int carrierSlot, int passengerCountry, int passengerSlot, int col,
                        int row, bool baseTest)
{
    VRHCGame* game = GetGame();
    return game && CanBoardAtLocation(*game, carrierCountry, carrierSlot, passengerCountry, passengerSlot, col, row,
                                      baseTest);
}

bool CanBoardAtLocation(VRHCGame& game, int carrierCountry, int carrierSlot, int passengerCountry, int passengerSlot,
                        int col, int row, bool baseTest)
{
    const TroopRecord* passenger = game.GetTroop(passengerCountry, passengerSlot);
    const WeaponRecord* passengerWeapon = passenger ? WeaponOf(*passenger) : nullptr;
    if (passengerWeapon && (passengerWeapon->boardingClass & BOARD_ANYWHERE))
        return true;
    int outerCountry = carrierCountry;
    int outerSlot = carrierSlot;
    // The outermost carrier decides the location, because a nested carrier stands wherever that
    // one stands. If the carrier is not aboard anything, it is its own outermost carrier.
    const TroopRecord* outer = OutermostCarrier(game.GetTroop(carrierCountry, carrierSlot), outerCountry, outerSlot);
    const WeaponRecord* outerWeapon = outer ? WeaponOf(*outer) : nullptr;
    if (!outerWeapon)
        return false;
    // Only col is tested for -1, and then both coordinates are replaced, so a row passed along
    // with it is ignored.
    if (col == -1) {
        col = outer->col;
        row = outer->row;
    }
    // CanStayAt includes CanBaseAt and adds the housing rule, so the base test is the more lenient
    // of the two.
    bool allowed = baseTest ? outerWeapon->CanBaseAt(col, row, carrierCountry) : outer->CanStayAt(col, row, carrierCountry);
    if (allowed || !passenger || !passenger->HasFlag(TF_BOARDED))
        return allowed;
    // A move inside one carrier group is always allowed.
    int passengerOuterCountry = passengerCountry;
    int passengerOuterSlot = passengerSlot;
    OutermostCarrier(passenger, passengerOuterCountry, passengerOuterSlot);
    // Country and slot are both compared because slot numbers repeat between countries. Two troops
    // deep in different branches of one outermost carrier still match.
    return passengerOuterCountry == outerCountry && passengerOuterSlot == outerSlot;
}
