// The combat animation: two shaped pop-up windows ("攻撃側", "防御側") that play one fight as a short
// film, drawn at 30 frames per second by the animation's own thread.
#pragma once
#include "fight_record.h"
#include <windows.h>

// The fight windows' private messages (shared by both windows).
enum ClashViewMessage : UINT {
    UM_CLASH_FIGHT_CLOSE = 1025,   // destroy this window
    UM_CLASH_FIGHT_RESET = 1026,   // the film starts at frame 0
    UM_CLASH_FIGHT_DONE = 1027,    // the film is over; the owner receives it too
};

// Once, when the main window is created; false when the font, a window or a window shape could not
// be made (the engine then plays nothing).
bool ClashViewInit(HINSTANCE instance, HWND owner);
// Starts the film of the two records (attacker first) and returns at once; the owner receives
// UM_CLASH_FIGHT_DONE when it ends or is clicked away. False when the engine is not running: no
// film starts and nothing will be posted.
bool ClashViewPlay(const ClashViewFightRecord* records, bool sound);
// Once, when the main window is destroyed: ends a running film, stops the draw thread, frees all.
void ClashViewShutdown();

// The attacker's (0) or the defender's (1) window; null before initialisation and after shutdown.
HWND ClashViewWindow(int side);
// The film's length in frames and the frame last drawn (-1 when none plays).
int ClashViewTotalFrames();
int ClashViewLastDrawnFrame();
