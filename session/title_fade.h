// The title's cross-fade as a counter driven by a clock: the fade step from OpeningTransitionTime, the
// counter each tick computes from the time since the fade began, and the hold after it.
#pragma once
#include <windows.h>

inline constexpr int TITLE_FADE_STEPS = 16;
// The counter keeps growing by one per tick after the fade; from here on the music decides the end.
inline constexpr int TITLE_HOLD_END = 51;
inline constexpr int DEFAULT_OPENING_TRANSITION_MS = 3500;
// The fade lasts at least one step of 1 ms and at most half a minute, whatever the setting says.
inline constexpr int MIN_OPENING_TRANSITION_MS = TITLE_FADE_STEPS;
inline constexpr int MAX_OPENING_TRANSITION_MS = 30000;

// One sixteenth of the transition time in milliseconds, never 0 and never endless.
UINT TitleFadeStep(int transitionMilliseconds);

enum TitleTickAction {
    TTA_BLEND,        // draw the mix of both pictures at the counter's weight
    TTA_FINAL,        // draw the second picture whole
    TTA_HOLD,         // nothing to draw
    TTA_ASK_MUSIC,    // the hold is over: end when the music is quiet
};

class TitleFade {
public:
    explicit TitleFade(UINT step) : step(step ? step : 1) {}

    // One tick of the fade timer at the clock's time now (milliseconds, wrapping).
    TitleTickAction Tick(DWORD now);
    int Counter() const { return counter; }
    UINT Step() const { return step; }

private:
    UINT step;
    int counter = 0;
    bool started = false;
    DWORD startTime = 0;
};
