// What reading a carried-weapon block put beside the records: the files it created and the
// combat-animation records it stored, so that a refused load takes them back.
#pragma once
#include "clash_view_units.h"
#include <string>
#include <vector>

class VRHCGame;

struct CarriedInstallTrace {
    struct StoredAnimation {
        int weaponId;
        bool hadRecord;                  // the id had a record before: it is put back
        ClashViewUnitRecord previous;
    };
    std::vector<std::string> createdFiles;
    std::vector<StoredAnimation> animations;

    void Clear()
    {
        createdFiles.clear();
        animations.clear();
    }
};

// Deletes the files and takes back the animation records that the blocks read since the trace was
// last cleared installed, then clears the trace.
void UndoCarriedInstall(VRHCGame& game);
