// maptool: prints a troop's movement range and a path on a map as a hex grid of text.
//
// The map is the tests' fixture game (16 x 12, three countries), an open field of plains made from it
// with troops added, or a map file of the data set read with the master data beside the tool. Run
// under Wine, for example:
//   maptool.exe --troop 0,1 --path 8,5 --rule 1=1
//   maptool.exe --map map/medium.dxm --troop 1,0 --mask 10,12
//   maptool.exe --open 20x12 --place 0,0,1,3,5 --place 1,0,2,8,5 --troop 0,0 --budget 8 --second
//   maptool.exe --troop 0,6 --mask 2,3 --sight 0 --rule 3=1
//   maptool.exe --map map/medium.dxm --rule 38=1 --roads 0 --road-route 28,28,16,16
//   maptool.exe --open 12x7 --place 0,0,3,2,3 --place 1,0,2,5,3 --troop 0,0 --move 2,3 --fire 5,3,10,1
#include "app.h"
#include "command_availability.h"
#include "error.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "hex_grid_text.h"
#include "message_box.h"
#include "move_range.h"
#include "open_field.h"
#include "scripted_move.h"
#include "road_print.h"
#include "rule_option.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Printed to stdout by --help and to stderr after each message of Fail. The limits in this text
// are written by hand, while ParseOptions checks against constants such as COUNTRY_COUNT,
// MAP_MAX_SIDE and RO_PRODUCTION_LIMIT, so a change of a limit has to be carried over here.
const char USAGE[] =
    "usage: maptool [options]\n"
    "  --open WxH               an open field of plains instead of the fixture map (W, H 1..256)\n"
    "  --map FILE               a map, scenario or campaign map file instead, read with the master data\n"
    "                           of the tool's folder (neither --open nor --place)\n"
    "  --place C,S,WEAPON,COL,ROW  place troop slot S of country C (0..7) with a fixture weapon id\n"
    "  --troop C,S              the troop whose range is shown (default 0,0)\n"
    "  --budget N               the budget (default: the troop's move points)\n"
    "  --rule N=V               set rule option N (0..50) to V (0..255); repeatable\n"
    "  --path COL,ROW           also print the path to the hex\n"
    "  --goal COL,ROW           cut the budget when the flood reaches the hex\n"
    "  --second                 compute the second grid (avoids interception areas and known mines)\n"
    "  --no-troops              leave troops, zones and interception areas out\n"
    "  --mask COL,ROW           also print the troop's command enable masks at the hex\n"
    "  --sight C                also print what country C (0..7) sees on the troop's layer:\n"
    "                           # seen, . unseen, and the troops C sees (O own, A allied, E enemy)\n"
    "  --move COL,ROW[,COMMAND] play the troop's command at the hex (default move) through the command path\n"
    "                           and print the hexes walked, where it stopped and why, and the history lines\n"
    "  --fire COL,ROW,WEAPON,SLOT  the --move command fires (unless it names another) the missile weapon from the\n"
    "                           armament slot at the hex; the troops there are printed before and after\n"
    "  --roads C                print road searches of country C (0..7) instead of a troop's range:\n"
    "  --road-goals COL,ROW     the supply-connected goals reachable from the hex\n"
    "  --road-route COL,ROW,GOAL_COL,GOAL_ROW  the route steps towards the goal hex's road network\n"
    "Grid: two characters per hex, the cost (0-9, a-z, + above 35, . unreached) and a mark:\n"
    "  S start  O own troop  A allied  E enemy (on the troop's layer; o a e on another)\n"
    "  * path   Z hard zone of control   z soft zone   I interception area   M known mine\n";

