// Helpers the unit commands share with the end of a move and with capture.
#pragma once

#include <cstdint>

class VRHCGame;

// The commands carried out without a walk (firing, transformation, rearming in place, supply,
// disbanding), for the acting troop.
void CarryOutInPlace(VRHCGame& game, int commandCode, int32_t target1, int32_t target2);

// Clears the troop's occupant entry where it holds it and removes it with its cargo, booking the loss.
void RemoveTroopFromHex(VRHCGame& game, int country, int slot);

// The member-count weighted average of two values (the merge): (mine × m + theirs × k) / (m + k).
int WeightedAverage(int mine, int movedMembers, int theirs, int keptMembers);

// Fuel for a step of movement cost stepCost after a walk of cost: twice the step for a fast move, the step
// within the pack's normal move points, else twice the step plus the walk.
int StepFuel(int stepCost, bool fast, int cost, int normalMove);

// The ambusher fires at the troop (country, slot), which does not fire back.
void FightAmbush(VRHCGame& game, int ambushCountry, int ambushSlot, int country, int slot);
