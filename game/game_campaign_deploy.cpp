// Game object: the campaign's deployment step: opened by the turn thread, pool troops placed and
// recalled by the deployment window (by hand or automatically), ended by the window's answer.
#include "game.h"
#include "catalogue_records.h"
#include "handoff.h"
#include "hex_geometry.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "thread.h"
#include <algorithm>
#include <mutex>

namespace {

// Larger than any distance between hexes whose columns and rows fit in a byte. Without command
// posts every hex gets this value, and the stable sort then leaves the list in its order.
constexpr int NO_COMMAND_POST_DISTANCE = 10000;
// The order decides who gets a place when there are more troops than places, since each layer uses
// up the remaining count before the next one is tried.
constexpr int AUTO_DEPLOY_LAYERS[ALTITUDE_LAYERS] = {AL_GROUND, AL_VERY_HIGH, AL_HIGH, AL_LOW, AL_SEA, AL_UNDERWATER};

// Ground always; the air layers with an airport, the sea layers with a port that is unowned or
// held by the country or an ally.
uint8_t DeploymentLayers(const VRHCGame& game, int country)
{
    uint8_t mask = DEPLOY_GROUND_LAYERS;
    for (const BuildingRecord& building : game.map.buildings) {
        // Owners are stored as country plus one, with 0 for unowned: owner 3 is country 2.
        if (building.owner != 0 && !game.IsAllied(building.owner - 1, country))
            continue;
        const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
        if (terrain && terrain->kind == TK_PORT)
            mask |= DEPLOY_SEA_LAYERS;
        if (terrain && terrain->kind == TK_AIRPORT)
            mask |= DEPLOY_AIR_LAYERS;
    }
    return mask;
}

int WeaponLayer(const VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    return weapon ? weapon->GetLayer() : AL_GROUND;
}

// Troop slot as a copy of a pool entry, standing at (col, row) in play with a number of its country.
TroopRecord& PlaceCopy(VRHCGame& game, int country, int slot, const TroopRecord& entry, int col, int row)
{
    int number = game.FindFreeTroopNumber(country);
    TroopRecord& troop = *game.GetTroop(country, slot);
    // The copy brings along the entry's cargo list, which still names pool entries.
    // DeployCargoAtDepth later turns those into troop slots.
    troop = entry;
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    troop.SetStatus(1);
    troop.troopNumber = static_cast<uint16_t>(std::max(number, 0));
    return troop;
}

// The first free slot of the country that a pool entry can record, -1 when none.
int FindPlaceableSlot(const VRHCGame& game, int country)
{
    // The pool entry keeps the slot in the single byte order.kind, so a slot beyond the placeable
    // range could not be found again at a recall.
    int slot = game.FindFreeTroopSlot(country);
    return slot >= 0 && slot < POOL_PLACEABLE_SLOTS ? slot : -1;
}

// Walks the cargo list of a placed carrier and places each load in a slot of its own, then goes on
// with the cargo of that load. The depth limit ends the recursion even if entries carry each
// other.
void DeployCargoAtDepth(VRHCGame& game, int country, int slot, int depth)
{
    TroopRecord* carrier = game.GetTroop(country, slot);
    if (!carrier)
        return;
    bool kept = false;
    for (int j = 0; j < CARRIED_ENTRIES; ++j) {
        int cargoCountry = country;
        int number = carrier->GetCarriedTroop(j, cargoCountry);
        // Cargo numbers are pool indexes plus one: 8 means entry 7. Cargo of another country is
        // not looked up and is dropped from the list below.
        const TroopRecord* entry = number != 0 && cargoCountry == country ? game.GetPoolTroop(number - 1) : nullptr;
        int placed = entry && entry->GetStatus() == POOL_RESERVE && game.deployment.remaining > 0 &&
                             depth < MAX_NESTED_CARGO
                         ? FindPlaceableSlot(game, country)
                         : -1;
        if (placed < 0) {
            // Only the placed carrier forgets this load. The list in its pool entry stays
            // complete, so the load is not lost to the pool.
            carrier->ClearCarriedTroop(j);
            continue;
        }
        // Counted before the recursion, so nested cargo sees what is left. With one place
        // remaining and two loads, the first is placed and the second is cleared from the list.
        --game.deployment.remaining;
        TroopRecord& cargo = PlaceCopy(game, country, placed, *entry, carrier->col, carrier->row);
        cargo.carrierCountry = static_cast<uint8_t>(country + 1);
        cargo.carrierSlot = static_cast<uint16_t>(slot + 1);
        carrier->SetCarriedTroop(j, placed);
        // Marked before its own cargo is handled, so the pool entry keeps TF_CARRYING even if the
        // placed troop loses the flag below. A recall relies on the entry's flag to look for
        // cargo.
        game.MarkPoolTroopDeployed(number - 1, placed);
        kept = true;
        if (cargo.HasFlag(TF_CARRYING))
            DeployCargoAtDepth(game, country, placed, depth + 1);
    }
    if (!kept)
        carrier->flags &= static_cast<uint16_t>(~TF_CARRYING);
}

// Mirrors DeployCargoAtDepth with the same depth limit, but follows the lists of the pool entries,
// since those of the placed troops name slots.
void ReturnCargoAtDepth(VRHCGame& game, int poolIndex, int depth)
{
    const TroopRecord* entry = game.GetPoolTroop(poolIndex);
    if (!entry || depth >= MAX_NESTED_CARGO)
        return;
    for (int j = 0; j < CARRIED_ENTRIES; ++j) {
        int country = game.campaign.state.country;
        int number = entry->GetCarriedTroop(j, country);
        const TroopRecord* cargo = number != 0 && country != CIVILIAN_COUNTRY ? game.GetPoolTroop(number - 1) : nullptr;
        // Only cargo that was placed comes back: cargo left behind was never counted out.
        if (!cargo || cargo->GetStatus() != POOL_PLACED)
            continue;
        // The inner cargo goes first, while the list of this entry has not yet been reset.
        ReturnCargoAtDepth(game, number - 1, depth + 1);
        game.ResetPoolEntry(number - 1);
        ++game.deployment.remaining;
    }
}

} // namespace

