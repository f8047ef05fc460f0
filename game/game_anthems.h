// The anthem step of a new game: a country's background-music anthem becomes its anthem file.
#pragma once

class VRHCGame;

// For each country that takes part, lives and has an anthem number of 50 or more, bgm entry
// (anthem - 50) is copied into its anthem file name in the turn state; a number past the list is left.
void CopyBgmAnthems(VRHCGame& game);
