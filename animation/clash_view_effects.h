// When an opposing shot lands on a struck member: each effect type's impact either flies in and lands
// when its front reaches the aim point, or lands a fixed number of frames after it starts, at once, or
// never. Only a counting shot lands; a miss flies on past its target.
#pragma once

enum ClashImpactRule {
    CIR_NEVER = 0,     // nothing arrives
    CIR_AFTER,         // lands once t reaches the delay
    CIR_PASSES,        // flies in from the window's front edge; lands when its front reaches the aim x
    CIR_REACHES_Y,     // falls from the window's top; lands when it reaches the aim y
};

struct ClashImpact {
    ClashImpactRule rule;
    int speedTenths;   // pixels per frame × 10 (flying rules)
    int delay;         // frames after start (CIR_AFTER), or after arriving (the flying rules)
};

inline constexpr int CLASH_UNDERWATER_BACKGROUND = 58;

// The impact of the opponent's effect type on a struck side over the background.
ClashImpact ClashImpactOf(int opponentEffectType, int struckBackground);
// The distance the impact has covered at t (0 before it starts, and for the rules that do not fly).
int ClashImpactTravel(const ClashImpact& impact, int t);
// Whether a shot landed at t: travel is the distance from the edge it comes from to the aim point.
bool ClashImpactLanded(const ClashImpact& impact, int t, int travel, bool counts);
