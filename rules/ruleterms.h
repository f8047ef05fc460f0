// Small terms the rules share: countries taking part, the owner of a troop code, packed troop references.
#pragma once
#include "country.h"
#include "troop.h"

inline constexpr int TERRAIN_ID_OFF_PLAY = 30;   // a hex outside play
inline constexpr int TORPEDO_MOVE_TYPE = 17;   // surface sea (海上A): the water a torpedo runs through
inline constexpr int CARRIER_CHAIN_LIMIT = 64;   // above the nesting limit: a damaged carrier chain ends here

// A troop reference as the target lists, interceptor lists and carrier lists pack it.
inline int32_t PackTroop(int code, int slot)
{
    return code | slot << 16;
}

// In play (control not 0) and not eliminated.
inline bool IsCountryActive(const CountryRecord& record)
{
    return record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE;
}

// The country of a troop code: a country, or 100 + country for a missile in flight.
inline int OwnerOfCode(int code)
{
    return code >= MISSILE_CODE_BASE ? code - MISSILE_CODE_BASE : code;
}
