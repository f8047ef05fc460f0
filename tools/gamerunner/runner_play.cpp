// The game runner's run: loads the master data and the game, attaches the recording fakes and the
// players, starts the turn thread the way the program does and watches it between phase steps.
#include "runner_play.h"
#include "ai_map_analysis.h"
#include "app.h"
#include "auto_move.h"
#include "campaign_deployment.h"
#include "error.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "message_box.h"
#include "paired_timing.h"
#include "rule_terms.h"
#include "round_activity.h"
#include "runner_network.h"
#include "runner_players.h"
#include "runner_result.h"
#include "state_hash.h"
#include "think_terms.h"
#include "turn_thread.h"
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

bool IsInPlay(const VRHCGame& game, int country)
{
    return IsCountryActive(game.countryTables.countries[country]);
}

// Every country in play is played through the computer seam, by the runner's player.
void HandCountriesToPlayers(VRHCGame& game)
{
    for (CountryRecord& country : game.countryTables.countries)
        if (IsCountryActive(country))
            country.control = CC_COMPUTER;
}

void PrintRoundLine(VRHCGame& game, int map, int round)
{
    std::string funds;
    std::string troops;
    std::string buildings;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (!IsInPlay(game, country)) {
            funds += " -";
            troops += " -";
            buildings += " -";
            continue;
        }
        int inPlay = 0;
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            inPlay += troop && troop->GetStatus() == 1;
        }
        int owned = 0;
        for (const BuildingRecord& building : game.map.buildings)
            owned += building.owner == country + 1;
        funds += " " + std::to_string(game.countryTables.countries[country].funds);
        troops += " " + std::to_string(inPlay);
        buildings += " " + std::to_string(owned);
    }
    printf("round %d: map %d, funds%s, troops%s, buildings%s, hash %016llx\n", round, map,
           funds.c_str(), troops.c_str(), buildings.c_str(),
           static_cast<unsigned long long>(HashGameState(game)));
    fflush(stdout);
}

// Where a troop given a standing move order stands after the round, and whether its order stands.
void PrintOrderedTroop(const VRHCGame& game, const AutoMoveRequest& request)
{
    const TroopRecord* troop = game.GetTroop(request.country, request.slot);
    if (!troop || !troop->IsUsed()) {
        printf("  troop %d,%d gone\n", request.country, request.slot);
        return;
    }
    AutoMoveOrder order;
    bool standing = UnpackAutoMoveOrder(*troop, order);
    printf("  troop %d,%d at %d,%d, fuel %d, %s\n", request.country, request.slot, troop->col, troop->row, troop->fuel,
           standing ? "order standing" : "no order");
}

// Answers the campaign deployment as a person who places the whole pool automatically and starts.
class RunnerMainWindow : public FakeMainWindow {
public:
    explicit RunnerMainWindow(VRHCGame& game, bool network) : game(game)
    {
        // A network player's delegated turn stays with its computer player for the production too.
        if (network)
            askProductionAnswer = IDNO;
    }
    bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_MAIN_BEGIN_DEPLOYMENT) {
            int reserve = CountPoolTroops(POOL_RESERVE);
            game.AutoDeployPoolTroops();
            printf("campaign deployment: %d of %d pool troops placed\n", CountPoolTroops(POOL_PLACED), reserve);
            fflush(stdout);
            game.SignalUiWaitEvent(1);
        }
        return FakeMainWindow::PostRequest(message, wParam, lParam);
    }

private:
    int CountPoolTroops(int status)
    {
        int count = 0;
        for (int index = 0; index < game.GetCampaignPoolCount(); ++index) {
            const TroopRecord* entry = game.GetPoolTroop(index);
            count += entry && entry->GetStatus() == status;
        }
        return count;
    }

    VRHCGame& game;
};

// The turn thread with the runner's watch between phase steps: round lines, the saves of --save-at,
// the stop of --rounds and the overrides every map of a campaign gets.
class RunnerTurnThread : public VRHCTurnThread {
public:
    RunnerTurnThread(VRHCGame& game, const RunnerOptions& options, const RunnerNetwork* network)
        : VRHCTurnThread(game), game(game), options(options), network(network), seenTurn(game.turn.state.turn),
          activity(game)
    {
        // A campaign resumed from a save goes on counting from the map it was saved on.
        if (game.IsCampaignGame())
            map = game.campaign.state.mapNumber;
        roundStart = BenchSeconds();
    }

