// Unit marks in the manner of military map symbols: the frame tells the domain (a box for ground troops,
// an arched box for aircraft, an oval for ships, a bowl for submarines), the white sign inside and the
// letters tell the type. All in the base blue on the key, so the map recolours them per country.
#include "units.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue.h"
#include "paint.h"
#include "pen.h"
#include "pixel_font.h"

namespace {

// The values tie the kKinds table to the switch in Sign. The header keeps UnitKind::symbol a plain
// int because this enum stays inside units.cpp, so the compiler does not match the two for you: a
// new value needs both a table row that uses it and a case in Sign, or only the frame and letters
// appear.
enum Symbol {
    kPlane, kHeli, kTank, kIfv, kApc, kRecon, kTankDestroyer, kSpArtillery, kTowedGun, kRocket,
    kSurfaceMissile, kAaGun, kTowedAa, kSam, kAaMissile, kShipMissile, kBallistic, kWarhead, kRadar,
    kSupply, kInfantry, kEngineer, kHq, kShip, kCarrier, kHeliCarrier, kLanding, kHover, kTransport,
    kOiler, kSubmarine, kMidget
};

// Forms 57..63 are the faster (travelling) forms of types 25, 27, 29, 31, 32, 33 and 35.
const UnitKind kKinds[kMarkCount] = {
    {"要撃機", Domain::Air, kPlane, "I"},        {"戦闘機", Domain::Air, kPlane, "F"},
    {"戦闘攻撃機", Domain::Air, kPlane, "FA"},    {"攻撃機", Domain::Air, kPlane, "A"},
    {"VTOL", Domain::Air, kPlane, "V"},           {"爆撃機", Domain::Air, kPlane, "B"},
    {"電子戦機", Domain::Air, kPlane, "EW"},      {"早期警戒機", Domain::Air, kPlane, "AEW"},
    {"偵察機", Domain::Air, kPlane, "R"},         {"対潜哨戒機", Domain::Air, kPlane, "P"},
    {"輸送機", Domain::Air, kPlane, "C"},         {"給油機", Domain::Air, kPlane, "K"},
    {"弾道弾迎撃機", Domain::Air, kPlane, "ABM"}, {"攻撃ﾍﾘ", Domain::Rotary, kHeli, "AH"},
    {"兵員輸送ﾍﾘ", Domain::Rotary, kHeli, "UH"},  {"大型輸送ﾍﾘ", Domain::Rotary, kHeli, "CH"},
    {"偵察ﾍﾘ", Domain::Rotary, kHeli, "OH"},      {"対潜哨戒ﾍﾘ", Domain::Rotary, kHeli, "SH"},
    {"対潜哨戒ﾍﾘ", Domain::Rotary, kHeli, "SH"},  {"主力戦車", Domain::Ground, kTank, ""},
    {"歩兵戦闘車", Domain::Ground, kIfv, ""},     {"兵員輸送車", Domain::Ground, kApc, ""},
    {"偵察車", Domain::Ground, kRecon, ""},       {"戦車駆逐車", Domain::Ground, kTankDestroyer, ""},
    {"自走砲", Domain::Ground, kSpArtillery, ""}, {"牽引野砲", Domain::Ground, kTowedGun, ""},
    {"自走ﾛｹｯﾄ砲", Domain::Ground, kRocket, ""},  {"対地ﾐｻｲﾙ車両", Domain::Ground, kSurfaceMissile, "SSM"},
    {"対空車両", Domain::Ground, kAaGun, ""},     {"牽引対空砲", Domain::Ground, kTowedAa, ""},
    {"自走対空ﾐｻｲﾙ", Domain::Ground, kSam, "SAM"}, {"対空ﾐｻｲﾙ車両", Domain::Ground, kAaMissile, "AD"},
    {"対艦ﾐｻｲﾙ車両", Domain::Ground, kShipMissile, "ASM"}, {"弾道ﾐｻｲﾙ車両", Domain::Ground, kBallistic, "BM"},
    {"弾頭", Domain::Air, kWarhead, ""},          {"ﾚｰﾀﾞｰ車両", Domain::Ground, kRadar, ""},
    {"補給車", Domain::Ground, kSupply, ""},      {"歩兵", Domain::Ground, kInfantry, ""},
    {"工作部隊", Domain::Ground, kEngineer, ""},  {"司令部", Domain::Ground, kHq, "HQ"},
    {"戦艦", Domain::Sea, kShip, "BB"},           {"ｲｰｼﾞｽ巡洋艦", Domain::Sea, kShip, "CG"},
    {"巡洋艦", Domain::Sea, kShip, "CA"},         {"ｲｰｼﾞｽ駆逐艦", Domain::Sea, kShip, "DDG"},
    {"駆逐艦", Domain::Sea, kShip, "DD"},         {"ﾌﾘｹﾞｰﾄ", Domain::Sea, kShip, "FF"},
    {"ｺﾙﾍﾞｯﾄ", Domain::Sea, kShip, "FS"},         {"高速ﾐｻｲﾙ艇", Domain::Sea, kShip, "PG"},
    {"空母", Domain::Sea, kCarrier, "CV"},        {"ﾍﾘ空母", Domain::Sea, kHeliCarrier, "CVH"},
    {"揚陸艦", Domain::Sea, kLanding, "LS"},      {"ﾎﾊﾞｰｸﾗﾌﾄ", Domain::Sea, kHover, "AC"},
    {"輸送艦", Domain::Sea, kTransport, "AK"},    {"補給艦", Domain::Sea, kOiler, "AO"},
    {"潜水艦", Domain::Sub, kSubmarine, "SS"},    {"戦略型潜水艦", Domain::Sub, kSubmarine, "SSB"},
    {"特殊潜航艇", Domain::Sub, kMidget, "SDV"},  {"牽引野砲(移動)", Domain::Ground, kTowedGun, ""},
    {"対地ﾐｻｲﾙ車両(移動)", Domain::Ground, kSurfaceMissile, "SSM"}, {"牽引対空砲(移動)", Domain::Ground, kTowedAa, ""},
    {"対空ﾐｻｲﾙ車両(移動)", Domain::Ground, kAaMissile, "AD"}, {"対艦ﾐｻｲﾙ車両(移動)", Domain::Ground, kShipMissile, "ASM"},
    {"弾道ﾐｻｲﾙ車両(移動)", Domain::Ground, kBallistic, "BM"}, {"ﾚｰﾀﾞｰ車両(移動)", Domain::Ground, kRadar, ""},
};

constexpr double kPi = 3.14159265358979323846;

// Three flat colours make up a whole mark. The rim also paints the carriage of the travelling
// forms, and the sign colour also paints the letters.
struct MarkColours {
    Rgb fill, rim, sign;
};

MarkColours Colours(bool acted) {
    if (acted) return {Rgb(84, 96, 132), Grey(16), Grey(150)};
    // DrawCategoryIcon looks for exactly Blue(0.95) when it recolours a mark, so this fill and the
    // base there must change together. The acted fill does not take part in that exchange.
    return {Blue(0.95), Grey(16), Grey(250)};
}

// The frame of the domain, inside the unit square; returns the box left for the sign.
void Frame(const Pen& pen, Domain domain, const MarkColours& c, double& u0, double& v0, double& u1, double& v1) {
    // These defaults are set before the switch, so the caller's four uninitialised doubles hold a
    // usable box whichever case runs.
    u0 = 0.12, v0 = 0.26, u1 = 0.88, v1 = 0.74;
    switch (domain) {
        case Domain::Ground:
            pen.Rect(0.06, 0.2, 0.88, 0.6, c.rim);
            // One divided by the scale is one pixel in unit coordinates. Moving the corner in by
            // one pixel and cutting the size by two leaves a rim one pixel wide on each side,
            // whatever the cell size.
            pen.Rect(0.06 + 1 / pen.scale, 0.2 + 1 / pen.scale, 0.88 - 2 / pen.scale, 0.6 - 2 / pen.scale, c.fill);
            u0 = 0.12, v0 = 0.26, u1 = 0.88, v1 = 0.74;
            break;
        case Domain::Air:
        case Domain::Rotary: {
            std::vector<Pt> arch;
            for (int i = 0; i <= 16; ++i) {
                // v grows downwards, so angles from pi to two pi trace the upper half of the
                // ellipse from left to right: i = 0 gives (0.06, 0.5), i = 8 the top at (0.5,
                // 0.1), i = 16 gives (0.94, 0.5). The two corners pushed afterwards must follow in
                // the order right, left, or the outline would cross itself.
                const double a = kPi + kPi * i / 16;
                arch.push_back({0.5 + 0.44 * std::cos(a), 0.5 + 0.4 * std::sin(a)});
            }
            arch.push_back({0.94, 0.86});
            arch.push_back({0.06, 0.86});
            pen.Poly(arch, c.rim);
            std::vector<Pt> inner;
            const double k = 1 / pen.scale;
            for (int i = 0; i <= 16; ++i) {
                const double a = kPi + kPi * i / 16;
                // The inner arch keeps the same centre with both radii one pixel shorter, so
                // filling it over the first shape leaves only the rim showing.
                inner.push_back({0.5 + (0.44 - k) * std::cos(a), 0.5 + (0.4 - k) * std::sin(a)});
            }
            inner.push_back({0.94 - k, 0.86 - k});
            inner.push_back({0.06 + k, 0.86 - k});
            pen.Poly(inner, c.fill);
            u0 = 0.14, v0 = 0.2, u1 = 0.86, v1 = 0.82;
            break;
        }
        case Domain::Sea:
            pen.Oval(0.5, 0.5, 0.45, 0.36, c.rim);
            pen.Oval(0.5, 0.5, 0.45 - 1 / pen.scale, 0.36 - 1 / pen.scale, c.fill);
            u0 = 0.16, v0 = 0.22, u1 = 0.84, v1 = 0.78;
            break;
        case Domain::Sub: {
            std::vector<Pt> bowl{{0.06, 0.2}, {0.94, 0.2}};
            for (int i = 0; i <= 16; ++i) {
                // Here the angle runs from 0 to pi, the lower half, from right to left. That
                // continues from the top right corner already in the list, reaches its lowest
                // point at v = 0.82 and ends at the top left.
                const double a = kPi * i / 16;
                bowl.push_back({0.5 + 0.44 * std::cos(a), 0.2 + 0.62 * std::sin(a)});
            }
            pen.Poly(bowl, c.rim);
            std::vector<Pt> inner{{0.06 + 1 / pen.scale, 0.2 + 1 / pen.scale}, {0.94 - 1 / pen.scale, 0.2 + 1 / pen.scale}};
            for (int i = 0; i <= 16; ++i) {
                const double a = kPi * i / 16;
                // The centre has moved down a pixel with the flat top, so the vertical radius
                // loses two pixels: 0.2 + k + 0.62 - 2k puts the bottom at 0.82 - k, one pixel
                // inside the rim, where k is one pixel.
                inner.push_back({0.5 + (0.44 - 1 / pen.scale) * std::cos(a), 0.2 + 1 / pen.scale + (0.62 - 2 / pen.scale) * std::sin(a)});
            }
            pen.Poly(inner, c.fill);
            u0 = 0.16, v0 = 0.24, u1 = 0.84, v1 = 0.7;
            break;
        }
    }
}

// Positions are mostly fractions of the given box, so one drawing serves each frame and also the
// shorter box left above letters. The fill colour is needed because rings are made by painting a
// smaller oval of fill over one of ink.
void Sign(const Pen& pen, int symbol, double u0, double v0, double u1, double v1, Rgb ink, Rgb fill, bool small) {
    const double cu = (u0 + u1) / 2, cv = (v0 + v1) / 2, w = u1 - u0, h = v1 - v0;
    // In a small cell 0.001 is far below one pixel, which asks the pen for its thinnest stroke;
    // 0.05 of a 32 pixel cell is 1.6 pixels.
    const double line = small ? 0.001 : 0.05;
    // A pointed body, where width is the half width and the shoulders sit 1.5 times that below the
    // tip. It captures the ink, so callers give only the position.
    auto missile = [&](double u, double top, double bottom, double width) {
        pen.Poly({{u, top}, {u + width, top + width * 1.5}, {u + width, bottom}, {u - width, bottom}, {u - width, top + width * 1.5}}, ink);
    };
    // A level bar inset by 18% of the box on either side. It marks the tracked types, while towed
    // ones get two small circles in its place.
    auto track = [&](double top) { pen.Line({{u0 + w * 0.18, top}, {u1 - w * 0.18, top}}, line, ink); };
    switch (symbol) {
        case kPlane: {
            const double top = small ? v0 + h * 0.05 : v0, bottom = small ? v1 : cv + h * 0.1;
            const double mid = (top + bottom) / 2;
            pen.Line({{cu, top}, {cu, bottom}}, small ? 0.001 : 0.06, ink);
            pen.Poly({{cu, mid - h * 0.12}, {cu + w * 0.36, mid + h * 0.06}, {cu - w * 0.36, mid + h * 0.06}}, ink);
            pen.Poly({{cu, bottom - h * 0.08}, {cu + w * 0.14, bottom}, {cu - w * 0.14, bottom}}, ink);
            break;
        }
        case kHeli: {
            const double bottom = small ? v1 : cv + h * 0.12;
            pen.Poly({{u0 + w * 0.14, v0}, {cu, (v0 + bottom) / 2}, {u0 + w * 0.14, bottom}}, ink);
            pen.Poly({{u1 - w * 0.14, v0}, {cu, (v0 + bottom) / 2}, {u1 - w * 0.14, bottom}}, ink);
            break;
        }
        case kTank:
            pen.Oval(cu, cv, w * 0.36, h * 0.26, ink);
            // The ring is 2.2 pixels thick in large cells but only 1 in small ones. At 16 pixels
            // the outer vertical radius is 0.48 * 0.26 * 16, about 2 pixels, so taking off 2.2
            // would make the inner radius negative.
            pen.Oval(cu, cv, w * 0.36 - (small ? 1 : 2.2) / pen.scale, h * 0.26 - (small ? 1 : 2.2) / pen.scale, fill);
            break;
        case kIfv:
            pen.Line({{u0, v0}, {u1, v1}}, line, ink);
            pen.Line({{u0, v1}, {u1, v0}}, line, ink);
            // The oval comes after the diagonals so that the fill painted inside it clears away
            // their crossing.
            pen.Oval(cu, cv, w * 0.22, h * 0.16, ink);
            pen.Oval(cu, cv, w * 0.22 - 1.5 / pen.scale, h * 0.16 - 1.5 / pen.scale, fill);
            break;
        case kApc:
            pen.Line({{u0, v0}, {u1, v1}}, line, ink);
            pen.Line({{u0, v1}, {u1, v0}}, line, ink);
            track(v1 - h * 0.05);
            break;
        case kRecon:
            pen.Line({{u0, v1}, {u1, v0}}, line, ink);
            break;
        case kTankDestroyer:
            pen.Oval(cu, cv + h * 0.1, w * 0.32, h * 0.2, ink);
            pen.Oval(cu, cv + h * 0.1, w * 0.32 - 1.5 / pen.scale, h * 0.2 - 1.5 / pen.scale, fill);
            pen.Line({{cu - w * 0.22, cv - h * 0.05}, {cu, v0}, {cu + w * 0.22, cv - h * 0.05}}, line, ink);
            break;
        case kSpArtillery:
            pen.Circle(cu, cv - h * 0.08, std::min(w, h) * 0.17, ink);
            track(v1 - h * 0.08);
            break;
        case kTowedGun:
            pen.Circle(cu, cv - h * 0.08, std::min(w, h) * 0.17, ink);
            pen.Circle(cu - w * 0.2, v1 - h * 0.1, std::min(w, h) * 0.08, ink);
            pen.Circle(cu + w * 0.2, v1 - h * 0.1, std::min(w, h) * 0.08, ink);
            break;
        case kRocket:
            pen.Circle(cu, cv + h * 0.12, std::min(w, h) * 0.13, ink);
            pen.Line({{cu, cv + h * 0.05}, {cu, v0 + h * 0.1}}, line, ink);
            // The tip rises slightly above the box: in the ground box v0 - h * 0.04 is about 0.24,
            // still below the frame's top edge at 0.2.
            pen.Poly({{cu, v0 - h * 0.04}, {cu + w * 0.1, v0 + h * 0.2}, {cu - w * 0.1, v0 + h * 0.2}}, ink);
            break;
        case kSurfaceMissile:
        case kShipMissile:
        case kBallistic:
        case kWarhead: {
            const double width = symbol == kBallistic ? w * 0.1 : w * 0.07;
            // In large cells the missile stands at the left of the box. Small cells and the
            // warhead centre it and use the full height.
            const double u = small || symbol == kWarhead ? cu : u0 + w * 0.2;
            missile(u, v0, small || symbol == kWarhead ? v1 : v1 - h * 0.05, width);
            if (symbol == kShipMissile && !small) pen.Line({{u - w * 0.14, v1}, {u + w * 0.14, v1}}, line, ink);
            break;
        }
        case kAaGun:
        case kTowedAa: {
            std::vector<Pt> dome;
            for (int i = 0; i <= 12; ++i) {
                // The same upper half turn as in Frame, with the ends at cv + h * 0.2 and the top
                // at cv - h * 0.2. It goes to Line and not Poly, so the dome stays an open
                // outline.
                const double a = kPi + kPi * i / 12;
                dome.push_back({cu + w * 0.3 * std::cos(a), cv + h * 0.2 + h * 0.4 * std::sin(a)});
            }
            pen.Line(dome, line, ink);
            if (symbol == kAaGun) track(v1 - h * 0.04);
            else {
                pen.Circle(cu - w * 0.2, v1 - h * 0.05, std::min(w, h) * 0.08, ink);
                pen.Circle(cu + w * 0.2, v1 - h * 0.05, std::min(w, h) * 0.08, ink);
            }
            break;
        }
        case kSam:
        case kAaMissile: {
            std::vector<Pt> dome;
            for (int i = 0; i <= 12; ++i) {
                const double a = kPi + kPi * i / 12;
                dome.push_back({u0 + w * 0.22 + w * 0.2 * std::cos(a), cv + h * 0.25 + h * 0.4 * std::sin(a)});
            }
            pen.Line(dome, line, ink);
            // The missile shares the dome's centre line. Its tip is at v0 + h * 0.05 and the
            // dome's top at v0 + h * 0.35, so it sticks out through the dome.
            missile(u0 + w * 0.22, v0 + h * 0.05, cv + h * 0.2, w * 0.05);
            break;
        }
        case kRadar:
            pen.Line({{cu - w * 0.3, v0 + h * 0.1}, {cu, cv + h * 0.05}, {cu + w * 0.3, v0 + h * 0.1}}, line, ink);
            pen.Line({{cu, cv}, {cu, v1}}, line, ink);
            break;
        case kSupply:
            pen.Line({{u0, v1 - h * 0.3}, {u1, v1 - h * 0.3}}, line, ink);
            pen.Circle(cu - w * 0.2, v1 - h * 0.08, std::min(w, h) * 0.08, ink);
            pen.Circle(cu + w * 0.2, v1 - h * 0.08, std::min(w, h) * 0.08, ink);
            break;
        case kInfantry:
            // The cross deliberately leaves the box to reach almost into the frame's corners: in
            // the ground box it starts near (0.074, 0.212), against a frame corner at (0.06, 0.2).
            // Larger factors would run over the rim.
            pen.Line({{u0 - w * 0.06, v0 - h * 0.1}, {u1 + w * 0.06, v1 + h * 0.1}}, line, ink);
            pen.Line({{u0 - w * 0.06, v1 + h * 0.1}, {u1 + w * 0.06, v0 - h * 0.1}}, line, ink);
            break;
        case kEngineer:
            pen.Line({{u0 + w * 0.15, v1 - h * 0.15}, {u0 + w * 0.15, v0 + h * 0.2}, {u1 - w * 0.15, v0 + h * 0.2},
                      {u1 - w * 0.15, v1 - h * 0.15}},
                     line, ink);
            pen.Line({{cu, v0 + h * 0.2}, {cu, v1 - h * 0.15}}, line, ink);
            break;
        case kHq:
            pen.Line({{u0 + w * 0.1, v1}, {u0 + w * 0.1, v0}}, line, ink);
            pen.Poly({{u0 + w * 0.1, v0}, {u0 + w * 0.45, v0 + h * 0.15}, {u0 + w * 0.1, v0 + h * 0.3}}, ink);
            break;
        case kShip:
        case kTransport:
        case kOiler:
        case kLanding:
            // Four ship symbols share this hull and deckhouse, so only the letters tell them
            // apart, such as BB and AK.
            pen.Poly({{u0, cv - h * 0.05}, {u1, cv - h * 0.05}, {u1 - w * 0.12, cv + h * 0.15}, {u0 + w * 0.08, cv + h * 0.15}}, ink);
            pen.Rect(cu - w * 0.12, cv - h * 0.25, w * 0.22, h * 0.2, ink);
            break;
        case kCarrier:
        case kHeliCarrier:
            pen.Poly({{u0, cv - h * 0.02}, {u1, cv - h * 0.02}, {u1 - w * 0.1, cv + h * 0.15}, {u0 + w * 0.1, cv + h * 0.15}}, ink);
            pen.Rect(u1 - w * 0.3, cv - h * 0.22, w * 0.1, h * 0.2, ink);
            break;
        case kHover:
            pen.Oval(cu, cv, w * 0.4, h * 0.14, ink);
            pen.Rect(cu - w * 0.1, cv - h * 0.28, w * 0.2, h * 0.18, ink);
            break;
        case kSubmarine:
        case kMidget:
            pen.Oval(cu, cv, w * (symbol == kMidget ? 0.26 : 0.42), h * 0.14, ink);
            pen.Rect(cu - w * 0.06, cv - h * 0.3, w * 0.12, h * 0.2, ink);
            break;
        // The symbol arrives as an int, so a value with no case is possible; it draws nothing and
        // leaves the frame bare.
        default:
            break;
    }
}

}  // namespace