// The command line as parsed. A default doubles as "not given": an empty mapFile, a zero
// openWidth, NO_HEX for a hex and -1 for a number whose 0 is a valid choice. ParseOptions checks
// each value on its own; main checks the combinations and whatever needs the loaded game.
struct Options {
    std::string mapFile;
    int openWidth = 0;
    int openHeight = 0;
    struct Placement {
        int country, slot, weapon, col, row;
    };
    std::vector<Placement> placements;
    int country = 0;
    int slot = 0;
    // Negative means the troop's own move points. Zero cannot serve for that, because --budget 0
    // is a legal request.
    int budget = -1;
    std::vector<std::pair<int, int>> rules;
    HexPoint path = NO_HEX;
    HexPoint goal = NO_HEX;
    bool second = false;
    bool markTroops = true;
    HexPoint mask = NO_HEX;
    // Country 0 is a real country, so -1 marks both this and roadCountry as not given.
    int sightCountry = -1;
    int roadCountry = -1;
    HexPoint roadGoalsFrom = NO_HEX;
    HexPoint roadRouteFrom = NO_HEX;
    HexPoint roadRouteGoal = NO_HEX;
    HexPoint move = NO_HEX;
    int moveCommand = -1;   // -1: move, or fire with --fire
    HexPoint fireHex = NO_HEX;
    int fireWeapon = 0;
    int fireSlot = 0;
};

// Ends the tool with exit code 2, which keeps bad input apart from a refused move, for which main
// returns 1. Callers rely on it not returning and go on without an else branch. exit does not
// unwind the stack, so locals of main such as the fixture game are not destroyed on this way out.
[[noreturn]] void Fail(const std::string& message)
{
    fprintf(stderr, "maptool: %s\n%s", message.c_str(), USAGE);
    exit(2);
}

// Integers separated by sep, exactly count of them, each within [low, high].
std::vector<int> ParseNumbers(const char* text, char sep, size_t count, int low, int high, const char* option)
{
    std::vector<int> values;
    const char* cursor = text;
    // For "20x12" with the separator x, the first pass reads 20 and stops at the x, the second
    // reads 12 and stops at the terminator, which ends the loop with two values.
    while (true) {
        char* end = nullptr;
        long value = strtol(cursor, &end, 10);
        // end stays at cursor when no digits were found, which catches an empty text, "a,5" and a
        // trailing separator as in "8,". A number too large for long comes back clamped to the
        // limit of long and then fails the range test.
        if (end == cursor || value < low || value > high)
            Fail(std::string("bad value for ") + option + ": " + text);
        values.push_back(static_cast<int>(value));
        if (*end == '\0')
            break;
        if (*end != sep)
            Fail(std::string("bad value for ") + option + ": " + text);
        // Steps over the separator, so the next pass has to find a number there.
        cursor = end + 1;
    }
    // The count is compared after the whole text is read, so too few and too many numbers end in
    // the same message.
    if (values.size() != count)
        Fail(std::string("bad value for ") + option + ": " + text);
    return values;
}

