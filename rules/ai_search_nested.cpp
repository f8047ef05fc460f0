// The computer player's small nested searches and the air danger map.
#include "ai_search_nested.h"
#include "combat_values.h"
#include "game.h"
#include "hex_grids.h"
#include "rule_terms.h"
#include "troop_weapon.h"

namespace {

// Small yes-or-no questions about the surroundings of a hex, plus two searches that write the
// visited hexes into a map. A caller runs a search over rings; Visit sees one hex at a time and
// leaves its answer in flags, a hit or the caller's buffer. Searches that need just one match also
// set stop. BuildAirDangerMap is built on top of this, running one marking search per dangerous
// troop into a shared map.
constexpr int TRANSFORM_CHECKED_TYPE = 35;
constexpr int DEEP_WATER_A = 29;
constexpr int DEEP_WATER_B = 30;

} // namespace

VRHCWeaponTypeTroopSearch::VRHCWeaponTypeTroopSearch(int country, int weaponType)
    : VRHCWeaponTypeTroopSearch(*GetGame(), country, weaponType)
{
}

VRHCWeaponTypeTroopSearch::VRHCWeaponTypeTroopSearch(VRHCGame& game, int country, int weaponType)
    : VRHCHexSearch(&game), country(country), weaponType(weaponType), game(*GetSearchGame())
{
}

void VRHCWeaponTypeTroopSearch::Visit(int col, int row)
{
    // Once a match is recorded, further visits return before the troop list is built.
    if (found)
        return;
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    for (const TroopRef& ref : troops) {
        TroopAndWeapon t = LookupTroopAndWeapon(game, ref.code, ref.slot);
        if (ref.code != country || !t || t.weapon->weaponType != weaponType)
            continue;
        if (weaponType == TRANSFORM_CHECKED_TYPE) {
            const WeaponRecord* form = t.weapon->GetTransformForm();
            // The comparison includes equality: with a high-altitude search value of 4, a form
            // with 4 or more rules the troop out, while one with 3 lets it count. Skipping moves
            // on to the next troop on the hex, so another can still match.
            if (form && form->search[AL_HIGH] >= t.weapon->search[AL_HIGH])
                continue;
        }
        found = 1;
        stop = 1;
        return;
    }
}

void VRHCScopeMarkSearch::Visit(int col, int row)
{
    // The packed hex is a bit number: column 5, row 2 gives 5 + 2 x 256 = 517, which is bit 5 of
    // byte 64. OR keeps bits set by earlier visits or runs, so several scopes can be merged in one
    // buffer.
    int bit = PackHexWord({col, row});
    bits[bit >> 3] = static_cast<uint8_t>(bits[bit >> 3] | 1u << (bit & 7));
}

VRHCInterceptZoneHexSearch::VRHCInterceptZoneHexSearch(int country, int layer)
    : VRHCInterceptZoneHexSearch(*GetGame(), country, layer)
{
}

VRHCInterceptZoneHexSearch::VRHCInterceptZoneHexSearch(VRHCGame& game, int country, int layer)
    : VRHCHexSearch(&game), country(country), layer(layer), game(*GetSearchGame())
{
}

void VRHCInterceptZoneHexSearch::Visit(int col, int row)
{
    // Without an interception grid the answer stays "not found".
    if (game.interceptGrid && game.interceptGrid->IsEnemyZone(country, col, row, layer))
        found = 1;
}

VRHCAlliedSameTypeSearch::VRHCAlliedSameTypeSearch(int country, int weaponType, int layer)
    : VRHCAlliedSameTypeSearch(*GetGame(), country, weaponType, layer)
{
}

VRHCAlliedSameTypeSearch::VRHCAlliedSameTypeSearch(VRHCGame& game, int country, int weaponType, int layer)
    : VRHCHexSearch(&game), country(country), weaponType(weaponType), layer(layer), game(*GetSearchGame())
{
}

void VRHCAlliedSameTypeSearch::Visit(int col, int row)
{
    TroopRef occupant{};
    if (!game.GetOccupant(col, row, layer, occupant) || !game.IsAllied(country, occupant.country))
        return;
    TroopAndWeapon t = LookupTroopAndWeapon(game, occupant.code, occupant.slot);
    if (t && t.weapon->weaponType == weaponType)
        found = 1;
}

VRHCEnemyBuildingNearSearch::VRHCEnemyBuildingNearSearch(int country) : VRHCEnemyBuildingNearSearch(*GetGame(), country)
{
}

VRHCEnemyBuildingNearSearch::VRHCEnemyBuildingNearSearch(VRHCGame& game, int country)
    : VRHCHexSearch(&game), country(country), game(*GetSearchGame())
{
}

void VRHCEnemyBuildingNearSearch::Visit(int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (building && building->owner != 0 && game.IsEnemy(country, building->owner - 1)) {
        found = 1;
        stop = 1;
    }
}

VRHCDangerMarkSearch::VRHCDangerMarkSearch(std::vector<uint8_t>& map) : VRHCDangerMarkSearch(*GetGame(), map)
{
}

