// Per-troop passes of a country's phases that the turn thread runs outside the players' commands.
#pragma once

class VRHCGame;

// Start phase, under the production-count rule: the country's troops in production count down and
// arrive; troops of the other countries that waited for a free layer arrive when it is free now.
void ArriveProducedTroops(VRHCGame& game, int country);
// Start phase: carriers of the country forget cargo entries whose troop is no longer in play on board.
void ClearStaleCargo(VRHCGame& game, int country);
// Fill phase: the launch delays of the country's troops and launching buildings fall by one turn.
void CountDownLaunchDelays(VRHCGame& game, int country);
// The view refresh after a change the windows must show; without the history window when the
// history did not change.
void RefreshViews(VRHCGame& game, bool withHistory = true);
