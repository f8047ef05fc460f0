// The impact renderers' landing rules, by the opponent's effect type.
#include "clash_view_effects.h"
#include <algorithm>
#include <initializer_list>

namespace {

// Linear search through a short list; ClashImpactOf uses it where the types form no unbroken run.
bool In(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool Between(int value, int low, int high)
{
    return value >= low && value <= high;
}

constexpr ClashImpact Passes(int speedTenths, int delay = 0)
{
    return {CIR_PASSES, speedTenths, delay};
}

constexpr ClashImpact After(int delay)
{
    return {CIR_AFTER, 0, delay};
}

} // namespace

// Maps the type to a rule by a chain of tests whose type sets do not overlap, so their order does
// not affect the result. A type that no test names, 0 included, falls through to CIR_NEVER.
ClashImpact ClashImpactOf(int e, int struckBackground)
{
    const bool underwater = struckBackground == CLASH_UNDERWATER_BACKGROUND;
    if (Between(e, 1, 3))
        return Passes(312);
    if (Between(e, 6, 9))
        return Passes(182);
    if (e == 11 || e == 12)
        return {CIR_REACHES_Y, 130, 0};
    // Only these types, 62 and 64 look at the background. Over the underwater one this group flies
    // in at 10.4 pixels a frame; over the others it lands at frame 10 without flying.
    if (In(e, {13, 72, 73, 75, 76, 77}))
        return underwater ? Passes(104) : After(10);
    if (Between(e, 16, 19) || Between(e, 22, 27) || e == 61 || e == 63)
        return After(10);
    if (e == 21)
        return Passes(364);
    if (e == 31)
        return Passes(260);
    if (e == 32)
        return Passes(221);
    // A delay of 0 lands a counting shot at t = 0, its first frame.
    if (e == 33)
        return After(0);
    // The diagonal launches come down at their forward speed (× 1.3).
    if (e == 36 || e == 37)
        return Passes(195);
    if (e == 40 || e == 41)
        return Passes(208);
    if (In(e, {38, 39, 42, 43, 44, 45}))
        return Passes(234);
    if (e == 51 || e == 52)
        return After(29);
    if (e == 53 || e == 54)
        return {CIR_REACHES_Y, 260, 0};
    if (e == 56 || e == 57)
        return Passes(260);
    if (e == 58 || e == 59)
        return Passes(208);
    // The depth charges sink to the aim point and land once their blast has burst (24 frames).
    if (e == 62)
        return underwater ? ClashImpact{CIR_REACHES_Y, 78, 24} : After(30);
    if (e == 64)
        return underwater ? ClashImpact{CIR_REACHES_Y, 52, 24} : After(10);
    if (e == 66 || e == 67 || Between(e, 68, 71) || e == 74 || Between(e, 78, 80))
        return Passes(130);
    if (e == 81)
        return Passes(240);
    if (e == 82)
        return After(16);
    if (e == 83)
        return After(30);
    return {CIR_NEVER, 0, 0};
}

int ClashImpactTravel(const ClashImpact& impact, int t)
{
    if (t <= 0 || (impact.rule != CIR_PASSES && impact.rule != CIR_REACHES_Y))
        return 0;
    // The division drops the fraction: 182 tenths at t = 3 gives 546 / 10 = 54 pixels. The
    // distance is not capped at the aim point, so it keeps growing after the landing.
    return impact.speedTenths * t / 10;
}

bool ClashImpactLanded(const ClashImpact& impact, int t, int travel, bool counts)
{
    if (!counts || t < 0)
        return false;
    switch (impact.rule) {
    case CIR_AFTER: return t >= impact.delay;
    case CIR_PASSES:
    case CIR_REACHES_Y: {
        // The frame its front first reaches the aim point, then the delay.
        const int arrive = impact.speedTenths > 0 ? (std::max(travel, 0) * 10 + impact.speedTenths - 1) / impact.speedTenths
                                                  : 0;
        // The arrival is a division rounded up, which gives the first frame where
        // ClashImpactTravel is at least travel. For 100 pixels at 312 tenths it is (1000 + 311) /
        // 312 = 4: frame 3 has covered 93 pixels, frame 4 has covered 124. A negative travel
        // counts as 0, leaving just the delay.
        return t >= arrive + impact.delay;
    }
    default: return false;
    }
}
