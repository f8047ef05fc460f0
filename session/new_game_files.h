// Where the new-game and resume dialog looks for files in each of its seven uses, and how it orders
// them: folder, INI key and pattern by the network, resume and form flags, the kind and the mode.
#pragma once
#include <string>
#include <vector>

class VRHCGame;

// The file kind chosen in the new-game dialog.
enum GameFileKind {
    GFK_MAP = 0,
    GFK_SCENARIO = 1,
    GFK_CAMPAIGN = 2,
};

// The form argument: a normal game, a mail match, a mail match from network data.
enum NewGameForm {
    NGF_NORMAL = 0,
    NGF_MAIL = 1,
    NGF_MAIL_FROM_NETWORK = 2,
};

struct NewGameUse {
    bool network = false;
    bool resume = false;
    int form = NGF_NORMAL;
};

// The Environment key that remembers the folder; null for a mail resume (its folder is fixed).
const char* NewGameFolderKey(const NewGameUse& use);
// The default folder: map\, NetSave\, mail\ or save\ under the program folder.
std::string NewGameDefaultFolder(const NewGameUse& use);
// The list pattern ("*.dxm", "*.gxs", "*.xns", ...), the kind already replaced by 1 in simple mode.
std::string NewGamePattern(const VRHCGame& game, const NewGameUse& use, int kind);
// The save kind that a GameFileKind's resume lists.
int GameKindOfFileKind(int kind);

// Names only (no folders) of the files matching folder + "\" + pattern, stably sorted by lstrcmpA.
std::vector<std::string> ListGameFiles(const std::string& folder, const std::string& pattern);
void SortFileNames(std::vector<std::string>& names);
// folder + "\" when it does not end in one + name.
std::string JoinFolder(const std::string& folder, const std::string& name);
