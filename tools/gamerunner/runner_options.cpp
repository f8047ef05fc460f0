// The game runner's command line: every value is checked before a game is touched.
#include "runner_options.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads the arguments once from left to right into a RunnerOptions and ends the process at the
// first fault, so a caller never gets a partly checked result. The helpers turn one value each
// into a number or a request and rely on Usage not returning. Rules that join several options are
// checked after the pass, because options may come in any order. A repeated option replaces its
// earlier value, except --save-at and --auto-move, which add to their lists.
const char USAGE[] =
    "usage: gamerunner (--map FILE | --campaign FILE | --load FILE) [options]\n"
    "Plays a game without windows: every country in play gets the chosen player, every window request\n"
    "is answered at once, the round autosaves are written, and one line per round is printed:\n"
    "  round N: map M, funds ..., troops ..., buildings ..., hash H\n"
    "with each country's funds, troops in play and buildings owned (countries 0..7, '-' out of play)\n"
    "and a hash of the game state (the bytes a save would hold). The last line says how the run ended.\n"
    "  --map FILE           a map or scenario file (a name in the map folder, or a path)\n"
    "  --campaign FILE      a campaign file: its maps in turn, the troop pool carried from map to map\n"
    "                       (the pool's troops are placed automatically before each map)\n"
    "  --load FILE          a saved game, resumed where it was saved\n"
    "  --player KIND        scripted (default: ends each phase) or computer (the computer player)\n"
    "  --computer C         the computer plays country C (0..7) only, every other country in play is\n"
    "                       scripted (it only ends its phases); the round summaries are printed as with\n"
    "                       --player computer\n"
    "  --rounds N           stop once round N (1..9999) has ended; default: to the turn limit or a victory\n"
    "  --turn-limit N       every map's turn limit becomes N (1..9999)\n"
    "  --seed N             seed of the random pool of a new game (default 1)\n"
    "  --out DIR            the folder that receives save\\autosave\\turn (default: the program folder)\n"
    "  --save-at [M:]N FILE also save the game to FILE once round N of the campaign's map M (default\n"
    "                       1, the map of a single game) has ended; resume it with --load (repeatable)\n"
    "  --auto-move C,S,COL,ROW  a standing move order to the hex for troop S of country C, carried out\n"
    "                       in each of its country's action phases (repeatable)\n"
    "  --bench              also time every round beside writing the game state once (a save's work),\n"
    "                       measured right after it, and print the median ratio with its middle half\n"
    "  --result             at the end, also print the outcome, the state hash, the statistics rows'\n"
    "                       last figures beside the game's counts, the graphs and the evaluation\n"
    "  --net-host           play a two-player network game as its host (Winsock, a free port on\n"
    "                       127.0.0.1, printed as \"PORT N\"): the first country in play is this\n"
    "                       player's, the second the joining player's, the others the host computer's;\n"
    "                       each player hands its turns to its computer player\n"
    "  --net-join ADDR      join the host at ADDR (host:port) as the second country's player\n"
    "  --help               this text\n";

// Without a problem this is the help: standard output and exit code 0. With one, the message and
// the text go to stderr and the code is 2, so a script can tell a bad command line from a failed
// run, which returns 1.
[[noreturn]] void Usage(const char* problem)
{
    if (problem)
        fprintf(stderr, "gamerunner: %s\n", problem);
    fputs(USAGE, problem ? stderr : stdout);
    exit(problem ? 2 : 0);
}

// Reads the whole text as one decimal number within low and high, both included.
int Number(const char* text, int low, int high, const char* what)
{
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    // Empty text needs its own test, since strtol then stops at the terminator just as after a
    // good number. In "12x" it stops at the x, which is refused.
    if (!*text || *end || value < low || value > high) {
        char message[128];
        snprintf(message, sizeof message, "%s must be a number from %d to %d", what, low, high);
        Usage(message);
    }
    return static_cast<int>(value);
}

// Takes exactly four numbers: "2,15,30,12" is troop 15 of country 2 with the hex at column 30, row
// 12. Whether that troop and hex exist is checked once the game is loaded.
AutoMoveRequest ParseAutoMove(const char* text)
{
    int values[4];
    const char* at = text;
    for (int index = 0; index < 4; ++index) {
        char* end = nullptr;
        long value = strtol(at, &end, 10);
        bool last = index == 3;
        // The first three numbers must end at a comma, the last at the end of the text. An empty
        // field as in "2,,30,12" reads no digits and leaves end at its start. The limit of 999 is
        // the slot's; the others are narrowed below.
        if (end == at || (last ? *end != '\0' : *end != ',') || value < 0 || value > 999)
            Usage("--auto-move takes C,S,COL,ROW");
        values[index] = static_cast<int>(value);
        // Steps over the comma. After the fourth number the pointer is past the terminator, but it
        // is not read again.
        at = end + 1;
    }
    // Only upper limits are left to test, as negative numbers were refused in the loop: "8,0,1,1"
    // fails here for its country.
    if (values[0] > 7 || values[2] > 255 || values[3] > 255)
        Usage("--auto-move: country 0..7, slot 0..999, hex 0..255");
    return {values[0], values[1], values[2], values[3]};
}