void VRHCGame::BeginCampaignDeployment()
{
    int country = campaign.state.country;
    if (country >= COUNTRY_COUNT)
        return;
    // Set before the request is posted: the window's answer clears it, and setting it later could
    // wipe out an early answer.
    deployment.active = 1;
    deployment.layerMask = DeploymentLayers(*this, country);
    int limit = GetTroopSlotCount(country);
    // A table already longer than the limit keeps its troops.
    troopTables.troops[country].count = std::max(troopTables.troops[country].count, limit);
    // A limit of 50 with 20 active troops allows 30 more. A country already over its limit gets 0,
    // not a negative count.
    deployment.allowed = deployment.remaining = std::max(limit - CountActiveTroops(country), 0);

    turn.state.viewpointCountry = static_cast<int8_t>(country);
    MarkDeploymentArea();
    std::vector<HexPoint> hexes;
    ListFlaggedHexes(hexes);
    for (HexPoint hex : hexes)
        for (int layer = 0; visibilityGrid && layer < ALTITUDE_LAYERS; ++layer)
            visibilityGrid->SetVisible(country, hex.col, hex.row, layer);
    // Without a window nobody could end the step: it ends at once, as cancelled.
    if (!services.mainWindow->PostRequest(UM_MAIN_BEGIN_DEPLOYMENT, 0, 0))
        SignalUiWaitEvent(0);
}

bool VRHCGame::WaitForUiHandOff()
{
    // Registered with the hand-offs, so that clearing the game releases the wait as cancelled.
    ScopedHandOff handOff(handOffs, 0);
    {
        // Testing active and publishing the event happen under one lock, which SignalUiWaitEvent
        // takes too. An answer therefore comes either before the test or after the event is there,
        // and cannot slip in between.
        std::lock_guard<std::mutex> guard(command.phaseLock);
        // The window may have answered before the wait began.
        if (!deployment.active)
            return deployment.answer == 1;
        turnEvents.uiHandOff = handOff.GetEvent();
    }
    // Waits without the lock, because the answer needs it to get through.
    int tag = handOff.Wait();
    std::lock_guard<std::mutex> guard(command.phaseLock);
    // The hand-off is local to this function, so no pointer to it may remain, also when something
    // other than the window's answer ended the wait.
    turnEvents.uiHandOff = nullptr;
    return tag == 1;
}

