// The mission briefing. Until its pages exist the scenario starts as if the player had read them.
#include "briefing_dialog.h"

int RunBriefingDialog(qfCWindow*, VRHCGame&, int)
{
    return 1;
}
