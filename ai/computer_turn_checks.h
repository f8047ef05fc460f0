// What an unattended run of computer players checks after every computer turn: the ghost-troop report,
// funds that never go below 0, every troop on the map, housed or carried, and no standing order that
// still names a troop that is gone once its holder has had its turn to plan again.
#pragma once
#include <string>
#include <utility>
#include <vector>

class VRHCGame;

class ComputerTurnChecks {
public:
    // Notes the country's orders that already name a partner that is gone.
    void Before(const VRHCGame& game, int country);
    // One line per problem; empty when the turn left everything consistent.
    std::string After(const VRHCGame& game, int country) const;

private:
    std::vector<std::pair<int, int>> staleOrders;   // (holder slot, partner slot)
};