VRHCDangerMarkSearch::VRHCDangerMarkSearch(VRHCGame& game, std::vector<uint8_t>& map)
    : VRHCHexSearch(&game), map(map), width(game.GetMapWidth())
{
}

void VRHCDangerMarkSearch::Visit(int col, int row)
{
    // A negative index becomes a huge unsigned value, so this one comparison rejects it as well as
    // an index past the end.
    size_t index = static_cast<size_t>(col + row * width);
    if (index < map.size())
        map[index] = 1;
}

VRHCArmedEnemySearch::VRHCArmedEnemySearch(int country, int targetClass)
    : country(country), targetClass(targetClass), game(*GetSearchGame())
{
}

void VRHCArmedEnemySearch::Visit(int col, int row)
{
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    for (const TroopRef& ref : troops) {
        bool adjacent = false;
        // A range of 0 or less means no armament serves against the target class, so an unarmed
        // enemy does not end the search.
        if (ref.country == country || !game.IsEnemy(country, ref.country) ||
            GetArmamentRangeAgainst(game, ref.code, ref.slot, targetClass, adjacent) <= 0)
            continue;
        AppendHit(col, row, -1, PackTroopId({ref.code, ref.slot}));
        stop = 1;
        return;
    }
}

VRHCAlliedWeaponTroopSearch::VRHCAlliedWeaponTroopSearch(int country, int weaponId, bool wantTerrain)
    : country(country), weaponId(weaponId), wantTerrain(wantTerrain ? 1 : 0), game(*GetSearchGame())
{
}

void VRHCAlliedWeaponTroopSearch::Visit(int col, int row)
{
    TroopRef occupant{};
    // The troop and the water are looked for independently and may lie on different hexes;
    // whichever is found first is not looked up again.
    if (!troopFound && game.GetOccupant(col, row, AL_GROUND, occupant) && game.IsAllied(country, occupant.country)) {
        const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
        if (troop && troop->weaponId == weaponId)
            troopFound = 1;
    }
    if (wantTerrain && !terrainFound) {
        int terrain = game.GetEffectiveTerrainId(col, row);
        if (terrain == DEEP_WATER_A || terrain == DEEP_WATER_B)
            terrainFound = 1;
    }
    if (troopFound && (!wantTerrain || terrainFound))
        stop = 1;
}

VRHCCapturerNearSearch::VRHCCapturerNearSearch(int country) : country(country), game(*GetSearchGame())
{
}

void VRHCCapturerNearSearch::Visit(int col, int row)
{
    TroopRef occupant{};
    if (!game.GetOccupant(col, row, AL_GROUND, occupant))
        return;
    TroopAndWeapon t = LookupTroopAndWeapon(game, occupant.code, occupant.slot);
    if (!t || !(t.weapon->capabilityFlags & WCF_CAPTURE))
        return;
    // Exactly one switch applies to an occupant. The last case takes in any country that is not
    // allied, at war or not, and only there is visibility required. With the three switches at
    // their default of 0 nothing is accepted.
    bool accepted;
    if (occupant.country == country)
        accepted = acceptOwn;
    else if (game.IsAllied(country, occupant.country))
        accepted = acceptAllies;
    else
        accepted = acceptEnemies && game.IsTroopVisibleTo(country, occupant.code, occupant.slot);
    if (accepted) {
        found = 1;
        stop = 1;
    }
}

// Marks are only added, never cleared, so the caller supplies a zeroed map unless it wants to keep
// earlier marks. Overlapping reaches simply set the same byte again.
void BuildAirDangerMap(VRHCGame& game, int country, std::vector<uint8_t>& map)
{
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        if (other == country || !IsCountryActive(game.countryTables.countries[other]) || game.IsAllied(country, other))
            continue;
        for (int slot = 0; slot < game.GetTroopCount(other); ++slot) {
            TroopAndWeapon t = LookupTroopAndWeapon(game, other, slot);
            if (!t || t.troop->GetStatus() != 1 || t.troop->HasFlag(TF_IN_PRODUCTION) || !t.troop->IsOnMap() ||
                !t.troop->CanFight() || !game.IsTroopVisibleTo(country, other, slot))
                continue;
            // The longest range among loaded armaments that can hit at high or low altitude
            // decides: ranges 1 and 3 give 3. If the longest is 1, the move points replace it, so
            // a troop with 6 of them marks 6 rings.
            int reach = 0;
            for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
                if (t.Loaded(armament) &&
                    (t.weapon->GetSlotHitRate(armament, TC_HIGH) > 0 || t.weapon->GetSlotHitRate(armament, TC_LOW) > 0))
                    reach = std::max(reach, t.weapon->GetSlotRange(armament));
            }
            // A troop that fires only at its neighbours endangers what it can reach by moving.
            if (reach == 1)
                reach = t.troop->GetMovePoints();
            // Nothing loaded can hit aircraft, or a troop with range 1 has no move points left, so
            // it adds no danger.
            if (reach <= 0)
                continue;
            VRHCDangerMarkSearch marks(game, map);
            marks.Run(t.troop->col, t.troop->row, reach);
        }
    }
}
