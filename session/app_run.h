// What qfCApp::Run decides besides its checks of other programs.
#pragma once

// The game needs a screen of at least 800 x 600.
bool IsScreenLargeEnough(int width, int height);
