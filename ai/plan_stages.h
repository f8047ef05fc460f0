// The planning stages of the computer turn that surround the think actions: the pre-pass of the plan
// lists before the script, the capture group stage of its row, and the escort follow-up of a move.
#pragma once
#include "references.h"

class VRHCGame;

// Before the script: the home reserve and the other plan lists of the country.
void RunPlanPrePass(VRHCGame& game, int country, int stance);
// The script row that takes no troop: groups capture troops and assigns their buildings.
void RunCaptureGroupStage(VRHCGame& game, int country, int stance);
// Moves the escorts of the moving troop next to its stop hex, before it moves.
void RunEscortFollowUp(VRHCGame& game, int country, int slot, HexPoint requested, HexPoint stop);