// Reads the arguments from left to right. A repeated option overwrites its earlier value, except
// --place and --rule, which append. Nothing here needs a game, so whether a hex is on the map or a
// weapon exists is left to main.
Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            fputs(USAGE, stdout);
            exit(0);
        }
        // The options without a value come first and continue, because everything below this group
        // takes the next argument as its value.
        if (option == "--second") {
            options.second = true;
            continue;
        }
        if (option == "--no-troops") {
            options.markTroops = false;
            continue;
        }
        // This comes before the option's name is looked up, so an unknown option at the very end
        // of the line is reported as lacking a value.
        if (i + 1 >= argc)
            Fail("missing value for " + option);
        // Advancing i here keeps the loop from reading the value as an option of its own.
        const char* value = argv[++i];
        if (option == "--map") {
            options.mapFile = value;
        } else if (option == "--open") {
            // The lower limit of 1 matters beyond the map itself: main takes openWidth > 0 as the
            // sign that --open was given.
            std::vector<int> size = ParseNumbers(value, 'x', 2, 1, MAP_MAX_SIDE, "--open");
            options.openWidth = size[0];
            options.openHeight = size[1];
        } else if (option == "--place") {
            // All five numbers share the widest range needed for a column or row; the country and
            // slot are then held to their own limits. The weapon id and the position are checked
            // in main, once the game exists.
            std::vector<int> v = ParseNumbers(value, ',', 5, 0, MAP_MAX_SIDE - 1, "--place");
            if (v[0] >= COUNTRY_COUNT || v[1] >= TROOP_SLOTS)
                Fail(std::string("bad troop for --place: ") + value);
            options.placements.push_back({v[0], v[1], v[2], v[3], v[4]});
        } else if (option == "--troop") {
            std::vector<int> v = ParseNumbers(value, ',', 2, 0, TROOP_SLOTS - 1, "--troop");
            if (v[0] >= COUNTRY_COUNT)
                Fail(std::string("bad country for --troop: ") + value);
            options.country = v[0];
            options.slot = v[1];
        } else if (option == "--budget") {
            options.budget = ParseNumbers(value, ',', 1, 0, 100000, "--budget")[0];
        } else if (option == "--rule") {
            // The limit of 255 is for the value, which main stores in a uint8_t. The option number
            // gets its tighter limit next, since main uses it as an index into the rule options.
            std::vector<int> v = ParseNumbers(value, '=', 2, 0, 255, "--rule");
            if (v[0] > RO_PRODUCTION_LIMIT)
                Fail(std::string("bad rule option: ") + value);
            options.rules.push_back({v[0], v[1]});
        } else if (option == "--mask") {
            std::vector<int> v = ParseNumbers(value, ',', 2, 0, MAP_MAX_SIDE - 1, "--mask");
            options.mask = {v[0], v[1]};
        } else if (option == "--sight") {
            options.sightCountry = ParseNumbers(value, ',', 1, 0, COUNTRY_COUNT - 1, "--sight")[0];
        } else if (option == "--roads") {
            options.roadCountry = ParseNumbers(value, ',', 1, 0, COUNTRY_COUNT - 1, "--roads")[0];
        } else if (option == "--road-goals") {
            std::vector<int> v = ParseNumbers(value, ',', 2, 0, MAP_MAX_SIDE - 1, "--road-goals");
            options.roadGoalsFrom = {v[0], v[1]};
        } else if (option == "--road-route") {
            std::vector<int> v = ParseNumbers(value, ',', 4, 0, MAP_MAX_SIDE - 1, "--road-route");
            options.roadRouteFrom = {v[0], v[1]};
            options.roadRouteGoal = {v[2], v[3]};
        } else if (option == "--move") {
            std::string text = value;
            // Finds the comma after the row, if there is one. For "2,3,fire" it is at index 3, so
            // "2,3" goes to ParseNumbers and "fire" to FindCommandCode. For "2,3" it is npos and
            // substr takes the whole text. With no comma at all, npos + 1 wraps to 0, the second
            // search also yields npos, and ParseNumbers rejects the single number.
            size_t second = text.find(',', text.find(',') + 1);
            std::vector<int> v = ParseNumbers(text.substr(0, second).c_str(), ',', 2, 0, MAP_MAX_SIDE - 1, "--move");
            options.move = {v[0], v[1]};
            if (second != std::string::npos) {
                options.moveCommand = FindCommandCode(text.substr(second + 1));
                if (options.moveCommand < 0)
                    Fail(std::string("unknown command for --move: ") + value);
            }
        } else if (option == "--fire") {
            // The range is that of the weapon id, the widest of the four; column, row and armament
            // slot are narrowed below.
            std::vector<int> v = ParseNumbers(value, ',', 4, 0, 65535, "--fire");
            if (v[0] >= MAP_MAX_SIDE || v[1] >= MAP_MAX_SIDE || v[3] >= WEAPON_SLOTS)
                Fail(std::string("bad value for --fire: ") + value);
            options.fireHex = {v[0], v[1]};
            options.fireWeapon = v[2];
            options.fireSlot = v[3];
        } else if (option == "--path" || option == "--goal") {
            // Both options take one hex, so they share the parsing; the option's own name is
            // passed on for the error message.
            std::vector<int> v = ParseNumbers(value, ',', 2, 0, MAP_MAX_SIDE - 1, option.c_str());
            (option == "--path" ? options.path : options.goal) = {v[0], v[1]};
        } else {
            Fail("unknown option " + option);
        }
    }
    return options;
}

