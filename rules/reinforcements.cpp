// Game object: reinforcements written by a scenario arriving at their turn, with their cargo.
#include "game.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_terms.h"
#include "searches.h"

namespace {

constexpr int PLACEMENT_RADIUS = 10;
// A troop's status doubles as its arrival turn: 2 to 999 is a turn to wait for, while 1 marks a
// troop in play.
constexpr int FIRST_REINFORCEMENT_STATUS = 2;
constexpr int LAST_REINFORCEMENT_STATUS = 999;
constexpr uint16_t TF_BOARDED_OR_CARRIED = TF_BIT14 | TF_BOARDED;

// Centres the map on the hex, waits until it has blinked, and announces the arrival.
void ShowArrival(VRHCGame& game, int country, int slot, int col, int row)
{
    MainWindowServices* mainWindow = game.services.mainWindow;
    mainWindow->GetMapWindow()->CenterAndBlinkHex(col, row);
    mainWindow->RunEventNotice(DNK_REINFORCEMENT_ARRIVED, country, slot);
}

void RedrawEverything(VRHCGame& game)
{
    // The bits must be set before the redraw is asked for.
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    game.services.mainWindow->GetMapWindow()->RedrawNow();
}

// Places the due reinforcement; false when no hex within reach takes it, and it waits.
bool PlaceReinforcement(VRHCGame& game, int country, int slot, TroopRecord& troop)
{
    // The search starts at the hex the scenario wrote into the record and takes the first hit.
    // Housing is offered to troops that carry TF_HOUSED.
    VRHCPlacementHexSearch search(game, country, slot);
    search.allowHousing = troop.HasFlag(TF_HOUSED) ? 1 : 0;
    search.Run(troop.col, troop.row, PLACEMENT_RADIUS);
    int col = 0;
    int row = 0;
    // Nothing has been written yet, so the status stays due and the next call tries again.
    if (!search.GetHitPos(0, col, row))
        return false;
    // Building numbers start at 1, and 0 or less means an open hex: 3 leads to GetBuilding(2).
    int buildingNumber = search.GetHits()[0].extra;
    troop.SetStatus(1);
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    game.countryTables.countries[country].membersAdded += troop.GetMemberCount();
    if (buildingNumber > 0) {
        troop.flags |= TF_HOUSED;
        if (BuildingRecord* building = game.GetBuilding(buildingNumber - 1))
            building->AddToGarrison(country, slot);
    } else {
        // A troop meant for a building may have been given an open hex, so the flag is dropped to
        // match where it stands.
        troop.flags &= static_cast<uint16_t>(~TF_HOUSED);
        const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
        if (weapon && !(troop.flags & TF_BOARDED_OR_CARRIED))
            game.SetOccupant(col, row, weapon->layer, PackOccupantCode(country), slot);
    }
    return true;
}

bool IsShownToViewer(const VRHCGame& game, int country, int slot)
{
    // Countries from COUNTRY_COUNT up are shown without a visibility test.
    return country >= COUNTRY_COUNT || game.IsPlayerCountry(country) ||
           game.IsTroopVisibleTo(game.turn.state.viewpointCountry, country, slot);
}

// Follows cargo that itself carries troops. The depth limit ends the recursion even if the entries
// lead back to an earlier carrier.
void ArriveCarriedAtDepth(VRHCGame& game, int country, int slot, bool shown, int depth)
{
    const TroopRecord* carrier = game.GetTroop(country, slot);
    if (!carrier || depth > CARRIER_CHAIN_LIMIT)
        return;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int cargoCountry = country;   // a civilian entry answers 8
        int number = carrier->GetCarriedTroop(index, cargoCountry);
        TroopRecord* cargo = number ? game.GetTroop(cargoCountry, number - 1) : nullptr;
        if (!cargo)
            continue;
        // Cargo takes the carrier's hex, so the carrier must have been placed first. No occupant
        // is set, as the cargo is aboard.
        cargo->SetStatus(1);
        cargo->col = carrier->col;
        cargo->row = carrier->row;
        // The members are credited to the carrier's country, even when the cargo belongs to
        // another.
        if (country >= 0 && country < COUNTRY_COUNT)
            game.countryTables.countries[country].membersAdded += cargo->GetMemberCount();
        if (shown)
            ShowArrival(game, cargoCountry, number - 1, cargo->col, cargo->row);
        if (game.history)
            game.history->AddReinforcement(game, cargoCountry, number - 1);
        if (cargo->HasFlag(TF_CARRYING))
            ArriveCarriedAtDepth(game, cargoCountry, number - 1, shown, depth + 1);
    }
}

} // namespace

void VRHCGame::ArriveCarriedTroops(int country, int slot, bool shown)
{
    ArriveCarriedAtDepth(*this, country, slot, shown, 0);
}

// Places each due troop, announces and records it, then brings in its cargo; zones and views are
// refreshed once at the end. The main window service must be set before a troop can arrive.
void VRHCGame::ArriveReinforcements(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    bool arrived = false;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        TroopRecord* troop = GetTroop(country, slot);
        if (!troop)
            break;
        // On turn 5, statuses 2 to 5 are due and 6 waits. Boarded troops are passed over here
        // because they arrive through their carrier.
        int status = troop->GetStatus();
        if (status < FIRST_REINFORCEMENT_STATUS || status > LAST_REINFORCEMENT_STATUS || status > turn.state.turn ||
            troop->HasFlag(TF_BOARDED))
            continue;
        if (!PlaceReinforcement(*this, country, slot, *troop))
            continue;
        arrived = true;
        // Asked after placement, so visibility is judged at the hex actually taken; the cargo
        // inherits the answer.
        bool shown = IsShownToViewer(*this, country, slot);
        if (shown) {
            if (troop->IsOnMap())
                MarkTroopZones(country, slot);
            RedrawEverything(*this);
            ShowArrival(*this, country, slot, troop->col, troop->row);
        }
        if (history)
            history->AddReinforcement(*this, country, slot);
        // Sight is marked for hidden arrivals too, unlike the zones above.
        if (troop->IsOnMap())
            MarkTroopSight(troop->col, troop->row, country, slot);
        if (troop->HasFlag(TF_CARRYING))
            ArriveCarriedTroops(country, slot, shown);
    }
    if (!arrived)
        return;
    RecomputeZones();
    services.mainWindow->RefreshTroopLists(0);
    services.mainWindow->RefreshCountryViews();
    RedrawEverything(*this);
}
