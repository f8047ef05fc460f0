// The think action classes by code. A code whose class is not in the build creates nothing, so the
// engine offers the troop the next code of its row.
#include "think_action_factory.h"
#include "think_action.h"

std::unique_ptr<VRHCThinkAction> CreateThinkAction(VRHCGame&, int, int, int, int)
{
    return nullptr;
}
