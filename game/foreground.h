// The main window brought to the front before a dialog or an animation of the turn thread.
#pragma once

// Attaches the calling thread's input to the main window's thread for the switch; nothing when that
// fails. Reads the application's game: it is called where the rules have none to pass.
void BringMainWindowToFront();
