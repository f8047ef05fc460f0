// What the victory check keeps between the steps of a command: what asks for a new check, the troops
// delivered during the current move and the country that destroyed the acting troop.
#pragma once
#include "country.h"
#include <cstdint>

inline constexpr uint8_t NO_DESTROYER = 255;

// End states of a country (CountryRecord::endState) that the victory check gives.
enum CountryEndState : uint16_t {
    ES_OPEN = 0,
    ES_WON_BY_ELIMINATION = 1,
    ES_WON_BY_CONDITIONS = 3,
    ES_LOST = 100,
    ES_LOST_CAPITAL_AFTER_SURRENDER = 111,
    ES_ANNIHILATED = 112,
    ES_TRANSPORT_FAILED = 113,
};

// Announcements of the end of a country (the game-over notice of the map window).
enum GameOverNoticeKind {
    GON_CAPITAL_LOST = 0,
    GON_ANNIHILATED = 1,
    GON_VICTORY = 2,
    GON_TRANSPORT_IMPOSSIBLE = 5,
};

// Event notices of an arrival: reinforcements and deliveries.
enum DeliveryNoticeKind {
    DNK_REINFORCEMENT_ARRIVED = 1,   // "増援部隊が到着しました。"
    DNK_CIVILIANS_TRANSPORTED = 2,
    DNK_EVACUATION_ARRIVED = 4,
    DNK_TRANSPORT_ARRIVED = 8,
};

struct VictoryState {
    uint8_t recheckFlags = 0;                        // VictoryRecheckFlag bits, cleared at every command
    uint8_t deliveredThisMove[COUNTRY_COUNT] = {};   // cleared by the end of a move before its deliveries
    uint8_t destroyer = NO_DESTROYER;                // the country that destroyed the acting troop
    uint8_t eraseStatistics = 0;                     // erased troops are booked while it is set
};
