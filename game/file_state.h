// The files of the game in play: the save it was last saved to or loaded from, and why the last load failed.
#pragma once
#include <string>

struct FileState {
    std::string savePath;
    std::string lastLoadError;
};