    // --bench: the time of each round and of writing the game state once right after it.
    void ReportBench() const
    {
        if (roundTimes.empty())
            return;
        std::vector<double> ratios;
        for (size_t index = 0; index < roundTimes.size(); ++index)
            ratios.push_back(saveTimes[index] > 0 ? roundTimes[index] / saveTimes[index] : 0);
        PairedTiming timing{Quantile(roundTimes, 0.5), Quantile(saveTimes, 0.5), Quantile(ratios, 0.5),
                            Quantile(ratios, 0.25), Quantile(ratios, 0.75), static_cast<int>(ratios.size())};
        ReportPairs("game runner: one round", "round", "state write", timing);
    }

    int map = 1;
    int roundsReported = 0;
    const SaveRequest* failedSave = nullptr;

protected:
    void AfterPhaseStep() override
    {
        // The next campaign map's random pool is filled from this thread's generator, which the
        // program seeds from the clock; seeded from the game as the map ends, a game resumed from a
        // save fills the same pool as the run it was saved from.
        if (gameEnded || game.turn.state.gameOver)
            srand(static_cast<unsigned>(HashGameState(game)));
        if (network)
            HandCountriesToNetworkPlayers(game, *network);
        else
            HandCountriesToPlayers(game);
        if (options.turnLimit > 0)
            game.map.header.turnLimit = static_cast<uint16_t>(options.turnLimit);
        int turn = game.turn.state.turn;
        if (turn == seenTurn) {
            // A game decided in the middle of a round ends without a turn change: its deciding round
            // is reported once, as it stands.
            if (game.turn.state.gameOver && turn >= 1 && decidedRound != turn) {
                decidedRound = turn;
                ReportRound(turn);
            }
            return;
        }
        int ended = seenTurn;
        seenTurn = turn;
        if (turn < ended) {
            ++map;   // the campaign's next map has begun
            decidedRound = 0;
            return;
        }
        if (ended < 1 || decidedRound == ended)
            return;
        ReportRound(ended);
    }

private:
    // The round line, the actions line and the round's saves and stop, after round `ended`.
    void ReportRound(int ended)
    {
        if (options.bench) {
            double roundEnd = BenchSeconds();
            HashGameState(game);
            double written = BenchSeconds();
            roundTimes.push_back(roundEnd - roundStart);
            saveTimes.push_back(written - roundEnd);
        }
        PrintRoundLine(game, map, ended);
        if (options.player == RunnerPlayer::Computer)
            activity.PrintAndRestart(game);
        for (const AutoMoveRequest& request : options.autoMoves)
            PrintOrderedTroop(game, request);
        ++roundsReported;
        for (const SaveRequest& save : options.saves)
            if (save.map == map && save.round == ended && !SaveAt(save.file))
                failedSave = &save;
        if (options.rounds > 0 && ended >= options.rounds)
            stopRequest = 1;
        roundStart = BenchSeconds();
    }

    // In a network game each player keeps its own viewpoint (its country) and the computer's plans for
    // the countries its computer plays (the troops' orders, capture buildings, standing moves and
    // deferral, the countries' main enemies): they are saved blank, so that the two players' saves hold
    // the same bytes when they agree on the game, and put back.
    bool SaveAt(const std::string& file)
    {
        if (!network)
            return game.SaveGame(file.c_str(), false, false);
        TurnStateRecord turnState = game.turn.state;
        std::vector<CountryRecord> countries(std::begin(game.countryTables.countries), std::end(game.countryTables.countries));
        std::vector<std::pair<TroopRecord*, TroopRecord>> troops;
        game.turn.state.viewpointCountry = COUNTRY_COUNT;
        for (CountryRecord& country : game.countryTables.countries)
            country.mainEnemy = 0;
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
                TroopRecord* troop = game.GetTroop(country, slot);
                if (!troop)
                    continue;
                troops.emplace_back(troop, *troop);
                troop->order = TroopOrderBlock{};
                troop->orderTarget = 0;   // the building the capture plan gave it
                troop->autoMoveFlag = 0;
                memset(troop->autoMoveBlock, 0, sizeof troop->autoMoveBlock);
                troop->flags &= static_cast<uint16_t>(~TF_DEFERRED);
            }
        bool saved = game.SaveGame(file.c_str(), false, false);
        game.turn.state = turnState;
        std::copy(countries.begin(), countries.end(), game.countryTables.countries);
        for (auto& [troop, kept] : troops)
            *troop = kept;
        return saved;
    }

    VRHCGame& game;
    const RunnerOptions& options;
    const RunnerNetwork* network;
    int seenTurn;
    int decidedRound = 0;   // the round reported as the one the game was decided in
    RoundActivity activity;
    double roundStart = 0;
    std::vector<double> roundTimes;
    std::vector<double> saveTimes;
};

