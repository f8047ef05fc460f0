// The game runner's command line.
#pragma once
#include <string>
#include <vector>

enum class RunnerPlayer { Scripted, Computer };
// A game over a network session: none, the host, or a player joining a host.
enum class RunnerNetRole { None, Host, Join };

struct AutoMoveRequest {
    int country;
    int slot;
    int col;
    int row;
};

// A save once a round has ended: round N of map M (1 outside a campaign).
struct SaveRequest {
    int map = 1;
    int round = 0;
    std::string file;
};

struct RunnerOptions {
    std::string mapFile;        // a map or scenario file
    std::string campaignFile;   // or a campaign container
    std::string saveFile;       // or a saved game
    RunnerPlayer player = RunnerPlayer::Scripted;
    int computerCountry = -1;   // --computer: the one country the computer plays, the others scripted
    int rounds = 0;             // stop once this round has ended; 0: play to the end
    int turnLimit = 0;          // replaces every map's turn limit when above 0
    unsigned seed = 1;
    std::string outFolder;      // where the autosaves go; empty: the program folder
    std::vector<SaveRequest> saves;
    std::vector<AutoMoveRequest> autoMoves;
    bool bench = false;
    bool result = false;        // print what the result window would show of the end
    RunnerNetRole netRole = RunnerNetRole::None;
    std::string netAddress;     // --net-join: host[:port]
};

// Exits with the usage on a bad command line; prints the help and exits on --help.
RunnerOptions ParseRunnerOptions(int argc, char** argv);
