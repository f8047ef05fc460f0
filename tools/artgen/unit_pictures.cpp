// Unit pictures for the map's picture mode: small silhouettes in the base blue, aircraft from above,
// vehicles and ships from the side. munit\unit01_1.bmp holds pictures 101..164: picture 101 + t is
// weapon type t (forms 57..63 included), at column t of the strip.
#include <cmath>
#include <vector>

#include "catalogue.h"
#include "paint.h"
#include "pen.h"
#include "units.h"

namespace {

// Draws one small sketch per type number and lays the sketches side by side into strips for two
// cell sizes. Draw chooses a sketch by number and builds it from Art's reusable parts plus a few
// shapes of its own, all in 0..1 cell coordinates with v growing downward. Shapes are painted back
// to front, so the order of calls decides what stays visible. Types 57 to 63 are travelling forms
// that mostly share a case with their deployed form. DrawUnitSketch offers the same sketches to
// callers that bring their own pen.
constexpr int kCell = 32;
constexpr double kPi = 3.14159265358979323846;

// Tones follow a part's role: hulls and bodies take kBody, turrets, decks and wings kShadow, and
// guns and hubs kMetal. Keeping to these makes a new sketch match its neighbours in the strip.
const Rgb kBody = Blue(0.85), kShadow = Blue(0.55), kHighlight = Blue(1.25);
const Rgb kMetal = Grey(70), kLight = Grey(210), kBlack = Grey(24);

// Holds the pen by reference, so an Art must not outlive the Pen it was built from; Draw creates
// one per call. The meaning of v differs by part: top edge for Tracks, axle height for Wheels,
// underside of the chassis for Truck, deck line at the left end for Hull.
struct Art {
    const Pen& pen;

