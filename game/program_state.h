// What the program run keeps: its mode, its version, the fingerprints of its master data files, and
// whether the settings were read (only then are they written back).
#pragma once
#include "text.h"
#include <cstdint>

struct ProgramState {
    uint8_t simpleMode = 0;                          // 1 = the smaller tables and menus
    uint16_t version = 0;
    FileChecksumRecord dataFingerprints[3] = {};     // warm.dat, weapon.dat, land.dat
    bool settingsRead = false;
};
