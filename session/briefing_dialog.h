// The mission briefing run before a scenario or campaign map starts (mode 0) or viewed in play (mode 1).
#pragma once

class VRHCGame;
class qfCWindow;

// 1 when the player starts (or closes the viewer), 0 when the player backs out.
int RunBriefingDialog(qfCWindow* owner, VRHCGame& game, int mode);
