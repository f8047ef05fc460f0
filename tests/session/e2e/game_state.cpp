// e2estate: what an end-to-end script needs of the game's state to play a turn as a person would,
// read from a save the program wrote (its autosave at the start of the person's turn, or a mail slot's
// data file) with the
// program's own loader, and worked out with the map's own command logic. Run under Wine in the
// program's folder (its master data is read from there):
//   e2estate <save> plan <country> [<hidden hexes file>]
// (the file: "col row" lines of hexes a click cannot reach, which are never chosen) prints, one a line (hexes as "col row"; a line is left out when the country has no such thing):
//   size W H             the map's size
//   enemy C R            a troop of another country that the country sees, alone on its hex
//   attack C R S T X Y   an own troop at C R that, moved to S T (its own hex: no move), may attack the
//                        enemy troop at X Y through the command window's 攻撃
//   move C R D E         another own troop at C R, selected by one click, and a free hex D E in its range
//                        (one leaving a full building of its own when no building has room)
//   production N         what the country spent on production in its previous turn
//   factory C R          an own building where a click in the production phase offers production, then
//                        the buildings the attacker and the mover leave
// Exit code 1 when the save cannot be read.
#include "app.h"
#include "command_availability.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "hex_geometry.h"
#include "hex_marks.h"
#include "image_reader.h"
#include "mail_slots.h"
#include "map_commands.h"
#include "message_box.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The windows' side of the command logic: nothing is asked or shown, no command is carried out.
class SilentUi : public MapCommandUi {
public:
    bool Ask(const std::string&, const char*) override { return false; }
    void Notify(const std::string&, const char*) override {}
    void OpenCommandWindow(int, int, bool, bool) override { windowOpen = true; }
    void CloseCommandWindow() override { windowOpen = false; }
    void ShowCommandWindow(bool) override {}
    void Redraw() override {}
    bool PickEntry(int, const std::vector<int32_t>&, const std::vector<int32_t>&, int32_t&) override
    {
        ++picks;
        return false;
    }
    bool PickSlot(int, const std::vector<int>&, int&) override { return false; }
    int RunAttackDialog(CombatPairRecord&, int) override { return 0; }
    bool RunMemberDialog(int, HexPoint, int, int&) override { return false; }
    bool RunRearmDialog(int&) override { return false; }
    const char* RunCommand(VRHCGame&, const CommandRequest&) override { return "not carried out"; }

    bool windowOpen = false;
    int picks = 0;
};

struct Hex {
    int col;
    int row;
};

std::vector<Hex> hidden;

bool IsHidden(int col, int row)
{
    for (Hex hex : hidden)
        if (hex.col == col && hex.row == row)
            return true;
    return false;
}

class SavedTurn {
public:
    SavedTurn(const char* path, int country) : path(path), country(country)
    {
        game = new VRHCGame;
        theApp.game = game;
        AllocateGameBuffers(*game);
        game->LoadTerrain();
        game->LoadArmaments(false);
        game->LoadWeapons(false);
    }

