// The helpers the think action classes share: staying put, and a plain move.
#include "think_shared_actions.h"
#include "game.h"

int VRHCThinkMoveAction::Execute()
{
    if (target.col < 0 || target.row < 0)
        return 0;
    return MoveAndAct(target.col, target.row, AP_MOVE, 0, 0);
}

void HoldPosition(VRHCThinkAction& action)
{
    TroopRecord* troop = action.game.GetTroop(action.country, action.slot);
    if (!troop)
        return;
    if (troop->flags & TF_OFF_MAP) {
        troop->MarkActed();
        return;
    }
    VRHCThinkMoveAction stay(action.game, action.country, action.slot, action.stance);
    stay.SetReachMaps(action.reach);
    stay.target = {troop->col, troop->row};
    stay.Run();
}