    // The belt is 0.12 high and narrows by 0.05 at both lower ends. Road wheels sit on its middle
    // line, 0.1 apart: from 0.12 to 0.88 they fall at 0.2, 0.3 and so on to 0.8, seven in all.
    // Callers draw the tracks first and rest the hull on v.
    void Tracks(double u0, double u1, double v) const {
        pen.Poly({{u0, v}, {u1, v}, {u1 - 0.05, v + 0.12}, {u0 + 0.05, v + 0.12}}, kBlack);
        for (double u = u0 + 0.08; u < u1 - 0.04; u += 0.1) pen.Circle(u, v + 0.06, 0.035, kMetal);
    }
    // The metal hub goes over the black tyre and scales with it, at 0.45 of the radius.
    void Wheels(std::initializer_list<double> us, double v, double r = 0.06) const {
        for (double u : us) {
            pen.Circle(u, v, r, kBlack);
            pen.Circle(u, v, r * 0.45, kMetal);
        }
    }
    // The cab is at the left end, 0.16 wide, and the flat bed fills the rest after a gap of 0.01,
    // so u1 - u0 must be well above 0.17. One axle is under the cab and two are near the rear,
    // measured from u1, so they follow the truck's length. For 0.04 to 0.44 the wheels are at
    // 0.12, 0.28 and 0.38. Cargo or weapons are drawn afterwards, on top of the bed.
    void Truck(double u0, double u1, double v) const {
        pen.Rect(u0, v - 0.14, 0.16, 0.14, kBody);
        pen.Rect(u0 + 0.03, v - 0.11, 0.08, 0.05, kLight);
        pen.Rect(u0 + 0.17, v - 0.06, u1 - u0 - 0.17, 0.06, kShadow);
        Wheels({u0 + 0.08, u1 - 0.16, u1 - 0.06}, v + 0.02);
    }
    // Runs from tail (u0, v0) to nose (u1, v1); r is half the thickness, as Line takes the full
    // width. The last fifth is drawn again in blue as the nose, so swapping the two ends would
    // turn the missile round: from 0.28 to 0.78 the blue starts at 0.68.
    void Missile(double u0, double v0, double u1, double v1, double r) const {
        pen.Line({{u0, v0}, {u1, v1}}, r * 2, kLight);
        pen.Line({{u0 + (u1 - u0) * 0.8, v0 + (v1 - v0) * 0.8}, {u1, v1}}, r * 2, Blue(1.0));
    }
    // Seen from above with the nose at the top. span and length are full sizes around the cell's
    // centre, and sweep moves the wing tips toward the tail. With 0.6, 0.8 and 0.12 the body runs
    // from v = 0.1 to 0.9 and the tips are at u = 0.2 and 0.8, between v = 0.62 and 0.68. Even
    // with zero sweep the front edge slants, since it starts at 0.42 in the middle and reaches 0.5
    // at the tips.
    void Plane(double span, double length, double sweep, bool heavy) const {
        pen.Poly({{0.5, 0.5 - length / 2}, {0.5 + 0.05, 0.5 - length / 2 + 0.1}, {0.5 + 0.05, 0.5 + length / 2},
                  {0.5 - 0.05, 0.5 + length / 2}, {0.5 - 0.05, 0.5 - length / 2 + 0.1}},
                 kBody);
        pen.Poly({{0.5, 0.42}, {0.5 + span / 2, 0.5 + sweep}, {0.5 + span / 2, 0.56 + sweep}, {0.5, 0.56},
                  {0.5 - span / 2, 0.56 + sweep}, {0.5 - span / 2, 0.5 + sweep}},
                 kShadow);
        pen.Poly({{0.5, 0.5 + length / 2 - 0.1}, {0.5 + span / 5, 0.5 + length / 2}, {0.5 - span / 5, 0.5 + length / 2}}, kShadow);
        // The four engines have fixed u positions and do not follow span, so heavy needs a wide
        // wing: a span of 0.4 reaches just from 0.3 to 0.7 and would leave the outer two beside
        // the wing. Half the sweep is added to keep them near the slanted wing's middle.
        if (heavy)
            for (double u : {0.28, 0.38, 0.62, 0.72}) pen.Rect(u - 0.02, 0.46 + sweep * 0.5, 0.04, 0.08, kMetal);
        pen.Oval(0.5, 0.5 - length / 2 + 0.12, 0.025, 0.05, kLight);
    }
    // The right end is the bow: the deck rises by 0.03 toward it, and the guns of the warships
    // point that way. The bottom is drawn in from both ends, and the dark line along it is fitted
    // to those same corners, so the two must be changed together.
    void Hull(double u0, double u1, double v, double depth) const {
        pen.Poly({{u0, v}, {u1, v - 0.03}, {u1 - 0.06, v + depth}, {u0 + 0.05, v + depth}}, kBody);
        pen.Line({{u0 + 0.04, v + depth}, {u1 - 0.06, v + depth}}, 0.03, kShadow);
    }
};

// The type number is also the picture's column in the strip, so renumbering a case moves its
// picture to another unit. Ground vehicles and ships are drawn from the side, aircraft from above.
void Draw(const Pen& pen, int type) {
    const Art art{pen};
    switch (type) {
        case 0: art.Plane(0.6, 0.8, 0.12, false); break;   // interceptor: delta
        case 1: art.Plane(0.62, 0.78, 0.08, false); break;
        case 2: art.Plane(0.66, 0.8, 0.06, false); break;
        case 3: art.Plane(0.7, 0.7, 0.02, false); break;
        case 4: art.Plane(0.5, 0.7, 0.06, false); break;
        case 5: art.Plane(0.9, 0.7, 0.08, true); break;    // bomber
        case 6: art.Plane(0.8, 0.76, 0.0, true); break;
        case 7:
            art.Plane(0.8, 0.76, 0.0, true);
            pen.Oval(0.5, 0.62, 0.16, 0.06, kLight);
            break;
        case 8: art.Plane(0.56, 0.84, 0.04, false); break;
        case 9: art.Plane(0.84, 0.76, 0.0, true); break;
        case 10: art.Plane(0.92, 0.8, 0.0, true); break;   // transport
        case 11: art.Plane(0.88, 0.8, 0.04, true); break;
        case 12: art.Plane(0.6, 0.86, 0.14, false); break;
        // Six helicopters share one sketch; type 15 has a wider body, 13 gains stub wings, and 17
        // and 18 a light disc on the tail. The rotor lines cross at (0.5, 0.42), the centre of the
        // body, and come after it so that they lie on top.
        case 13: case 14: case 15: case 16: case 17: case 18: {
            const double body = type == 15 ? 0.2 : 0.14;
            pen.Oval(0.5, 0.42, body, 0.16, kBody);
            pen.Rect(0.48, 0.5, 0.04, 0.34, kShadow);
            pen.Rect(0.42, 0.8, 0.16, 0.04, kShadow);
            pen.Line({{0.12, 0.3}, {0.88, 0.54}}, 0.03, kMetal);
            pen.Line({{0.12, 0.54}, {0.88, 0.3}}, 0.03, kMetal);
            if (type == 13) pen.Rect(0.3, 0.44, 0.4, 0.04, kLight);
            if (type == 17 || type == 18) pen.Circle(0.5, 0.62, 0.05, kLight);
            break;
        }
        case 19:  // tank
            art.Tracks(0.12, 0.88, 0.62);
            pen.Poly({{0.14, 0.62}, {0.86, 0.62}, {0.82, 0.5}, {0.18, 0.5}}, kBody);
            pen.Poly({{0.32, 0.5}, {0.66, 0.5}, {0.62, 0.38}, {0.38, 0.38}}, kShadow);
            pen.Line({{0.62, 0.43}, {0.96, 0.41}}, 0.04, kMetal);
            break;
        case 20:  // infantry fighting vehicle
            art.Tracks(0.12, 0.88, 0.64);
            pen.Poly({{0.12, 0.64}, {0.88, 0.64}, {0.86, 0.44}, {0.3, 0.44}, {0.14, 0.52}}, kBody);
            pen.Rect(0.5, 0.36, 0.16, 0.08, kShadow);
            pen.Line({{0.64, 0.39}, {0.86, 0.39}}, 0.03, kMetal);
            break;
        case 21:  // personnel carrier
            pen.Poly({{0.1, 0.66}, {0.9, 0.66}, {0.88, 0.42}, {0.26, 0.42}, {0.1, 0.52}}, kBody);
            pen.Rect(0.5, 0.48, 0.1, 0.06, kLight);
            art.Wheels({0.24, 0.42, 0.6, 0.78}, 0.68);
            break;
        case 22:  // recon car
            pen.Poly({{0.16, 0.64}, {0.84, 0.64}, {0.8, 0.5}, {0.6, 0.5}, {0.52, 0.4}, {0.3, 0.4}, {0.22, 0.5}}, kBody);
            pen.Rect(0.34, 0.43, 0.14, 0.06, kLight);
            art.Wheels({0.3, 0.7}, 0.66, 0.08);
            break;
        case 23:  // tank destroyer
            art.Tracks(0.12, 0.88, 0.62);
            pen.Poly({{0.14, 0.62}, {0.86, 0.62}, {0.8, 0.48}, {0.26, 0.48}}, kBody);
            pen.Line({{0.7, 0.52}, {0.98, 0.5}}, 0.05, kMetal);
            break;
        case 24:  // self-propelled gun
            art.Tracks(0.1, 0.86, 0.64);
            pen.Poly({{0.12, 0.64}, {0.84, 0.64}, {0.82, 0.5}, {0.14, 0.5}}, kBody);
            pen.Rect(0.2, 0.36, 0.4, 0.14, kShadow);
            pen.Line({{0.58, 0.42}, {0.92, 0.22}}, 0.05, kMetal);
            break;
        // Both forms draw the same gun. Type 57 first adds a short truck that ends at u = 0.44,
        // just left of the gun trail starting at 0.46, so the two fit together without moving the
        // gun.
        case 25: case 57:  // towed gun, and hitched to its tractor
            if (type == 57) art.Truck(0.04, 0.44, 0.62);
            pen.Line({{0.5, 0.6}, {0.88, 0.34}}, 0.05, kMetal);
            pen.Line({{0.46, 0.66}, {0.7, 0.52}}, 0.04, kBody);
            pen.Poly({{0.56, 0.5}, {0.7, 0.5}, {0.7, 0.62}, {0.56, 0.62}}, kBody);
            art.Wheels({0.64}, 0.68, 0.08);
            break;
        case 26:  // rocket launcher
            art.Truck(0.08, 0.9, 0.64);
            pen.Poly({{0.34, 0.56}, {0.84, 0.4}, {0.88, 0.5}, {0.38, 0.62}}, kShadow);
            // Places five dots, k = 0.4 to 0.8. The factor 0.3 makes the row climb nearly parallel
            // to the rack's top edge, which rises 0.16 over 0.5; changing the rack's tilt means
            // changing this factor as well.
            for (double k = 0.4; k < 0.85; k += 0.1) pen.Circle(k + 0.03, 0.52 - (k - 0.34) * 0.3, 0.02, kLight);
            break;
        case 27: case 32: case 33: case 58: case 61: case 62: {  // missile vehicles, raised or travelling
            art.Truck(0.06, 0.92, 0.66);
            // Numbers from 57 up are the travelling forms, which lie flat on the bed; 27, 32 and
            // 33 are raised to fire.
            const bool travelling = type >= 57;
            // The long missile belongs to type 33 and to its travelling form 62, so the pair must
            // be kept together here.
            const double len = type == 33 || type == 62 ? 0.64 : 0.5;
            if (travelling) art.Missile(0.28, 0.52, 0.28 + len, 0.52, 0.04);
            else art.Missile(0.3, 0.56, 0.3 + len * 0.7, 0.56 - len * 0.7, type == 33 ? 0.05 : 0.04);
            break;
        }
        case 28:  // anti-aircraft gun vehicle
            art.Tracks(0.12, 0.88, 0.64);
            pen.Poly({{0.14, 0.64}, {0.86, 0.64}, {0.82, 0.5}, {0.18, 0.5}}, kBody);
            pen.Rect(0.36, 0.4, 0.26, 0.1, kShadow);
            pen.Line({{0.5, 0.42}, {0.76, 0.14}}, 0.03, kMetal);
            pen.Line({{0.56, 0.44}, {0.82, 0.16}}, 0.03, kMetal);
            pen.Oval(0.44, 0.36, 0.06, 0.04, kLight);
            break;
        // Follows the same scheme as types 25 and 57: the tractor fills the left part up to 0.44,
        // and the mount with its two parallel barrels starts at 0.5.
        case 29: case 59:
            if (type == 59) art.Truck(0.04, 0.44, 0.62);
            pen.Poly({{0.5, 0.6}, {0.86, 0.6}, {0.8, 0.52}, {0.56, 0.52}}, kBody);
            pen.Line({{0.64, 0.52}, {0.84, 0.22}}, 0.03, kMetal);
            pen.Line({{0.7, 0.54}, {0.9, 0.24}}, 0.03, kMetal);
            art.Wheels({0.58, 0.8}, 0.64, 0.06);
            break;
        // Type 30 rides on tracks, while 31 and 60 use a truck. Type 60 carries a single level
        // missile; the other two show a raised pair, the second being the first shifted by (0.08,
        // 0.02).
        case 30: case 31: case 60: {  // missile air defence
            if (type == 30) {
                art.Tracks(0.12, 0.88, 0.64);
                pen.Poly({{0.14, 0.64}, {0.86, 0.64}, {0.82, 0.5}, {0.18, 0.5}}, kBody);
            } else {
                art.Truck(0.06, 0.92, 0.66);
            }
            if (type == 60) {
                art.Missile(0.34, 0.5, 0.86, 0.5, 0.03);
            } else {
                art.Missile(0.4, 0.48, 0.72, 0.2, 0.03);
                art.Missile(0.48, 0.5, 0.8, 0.22, 0.03);
            }
            break;
        }
        // The nose piece continues from the missile's end at (0.8, 0.3), and the orange flame is
        // centred just behind the tail, so these three shapes move together.
        case 34:  // warhead in flight
            art.Missile(0.16, 0.66, 0.8, 0.3, 0.06);
            pen.Poly({{0.8, 0.3}, {0.92, 0.22}, {0.86, 0.36}}, kBody);
            pen.Circle(0.14, 0.68, 0.06, Rgb(250, 170, 60));
            break;
        // The chassis is common to both; type 35 raises a mast with a tilted dish, and 63 lays the
        // dish flat along the bed.
        case 35: case 63:  // radar vehicle, and folded for travel
            art.Truck(0.06, 0.92, 0.66);
            if (type == 35) {
                pen.Line({{0.6, 0.6}, {0.6, 0.32}}, 0.04, kMetal);
                pen.Poly({{0.42, 0.14}, {0.8, 0.24}, {0.76, 0.34}, {0.42, 0.26}}, kLight);
            } else {
                pen.Poly({{0.36, 0.52}, {0.86, 0.52}, {0.84, 0.58}, {0.36, 0.58}}, kLight);
            }
            break;
        case 36:  // supply truck
            art.Truck(0.06, 0.92, 0.66);
            // The cargo box starts at 0.26, to the right of the cab that ends at 0.22, and hides
            // most of the truck's bed.
            pen.Rect(0.26, 0.36, 0.64, 0.24, kBody);
            pen.Rect(0.3, 0.4, 0.56, 0.04, kHighlight);
            break;
        case 37:  // infantry
            // Three equal figures, with all parts given relative to u, so adding or moving a
            // soldier takes just a new value in this list.
            for (double u : {0.28, 0.5, 0.72}) {
                pen.Circle(u, 0.34, 0.06, kShadow);
                pen.Poly({{u - 0.07, 0.42}, {u + 0.07, 0.42}, {u + 0.06, 0.62}, {u - 0.06, 0.62}}, kBody);
                pen.Line({{u - 0.04, 0.62}, {u - 0.05, 0.78}}, 0.04, kShadow);
                pen.Line({{u + 0.04, 0.62}, {u + 0.05, 0.78}}, 0.04, kShadow);
                pen.Line({{u + 0.06, 0.46}, {u + 0.14, 0.32}}, 0.025, kMetal);
            }
            break;
        case 38:  // engineers: a dozer
            art.Tracks(0.2, 0.82, 0.64);
            pen.Poly({{0.24, 0.64}, {0.78, 0.64}, {0.76, 0.46}, {0.3, 0.46}}, kBody);
            pen.Rect(0.34, 0.32, 0.2, 0.14, kShadow);
            pen.Poly({{0.82, 0.5}, {0.92, 0.48}, {0.94, 0.76}, {0.82, 0.76}}, kMetal);
            break;
        case 39:  // headquarters: a tent and a flag
            pen.Poly({{0.16, 0.74}, {0.46, 0.38}, {0.76, 0.74}}, kBody);
            pen.Poly({{0.4, 0.74}, {0.46, 0.56}, {0.52, 0.74}}, kBlack);
            pen.Line({{0.78, 0.74}, {0.78, 0.2}}, 0.03, kMetal);
            pen.Poly({{0.78, 0.2}, {0.96, 0.27}, {0.78, 0.34}}, kHighlight);
            break;
        case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: {  // warships
            // The hull shortens by class: 0.92 for type 40, 0.84 for 41 and 42, 0.76 for 43 to 45,
            // 0.64 for 46 and 0.52 for 47. It is centred, so type 40 spans 0.04 to 0.96 and type
            // 47 spans 0.24 to 0.76. The bridge keeps its size and looks larger on the small
            // ships.
            const double len = type == 40 ? 0.92 : type <= 42 ? 0.84 : type <= 45 ? 0.76 : type == 46 ? 0.64 : 0.52;
            const double u0 = 0.5 - len / 2, u1 = 0.5 + len / 2;
            art.Hull(u0, u1, 0.58, 0.12);
            pen.Rect(0.42, 0.42, 0.16, 0.16, kShadow);
            pen.Rect(0.46, 0.32, 0.06, 0.1, kShadow);
            // Type 40 has two turrets at fixed places that suit its long hull. The others have
            // one, measured back from the bow at u1 so that it stays on the deck at any length.
            if (type == 40) {
                for (double u : {0.24, 0.74}) {
                    pen.Rect(u - 0.06, 0.5, 0.12, 0.08, kShadow);
                    pen.Line({{u, 0.52}, {u + 0.12, 0.5}}, 0.03, kMetal);
                }
            } else {
                pen.Rect(u1 - 0.16, 0.52, 0.08, 0.06, kShadow);
                pen.Line({{u1 - 0.12, 0.53}, {u1 - 0.02, 0.51}}, 0.025, kMetal);
            }
            if (type == 41 || type == 43) pen.Rect(0.43, 0.44, 0.03, 0.06, kLight);
            break;
        }
        case 48: case 49:  // carriers: a flat deck and an island
            art.Hull(0.06, 0.94, 0.56, 0.14);
            // The deck spans v = 0.5 to 0.56 and ends where the hull begins, overhanging it by
            // 0.02 at both ends. Type 48 shows a swept shape on the deck and 49 a rounded one.
            pen.Rect(0.04, 0.5, 0.92, 0.06, kShadow);
            pen.Rect(0.62, 0.38, 0.1, 0.12, kShadow);
            if (type == 48) pen.Poly({{0.2, 0.47}, {0.3, 0.47}, {0.34, 0.5}, {0.16, 0.5}}, kLight);
            else pen.Oval(0.3, 0.47, 0.08, 0.03, kLight);
            break;
        case 50:  // landing ship
            art.Hull(0.08, 0.92, 0.56, 0.14);
            pen.Rect(0.64, 0.38, 0.18, 0.18, kShadow);
            pen.Rect(0.14, 0.5, 0.44, 0.06, kHighlight);
            break;
        case 51:  // hovercraft
            pen.Oval(0.5, 0.64, 0.4, 0.08, kBlack);
            pen.Poly({{0.14, 0.6}, {0.86, 0.6}, {0.8, 0.44}, {0.2, 0.44}}, kBody);
            pen.Circle(0.74, 0.38, 0.08, kMetal);
            break;
        case 52: case 53:  // transport and supply ship
            art.Hull(0.06, 0.94, 0.56, 0.14);
            pen.Rect(0.7, 0.36, 0.14, 0.2, kShadow);
            // The two share hull and bridge and differ in their load: separate boxes for 52, one
            // long rounded tank for 53.
            if (type == 52)
                for (double u : {0.16, 0.32, 0.48}) pen.Rect(u, 0.46, 0.14, 0.1, kHighlight);
            else
                pen.Oval(0.38, 0.5, 0.26, 0.06, kHighlight);
            break;
        case 54: case 55: case 56: {  // submarines
            // Half of len is the oval's horizontal radius, and the fin at the right end is placed
            // from it too, so it stays attached for all three lengths. The sail keeps its place,
            // and type 55 adds a raised casing beside it.
            const double len = type == 55 ? 0.86 : type == 54 ? 0.72 : 0.44;
            pen.Oval(0.5, 0.6, len / 2, 0.08, kBody);
            pen.Rect(0.44, 0.44, 0.1, 0.12, kShadow);
            if (type == 55) pen.Rect(0.56, 0.48, 0.2, 0.06, kShadow);
            pen.Line({{0.5 + len / 2 - 0.02, 0.54}, {0.5 + len / 2 + 0.04, 0.66}}, 0.03, kMetal);
            break;
        }
        // An unknown number draws nothing and leaves its cell as it was, without an error.
        default:
            break;
    }
}

// One picture a weapon type (with form), cell after cell; the 48-pixel strip is the same sketch drawn
// larger, so the map at its largest zoom needs no scaling.
Image UnitPictureStrip(int cell) {
    // One row of square cells, with type t starting at x = t * cell: at 32 pixels, type 19 begins
    // at x = 608.
    Image sheet(kMarkCount * cell, cell);
    // A new pen per type carries that cell's offset, so Draw works in 0..1 without knowing about
    // the strip.
    for (int type = 0; type < kMarkCount; ++type) Draw(Pen(sheet, cell, type * cell, 0, Edge::Hard), type);
    return sheet;
}

}  // namespace

// Draw is private to this translation unit, so this is the way in for other code. Place, size and
// edge style come from the caller's pen, and numbers without a sketch draw nothing.
void DrawUnitSketch(const Pen& pen, int mark) { Draw(pen, mark); }

namespace {

void AddUnitPictures(Catalogue& catalogue) {
    // The lambda takes no arguments and fixes the cell size, since the catalogue receives a
    // function that makes the picture rather than a finished image.
    catalogue.Add("munit", "unit01_1.bmp", BmpDepth::Palette8, [] { return UnitPictureStrip(kCell); });
    catalogue.Add("munit", "unit01_2.bmp", BmpDepth::Palette8, [] { return UnitPictureStrip(48); });
}

// AddUnitPictures is mentioned nowhere else and cannot be reached from other files, so without
// this object neither strip would be produced, even though nothing refers to it by name.
const PictureFamily family("unit pictures", AddUnitPictures);

}  // namespace