class RunnerThreadFactory : public TurnThreadFactory {
public:
    explicit RunnerThreadFactory(const RunnerOptions& options) : options(options) {}
    qfCThread* CreateTurnThread(VRHCGame& game) override
    {
        thread = new RunnerTurnThread(game, options, network);
        return thread;
    }
    RunnerTurnThread* thread = nullptr;
    const RunnerNetwork* network = nullptr;

private:
    const RunnerOptions& options;
};

void PrintBoxes()
{
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        fprintf(stderr, "gamerunner: box %s: %s\n", box.caption.c_str(), box.text.c_str());
    MessageBoxScript::ClearTaken();
}

bool LoadMasterData(VRHCGame& game)
{
    try {
        LoadDataSetMasterData(game);
    } catch (qfCError* error) {
        std::string text = error->GetMessageText(nullptr);
        PrintBoxes();
        fprintf(stderr, "gamerunner: the master data cannot be read%s%s\n", text.empty() ? "" : ": ", text.c_str());
        delete error;
        return false;
    }
    return true;
}

std::string MapPath(const std::string& name)
{
    if (name.find_first_of("\\/:") != std::string::npos)
        return name;
    std::string path;
    return VRHCGame::BuildDataPath(path, name.c_str(), DF_MAP);
}

// Points the program folder at the output folder, where the autosaves go; the data is read already.
bool UseOutputFolder(const std::string& folder)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full - 1)
        return false;
    std::string root(full);
    if (root.back() != '\\')
        root += '\\';
    for (const char* sub : {"", "save", "save\\autosave", "save\\autosave\\turn", "NetSave", "NetSave\\autosave",
                            "NetSave\\autosave\\turn"}) {
        std::string path = root + sub;
        if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    OverrideProgramFolder(root);
    return true;
}

bool GiveAutoMoveOrders(VRHCGame& game, const RunnerOptions& options)
{
    for (const AutoMoveRequest& request : options.autoMoves) {
        TroopRecord* troop = game.GetTroop(request.country, request.slot);
        if (!troop || !troop->IsUsed() || !game.IsOnMap(request.col, request.row)) {
            fprintf(stderr, "gamerunner: --auto-move: no troop %d,%d or the hex is off the map\n", request.country,
                    request.slot);
            return false;
        }
        AutoMoveOrder order;
        order.targetA = request.col;
        order.targetB = request.row;
        PackAutoMoveOrder(order, *troop);
    }
    return true;
}

bool LoadGameSource(VRHCGame& game, const RunnerOptions& options)
{
    if (!options.saveFile.empty())
        return game.LoadGame(options.saveFile.c_str(), false);
    if (!options.campaignFile.empty())
        return game.StartCampaign(MapPath(options.campaignFile).c_str());
    return game.LoadMapFile(MapPath(options.mapFile).c_str());
}


// The runner's game is the program's game while the run lasts. Every way out, early failures
// included, gives it back before the game is deleted: the application object must never be left
// with a deleted game (it deletes its game once more at exit).
class InstalledGame {
public:
    explicit InstalledGame(VRHCGame& game)
    {
        theApp.game = &game;
        MessageBoxScript::Begin();
    }
    ~InstalledGame()
    {
        PrintBoxes();
        MessageBoxScript::End();
        theApp.game = nullptr;
    }
    InstalledGame(const InstalledGame&) = delete;
    InstalledGame& operator=(const InstalledGame&) = delete;
};

} // namespace