    // A save, or a mail slot's data file (its signature, the game, its trailer): the game as the other
    // program of a mail match left it at the end of its turn.
    bool Load()
    {
        std::string name(path);
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".slt") != 0)
            return game->LoadGame(path, false);
        std::vector<uint8_t> bytes;
        std::string error;
        const size_t frame = 16 + sizeof(FileChecksumRecord);
        if (!ReadWholeFile(path, bytes, error) || bytes.size() < frame || memcmp(bytes.data(), MAIL_DATA_SIGNATURE, 16) != 0)
            return false;
        return game->ReadGame(bytes.data() + 16, bytes.size() - frame, false, error);
    }

    // The save as the person meets it in the action phase of the country's turn.
    bool Reload()
    {
        if (!Load())
            return false;
        game->turn.gameRunning = 1;
        game->turn.state.currentCountry = static_cast<uint16_t>(country);
        game->turn.state.phase = FASE_ACTION;
        game->command.waitingForPhase = 1;
        // What the start of the turn works out before the person plays: sight, zones, supply lines.
        game->ClearCellFlags();
        game->ResetVisibilityGrid();
        game->RecomputeZones();
        game->RefreshSupplyLines();
        return true;
    }

    VRHCGame& Game() { return *game; }

    // Clicks on the hex select that troop at once (no selection list).
    bool SelectsAlone(MapCommandLogic& logic, SilentUi& ui, int slot, Hex hex)
    {
        logic.OnActionClick(*game, hex.col, hex.row);
        return logic.IsActive() && ui.picks == 0 && game->command.actingCountry == country &&
               game->command.actingSlot == slot;
    }

    std::vector<Hex> MoveHexes()
    {
        std::vector<Hex> hexes;
        for (int row = 0; row < game->map.header.height; ++row)
            for (int col = 0; col < game->map.header.width; ++col)
                if (game->IsHexMarkedForMove(col, row))
                    hexes.push_back({col, row});
        return hexes;
    }

    // A single visible enemy troop on the hex, without a building.
    bool IsLoneEnemy(int col, int row)
    {
        std::vector<TroopRef> troops;
        if (IsHidden(col, row) || game->GetBuildingAt(col, row) || game->GetHexTroops(col, row, troops) != 1)
            return false;
        const TroopRef& troop = troops.front();
        return troop.country != country && !game->IsAllied(country, troop.country) &&
               game->IsTroopVisibleTo(country, troop.code, troop.slot);
    }

    bool IsFree(int col, int row)
    {
        std::vector<TroopRef> troops;
        return !IsHidden(col, row) && !game->GetBuildingAt(col, row) && game->GetHexTroops(col, row, troops) == 0;
    }

private:
    const char* path;
    int country;
    VRHCGame* game = nullptr;
};

struct OwnTroop {
    int slot;
    Hex at;
};

std::vector<OwnTroop> ActingTroops(VRHCGame& game, int country)
{
    std::vector<OwnTroop> troops;
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        const TroopRecord* troop = game.GetTroop(country, slot);
        if (troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) && game.IsOnMap(troop->col, troop->row) &&
            !IsHidden(troop->col, troop->row) && game.CanTroopAct(country, slot, false))
            troops.push_back({slot, {troop->col, troop->row}});
    }
    return troops;
}

