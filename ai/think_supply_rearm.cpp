// The armament-pack chooser and the ammunition and fuel thresholds of the supply actions.
#include "think_supply.h"
#include "think_terms.h"
#include "game.h"

// Away from the sea surface only the slot that fires the current pack counts. A pack out of range,
// or one for which no slot is found, reads as not low.
bool IsAmmunitionLow(const TroopRecord& troop, const WeaponRecord& weapon)
{
    if (weapon.layer != AL_SEA) {
        if (troop.armamentPack >= ARMAMENT_PACKS)
            return false;
        const int first = weapon.ChooseSlotForPack(troop.armamentPack);
        return first >= 0 && troop.ammunition[first] == 0;
    }
    int empty = 0;
    int held = 0;
    int full = 0;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        const int most = troop.GetMaxAmmunition(slot);
        if (most <= 0)
            continue;
        full += most;
        held += troop.ammunition[slot];
        if (troop.ammunition[slot] == 0)
            ++empty;
    }
    // Adding 9 before dividing rounds the limit up: a full load of 12 gives 57 / 10 = 5, so 4
    // rounds left are low and 5 are not. With no armed slot at all, the limit is 0 and the answer
    // is false.
    return empty > 1 || held < (4 * full + 9) / 10;
}

bool IsBelowHalfFuel(const TroopRecord& troop, const WeaponRecord& weapon)
{
    const int capacity = troop.armamentPack < ARMAMENT_PACKS ? weapon.packs[troop.armamentPack].fuel : 0;
    // Doubling the fuel avoids rounding the half: with a capacity of 75, 37 is below half (74 <
    // 75) and 38 is not.
    return 2 * troop.fuel < capacity;
}

// Takes the enemy head count once, so a chooser describes the moment it was built. Without a valid
// main enemy the counts stay at zero and no pack becomes a candidate.
VRHCRearmPackChooser::VRHCRearmPackChooser(VRHCGame& game, int country, int slot, int building)
    : country(country), slot(slot), building(building), game(game)
{
    const CountryRecord* record = game.GetCountry(country);
    const int enemy = record ? record->mainEnemy : CIVILIAN_COUNTRY;
    if (enemy < 0 || enemy >= COUNTRY_COUNT)
        return;
    for (int other = 0; other < game.GetTroopCount(enemy); ++other) {
        const TroopRecord* troop = game.GetTroop(enemy, other);
        const WeaponRecord* weapon = troop && IsTroopActive(*troop) ? game.GetWeapon(troop->weaponId) : nullptr;
        if (weapon && weapon->layer < ALTITUDE_LAYERS)
            ++enemies[weapon->layer];
    }
}

bool VRHCRearmPackChooser::HasEnemiesOn(int layer) const
{
    // The range check lets callers pass the result of GetBestTargetLayer straight in.
    return layer >= 0 && layer < ALTITUDE_LAYERS && enemies[layer] > 0;
}

void VRHCRearmPackChooser::ListCandidates(std::vector<int>& out) const
{
    out.clear();
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return;
    // Packs whose best target layer holds enemies come first. Only when there are none does the
    // second pass accept packs that can merely attack such a layer.
    for (int pack = 0; pack < ARMAMENT_PACKS; ++pack)
        if (weapon->IsPackUsable(pack) && HasEnemiesOn(weapon->GetBestTargetLayer(pack)))
            out.push_back(pack);
    if (!out.empty())
        return;
    for (int pack = 0; pack < ARMAMENT_PACKS; ++pack) {
        if (!weapon->IsPackUsable(pack))
            continue;
        for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer)
            if (HasEnemiesOn(layer) && weapon->CanPackAttackLayer(pack, layer)) {
                out.push_back(pack);
                // One match is enough; going on would list the pack once per layer and weight the
                // random draw in Choose.
                break;
            }
    }
}

int VRHCRearmPackChooser::Choose()
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || troop->armamentPack >= ARMAMENT_PACKS)
        return -1;
    if (building != -1) {
        // Building 0 stands for a hex without a building and ends here like a building that cannot
        // rearm this troop; only -1 skips the test.
        const BuildingRecord* at = building > 0 ? game.GetBuilding(building - 1) : nullptr;
        if (!at || !at->CanRearm(country, GetWeaponDomainClass(*weapon)))
            return -1;
    }
    if (!weapon->HasSeveralPacks() || HasEnemiesOn(weapon->GetBestTargetLayer(troop->armamentPack)))
        return -1;
    std::vector<int> candidates;
    ListCandidates(candidates);
    if (candidates.empty())
        return -1;
    return candidates[static_cast<size_t>(game.GetRandom(0, static_cast<int>(candidates.size()) - 1))];
}

// With nothing to change to (no main enemy, or none of its troops within any pack's reach), the
// current pack stays useful: a trip to rearm could not choose another.
bool VRHCRearmPackChooser::IsCurrentPackUseful()
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    std::vector<int> candidates;
    ListCandidates(candidates);
    if (!troop || candidates.empty())
        return true;
    for (int pack : candidates)
        if (pack == troop->armamentPack)
            return true;
    return false;
}

void ChooseRearmAtBuilding(VRHCGame& game, int country, int slot, HexPoint hex, int& purpose, int32_t& pack,
                           int32_t& source)
{
    VRHCRearmPackChooser chooser(game, country, slot, game.GetBuildingIndexAt(hex.col, hex.row) + 1);
    const int chosen = chooser.Choose();
    // Without a pack the three outputs keep the caller's values, so a purpose set beforehand, such
    // as entering the building, still holds.
    if (chosen < 0)
        return;
    purpose = AP_REARM;
    pack = chosen;
    source = 8;   // the rules read a source above 7 as a building
}