// The mark character of a hex: the start, troops, the path, then zones, interception and mines.
char MarkOf(const VRHCGame& game, const VRHCMoveRange& range, const std::vector<HexPoint>& path, int col, int row)
{
    // The order of the tests is the order of precedence, as a hex has room for one mark. The start
    // wins over everything, so the moving troop shows as S and not as O.
    HexPoint hex{col, row};
    if (hex == range.start)
        return 'S';
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    char troopMark = 0;
    for (const TroopRef& ref : troops) {
        const TroopRecord* troop = game.GetTroop(ref.code, ref.slot);
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        // The relation is seen from the country whose range is drawn: its own troops first, then
        // allies, and whoever is left is an enemy.
        char mark = ref.country == range.country                 ? 'o'
                    : game.IsAllied(ref.country, range.country) ? 'a'
                                                                 : 'e';
        // A troop on the range's own layer settles the mark at once, in upper case: 'o' - 'a' +
        // 'A' gives 'O'. A troop without a weapon record cannot match the layer and keeps its
        // lower-case mark.
        if (weapon && weapon->layer == range.layer)
            return static_cast<char>(mark - 'a' + 'A');
        // Keeps the first troop found on another layer and goes on looking, since a later one in
        // the list may be on the range's layer.
        troopMark = troopMark ? troopMark : mark;
    }
    // The path is tested between the two kinds of troop mark, so a star hides a troop on another
    // layer but not one on the range's own.
    for (HexPoint step : path) {
        if (step == hex)
            return '*';
    }
    if (troopMark)
        return troopMark;
    // The hard zone goes before the soft one, so a hex that is in both shows Z. Interception areas
    // and mines come last and stay hidden under a zone mark.
    if (!range.IsOutsideStopZone(col, row))
        return 'Z';
    if (range.IsInZoneOfControl(col, row))
        return 'z';
    if (range.IsInInterceptionArea(col, row))
        return 'I';
    if (range.HasKnownMine(col, row))
        return 'M';
    return ' ';
}

// Prints the mask in hex and then the name of each command whose bit is set; bit n stands for
// command code n, so 0x5 names codes 0 and 2. Bits from CMD_CHECKED_COUNT upwards show in the hex
// figure alone. The shift needs that count to be at most 32.
void PrintMask(const char* label, uint32_t mask)
{
    printf("%s 0x%08x:", label, static_cast<unsigned>(mask));
    for (int code = 0; code < CMD_CHECKED_COUNT; ++code)
        if (mask & (1u << code))
            printf(" %s", GetCommandName(code));
    printf("\n");
}

// The country's sight on the layer, rebuilt from every building and troop as at the start of a turn.
void PrintSight(VRHCGame& game, int country, int layer)
{
    // The grid is made only if the game has none yet, and the game keeps it afterwards. The cells
    // below read it, so it has to exist and be rebuilt before the drawing starts.
    if (!game.visibilityGrid)
        game.visibilityGrid.reset(new VRHCVisibilityGrid(game, game.GetMapWidth(), game.GetMapHeight()));
    game.ResetVisibilityGrid();
    printf("sight of country %d on layer %d:\n", country, layer);
    printf("%s", DrawHexGrid(game.GetMapWidth(), game.GetMapHeight(), [&](int col, int row) {
                     // The braces build a string of two characters: the sight mark, then a blank
                     // that a troop mark may replace.
                     std::string cell{game.visibilityGrid->IsVisibleToSide(country, col, row, layer) ? '#' : '.', ' '};
                     std::vector<TroopRef> troops;
                     game.GetHexTroops(col, row, troops);
                     for (const TroopRef& ref : troops) {
                         // Unseen troops are skipped without ending the loop, so a seen troop
                         // further down the list still gets its mark. The first seen one decides
                         // it.
                         if (!game.IsTroopVisibleTo(country, ref.code, ref.slot))
                             continue;
                         cell[1] = ref.country == country ? 'O' : game.IsAllied(ref.country, country) ? 'A' : 'E';
                         break;
                     }
                     return cell;
                 }).c_str());
}

