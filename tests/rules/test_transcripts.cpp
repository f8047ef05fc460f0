// Golden transcripts of whole commands: each script in transcripts/ builds a game and plays commands
// through the command path; every command's line (what it walked, where it stopped, the random pool's
// position before and after, a hash of the troops and buildings, the window-seam calls) and the history it
// wrote must equal the script's golden file. A mismatch leaves the actual transcript beside it.
#include "fake_windows.h"
#include "fixture_game.h"
#include "open_field.h"
#include "scripted_move.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const char TRANSCRIPT_FOLDER[] = "transcripts\\";

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string JoinCalls(const std::vector<std::string>& calls, size_t from)
{
    std::string text;
    for (size_t i = from; i < calls.size(); ++i)
        text += (i > from ? " " : "") + calls[i];
    return text.empty() ? "-" : text;
}

// Runs one script; the transcript, ending at the first line it could not read.
std::string RunScript(const std::string& script)
{
    // The fixture fills its pool from the C library's generator: every script starts it alike, so a
    // script's transcript does not depend on the scripts played before it.
    srand(1);
    FakeMainWindow mainWindow;
    FixtureGame fx;
    VRHCGame& game = fx.game;
    GameServices services;
    services.mainWindow = &mainWindow;
    game.AttachServices(services);
    game.settings.troopMoveAnim = 2;
    game.turn.state.phase = FASE_ACTION;
    std::string transcript;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#')
            continue;
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        if (verb == "open" && words >> a >> b) {
            MakeOpenField(fx, a, b);
            AttachCommandGrids(game, a, b);
        } else if (verb == "place" && words >> a >> b >> c >> d >> e) {
            fx.PlaceTroop(a, b, c, d, e);
        } else if (verb == "rule" && words >> a >> b) {
            fx.SetRule(a, b);
        } else if (verb == "mine" && words >> a >> b >> c >> d) {
            fx.Cell(a, b).mineKind = static_cast<uint8_t>(c);
            fx.Cell(a, b).mineCount = static_cast<uint8_t>(d);
        } else if (verb == "intercept" && words >> a >> b >> c) {
            fx.Weapon(a).intercept[b] = static_cast<uint8_t>(c);
            game.RecomputeZones();
        } else if (verb == "endturn" && words >> a) {
            game.ConsumeAirFuelAtTurnEnd(a);
        } else if (verb == "move" && words >> a >> b >> c >> d) {
            std::string name = "move";
            int32_t target1 = 0, target2 = 0;
            words >> name >> target1 >> target2;
            int code = FindCommandCode(name);
            size_t mainSeen = mainWindow.Calls().size();
            size_t mapSeen = mainWindow.mapWindow.Calls().size();
            uint32_t hashBefore = HashTroopsAndBuildings(game);
            ScriptedMoveResult result = PlayScriptedMove(game, a, b, {c, d}, code, target1, target2);
            char head[160];
            snprintf(head, sizeof head, "%s %d,%d to %d,%d | pool %d.%d -> %d.%d | hash %08x -> %08x\n", name.c_str(), a,
                     b, c, d, result.poolCellBefore, result.poolRowBefore, result.poolCellAfter, result.poolRowAfter,
                     static_cast<unsigned>(hashBefore), static_cast<unsigned>(HashTroopsAndBuildings(game)));
            transcript += head + DescribeScriptedMove(result);
            transcript += "main: " + JoinCalls(mainWindow.Calls(), mainSeen) + "\n";
            transcript += "map: " + JoinCalls(mainWindow.mapWindow.Calls(), mapSeen) + "\n";
        } else {
            return transcript + "cannot read: " + line + "\n";
        }
    }
    return transcript;
}

} // namespace

TEST(TranscriptTest, EveryScriptPlaysItsGoldenTranscript)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(TRANSCRIPT_FOLDER) + "*.script").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "no transcripts found";
    int played = 0;
    do {
        std::string name(found.cFileName);
        std::string base = std::string(TRANSCRIPT_FOLDER) + name.substr(0, name.size() - 7);
        std::string actual = RunScript(ReadText(base + ".script"));
        std::string golden = ReadText(base + ".golden");
        if (actual != golden) {
            std::ofstream(base + ".actual", std::ios::binary) << actual;
            ADD_FAILURE() << name << " differs from its golden transcript; the actual one is in " << base << ".actual";
        }
        ++played;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_GT(played, 0);
}
