// The computer's action phase for one country: the main enemy, the front ranking, the automatic
// supply, the planning pre-pass and the think engine, between the AI progress display's hand-offs.
#pragma once
#include "developer_switch.h"
#include "think_engine.h"
#include <windows.h>
#include <cstdint>
#include <string>

class VRHCGame;

inline constexpr uint16_t NO_MAIN_ENEMY = 0xFFFF;
inline constexpr int MAIN_ENEMY_MOVE_TYPE = 9;   // 車両A: the main enemy is measured by road from home

class VRHCComputerTurn {
public:
    // Prepares the turn and shows the progress display at 0 %; the pauses as the settings give them.
    VRHCComputerTurn(VRHCGame& game, int country, volatile BYTE* stopRequest);
    VRHCComputerTurn(VRHCGame& game, int country, volatile BYTE* stopRequest, const ThinkPacing& pacing);
    // Plays the turn; the ThinkStopReason (0 for a normal end).
    int Run();
    void ChooseMainEnemy();
    // Developer switch on: a message box of troops that are not where the tables say.
    void CheckGhostTroops();
    // The report's text, empty when everything is consistent.
    std::string CollectGhostTroopReport() const;

private:
    void Pause(DWORD milliseconds) const;

    VRHCGame& game;
    int32_t country;
    int32_t stance;
    volatile BYTE* stopRequest;
    ThinkPacing pacing;
};

// The developer's report of troops that are not where the tables say; empty when all is consistent.
std::string CollectGhostTroopReport(const VRHCGame& game);