// Out of range marks are clamped, not rejected: -1 gives the first row and 200 gives row 63. The
// reference points into the constant table, so it stays valid for the whole run.
const UnitKind& UnitKindOf(int mark) { return kKinds[std::clamp(mark, 0, kMarkCount - 1)]; }

// The frame goes first because it paints the ground and yields the box that places sign and
// letters. Large cells show both; small cells have room for one, which is the sign for ground
// troops and the letters, if there are any, for the other domains. At 16 pixels a fighter shows
// just F, and a vehicle coded SSM just its missile.
void DrawUnitMark(Image& image, int x, int y, int d, int mark, bool acted) {
    const UnitKind& kind = UnitKindOf(mark);
    const MarkColours c = Colours(acted);
    // Hard edges keep each pixel at one of the mark's flat colours or the key. Blended edges would
    // escape both the keying and the exact colour match in DrawCategoryIcon.
    const Pen pen(image, d, x, y, Edge::Hard);
    double u0, v0, u1, v1;
    Frame(pen, kind.domain, c, u0, v0, u1, v1);
    const std::string code = kind.code;
    const bool small = d < 24;
    const int scale = d >= 48 ? 2 : 1;
    const bool letters = !code.empty();
    // With letters the sign takes the upper part of the box and the letters sit below it.
    const bool signFirst = !(small && letters && kind.domain != Domain::Ground);
    if (signFirst) {
        // The letters take five rows per scale step, and the rest is a gap. At d = 32 this removes
        // 7 / 32, so a ground box ends at about 0.52, or row 16.7, and the letters start at row
        // 19.
        const double bottom = letters && !small ? v1 - (6.0 * scale + 1) / d : v1;
        Sign(pen, kind.symbol, u0, v0, u1, bottom, c.sign, c.fill, small);
    }
    if (letters && (!small || !signFirst)) {
        const int w = PixelTextWidth(code, scale);
        const int tx = x + static_cast<int>(std::lround((u0 + u1) / 2 * d)) - w / 2;
        // Small cells centre the five rows on the box: for aircraft at d = 16 the middle is row 8,
        // so the text starts at row 6. Larger cells rest the letters on the bottom of the box.
        const int ty = small ? y + static_cast<int>(std::lround((v0 + v1) / 2 * d)) - 2
                             : y + static_cast<int>(std::lround(v1 * d)) - 5 * scale;
        DrawPixelText(image, tx, ty, code, c.sign, scale);
    }
    // A travelling form has the same symbol and letters as its base type, as 57 has with 25, so
    // this carriage is the only difference. The wheels begin at v = 0.84, clear of the ground
    // frame that ends at 0.8.
    if (mark >= 57) {
        // The travelling form: a wheeled carriage under the frame.
        pen.Line({{0.2, 0.9}, {0.8, 0.9}}, 0.001, c.rim);
        pen.Circle(0.3, 0.9, 0.06, c.rim);
        pen.Circle(0.7, 0.9, 0.06, c.rim);
    }
}