void VRHCGame::SignalUiWaitEvent(int flag)
{
    std::lock_guard<std::mutex> guard(command.phaseLock);
    // Kept apart from the event for a wait that has not begun yet. Any flag other than 1 counts as
    // cancelled.
    deployment.answer = flag == 1 ? 1 : 0;
    if (turnEvents.uiHandOff && turnEvents.uiHandOff->handle) {
        // The tag is written before the event is set, so the woken thread reads the finished
        // answer. Dropping the pointer afterwards keeps a second answer from signalling again.
        turnEvents.uiHandOff->tag = deployment.answer;
        SetEvent(turnEvents.uiHandOff->handle);
        turnEvents.uiHandOff = nullptr;
    }
    deployment.active = 0;
}

void VRHCGame::AutoDeployPoolTroops()
{
    int country = campaign.state.country;
    std::vector<HexPoint> posts;
    ListCampaignCommandPosts(posts);
    std::vector<HexPoint> hexes;
    ListFlaggedHexes(hexes);
    auto nearest = [&posts](HexPoint hex) {
        int best = NO_COMMAND_POST_DISTANCE;
        for (HexPoint post : posts)
            best = std::min(best, HexDistance(hex, post));
        return best;
    };
    std::vector<std::pair<int, HexPoint>> ordered;
    for (HexPoint hex : hexes)
        ordered.push_back({nearest(hex), hex});
    // Hexes closest to a command post come first and ties keep their order: distances 4, 1, 4, 2
    // give the second, fourth, first and third hex.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < ordered.size(); ++i)
        hexes[i] = ordered[i].second;

    int count = GetCampaignPoolCount();
    for (int index = 0; index < count; ++index) {
        TroopRecord* entry = GetPoolTroop(index);
        if (!entry || !entry->HasFlag(TF_BOARDED))
            continue;
        // In the pool, the carrier fields hold country plus one and pool index plus one. Boarded
        // troops are skipped below because their carrier brings them, so one whose carrier is gone
        // has to lose the flag to be placed at all.
        const TroopRecord* carrier = entry->carrierCountry == country + 1 ? GetPoolTroop(entry->carrierSlot - 1) : nullptr;
        if (!carrier || !carrier->IsUsed()) {
            entry->flags &= static_cast<uint16_t>(~TF_BOARDED);
            entry->carrierCountry = 0;
            entry->carrierSlot = 0;
        }
    }

    uint8_t layers = DeploymentLayers(*this, country);
    for (int layer : AUTO_DEPLOY_LAYERS) {
        if ((layer == AL_HIGH || layer == AL_LOW) && !(layers & DEPLOY_AIR_LAYERS))
            continue;
        if ((layer == AL_SEA || layer == AL_UNDERWATER) && !(layers & DEPLOY_SEA_LAYERS))
            continue;
        // The count is tested for each troop, since one carrier can use up several places with its
        // cargo.
        for (int index = 0; index < count && deployment.remaining > 0; ++index) {
            const TroopRecord* entry = GetPoolTroop(index);
            if (entry && entry->GetStatus() == POOL_RESERVE && !entry->HasFlag(TF_BOARDED) &&
                WeaponLayer(*this, *entry) == layer)
                DeployPoolTroopAnywhere(country, hexes, index);
        }
    }
}

// Takes the first hex that accepts the troop, so the order of the list decides. If none does, the
// entry stays in reserve.
void VRHCGame::DeployPoolTroopAnywhere(int country, const std::vector<HexPoint>& hexes, int poolIndex)
{
    if (FindPlaceableSlot(*this, country) < 0)
        return;
    for (HexPoint hex : hexes) {
        if (CanDeployTroopAt(poolIndex, hex.col, hex.row)) {
            DeployPoolTroop(country, poolIndex, hex.col, hex.row, CanHousePoolTroopAt(poolIndex, hex.col, hex.row));
            return;
        }
    }
}

