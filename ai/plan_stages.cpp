// The planning stages: each is a step of the turn that the home-reserve and capture-assignment
// classes fill; until they exist the turn runs without reserves, capture groups or escorts following.
#include "plan_stages.h"

void RunPlanPrePass(VRHCGame&, int, int)
{
}

void RunCaptureGroupStage(VRHCGame&, int, int)
{
}

void RunEscortFollowUp(VRHCGame&, int, int, HexPoint, HexPoint)
{
}
