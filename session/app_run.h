// What qfCApp::Run decides besides its checks of other programs.
#pragma once
#include <string>

// The game needs a screen of at least 800 x 600.
bool IsScreenLargeEnough(int width, int height);

// Starts the program file at path (the caller's own when empty) with the command line "restart" on
// the whole screen, not waiting for it; false when the process could not be made.
bool StartRestartedCopy(const std::string& path);