// Does not test the remaining count itself; AutoDeployPoolTroops does so before each call.
void VRHCGame::DeployPoolTroop(int country, int poolIndex, int col, int row, bool intoBuilding)
{
    const TroopRecord* entry = GetPoolTroop(poolIndex);
    int slot = FindPlaceableSlot(*this, country);
    // An entry placed twice would leave a troop that no recall reaches.
    if (!entry || entry->GetStatus() != POOL_RESERVE || slot < 0 || !IsOnMap(col, row))
        return;
    TroopRecord& troop = PlaceCopy(*this, country, slot, *entry, col, row);
    // Without a building at the hex the troop stands in the open, whatever intoBuilding says. A
    // housed troop is entered in the garrison and not as the occupant of the hex.
    BuildingRecord* building = intoBuilding ? GetBuildingAt(col, row) : nullptr;
    if (building) {
        troop.flags |= TF_HOUSED;
        building->AddToGarrison(country, slot);
    } else {
        SetOccupant(col, row, WeaponLayer(*this, troop), country + 1, slot);
    }
    // Comes after the housed flag is set, because the flags are copied back to the entry, and
    // before the cargo is placed, which can clear TF_CARRYING on the troop.
    MarkPoolTroopDeployed(poolIndex, slot);
    --deployment.remaining;
    if (troop.HasFlag(TF_CARRYING))
        DeployPoolCargo(country, slot);
}

void VRHCGame::DeployPoolCargo(int country, int slot)
{
    DeployCargoAtDepth(*this, country, slot, 0);
}

void VRHCGame::MarkPoolTroopDeployed(int poolIndex, int slot)
{
    TroopRecord* entry = GetPoolTroop(poolIndex);
    const TroopRecord* troop = GetTroop(campaign.state.country, slot);
    if (!entry || !troop || slot >= POOL_PLACEABLE_SLOTS)
        return;
    entry->SetStatus(POOL_PLACED);
    entry->col = troop->col;
    entry->row = troop->row;
    entry->flags = troop->flags;
    // For a placed entry this field holds the troop slot, which RecallDeployedTroop reads to find
    // the troop.
    entry->order.kind = static_cast<uint8_t>(slot);
}

void VRHCGame::RecallAllDeployedTroops()
{
    for (int index = 0; index < GetCampaignPoolCount(); ++index) {
        // Read anew for each index, since recalling a carrier also returns entries further down
        // the list.
        int status = campaign.pool[index].GetStatus();
        if (status != 0 && status != POOL_RESERVE)
            RecallDeployedTroop(index);
    }
}

// The steps depend on their order: the hex or garrison is released while the troop still exists,
// the cargo is returned while the entry still lists it, and the troop is erased last.
void VRHCGame::RecallDeployedTroop(int poolIndex)
{
    const TroopRecord* entry = GetPoolTroop(poolIndex);
    if (!entry || entry->GetStatus() == 0 || entry->GetStatus() == POOL_RESERVE)
        return;
    int country = campaign.state.country;
    int slot = entry->order.kind;
    const TroopRecord* troop = GetTroop(country, slot);
    if (troop && troop->IsUsed()) {
        int layer = WeaponLayer(*this, *troop);
        // A housed or carried troop is not the occupant, so the hex is only emptied when this very
        // troop holds it.
        if (IsOccupantOnLayer(troop->col, troop->row, layer, country, slot))
            SetOccupant(troop->col, troop->row, layer, 0, 0);
        BuildingRecord* building = troop->HasFlag(TF_HOUSED) ? GetBuildingAt(troop->col, troop->row) : nullptr;
        if (building)
            building->RemoveFromGarrison(country, slot);
    }
    if (entry->HasFlag(TF_CARRYING))
        ReturnCargoToPool(poolIndex);
    ResetPoolEntry(poolIndex);
    if (troop && troop->IsUsed())
        EraseTroopWithCargo(country, slot);
    // The cargo was already counted by ReturnCargoToPool, so a carrier with two placed loads gives
    // back three places in all.
    ++deployment.remaining;
}

void VRHCGame::ReturnCargoToPool(int poolIndex)
{
    ReturnCargoAtDepth(*this, poolIndex, 0);
}