// The application's game (it owns it) over the master data of the tool's folder with the map file
// loaded; the boxes the loaders would show are printed instead.
VRHCGame& LoadMapGame(const std::string& path)
{
    VRHCGame* game = new VRHCGame;
    theApp.game = game;
    AllocateGameBuffers(*game);
    // Recording starts before the first loader runs and the records are read before End, so the
    // boxes of all four loads are in the list.
    MessageBoxScript::Begin();
    bool loaded = false;
    std::string failure;
    try {
        // Terrain, armaments and weapons are loaded ahead of the map file. An exception in any of
        // them skips the rest and leaves loaded false, which leads to Fail below.
        game->LoadTerrain();
        game->LoadArmaments(false);
        game->LoadWeapons(false);
        loaded = game->LoadMapFile(path.c_str());
        failure = game->GetLastLoadError();
    } catch (qfCError* error) {
        // The error arrives as a pointer, so this handler has to delete it, after the caption has
        // been copied.
        failure = error->GetCaption();
        delete error;
    }
    // The boxes are printed whether or not the load worked, and before Fail, which does not
    // return.
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        fprintf(stderr, "maptool: %s: %s\n", box.caption.c_str(), box.text.c_str());
    MessageBoxScript::End();
    if (!loaded)
        Fail("cannot load " + path + (failure.empty() ? "" : ": " + failure));
    return *game;
}

// One line of the troop's state: where it stands, its members, fuel and whether it has acted.
void PrintTroopState(const char* when, const VRHCGame& game, int country, int slot)
{
    // Looks the troop up afresh by country and slot on every call, so main can use the same pair
    // before and after a move; a troop destroyed in between is reported as gone.
    const TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop || !troop->IsUsed()) {
        printf("%s: troop %d,%d gone\n", when, country, slot);
        return;
    }
    printf("%s: troop %d,%d at %d,%d, %d members of strength %d, fuel %d%s\n", when, country, slot, troop->col,
           troop->row, troop->GetMemberCount(), troop->GetTotalStrength(), troop->fuel,
           troop->HasFlag(TF_ACTED) ? ", acted" : "");
}

} // namespace

