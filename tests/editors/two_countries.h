// The editors tests' countries: BLUE played by a person and RED by the computer, both alive and alone,
// with valid limits and shares; the others out of play.
#pragma once
#include "game.h"

inline void SetUpTwoCountries(VRHCGame& game)
{
    for (int c = 0; c < 8; ++c) {
        CountryRecord& country = game.countryTables.countries[c];
        country = CountryRecord{};
        country.allianceMask = static_cast<uint8_t>(1u << c);
    }
    for (int c : {0, 1}) {
        CountryRecord& country = game.countryTables.countries[c];
        country.control = c == 0 ? CC_PERSON : CC_COMPUTER;
        country.status = CS_ALIVE;
        country.troopLimit = 100;
        country.productionLimit = 10;
        country.funds = 1000;
        country.fundsCap = 5000;
        country.compositionShares[0] = 30;
        country.compositionShares[1] = 50;
        country.compositionShares[2] = 20;
    }
}
