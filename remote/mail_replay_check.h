// The developer check of a mail match's replay: the sender's game state carried behind the action log of
// a turn file, and the list of what the receiver's replay left different.
#pragma once
#include "building.h"
#include "country.h"
#include "troop.h"
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;

// Marks the sender's state behind the action log (bytes FC FD FE FF).
inline constexpr int32_t REPLAY_CHECK_MARKER = -66052;
// Written into the program folder when the replay differs.
inline constexpr char MAIL_REPLAY_REPORT_FILE[] = "MailVsLogPlayError.txt";

// The expected state read from a turn file, kept until the replay has caught up.
struct ReplayCheckData {
    uint8_t present = 0;
    CountryRecord countries[COUNTRY_COUNT]{};
    std::vector<TroopRecord> troops[COUNTRY_COUNT];
    std::vector<TroopRecord> missiles[COUNTRY_COUNT];
    std::vector<BuildingRecord> buildings;

    void Clear();
    // Takes the state from a save body; false (nothing kept) when the body does not parse.
    bool ReadFromSave(const uint8_t* data, size_t size);
};

// One line per difference between the game and the expected state, "after" the game's value and "data"
// the expected one; empty when they agree.
std::string ListReplayDifferences(const VRHCGame& game, const ReplayCheckData& expected);
