// What the fill and supply dialogs compute from their request: the fill preview (members after the
// service, its cost and the funds left) and the supply's preselection, buttons and cost.
#pragma once
#include "fill_request.h"
#include "troop.h"
#include <cstdint>

class VRHCGame;

struct FillPreview {
    int strengths[TROOP_MEMBERS] = {};   // members after the service, present ones first
    int memberCount = 0;
    int memberLimit = 0;
    int repairCost = 0;
    int replenishCount = 0;              // new members the funds pay for
    int unitCost = 0;
    int64_t totalCost = 0;
    int64_t fundsLeft = 0;
};

// The preview of the chosen services of the request's troop; an unknown troop or weapon previews nothing.
FillPreview ComputeFillPreview(const VRHCGame& game, const FillRequestRecord& request, bool repair, bool replenish);

// Supply: the preselection, from the offered parts and the country's funds.
void PreselectSupply(SupplyRequestRecord& request, int64_t funds);
bool AnyAmmunitionOffered(const SupplyRequestRecord& request);
bool AnyAmmunitionChosen(const SupplyRequestRecord& request);
void SetAmmunitionChosen(SupplyRequestRecord& request, bool chosen);
// The three choice buttons: fuel only, ammunition only, both.
struct SupplyButtons {
    bool fuelEnabled;
    bool ammunitionEnabled;
    bool bothEnabled;
};
SupplyButtons GetSupplyButtons(const SupplyRequestRecord& request, int64_t funds);
// The cost of the chosen parts.
int64_t ChosenSupplyCost(const SupplyRequestRecord& request);