int Plan(SavedTurn& turn, int country)
{
    if (!turn.Reload())
        return 1;
    VRHCGame& game = turn.Game();
    printf("size %d %d\n", game.map.header.width, game.map.header.height);
    for (int row = 0; row < game.map.header.height; ++row) {
        bool found = false;
        for (int col = 0; col < game.map.header.width && !found; ++col)
            if (turn.IsLoneEnemy(col, row)) {
                printf("enemy %d %d\n", col, row);
                found = true;
            }
        if (found)
            break;
    }

    const std::vector<OwnTroop> troops = ActingTroops(game, country);
    int attacker = -1;
    Hex stop{-1, -1};
    Hex attackerFrom{-1, -1};
    for (const OwnTroop& troop : troops) {
        turn.Reload();
        SilentUi ui;
        MapCommandLogic logic(ui);
        if (!turn.SelectsAlone(logic, ui, troop.slot, troop.at))
            continue;
        std::vector<Hex> stops{troop.at};
        for (Hex hex : turn.MoveHexes())
            if (!IsHidden(hex.col, hex.row))
                stops.push_back(hex);
        for (Hex candidate : stops) {
            turn.Reload();
            SilentUi attackUi;
            MapCommandLogic attack(attackUi);
            if (!turn.SelectsAlone(attack, attackUi, troop.slot, troop.at))
                break;
            const bool moves = candidate.col != troop.at.col || candidate.row != troop.at.row;
            if (moves)
                attack.OnActionClick(game, candidate.col, candidate.row);
            attack.OnActionClick(game, candidate.col, candidate.row);
            if (!attackUi.windowOpen)
                continue;
            if (!(GetCommandWindowMask(game, country, troop.slot, candidate.col, candidate.row, moves, false) &
                  1u << CMD_ATTACK))
                continue;
            attack.DispatchCommand(game, CMD_ATTACK);
            for (int row = 0; row < game.map.header.height && attacker < 0; ++row)
                for (int col = 0; col < game.map.header.width && attacker < 0; ++col)
                    if (game.IsHexMarkedAsTarget(col, row) && turn.IsLoneEnemy(col, row)) {
                        printf("attack %d %d %d %d %d %d\n", troop.at.col, troop.at.row, candidate.col, candidate.row, col,
                               row);
                        attacker = troop.slot;
                        stop = candidate;
                        attackerFrom = troop.at;
                    }
            if (attacker >= 0)
                break;
        }
        if (attacker >= 0)
            break;
    }

    // Own buildings where a click in the production phase offers production (the map's own test).
    auto offersProduction = [&](Hex hex) {
        const BuildingRecord* building = game.GetBuildingAt(hex.col, hex.row);
        return building && building->owner == country + 1 && building->IsIntact() && !IsHidden(hex.col, hex.row) &&
               game.GetProductionLayers(hex.col, hex.row, country, 1) != 0;
    };
    auto ownBuilding = [&](Hex hex) {
        const BuildingRecord* building = game.GetBuildingAt(hex.col, hex.row);
        return building && building->owner == country + 1 && building->IsIntact() && !IsHidden(hex.col, hex.row);
    };
    bool anyFactory = false;
    for (const BuildingRecord& building : game.map.buildings)
        anyFactory = anyFactory || offersProduction({building.col, building.row});
    // Without room for production anywhere, a troop leaving a full building of its own makes some.
    std::vector<OwnTroop> movers = troops;
    if (!anyFactory)
        std::stable_partition(movers.begin(), movers.end(), [&](const OwnTroop& troop) { return ownBuilding(troop.at); });
    Hex moverFrom{-1, -1};
    for (const OwnTroop& troop : movers) {
        if (troop.slot == attacker)
            continue;
        turn.Reload();
        SilentUi ui;
        MapCommandLogic logic(ui);
        if (!turn.SelectsAlone(logic, ui, troop.slot, troop.at))
            continue;
        Hex best{-1, -1};
        int bestDistance = 0;
        for (Hex hex : turn.MoveHexes()) {
            const int distance = HexDistance({troop.at.col, troop.at.row}, {hex.col, hex.row});
            if ((hex.col == stop.col && hex.row == stop.row) || !turn.IsFree(hex.col, hex.row) || distance <= bestDistance)
                continue;
            best = hex;
            bestDistance = distance;
        }
        if (best.col >= 0) {
            printf("move %d %d %d %d\n", troop.at.col, troop.at.row, best.col, best.row);
            moverFrom = troop.at;
            break;
        }
    }

    turn.Reload();
    // Counted since the country's last income phase, which comes after this autosave.
    printf("production %u\n", static_cast<unsigned>(game.countryTables.countries[country].productionSpending));
    for (const BuildingRecord& building : game.map.buildings)
        if (offersProduction({building.col, building.row}))
            printf("factory %d %d\n", building.col, building.row);
    // The buildings the attacker and the mover leave have room once they are gone.
    for (Hex left : {attackerFrom, moverFrom})
        if (left.col >= 0 && ownBuilding(left) && !offersProduction(left))
            printf("factory %d %d\n", left.col, left.row);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc != 4 && argc != 5) || std::string(argv[2]) != "plan")
        return 2;
    if (argc == 5) {
        FILE* file = fopen(argv[4], "r");
        if (!file)
            return 2;
        Hex hex{};
        while (hidden.size() < MAP_MAX_HEXES && fscanf(file, "%d %d", &hex.col, &hex.row) == 2)
            hidden.push_back(hex);
        fclose(file);
    }
    const int country = atoi(argv[3]);
    if (country < 0 || country >= COUNTRY_COUNT)
        return 2;
    MessageBoxScript::Begin();
    try {
        SavedTurn turn(argv[1], country);
        const int status = Plan(turn, country);
        for (const MessageBoxRecord& box : MessageBoxScript::Taken())
            fprintf(stderr, "e2estate: %s: %s\n", box.caption.c_str(), box.text.c_str());
        return status;
    } catch (qfCError* error) {
        fprintf(stderr, "e2estate: %s\n", error->GetCaption().c_str());
        delete error;
        return 1;
    }
}
