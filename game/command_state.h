// The state of the command being carried out: who acts, what is reset when a command begins and read
// when it ends, and what the walk along a path leaves for the command at its end.
#pragma once
#include "references.h"
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class VRHCMoveRange;

inline constexpr uint16_t COMMAND_NOT_CHOSEN = 24;   // the cancel command code until a troop command is chosen
inline constexpr int BUILDING_ACTOR = 200;          // acting country code of a missile-launching building
inline constexpr uint8_t CHANGE_SIGHT = 0x04;       // change flag: the sight maps must be rebuilt

// Display marks cleared at the end of a command (0xDF3F); a missile flight also clears its marker.
inline constexpr uint16_t COMMAND_END_MARKS = 0xDF3F;
inline constexpr uint16_t MISSILE_FLIGHT_END_MARKS = 0xDFBF;

struct CommandState {
    // The acting object: a troop or missile of a country, or a launching building (BUILDING_ACTOR).
    int32_t actingCountry = -1;
    int32_t actingSlot = -1;
    uint8_t inProgress = 0;               // 1 while a command runs
    VRHCMoveRange* activeMoveRange = nullptr;   // the range the command walks on (not owned)
    int32_t startCell = 0;                // random-pool position when the command began
    int32_t startOrderRow = 0;
    // Reset when a command begins (and by Setup), read when it ends.
    uint8_t changeFlags = 0;              // CHANGE_SIGHT, ...
    uint8_t battleResultsChanged = 0;
    uint8_t pendingCode = 0xFF;
    uint8_t actionPhaseHandOff = 0;
    std::vector<int32_t> interceptorsFired;   // PackTroopId of the troops that intercepted this command

    uint16_t code = COMMAND_NOT_CHOSEN;   // 1 for a missile launch or flight
    uint16_t secondWord = 0;
    uint8_t onTurnThread = 0;          // fights are then shown through the main window and awaited
    uint8_t commandMode = 0;           // a person here is giving the command: refusals for funds are shown
    uint8_t extraBytes[3] = {};        // set by the rules that use them
    int32_t extraInt = 0;
    std::vector<HexPoint> pathList;    // hexes walked
    std::unique_ptr<VRHCMoveRange> ownMoveRange;   // made by the begin operation, deleted at the end
    int32_t normalBudget = 0;
    int32_t fastBudget = 0;
    int32_t aiStopMode = 0;            // AiStopMode: where the computer's move may be cut short

    // The turn thread's waits for the player's phases and for the computer player. The events are
    // made and deleted by the waiting side; the signalling side reaches them under the lock.
    std::mutex phaseLock;
    uint8_t waitingForPhase = 0;
    uint8_t turnSurrendered = 0;   // the person here surrendered in the action phase: no production follows
    int32_t aiAnswer = 0;
};

// A turn change leaves nobody acting: the last command's actor, the computer's troop as often as not,
// is not the next country's.
inline void ResetCommandForTurn(CommandState& state)
{
    state.actingCountry = -1;
    state.actingSlot = -1;
    state.turnSurrendered = 0;
}

// How the computer's move-and-act cuts its path to a stop hex.
enum AiStopMode : int32_t {
    AI_STOP_ANY = 0,
    AI_STOP_OUT_OF_ZONES = 1,
    AI_STOP_FOLLOW = 2,           // free hexes, as mode 0
    AI_STOP_NOT_BY_SERVED = 3,    // no own troop beside it that this troop could serve
    AI_STOP_NOT_BY_SERVER = 4,    // no own troop beside it that could serve this troop
};

// Why a walk ended where it did.
enum WalkStop : uint8_t {
    WS_PATH_END = 0,
    WS_BACKED_OFF = 1,            // other troops stood on the last hexes
    WS_ZONE_OF_CONTROL = 2,
    WS_DESTROYED_BY_MINE = 3,
    WS_DESTROYED_INTERCEPTED = 4,
    WS_IN_PLACE = 5,              // a command without a walk
};

// What the walk along a path leaves for the command carried out at its end.
struct WalkState {
    uint8_t attackConfirmed = 0;       // the delegated attack's confirmation ran and was accepted
    int32_t chosenWeaponSlot = -1;     // the delegated attack's weapon slot, -1 = none
    uint8_t roadBuilt = 0;
    uint8_t ambush = 0;
    int32_t ambushCountry = -1;
    int32_t ambushSlot = -1;
    uint8_t splitAmbush = 0;
    uint8_t destroyedDuringMove = 0;
    HexPoint destroyedAt{-1, -1};
    uint8_t levelChanged = 0;          // the road work raised the troop's experience rank
    std::vector<int32_t> pactCrossings;   // PackWordPair(moving country, territory owner)
    int32_t cost = 0;                  // movement cost of the hexes walked
    uint8_t stopReason = WS_PATH_END;  // WalkStop
    std::vector<HexPoint> passed;      // the path hexes the troop passed, in order
};

// How one finish operation differs from the others (VRHCGame::FinishTroopCommand and its family).
struct FinishCommandSteps {
    bool deleteOwnRange = false;
    bool redrawWhole = false;          // the whole map is queued for redraw
    bool waitUntilDrawn = false;       // the map redraw carries an event the turn thread waits on
    bool quiet = false;                // drawn at once; only the defence line and the battle results
    bool troopListsLate = false;       // the troop lists are refreshed after the country views
    bool endPhase = false;             // a game over ends the action phase
    bool endPhaseWhenActorOut = false; // so does an acting country no longer in play
    bool missileFlight = false;        // the marks include the missile marker
    bool replayed = false;             // clears the on-turn-thread flag instead of the in-progress flag
};

struct BeginCommandOptions {
    bool randomSnapshot;
    bool routeLists;
    bool keepExtras;
};