int PlayRunnerGame(const RunnerOptions& options)
{
    auto game = std::make_unique<VRHCGame>();
    InstalledGame installed(*game);
    AllocateGameBuffers(*game);
    // After the buffers (which fill a pool of their own from a fixed seed): the map load fills the
    // game's pool from this seed.
    srand(options.seed);
    // As the program's setup does: the computer player reads the map analysis the turn keeps up to date.
    game->aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();

    RunnerMainWindow mainWindow(*game, options.netRole != RunnerNetRole::None);
    std::unique_ptr<ComputerPlayer> player;
    if (options.player == RunnerPlayer::Computer) {
        player = CreateComputerPlayer(*game, options.bench);
        if (!player) {
            fprintf(stderr, "gamerunner: this build has no computer player; use --player scripted\n");
            return 1;
        }
        if (options.computerCountry >= 0)
            player = std::make_unique<OneComputerCountry>(*game, options.computerCountry, std::move(player));
    } else {
        player = std::make_unique<ScriptedPlayer>(*game);
    }
    FakeCombatDisplay combatDisplay;
    FakeSetupDialogs setupDialogs;
    GameServices services;
    services.mainWindow = &mainWindow;
    services.computerPlayer = player.get();
    services.combatDisplay = &combatDisplay;
    services.setupDialogs = &setupDialogs;
    game->AttachServices(services);
    RunnerThreadFactory factory(options);
    game->AttachTurnThreadFactory(&factory);

    if (!LoadMasterData(*game))
        return 1;
    if (!LoadGameSource(*game, options)) {
        PrintBoxes();
        fprintf(stderr, "gamerunner: cannot load the game%s%s\n", game->GetLastLoadError().empty() ? "" : ": ",
                game->GetLastLoadError().c_str());
        return 1;
    }
    PrintBoxes();
    if (!options.outFolder.empty() && !UseOutputFolder(options.outFolder)) {
        fprintf(stderr, "gamerunner: cannot use the folder %s\n", options.outFolder.c_str());
        return 1;
    }
    if (!GiveAutoMoveOrders(*game, options))
        return 1;
    if (options.computerCountry >= 0 && !IsInPlay(*game, options.computerCountry)) {
        fprintf(stderr, "gamerunner: --computer: country %d is not in play\n", options.computerCountry);
        return 1;
    }
    std::unique_ptr<RunnerNetwork> network;
    if (options.netRole != RunnerNetRole::None) {
        network = MeetNetworkPlayer(*game, options);
        if (!network)
            return 1;
        factory.network = network.get();
        HandCountriesToNetworkPlayers(*game, *network);
    } else {
        HandCountriesToPlayers(*game);
    }
    if (options.turnLimit > 0)
        game->map.header.turnLimit = static_cast<uint16_t>(options.turnLimit);
    game->settings.autoSave = 1;
    game->settings.autoSaveCountry = 0;

    game->PrepareForPlay();
    RunnerTurnThread* thread = factory.thread;
    if (!thread) {
        fprintf(stderr, "gamerunner: the turn thread did not start\n");
        return 1;
    }
    WaitForSingleObject(thread->GetHandle(), INFINITE);
    if (network) {
        network->Finish();
        printf("network: %u actions refused\n", game->remotePlay.refusalCount);
        std::lock_guard<std::mutex> guard(game->remotePlay.refusalLock);
        for (const std::string& refusal : game->remotePlay.refusals)
            fprintf(stderr, "gamerunner: %s\n", refusal.c_str());
    }

    const TurnStateRecord& state = game->turn.state;
    printf("end: map %d, turn %d, %s, %d rounds reported\n", thread->map, state.turn,
           state.gameOver ? "the game is decided" : thread->gameEnded ? "the turn limit is reached" : "stopped",
           thread->roundsReported);
    // A decision or the turn limit's outcome; a stopped game has none yet.
    const int winner = state.gameOver || thread->gameEnded ? game->FindWinner() : -1;
    if (winner >= 0)
        printf("winner: country %d\n", winner);
    else
        printf("winner: none\n");
    if (options.result)
        PrintGameResult(*game);
    thread->ReportBench();
    if (options.bench && options.player == RunnerPlayer::Computer) {
        auto* one = dynamic_cast<OneComputerCountry*>(player.get());
        ReportComputerTurnBench(one ? one->Computer() : *player);
    }
    const SaveRequest* failedSave = thread->failedSave;
    game->ClearGame();
    if (failedSave) {
        fprintf(stderr, "gamerunner: the save after round %d of map %d failed\n", failedSave->round, failedSave->map);
        return 1;
    }
    return 0;
}
