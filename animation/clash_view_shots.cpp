// The launches, drops and runs of the firing side, and what arrives at the struck side.
#include "clash_view_shots.h"
#include "clash_view_effects.h"
#include "clash_view_fire.h"
#include "clash_view_pixels.h"
#include <algorithm>

namespace {

using Draws = std::vector<ClashShotDraw>;

constexpr int STRIP = 800;        // a trail strip's width (and a vertical trail's height)
constexpr int GONE = 1000;        // beyond this a shot has left every window
constexpr ClashPoint SURFACING{230, 240};   // where a submarine's missile leaves the water
constexpr ClashPoint SURFACING_SPLASH{180, 195};

// Tenths of a pixel per frame after t frames.
int Dist(int tenths, int t)
{
    return tenths * t / 10;
}

// floor(c × t)², c in ten-thousandths.
int Quadratic(int t, int c)
{
    if (t <= 0)
        return 0;
    const long long step = static_cast<long long>(t) * c / 10000;
    return static_cast<int>(std::min<long long>(step * step, 1 << 20));
}

void Cell(Draws& out, ClashShotSource source, int sx, int sy, int w, int h, int x, int y, int opacity = 16,
          bool flipped = false)
{
    if (opacity > 0 && w > 0 && h > 0)
        out.push_back({source, sx, sy, w, h, x, y, std::min(opacity, 16), flipped});
}

// A straight trail: the rightmost pixels of the strip, as long as the flight.
void StripTrail(Draws& out, int length, int h, int x, int y, int opacity)
{
    length = std::min(length, STRIP);
    Cell(out, CSH_FURTHER0, STRIP - length, 0, length, h, x, y, opacity);
}

// A segmented trail: the strip's last segment repeated every segment width from the centre (cx, cy)
// forward, each one a step higher than the one behind it.
void SegmentedTrail(Draws& out, int forward, int segmentW, int segmentH, int step, int cx, int cy, int opacity)
{
    const int segments = std::min(forward, STRIP) / segmentW;
    for (int k = 0; k < segments; ++k)
        Cell(out, CSH_FURTHER0, STRIP - segmentW, 0, segmentW, segmentH, cx - (k + 1) * segmentW,
             cy - k * step - segmentH / 2, opacity);
}

// A trail 14 wide going down from (cx, top).
void VerticalTrail(Draws& out, int length, int cx, int top, int opacity)
{
    Cell(out, CSH_FURTHER0, 1, 0, 14, std::min(length, STRIP), cx - 7, top, opacity);
}

// Eight frames of 3 of a w × h flash stacked downward, centred on (cx, cy), t frames after it starts.
void Flash(Draws& out, ClashShotSource source, int w, int h, int t, int cx, int cy)
{
    if (t >= 0 && t / 3 < 8)
        Cell(out, source, 0, t / 3 * h, w, h, cx - w / 2, cy - h / 2);
}

struct Launch {
    int forward, up;          // tenths of a pixel per frame
    int w, h, row;            // the picture and its first flicker row
    int segmentW, segmentH;   // the trail's segments
    bool grows;               // the picture comes out of its launcher
};

// A missile climbing off the origin on a straight line, a segmented trail behind it.
void DiagonalLaunch(Draws& out, const Launch& l, int t, ClashPoint o)
{
    const int fx = Dist(l.forward, t), fy = Dist(l.up, t);
    if (fx > GONE || fy > GONE)
        return;
    const int step = l.segmentW * l.up / l.forward;
    SegmentedTrail(out, fx, l.segmentW, l.segmentH, step, o.x + l.w / 2, o.y + l.h / 2, ClashTrailOpacity(t));
    const int h = l.grows ? std::min(l.h, 8 * (t + 1)) : l.h;
    Cell(out, CSH_WEAPON, 0, l.h * (l.row + t % 2), l.w, h, o.x - fx, o.y - fy);
}

// A missile going straight up, its trail below it.
void VerticalLaunch(Draws& out, int speed, int w, int h, int row, bool grows, int t, ClashPoint o)
{
    const int up = Dist(speed, t);
    if (up > GONE)
        return;
    const int top = o.y - up;
    VerticalTrail(out, up, o.x + w / 2, top + h, ClashVerticalTrailOpacity(t));
    Cell(out, CSH_WEAPON, 0, h * (row + t % 2), w, grows ? std::min(h, 8 * (t + 1)) : h, o.x, top);
}

// The missile of a submarine rising from the water at (230, 240), over the splash it throws up.
void Surfacing(Draws& out, ClashShotSource missile, ClashShotSource splash, int speed, int t)
{
    Flash(out, splash, 100, 47, t, SURFACING_SPLASH.x + 50, SURFACING_SPLASH.y + 23);
    const int up = Dist(speed, t);
    if (up <= GONE)
        Cell(out, missile, 0, 44 * (t % 2), 60, 44, SURFACING.x, SURFACING.y - up);
}

// A torpedo of 40 × 16 running forward (and up by rise tenths a frame) from the origin.
void TorpedoRun(Draws& out, int sy, int speed, int rise, int t, ClashPoint o)
{
    const int fx = Dist(speed, t);
    if (fx <= GONE)
        Cell(out, CSH_WEAPON, 0, sy, 40, 16, o.x - fx, o.y - Dist(rise, t));
}

// The three missiles of type 52 leave 0, 9 and 15 frames apart behind one flash sequence.
constexpr int SALVO_STARTS[3] = {0, 9, 15};
constexpr int SALVO_FLASH[14] = {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 6, 7};

void Fire(Draws& out, const ClashFireInput& in)
{
    const int e = in.effectType, t = in.t;
    const ClashPoint o = in.origin;
    const bool underwater = in.ownBackground == CLASH_UNDERWATER_BACKGROUND;
    const int s = std::clamp(in.size, 0, 1);
    const int scale = ClashFireScale(s);
    switch (e) {
    case 6: case 7: case 8: {
        int flight = t;
        int y = o.y;
        if (e != 7) {
            // The heavy missile drops clear of its carrier first, turning level.
            if (t < 16) {
                Cell(out, CSH_WEAPON, 0, 96 + 56 * ((3 * t + 24) / 16), 60, 56, o.x, o.y + t / 2 - 20);
                return;
            }
            flight = t - 16;
            y += 8;
        }
        const int d = Quadratic(flight, in.wide ? 19500 : 13000);
        if (d > GONE)
            return;
        StripTrail(out, d, 13, o.x - d + (42 * scale + 50) / 100, y + 1, ClashTrailOpacity(flight));
        Cell(out, CSH_WEAPON, 60 * s, 16 * ((e == 7 ? 2 : 4) + flight % 2), 60, 16, o.x - d, y);
        return;
    }
    case 9: {
        const int d = t * (in.wide ? 38 : 32);
        Flash(out, CSH_FURTHER1, 34, 29, t, o.x, o.y + 8);
        if (d > GONE)
            return;
        StripTrail(out, d, 13, o.x - d + 42, o.y + 1, ClashTrailOpacity(t));
        Cell(out, CSH_WEAPON, 60 * s, 16 * (1 + t % 2), 60, 16, o.x - d, o.y);
        return;
    }
    case 11: case 12:
        if (t < 20) {
            Cell(out, CSH_WEAPON, 0, 0, 60, 44, o.x, o.y);
        } else {
            const int u = t - 20, fall = 3 * u * u / 10;
            if (fall <= GONE)
                Cell(out, CSH_WEAPON, 0, 44 * std::min(u / 10, 2), 60, 44, o.x + u, o.y + fall);
        }
        return;
    case 13:
        if (10 * t <= GONE)
            Cell(out, CSH_WEAPON, 0, 360, 40, 16, o.x, o.y + 10 * t);
        return;
    case 31: {
        const int d = Dist(208, t);
        if (d > GONE)
            return;
        StripTrail(out, 16 * t, 13, o.x - d + 42, o.y + 1, ClashTrailOpacity(t));
        Cell(out, CSH_WEAPON, 0, 16 * (t < 12 ? t / 3 : 4 + t % 2), 60, 16, o.x - d, o.y);
        return;
    }
    case 32: DiagonalLaunch(out, {221, 130, 80, 40, 0, 17, 25, false}, t, o); return;
    case 36: DiagonalLaunch(out, {195, 130, 80, 80, 0, 20, 24, true}, t, o); return;
    case 40: DiagonalLaunch(out, {208, 104, 80, 80, 0, 20, 24, true}, t, o); return;
    case 38: case 42: DiagonalLaunch(out, {234, 78, 80, 80, 0, 20, 24, true}, t, o); return;
    case 44: DiagonalLaunch(out, {234, 234, 80, 80, 0, 20, 24, true}, t, o); return;
    case 37: case 39: case 41: case 43: case 45: VerticalLaunch(out, 260, 80, 80, 0, true, t, o); return;
    case 54: VerticalLaunch(out, 260, 80, 80, 4, true, t, o); return;
    case 51:
        Flash(out, CSH_FURTHER2, 58, 60, t, o.x + 40, o.y + 20);
        DiagonalLaunch(out, {221, 117, 80, 40, 0, 20, 24, false}, t, o);
        return;
    case 52:
        if (t / 3 < 14)
            Cell(out, CSH_FURTHER2, 0, 60 * SALVO_FLASH[t / 3], 58, 60, o.x + 40 - 29, o.y + 20 - 30);
        for (int start : SALVO_STARTS)
            if (t >= start)
                DiagonalLaunch(out, {221, 117, 80, 40, 0, 20, 24, false}, t - start, o);
        return;
    case 53: case 58: DiagonalLaunch(out, {208, 104, 80, 80, 0, 20, 24, true}, t, o); return;
    case 56: DiagonalLaunch(out, {208, 208, 80, 80, 0, 14, 32, true}, t, o); return;
    case 57: case 59: {
        const int d = Dist(208, t), x = o.x - d, y = o.y - Dist(13, t);
        if (d > GONE)
            return;
        StripTrail(out, d, 13, x + 80, y + (e == 59 ? 26 : 8), ClashTrailOpacity(t));
        Cell(out, CSH_WEAPON, 0, 80 * (4 + t % 2), std::min(80, 8 * (t + 1)), 80, x, y);
        return;
    }
    case 72: case 73:
        if (t >= 30)
            return;
        [[fallthrough]];
    case 62: case 66: case 68: case 70: case 67: case 69: case 71:
        if (e == 67 || e == 69 || e == 71 || e == 73) {
            Flash(out, CSH_FURTHER1, 70, 48, t, o.x + 30, o.y + 22);
            VerticalLaunch(out, 208, 60, 44, 0, false, t, o);
        } else {
            Flash(out, CSH_FURTHER1, 72, 75, t, o.x + 30, o.y + 22);
            DiagonalLaunch(out, {143, 143, 60, 44, 0, 14, 32, false}, t, o);
        }
        return;
    case 74: case 78: case 79:
        if (t <= 39) {
            if (e != 74)
                TorpedoRun(out, 16 * (t / 2 % 2), 104, 0, t, o);
            else if (underwater)
                TorpedoRun(out, 88, 73, 73, t, o);
        } else {
            Surfacing(out, CSH_FURTHER0, CSH_FURTHER1, 143, t - 40);
        }
        return;
    case 75:
        if (t <= 21)
            TorpedoRun(out, 88, 156, 0, t, o);
        else if (t <= 44)
            Surfacing(out, CSH_FURTHER0, CSH_FURTHER1, 140, t - 22);
        return;
    case 76: case 77:
        if (underwater)
            TorpedoRun(out, 16 * (t / 2 % 2), 104, 0, t, o);
        return;
    case 80:
        if (t <= 39) {
            const int d = Dist(64, t);
            Cell(out, CSH_WEAPON, 0, 44 * (t % 2), std::min(60, 6 * (t + 1)), 44, o.x - d, o.y - d);
        } else {
            Surfacing(out, CSH_WEAPON, CSH_FURTHER0, 143, t - 40);
        }
        return;
    case 82: {
        static const int lift[4] = {0, -2, -5, -6};
        const int opacity = t < 16 ? t : 32 - t;
        const int length = std::clamp(o.x, 0, 480);
        Cell(out, CSH_WEAPON, 480 - length, 0, length, 3, o.x - length, o.y + lift[std::clamp(in.size, 0, 3)], opacity);
        return;
    }
    default: return;
    }
}

// A shot from the front edge of the struck window, its front at frontX, drawn facing its way.
void Arriving(Draws& out, ClashShotSource source, int sx, int sy, int w, int h, int frontX, int y, int windowWidth)
{
    if (frontX > 0 && frontX - w <= windowWidth)
        Cell(out, source, sx, sy, w, h, frontX - w, y, 16, true);
}

// Thirty fragments bursting from the aim point, slowing as they fall.
void Fragments(Draws& out, int t, ClashPoint aim)
{
    for (int k = 0; k < 30; ++k) {
        const int dx = (k * 37) % 21 - 10, dy = (k * 53) % 17 - 12;
        Cell(out, CSH_FILL, 0, 0, 2, 2, aim.x + dx * t / 2, aim.y + dy * t / 2 + t * t / 10);
        out.back().colour = Rgb555(24, 24, 24);
    }
}

// The frame a shot falling or flying speed tenths a frame covers distance in.
int ArriveFrame(int distance, int speed)
{
    return (std::max(distance, 0) * 10 + speed - 1) / speed;
}

// A charge sinking onto the aim point, then its blast of 136 × 110 (eight frames of 3).
void SinkingCharge(Draws& out, ClashShotSource blast, int speed, int t, ClashPoint aim)
{
    const int arrive = ArriveFrame(aim.y, speed);
    if (t < arrive)
        Cell(out, CSH_WEAPON, 0, 0, 60, 44, aim.x - 30, Dist(speed, t) - 44);
    else
        Flash(out, blast, 136, 110, t - arrive, aim.x, aim.y);
}

bool SeaBackground(int index)
{
    return (index >= 53 && index <= 57) || index == 63;
}

void Impact(Draws& out, const ClashImpactInput& in)
{
    const int e = in.effectType, t = in.t;
    const ClashPoint aim = in.aim;
    const bool underwater = in.struckBackground == CLASH_UNDERWATER_BACKGROUND;
    const ClashImpact impact = ClashImpactOf(e, in.struckBackground);
    const int travel = ClashImpactTravel(impact, t);
    const int width = in.windowWidth;
    // A flying shot is gone once it has landed; a miss flies on.
    if (in.landed && impact.delay == 0 && (impact.rule == CIR_PASSES || impact.rule == CIR_REACHES_Y))
        return;
    // The front's height on a line through the aim point, rising (+) or falling toward it.
    auto line = [&](int down, int forward) { return aim.y - (aim.x - travel) * down / forward; };
    switch (e) {
    case 1: case 2: case 3:
        // It vanishes once its tail has passed the aim point.
        if (travel - 60 <= aim.x)
            Arriving(out, CSH_WEAPON, 60 * std::clamp(in.size, 0, 3), 16 * (4 + t % 2), 60, 16, travel, aim.y - 8, width);
        return;
    case 6: case 8: {
        const int h = e == 6 ? 44 : 56;
        Arriving(out, CSH_WEAPON, 0, 320 + (56 - h) / 2, 60, h, travel, aim.y - h / 2, width);
        return;
    }
    case 7: case 9:
        // Seen close as it arrives: the 38-high cell under the picture's flight rows.
        Arriving(out, CSH_WEAPON, 0, CLASH_ARRIVING_MISSILE_ROW, 60, 38, travel, aim.y - 19, width);
        return;
    case 31:
        Arriving(out, CSH_WEAPON, 0, 16 * (4 + t % 2), 60, 16, travel, aim.y - 8, width);
        return;
    case 11: case 12:
        if (travel - 44 <= GONE)
            Cell(out, CSH_WEAPON, 0, 88, 60, 44, aim.x - 30, travel - 44);
        return;
    case 13: case 72: case 73: case 75: case 76: case 77:
        if (underwater) {
            const bool ownPicture = e == 13 || e == 76 || e == 77;
            const int sy = e == 76 || e == 77 ? 16 * (t / 2 % 2) : 360;
            Arriving(out, ownPicture ? CSH_WEAPON : CSH_FURTHER3, 0, sy, 40, 16, travel, aim.y - 8, width);
        }
        return;
    case 16: case 17: case 18:
        if (!underwater && t < 10)
            Cell(out, SeaBackground(in.struckBackground) ? CSH_FURTHER1 : CSH_FURTHER0, 0, 16 * (t / 2 % 2), 16, 16,
                 aim.x - 8, aim.y - 8);
        return;
    case 21:
        Arriving(out, CSH_FURTHER0, 2, 2, 4, 4, travel, aim.y - 2, width);
        return;
    case 32:
        Arriving(out, CSH_WEAPON, 0, 40 * (t % 2), 80, 40, travel, line(130, 221) - 20, width);
        return;
    case 36: case 37: case 40: case 41: case 38: case 39: case 42: case 43: case 44: case 45: {
        const int down = e <= 37 ? 130 : e == 40 || e == 41 ? 104 : e >= 44 ? 234 : 78;
        Arriving(out, CSH_WEAPON, 0, 80 * (t % 2), 80, 80, travel, line(down, impact.speedTenths) - 40, width);
        return;
    }
    case 51: case 52:
        if (t < 20)
            Fragments(out, t, aim);
        else
            Flash(out, CSH_FURTHER1, 138, 48, t - 20, aim.x, aim.y);
        return;
    case 53: case 54:
        Cell(out, CSH_WEAPON, 0, 80 * ((e == 54 ? 4 : 0) + t % 2), 80, 80, aim.x - 40, travel - 80);
        return;
    case 56: case 57: case 58: case 59: {
        const int down = e <= 57 ? 130 : 208;
        const int row = e == 57 || e == 59 ? 4 : 0;
        Arriving(out, CSH_WEAPON, 0, 80 * (row + t % 2), 80, 80, travel, line(down, impact.speedTenths) - 40, width);
        return;
    }
    case 62:
        if (underwater) {
            SinkingCharge(out, CSH_FURTHER2, 78, t, aim);
        } else {
            // Fragments, then three small blasts one after another, from the frames beside the sinking
            // weapon in further picture 2 (the one this type loads above water).
            static const ClashPoint blasts[3] = {{-14, -14}, {10, -20}, {-4, 6}};
            if (t < 12)
                Fragments(out, t, aim);
            for (int k = 0; k < 3; ++k) {
                const int b = t - 6 - 8 * k;
                if (b >= 0 && b < 12)
                    Cell(out, CSH_FURTHER2, CLASH_SMALL_BLAST_COLUMN, 28 * (b / 3), 28, 28, aim.x + blasts[k].x,
                         aim.y + blasts[k].y);
            }
        }
        return;
    case 64:
        if (underwater)
            SinkingCharge(out, CSH_STRUCK_BLAST, 52, t, aim);
        return;
    case 66: case 67:
        Arriving(out, CSH_WEAPON, 0, 44 * (t % 2), 60, 44, travel, aim.y - 22, width);
        return;
    case 68: case 69: case 70: case 71: case 74: case 78: case 79: case 80:
        Arriving(out, e == 78 || e == 79 ? CSH_FURTHER0 : CSH_WEAPON, 0, 44 * (t % 2), 60, 44, travel,
                 aim.y + (aim.x - travel) / 2 - 22, width);
        return;
    case 81:
        Arriving(out, CSH_TROOP, 0, 0, 18, 18, travel, aim.y - (aim.x - travel) - 9, width);
        return;
    case 82:
        if (t < 32)
            Cell(out, CSH_WEAPON, 0, 0, 480, 3, aim.x - 480, aim.y - 1, t < 16 ? t : 32 - t);
        return;
    default: return;
    }
}

} // namespace

bool ClashFireCorrected(int e)
{
    return e == 17 || e == 25 || (e >= 6 && e <= 13) || e == 31 || (e >= 32 && e <= 80 && e != 61 && e != 63);
}

std::vector<ClashShotDraw> ClashFireDraws(const ClashFireInput& in)
{
    Draws out;
    if (in.t >= 0)
        Fire(out, in);
    return out;
}

std::vector<ClashShotDraw> ClashImpactDraws(const ClashImpactInput& in)
{
    Draws out;
    if (in.t >= 0)
        Impact(out, in);
    return out;
}

int ClashVerticalTrailOpacity(int t)
{
    if (t < 0)
        return 0;
    return t < 16 ? 16 : std::max(0, 27 - t);
}
