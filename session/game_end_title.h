// The main window's caption: the program's name, and while a game runs its map and how it is kept.
#pragma once
#include <string>

class VRHCGame;

inline constexpr const char* PROGRAM_TITLE = "Varnhold2.0DX";

std::string BuildMainWindowTitle(const VRHCGame& game);