// "2:10" is round 10 of map 2, while "10" alone keeps map 1.
SaveRequest ParseSaveRequest(const char* when, const char* file)
{
    SaveRequest request;
    request.file = file;
    std::string text(when);
    size_t colon = text.find(':');
    if (colon != std::string::npos) {
        request.map = Number(text.substr(0, colon).c_str(), 1, 50, "the map of --save-at");
        // What follows the first colon must be a plain number, so "2:3:4" is refused at the second
        // colon. ":5" has already failed on its empty map number.
        text = text.substr(colon + 1);
    }
    request.round = Number(text.c_str(), 1, 9999, "the round of --save-at");
    return request;
}

} // namespace

RunnerOptions ParseRunnerOptions(int argc, char** argv)
{
    RunnerOptions options;
    for (int index = 1; index < argc; ++index) {
        const char* option = argv[index];
        if (!strcmp(option, "--help"))
            Usage(nullptr);
        // Looks ahead without moving the index. The argument is taken as it stands, even if it
        // looks like an option: "--map --bench" asks for a map named "--bench".
        auto value = [&](int which = 1) -> const char* {
            if (index + which >= argc)
                Usage((std::string(option) + " needs a value").c_str());
            return argv[index + which];
        };
        if (!strcmp(option, "--map")) {
            options.mapFile = value();
        } else if (!strcmp(option, "--campaign")) {
            options.campaignFile = value();
        } else if (!strcmp(option, "--load")) {
            options.saveFile = value();
        } else if (!strcmp(option, "--player")) {
            const char* kind = value();
            if (!strcmp(kind, "scripted"))
                options.player = RunnerPlayer::Scripted;
            else if (!strcmp(kind, "computer"))
                options.player = RunnerPlayer::Computer;
            else
                Usage("--player is scripted or computer");
        } else if (!strcmp(option, "--computer")) {
            options.computerCountry = Number(value(), 0, 7, "--computer");
        } else if (!strcmp(option, "--rounds")) {
            options.rounds = Number(value(), 1, 9999, "--rounds");
        } else if (!strcmp(option, "--turn-limit")) {
            options.turnLimit = Number(value(), 1, 9999, "--turn-limit");
        } else if (!strcmp(option, "--seed")) {
            options.seed = static_cast<unsigned>(Number(value(), 0, 2147483647, "--seed"));
        } else if (!strcmp(option, "--out")) {
            options.outFolder = value();
        } else if (!strcmp(option, "--save-at")) {
            // The two calls may run in either order, because neither moves the index.
            options.saves.push_back(ParseSaveRequest(value(), value(2)));
            // The second value needs a step of its own: with --save-at at index 3 and its values
            // at 4 and 5, this step, the one below and the loop's lead to 6.
            ++index;
        } else if (!strcmp(option, "--bench")) {
            options.bench = true;
            // Options without a value skip the step at the end of the loop, which would otherwise
            // swallow the next option.
            continue;
        } else if (!strcmp(option, "--result")) {
            options.result = true;
            continue;
        } else if (!strcmp(option, "--net-host")) {
            options.netRole = RunnerNetRole::Host;
            continue;
        } else if (!strcmp(option, "--net-join")) {
            options.netRole = RunnerNetRole::Join;
            options.netAddress = value();
        } else if (!strcmp(option, "--auto-move")) {
            options.autoMoves.push_back(ParseAutoMove(value()));
        } else {
            Usage((std::string("unknown option ") + option).c_str());
        }
        ++index;   // past the value
    }
    // Done after the pass so that --computer wins over --player scripted, whichever came first. A
    // value of -1 means the option was not given.
    if (options.computerCountry >= 0)
        options.player = RunnerPlayer::Computer;
    // Each comparison adds 1 for a source that was named; an empty file name counts as not given.
    int sources = !options.mapFile.empty() + !options.campaignFile.empty() + !options.saveFile.empty();
    if (sources != 1)
        Usage("give exactly one of --map, --campaign and --load");
    if (options.netRole != RunnerNetRole::None && (options.player != RunnerPlayer::Computer || options.mapFile.empty()))
        Usage("a network game needs --player computer and --map");
    // The check above does not catch this case, because --computer has itself set the player to
    // Computer: "--net-host --map FILE --computer 3" gets as far as here.
    if (options.netRole != RunnerNetRole::None && options.computerCountry >= 0)
        Usage("--computer does not go with a network game");
    return options;
}
