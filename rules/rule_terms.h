// Small terms the rules share: the off-play terrain, the torpedo's move type, countries taking part.
#pragma once
#include "country.h"
#include "troop.h"

inline constexpr int TERRAIN_ID_OFF_PLAY = 30;   // a hex outside play
inline constexpr int TORPEDO_MOVE_TYPE = 17;   // surface sea (海上A): the water a torpedo runs through
inline constexpr int CARRIER_CHAIN_LIMIT = 64;
inline constexpr int PILLBOX_AMMUNITION = 2;   // engineering rounds a pillbox takes   // above the nesting limit: a damaged carrier chain ends here

// In play (control not 0) and not eliminated.
inline bool IsCountryActive(const CountryRecord& record)
{
    return record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE;
}
