// The main window brought to the front before a dialog or an animation of the turn thread.
#pragma once

class VRHCGame;

// Attaches the calling thread's input to the main window's thread for the switch; nothing when that
// fails. The rules pass their game; the form without one reads the application's game, for the entry
// points (the computer player's thread) that hold none.
void BringMainWindowToFront(const VRHCGame& game);
void BringMainWindowToFront();
