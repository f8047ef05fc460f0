// ComputerTurnChecks: the checks of an unattended computer run, over the troop tables after a turn.
#include "computer_turn_checks.h"
#include "computer_turn.h"
#include "think_orders.h"
#include "think_terms.h"
#include "game.h"

namespace {

bool IsPartnerGone(const VRHCGame& game, int country, int partner)
{
    const TroopRecord* troop = game.GetTroop(country, partner);
    return !troop || !IsTroopInPlay(*troop);
}

// A troop in play is somewhere: standing on a hex of the map, housed in a building or aboard a carrier
// that is itself in play.
bool IsTroopPlaced(const VRHCGame& game, const TroopRecord& troop)
{
    if (troop.HasFlag(TF_BOARDED)) {
        const TroopRecord* carrier = game.GetTroop(troop.carrierCountry - 1, troop.carrierSlot - 1);
        return carrier && IsTroopInPlay(*carrier);
    }
    if (!game.IsOnMap(troop.col, troop.row))
        return false;
    return !troop.HasFlag(TF_HOUSED) || game.GetBuildingAt(troop.col, troop.row) != nullptr;
}

} // namespace

void ComputerTurnChecks::Before(const VRHCGame& game, int country)
{
    staleOrders.clear();
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        const TroopRecord* troop = game.GetTroop(country, slot);
        if (!troop || !IsTroopActive(*troop))
            continue;
        const int partner = GetOrderPartnerSlot(ReadThinkOrder(*troop));
        if (partner >= 0 && IsPartnerGone(game, country, partner))
            staleOrders.emplace_back(slot, partner);
    }
}

std::string ComputerTurnChecks::After(const VRHCGame& game, int country) const
{
    std::string report = CollectGhostTroopReport(game);
    for (int other = 0; other < COUNTRY_COUNT; ++other)
        if (static_cast<int32_t>(game.countryTables.countries[other].funds) < 0)
            report += "country " + std::to_string(other) + ": funds below 0\n";
    if (country < 0 || country >= COUNTRY_COUNT)
        return report;
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        const TroopRecord* troop = game.GetTroop(country, slot);
        if (troop && IsTroopActive(*troop) && !IsTroopPlaced(game, *troop))
            report += "troop " + std::to_string(country) + "," + std::to_string(slot) + " is nowhere (" +
                      std::to_string(troop->col) + "," + std::to_string(troop->row) + ")\n";
    }
    // An order that named a gone partner before the turn is dropped by the holder's next plan.
    for (const auto& [slot, partner] : staleOrders) {
        const TroopRecord* troop = game.GetTroop(country, slot);
        if (!troop || !IsTroopActive(*troop) || !troop->HasFlag(TF_ACTED))
            continue;
        if (GetOrderPartnerSlot(ReadThinkOrder(*troop)) == partner && IsPartnerGone(game, country, partner))
            report += "troop " + std::to_string(country) + "," + std::to_string(slot) +
                      " still holds an order for the gone troop " + std::to_string(partner) + "\n";
    }
    return report;
}