// Parses the options, picks the game, applies rules and placements, and then does one of three
// jobs: road searches, a played command, or the range with its extras. The first two return early,
// so options of the later jobs have no effect with them. The exit code is 0, 1 for a refused
// command, or 2 through Fail.
int main(int argc, char** argv)
{
    Options options = ParseOptions(argc, argv);
    std::unique_ptr<FixtureGame> fx;
    // Has to precede the code below: with --map there is no fixture, and both MakeOpenField and
    // PlaceTroop are called through fx.
    if (!options.mapFile.empty() && (options.openWidth > 0 || !options.placements.empty()))
        Fail("--map takes neither --open nor --place");
    if (options.mapFile.empty())
        fx.reset(new FixtureGame);
    // Refers either into the fixture, which fx keeps alive until main ends, or to the game that
    // theApp holds.
    VRHCGame& game = fx ? fx->game : LoadMapGame(options.mapFile);
    if (options.openWidth > 0) {
        if (options.openWidth * options.openHeight > MAP_MAX_HEXES)
            Fail("the map may hold at most 65536 hexes");
        // The field is made before the placements, because their hexes are checked against the
        // size of the map in use.
        MakeOpenField(*fx, options.openWidth, options.openHeight);
    }
    // ParseOptions has limited the index and the value. When an option is given twice, the later
    // value stands.
    for (const auto& [option, value] : options.rules)
        game.rules.options[option] = static_cast<uint8_t>(value);
    for (const Options::Placement& place : options.placements) {
        if (!game.GetWeapon(place.weapon))
            Fail("no fixture weapon " + std::to_string(place.weapon));
        if (!game.IsOnMap(place.col, place.row))
            Fail("placement off the map");
        fx->PlaceTroop(place.country, place.slot, place.weapon, place.col, place.row);
    }
    // Road searches need a country but no troop, so this branch ends before the troop is looked
    // up.
    if (options.roadCountry >= 0) {
        if (options.roadGoalsFrom.IsNone() && options.roadRouteFrom.IsNone())
            Fail("--roads needs --road-goals or --road-route");
        // Hexes that were not given are skipped. The route's start and goal are set together, so
        // testing the start alone is enough further down.
        for (HexPoint hex : {options.roadGoalsFrom, options.roadRouteFrom, options.roadRouteGoal})
            if (!hex.IsNone() && !game.IsOnMap(hex.col, hex.row))
                Fail("road hex off the map");
        if (!options.roadGoalsFrom.IsNone())
            PrintRoadGoals(game, options.roadCountry, options.roadGoalsFrom);
        if (!options.roadRouteFrom.IsNone())
            PrintRoadRoute(game, options.roadCountry, options.roadRouteFrom, options.roadRouteGoal);
        return 0;
    }
    // Without this, road hexes given without a country would be dropped silently and a troop's
    // range printed instead.
    if (!options.roadGoalsFrom.IsNone() || !options.roadRouteFrom.IsNone())
        Fail("--road-goals and --road-route need --roads");
    const TroopRecord* troop = game.GetTroop(options.country, options.slot);
    if (!troop || troop->GetStatus() != 1)
        Fail("no troop " + std::to_string(options.country) + "," + std::to_string(options.slot));

    if (!options.fireHex.IsNone() && options.move.IsNone())
        Fail("--fire needs --move");
    // Plays the command and returns, so --budget, --second, --path, --mask and --sight do nothing
    // beside --move.
    if (!options.move.IsNone()) {
        if (!game.IsOnMap(options.move.col, options.move.row))
            Fail("--move hex off the map");
        bool fire = !options.fireHex.IsNone();
        if (fire && !game.IsOnMap(options.fireHex.col, options.fireHex.row))
            Fail("--fire hex off the map");
        // A command named in --move wins, then --fire implies firing, and otherwise it is a plain
        // move. With --move 2,3 --fire 5,3,10,1 the command is CMD_FIRE, target1 packs the hex 5,3
        // and target2 packs weapon 10 with slot 1. Without --fire both targets are 0.
        int command = options.moveCommand >= 0 ? options.moveCommand : fire ? CMD_FIRE : CMD_MOVE;
        int32_t target1 = fire ? PackHexLong(options.fireHex) : 0;
        int32_t target2 = fire ? PackWordPair(options.fireWeapon, options.fireSlot) : 0;
        // Reads the troop's position before the command is played, so the line shows where it set
        // out from.
        printf("troop %d,%d at %d,%d: %s to %d,%d", options.country, options.slot, troop->col, troop->row,
               GetCommandName(command), options.move.col, options.move.row);
        if (fire)
            printf(", at %d,%d with weapon %d from slot %d", options.fireHex.col, options.fireHex.row,
                   options.fireWeapon, options.fireSlot);
        printf("\n");
        // The troops at the fire hex, taken before the shot so that the destroyed ones are printed after it.
        std::vector<TroopRef> targets;
        if (fire)
            game.GetHexTroops(options.fireHex.col, options.fireHex.row, targets);
        PrintTroopState("before", game, options.country, options.slot);
        for (const TroopRef& target : targets)
            PrintTroopState("target before", game, target.code, target.slot);
        ScriptedMoveResult result =
            PlayScriptedMove(game, options.country, options.slot, options.move, command, target1, target2);
        printf("%s", DescribeScriptedMove(result).c_str());
        PrintTroopState("after", game, options.country, options.slot);
        for (const TroopRef& target : targets)
            PrintTroopState("target after", game, target.code, target.slot);
        // A refusal gives 1, so a calling script can tell it from a played command without reading
        // the text.
        return result.refusal ? 1 : 0;
    }

    // The settings are assigned between construction and Compute, which fills the grids that
    // everything below reads.
    VRHCMoveRange range(options.country, options.slot);
    range.budget = options.budget >= 0 ? options.budget : troop->GetMovePoints();
    range.markTroops = options.markTroops ? 1 : 0;
    // The second grid has to be asked for here; draw reads its costs only under the same option.
    range.secondGrid = options.second ? 1 : 0;
    range.goal = options.goal;
    range.Compute();

    std::vector<HexPoint> path;
    // Built before the grid is drawn, because MarkOf puts the stars on its hexes. Without --path
    // the call is skipped and the empty vector marks nothing.
    bool pathFound = !options.path.IsNone() && range.BuildPath(options.path.col, options.path.row, path, -1);

    printf("map %dx%d, troop %d,%d (weapon %d, move type %d, layer %d) at %d,%d, budget %d\n",
           game.GetMapWidth(), game.GetMapHeight(), options.country, options.slot, troop->weaponId, range.moveType,
           range.layer, range.start.col, range.start.row, range.budget);
    // One cost per hex, row after row: on a map 16 wide, hex 8,5 is at 8 + 5 * 16 = 88.
    // CopyCostGrid gets a bare pointer, so the vector must have its full size beforehand.
    std::vector<int32_t> costs(static_cast<size_t>(game.GetMapWidth() * game.GetMapHeight()));
    range.CopyCostGrid(costs.data());
    // Both grids are drawn by the same code. The cost character depends on which grid is asked
    // for, while the marks, the path's stars included, are the same in both.
    auto draw = [&](bool second) {
        return DrawHexGrid(game.GetMapWidth(), game.GetMapHeight(), [&](int col, int row) {
            int cost = second ? range.GetSecondReachCost(col, row) : costs[static_cast<size_t>(col + row * game.GetMapWidth())];
            return std::string{CostCharacter(cost), MarkOf(game, range, path, col, row)};
        });
    };
    printf("%s", draw(false).c_str());
    if (options.second)
        printf("second grid:\n%s", draw(true).c_str());
    if (!options.path.IsNone()) {
        if (!pathFound) {
            printf("no path to %d,%d\n", options.path.col, options.path.row);
        } else {
            printf("path to %d,%d (cost %d):", options.path.col, options.path.row,
                   range.GetReachCost(options.path.col, options.path.row, -1));
            for (HexPoint step : path)
                printf(" %d,%d", step.col, step.row);
            printf("\n");
        }
    }
    if (!options.mask.IsNone()) {
        if (!game.IsOnMap(options.mask.col, options.mask.row))
            Fail("--mask hex off the map");
        // The game gets a pointer to a local of main for the two mask calls. It is cleared right
        // after them, so that the game does not keep a pointer to a range that ends with main.
        game.command.activeMoveRange = &range;
        printf("commands at %d,%d\n", options.mask.col, options.mask.row);
        PrintMask("  before a move", game.GetCommandMask(options.country, options.slot, options.mask.col, options.mask.row, false));
        PrintMask("  after a move ", game.GetCommandMaskAfterMove(options.country, options.slot, options.mask.col, options.mask.row));
        game.command.activeMoveRange = nullptr;
    }
    // Uses the layer of the troop's range, so the sight map and the range grid above it show the
    // same layer.
    if (options.sightCountry >= 0)
        PrintSight(game, options.sightCountry, range.layer);
    return 0;
}
