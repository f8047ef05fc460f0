// The planning stages: the home reserve before the script and the capture group stage of its row;
// the escort follow-up of a move is still to come, so escorts do not follow yet.
#include "plan_stages.h"
#include "capture_groups.h"

void RunPlanPrePass(VRHCGame& game, int country, int)
{
    VRHCHomeReservePass().Run(game, country);
}

void RunCaptureGroupStage(VRHCGame& game, int country, int stance)
{
    VRHCCaptureGroupStage(game, country, stance).Run();
}

void RunEscortFollowUp(VRHCGame&, int, int, HexPoint, HexPoint)
{
}
