// The combat animation's unit data of the built-in weapons (cv\unitdata.dat).
#pragma once

class VRHCGame;

// Writes one record per weapon of both modes' catalogues, its animation family chosen by the
// weapon's layer; loads the catalogues into the game (simple mode's last). Throws qfCFileError.
void WriteClashViewUnits(VRHCGame& game);
