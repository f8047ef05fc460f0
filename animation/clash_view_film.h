// The film of one fight, prepared from the two fight records: each side's state, its per-phase
// script, the shots that count and their targets, the film's length and the windows' shapes and
// places. A pure function of the records and the animation's own random generator.
#pragma once
#include "clash_view_units.h"
#include "fight_record.h"
#include <cstdint>
#include <functional>

enum ClashViewAction : int32_t {
    CVA_IDLE = 0,
    CVA_FIRE = 1,
    CVA_STRUCK = 2,
    CVA_HIDDEN = 3,
    CVA_FOLLOWUP = 4,
    CVA_PRELUDE = 5,
};

inline constexpr int CLASH_MEMBERS = 10;
inline constexpr int CLASH_PHASES = 6;
inline constexpr int CLASH_PHASE_FRAMES = 75;
inline constexpr int CLASH_FRAMES_PER_SECOND = 30;
inline constexpr int CLASH_WIDTH = 500;
inline constexpr int CLASH_WIDE_WIDTH = 960;
inline constexpr int CLASH_HEIGHT = 300;
inline constexpr int CLASH_LAST_KIND = 37;

struct ClashViewSideRecord {
    int32_t country;
    int32_t backgroundIndex;
    int32_t weaponType;
    int32_t kind;
    int32_t layer;
    char weaponName[33];
    int32_t effectType;
    int32_t effectX;
    int32_t effectY;
    char troopName[33];
    int32_t target[CLASH_MEMBERS];
    int32_t present[CLASH_MEMBERS];
    uint8_t memberFlag[CLASH_MEMBERS];
    int32_t memberFrame[CLASH_MEMBERS];
    int32_t randomA[CLASH_MEMBERS];
    int32_t randomB[CLASH_MEMBERS];
    int32_t randomC[CLASH_MEMBERS];
    int32_t alive[CLASH_MEMBERS];
    int32_t fires[CLASH_MEMBERS];
    int32_t criticalFrame;
    int32_t memberState[CLASH_MEMBERS];
    const ClashViewUnitRecord* unit;
    int32_t fireSoundPhase[CLASH_MEMBERS];   // 1 + the phase whose firing sound the member played
    int32_t landedFrame[CLASH_MEMBERS];      // the frame each opposing shooter's shot landed here (-1: not yet)
};

struct ClashViewFilm {
    ClashViewSideRecord sides[2];
    int32_t script[2][CLASH_PHASES];
    int32_t totalFrames;
    bool wide[2];
};

// The animation's own draws (not the game's pool): uniform, seeded once.
class ClashRandom {
public:
    explicit ClashRandom(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t Next()
    {
        // xorshift32: enough for positions and timing.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

private:
    uint32_t state;
};

bool IsAirKind(int kind);
bool IsCountedKind(int kind);

// The weapon type byte of a weapon id in the catalogue (19 and 23 are the tanks that get a prelude).
using ClashWeaponTypeOf = std::function<int(int weaponId)>;

// Prepares the film. Member counts and hits outside 0..10 are taken at the nearest limit, an effect
// type above the last as none, and a side without a unit record shows a zero record.
ClashViewFilm PrepareClashFilm(const ClashViewFightRecord (&records)[2], const ClashWeaponTypeOf& weaponTypeOf,
                               ClashRandom& random);

struct ClashWindowPlace {
    int x, y, width, height;
};

// Where the two windows lie on a desktop of width × height.
void PlaceClashWindows(const ClashViewFilm& film, int desktopWidth, int desktopHeight, ClashWindowPlace (&places)[2]);

// The frame drawn for the clock's frame number, and the phase of a drawn frame.
inline int ClashDrawnFrame(int currentFrame, int totalFrames)
{
    return currentFrame < totalFrames ? currentFrame : totalFrames - 1;
}
