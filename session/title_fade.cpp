// The title's cross-fade counter.
#include "title_fade.h"
#include <algorithm>

UINT TitleFadeStep(int transitionMilliseconds)
{
    // Below 16 ms the step would be 0 and the counter would divide by it; a negative time read as
    // unsigned, or a huge one, would keep the title up for days.
    const int clamped = std::clamp(transitionMilliseconds, MIN_OPENING_TRANSITION_MS, MAX_OPENING_TRANSITION_MS);
    return static_cast<UINT>(clamped) / TITLE_FADE_STEPS;
}

TitleTickAction TitleFade::Tick(DWORD now)
{
    if (counter < TITLE_FADE_STEPS) {
        // The counter follows the clock, not the ticks: a late tick skips steps, the end stays on time.
        if (!started) {
            started = true;
            startTime = now;
            counter = 0;
        } else {
            const DWORD elapsed = now - startTime;
            counter = static_cast<int>(std::min<DWORD>(elapsed / step, TITLE_HOLD_END));
        }
        return counter < TITLE_FADE_STEPS ? TTA_BLEND : TTA_FINAL;
    }
    if (counter < TITLE_HOLD_END) {
        ++counter;
        return TTA_HOLD;
    }
    return TTA_ASK_MUSIC;
}