void DrawCategoryIcon(Image& image, int x, int y, int mark, Rgb frame) {
    // The mark is drawn on a scratch tile so that the recolouring cannot touch what the target
    // image already holds.
    Image tile(16, 16);
    DrawUnitMark(tile, 0, 0, 16, mark, false);
    // The blue of the mark becomes the row's colour; the corners around the frame a darker shade of it.
    const Rgb base = Blue(0.95);
    // Only exact matches change, so rim and sign keep their colours. This needs the mark drawn
    // with acted false, whose fill is the base.
    tile.MapColours([&](Rgb c) { return c == base ? frame : c; });
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            Rgb c = tile.Get(i, j);
            // The tile's untouched pixels still hold the key. Replacing them makes the icon
            // opaque, and it overwrites the full 16 x 16 area of the target.
            if (c == kKey) c = Shade(frame, 0.35);
            image.Set(x + i, y + j, c);
        }
}

namespace {

// The strip the map cuts marks from: 4 columns of 16 marks, mark m at column m / 16, row m % 16.
Image MarkStrip(int d, bool acted) {
    // The 4 x 16 cells hold exactly kMarkCount marks, so raising that count needs a larger sheet.
    // Mark 37 at d = 32 lands in column 2, row 5, at pixel (64, 160).
    Image sheet(4 * d, 16 * d);
    for (int m = 0; m < kMarkCount; ++m) DrawUnitMark(sheet, d * (m / 16), d * (m % 16), d, m, acted);
    return sheet;
}

}  // namespace

namespace {

// Each entry passes a function that builds the strip. The sizes select the layouts of
// DrawUnitMark: 16 is the small one, 32 has sign and letters at scale 1, and 48 doubles the
// letters. Acted marks are made in size 16 only.
void AddUnitMarkPictures(Catalogue& catalogue) {
    catalogue.Bmp("unit16.bmp", BmpDepth::Palette8, [] { return MarkStrip(16, false); });
    catalogue.Bmp("unit16_e.bmp", BmpDepth::Palette8, [] { return MarkStrip(16, true); });
    catalogue.Bmp("unit32.bmp", BmpDepth::Palette8, [] { return MarkStrip(32, false); });
    catalogue.Bmp("unit48.bmp", BmpDepth::Palette8, [] { return MarkStrip(48, false); });
}

// Constructing this object during static initialisation hands over the function above, which
// nothing else in this source calls; without it the strips would not be registered.
const PictureFamily family("unit marks", AddUnitMarkPictures);

}  // namespace
