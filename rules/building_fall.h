// What happens to a building that changes hands for good: a capital becomes a large city, and the troops
// in it and waiting to enter its hex are destroyed.
#pragma once

class VRHCGame;
struct BuildingRecord;

// The hex and the building take the large city's terrain and picture; occupation points and durability
// fall to the large city's where they are higher.
void TurnIntoLargeCity(VRHCGame& game, BuildingRecord& building);

// Destroys the building's garrison (only entries of listed slots when asked) and the troops waiting to
// enter its hex, except waiting troops allied with sparedAlliesOf (-1: none are spared).
void RemoveGarrisonAndArrivals(VRHCGame& game, int buildingIndex, bool onlyListedSlots, int sparedAlliesOf);
