// Where every data file lies: the program folder, a sub-folder by kind, then the file name.
#pragma once
#include <string>

enum DataFolder {
    DF_ROOT = 0,
    DF_DATA = 1,
    DF_BMP = 2,
    DF_UNIT = 3,
    DF_WAVE = 4,
    DF_MSLOT = 5,
    DF_MAIL = 6,
    DF_MAP = 7,
    DF_CV = 8,
    DF_NETSAVE = 9,
    DF_MUNIT = 10,
    DF_BGM = 11,
    DF_RULE = 12,
    DF_PRODUCT = 13,
};

// The sub-folder of a kind ("bmp\" ...), empty for 0, 1 and unknown kinds.
const char* GetDataFolderName(int kind);

// out = program folder + sub-folder of kind + fileName (appended as given: a pattern or a sub-path).
std::string& BuildDataPathIn(const std::string& programFolder, std::string& out, const char* fileName, int kind);

// out = the program folder, the sub-folder of kind, then fileName. Serves every subsystem; the game
// object's BuildDataPath forwards here.
std::string& BuildDataPath(std::string& out, const char* fileName, int kind);
// Tests point the program folder at a fixture folder (ending in a backslash); empty restores it.
void OverrideProgramFolder(const std::string& folder);
