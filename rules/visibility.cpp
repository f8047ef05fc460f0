// Visibility of troops: fog of war under rule option 3, stealth, and concealment under rule option 10.
#include "visibility.h"
#include "game.h"
#include "hex_grids.h"
#include "rule_option.h"
#include "rule_terms.h"
#include <algorithm>
#include <vector>

// A spotter must be allied with the viewer and not with the owner, and its range must be at least
// ringCounter, the ring being visited: a range of 2 still counts on ring 2 and fails on ring 3.
// The first match sets found and stop, and later calls return at once.
void VRHCSpotterSearch::Visit(int col, int row)
{
    if (found)
        return;
    const VRHCGame* game = GetSearchGame();
    std::vector<TroopRef> troops;
    game->GetHexTroops(col, row, troops);
    for (const TroopRef& ref : troops) {
        // A country allied with both sides is passed over, so a shared ally never gives the
        // owner's troop away.
        if (game->IsAllied(ref.country, owner) || !game->IsAllied(ref.country, viewer))
            continue;
        const TroopRecord* spotter = game->GetTroop(ref.code, ref.slot);
        if (spotter && spotter->GetSearchRange(layer) >= ringCounter) {
            found = 1;
            stop = 1;
            return;
        }
    }
    // Buildings are tried only when no troop on the hex qualified. The owner is stored plus one,
    // with 0 for nobody, hence the subtraction before each alliance test.
    const BuildingRecord* building = game->GetBuildingAt(col, row);
    if (!building || building->owner == 0 || !building->IsIntact() || game->IsAllied(building->owner - 1, owner) ||
        !game->IsAllied(building->owner - 1, viewer))
        return;
    const TerrainRecord* terrain = game->GetTerrain(building->terrainId);
    if (!terrain)
        return;
    // With layered search the sight entry of the troop's layer counts, and a layer out of range
    // sees 0; otherwise the largest entry serves for every layer. With entries 1 and 3 and a troop
    // on the first layer, ring 2 fails under layered search and passes without it.
    int sight = game->GetRuleOption(RO_LAYERED_SEARCH)
                    ? (layer >= 0 && layer < ALTITUDE_LAYERS ? terrain->sight[layer] : 0)
                    : *std::max_element(std::begin(terrain->sight), std::end(terrain->sight));
    if (sight >= ringCounter) {
        found = 1;
        stop = 1;
    }
}

namespace {

bool FindSpotter(const VRHCGame& game, int viewer, int owner, int layer, int col, int row, int radius)
{
    // The search takes a game that is not const, but Visit only reads it.
    VRHCSpotterSearch search(const_cast<VRHCGame&>(game), viewer, owner, layer);
    search.Run(col, row, radius);
    return search.found != 0;
}

} // namespace

bool VRHCGame::IsTroopVisibleTo(int viewer, int code, int slot) const
{
    const TroopRecord* troop = GetTroop(code, slot);
    if (!troop)
        return false;
    // Carried and housed troops are known only to their own side.
    if (!troop->IsOnMap())
        return IsAllied(viewer, OwnerOfCode(code));
    return IsTroopSpottedAt(viewer, code, slot, troop->col, troop->row);
}

// The hex is passed apart from the troop's own position, so a walk can ask about hexes the troop
// is not recorded on.
bool VRHCGame::IsTroopSpottedAt(int viewer, int code, int slot, int col, int row) const
{
    const TroopRecord* troop = GetTroop(code, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return false;
    int owner = OwnerOfCode(code);
    if (!GetRuleOption(RO_SEARCH) || owner == viewer || IsAllied(owner, viewer))
        return true;
    if (!visibilityGrid || !visibilityGrid->IsVisibleToSide(viewer, col, row, weapon->layer))
        return false;
    // The stealth distance, else the second one (the underwater concealment rank).
    int stealth = weapon->stealthRank != 0 ? weapon->stealthRank : weapon->underwaterConcealmentRank;
    // A stealth rank is the search radius, so a hex in plain view still needs a spotter that
    // close. This returns before the terrain test, so concealment applies only to troops without
    // either rank.
    if (stealth != 0)
        return FindSpotter(*this, viewer, owner, weapon->layer, col, row, stealth);
    const TerrainRecord* terrain = GetEffectiveTerrain(col, row);
    if (GetRuleOption(RO_CONCEALMENT) && weapon->concealmentRank != 0 && terrain && (terrain->flags & TERRAIN_CONCEALING))
        return FindSpotter(*this, viewer, owner, weapon->layer, col, row, weapon->concealmentRank);
    return true;
}
