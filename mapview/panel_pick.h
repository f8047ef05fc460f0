// Which troop of a clicked hex the information panel shows: the next one after the troop it shows now
// that the viewer may see and whose layer is shown, wrapping around the hex's troops.
#pragma once
#include "map_cell.h"

class VRHCGame;

// The troop to show, or code -1 for none. current: the troop the panel shows now (code -1: none).
TroopRef ChoosePanelTroop(const VRHCGame& game, int col, int row, TroopRef current, int viewer, int layerMask);
