// Game object: where the campaign player may place the troops of the campaign pool before the first
// turn: within reach of the campaign country's capitals and headquarters.
#include "game.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "searches.h"

namespace {

constexpr int DEPLOYMENT_RADIUS = 8;
// The one bit of a cell's flags that ListFlaggedHexes tests; the other bits have no effect there.
constexpr uint8_t DEPLOYMENT_MARK = 0x01;

// Gives null for an index outside the pool or a missing troop, and both placement checks below
// take null as a refusal.
const WeaponRecord* PoolTroopWeapon(const VRHCGame& game, int poolIndex)
{
    if (poolIndex < 0 || poolIndex >= game.GetCampaignPoolCount())
        return nullptr;
    const TroopRecord* troop = game.GetCampaignPoolTroop(poolIndex);
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

} // namespace

void VRHCGame::ListCampaignCommandPosts(std::vector<HexPoint>& out) const
{
    ListCommandPosts(campaign.state.country, out);
}

void VRHCGame::MarkDeploymentArea()
{
    std::vector<HexPoint> posts;
    ListCampaignCommandPosts(posts);
    for (const HexPoint& post : posts) {
        VRHCDeploymentMarkSearch search;
        search.Run(post.col, post.row, DEPLOYMENT_RADIUS);
    }
}

// Appends in row order, left to right, and does not empty the list first, so a caller wanting only
// these hexes passes an empty one.
void VRHCGame::ListFlaggedHexes(std::vector<HexPoint>& out) const
{
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col) {
            const MapCellRecord* cell = GetCell(col, row);
            if (cell && (cell->flags & DEPLOYMENT_MARK))
                out.push_back({col, row});
        }
    }
}

// Tries the open hex first and falls back to housing in a building. The deployment mark is not
// read here, so lying within the area is a separate question from this one.
bool VRHCGame::CanDeployTroopAt(int poolIndex, int col, int row) const
{
    const WeaponRecord* weapon = PoolTroopWeapon(*this, poolIndex);
    if (!weapon || !IsOnMap(col, row))
        return false;
    // Ships and submarines may not stand on a bridge hex even if the move cost allows it; for them
    // only the housing check remains.
    bool seaLayer = weapon->layer == AL_SEA || weapon->layer == AL_UNDERWATER;
    if (GetMoveCost(col, row, weapon->moveType) > 0 && !HasOccupant(col, row, weapon->layer) &&
        !(seaLayer && GetEffectiveTerrainId(col, row) == TERRAIN_ID_BRIDGE_BUILDING))
        return true;
    return CanHousePoolTroopAt(poolIndex, col, row);
}

bool VRHCGame::CanHousePoolTroopAt(int poolIndex, int col, int row) const
{
    const WeaponRecord* weapon = PoolTroopWeapon(*this, poolIndex);
    int country = campaign.state.country;
    if (!weapon || country >= COUNTRY_COUNT || !GetRuleOption(RO_HOUSING))
        return false;
    // Building owners are stored one-based, so country 2 matches owner 3.
    const BuildingRecord* building = GetBuildingAt(col, row);
    return building && building->owner == country + 1 && building->CanHouseTroop(country, GetWeaponDomainClass(*weapon));
}
