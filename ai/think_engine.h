// The think engine: the interpreter that moves a computer country's troops. It walks the think script
// row by row, offering each matching troop the row's action codes until one finishes it; then the moves
// the actions put off, and last the missile launches of the country's buildings.
#pragma once
#include "think_run_state.h"
#include "sort_value.h"
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <vector>

class VRHCGame;
class VRHCHexSearch;
struct TroopRecord;

// Why a computer turn ends early (VRHCThinkProcActionExp).
enum ThinkStopReason : int32_t {
    TSR_NONE = 0,             // the country left play or is no longer alive
    TSR_GAME_OVER = 2,
    TSR_STOP_REQUEST = 3,
    TSR_PLAYER_CONTROL = 4,   // a person here took the country back
};

// The one way a computer turn ends early; whatever was done stays done.
struct VRHCThinkProcActionExp {
    int32_t reason;
};

// A left-button press the engine's pacing consumed, handed on to the progress window's stop button.
extern std::atomic<uint8_t> thinkClickSeen;

// The pauses that let the map show the moves, from the settings (SleepInterval, SleepTime).
struct ThinkPacing {
    int32_t interval = 50;   // actions between pauses; 0 or less pauses after every action
    int32_t time = 100;      // milliseconds; 0 makes no pause at all
    static ThinkPacing FromSettings();
};

// The order in which the script offers the troops: key weapon type × 100 − strength steps + 10, as
// unsigned numbers ascending (a negative key last), the last of equal keys first.
std::vector<SortValueEntry> BuildThinkTroopOrder(VRHCGame& game, int country);

// A building's missile may hit what stands on the hex (building index + 1 at it, 0 = none).
bool IsAcceptableMissileTarget(const VRHCGame& game, int buildingPlusOne, int country, bool checkPact);
// What a person's delegated turn may shoot at: no hex in a pact partner's land, no partner's or ally's building.
bool IsPactKeepingHit(const VRHCGame& game, int country, int col, int row);

class VRHCThinkEngine {
public:
    VRHCThinkEngine(VRHCGame& game, int country, int stance, volatile BYTE* stopRequest);
    VRHCThinkEngine(VRHCGame& game, int country, int stance, volatile BYTE* stopRequest, const ThinkPacing& pacing);

    // The whole pass; throws VRHCThinkProcActionExp when the turn must end early.
    void Run();
    void CheckExit();
    bool LaunchBuildingMissiles(int building);
    bool FireAtRandomHit(int building, VRHCHexSearch& search);
    // FuelReturnState of the troop (an aircraft), from what its fuel range reaches.
    int CheckFuelReturn(int slot, const class VRHCMoveRange& fuelReach);

    int GetActionCount() const { return actionCount; }
    const ThinkRunState& GetRunState() const { return runState; }
    ThinkPacing pacing;

private:
    bool IsScriptable(const TroopRecord& troop) const;
    void RunRow(int row, const std::vector<SortValueEntry>& order);
    void RunTroop(int row, int slot);
    void RunDeferredPass();
    void RunBuildingPass();
    void Pace(bool finished);

    VRHCGame& game;
    int32_t country;
    int32_t stance;
    volatile BYTE* stopRequest;
    int32_t rowCount;
    int32_t actionCount = 0;
    ThinkRunState runState;
};

// Builds the engine on its stack and runs it; the exception passes through to the computer turn.
class VRHCThinkLauncher {
public:
    VRHCThinkLauncher(VRHCGame& game, int country, int stance, volatile BYTE* stopRequest,
                      const ThinkPacing& pacing = ThinkPacing::FromSettings())
        : game(game), country(country), stance(stance), stopRequest(stopRequest), pacing(pacing)
    {
    }
    void Run();

private:
    VRHCGame& game;
    int32_t country;
    int32_t stance;
    volatile BYTE* stopRequest;
    ThinkPacing pacing;
};
