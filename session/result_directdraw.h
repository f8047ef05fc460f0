// VRHCResultDirectDraw: the result window's 640 × 520 screen with the ending's pictures, the copy of
// the previous screen and the blank work surfaces, and the ending's cross-fade.
#pragma once
#include "directdraw.h"

inline constexpr int RESULT_WIDTH = 640;
inline constexpr int RESULT_HEIGHT = 520;
inline constexpr COLORREF RESULT_MAGENTA_KEY = 0x02FF00FF;
inline constexpr COLORREF RESULT_BLACK_KEY = 0x02000000;

// Surface ids of the device.
enum ResultSurface {
    RS_ENDING_BACKGROUND = 0,   // end1_bg1.bmp
    RS_BLEND = 1,               // 320 × 120
    RS_CLOSING_WORD = 2,        // 320 × 120: the background with end.bmp over it
    RS_STAFF = 3,               // staff.bmp, magenta key
    RS_END_WORD = 4,            // end.bmp, magenta key
    RS_EVALUATION_HEADING = 5,  // evaluation.bmp, page 8
    RS_EMBLEMS = 6,             // emblem.bmp, page 8
    RS_PREVIOUS_SCREEN = 7,     // 640 × 520
    RS_EVALUATION_BACKGROUND = 8,
    RS_EVALUATION_WORK = 9,     // 320 × 304
    RS_ROLL_STRIP = 10,         // 592 × 800
};

class VRHCResultDirectDraw : public qfCDirectDraw {
public:
    // A picture that cannot be read leaves its surface out: blits naming it do nothing.
    explicit VRHCResultDirectDraw(qfCWindow* window);
    ~VRHCResultDirectDraw() override;

    // Adds a picture of the bmp folder; false (nothing added) when it cannot be read.
    bool AddPicture(const char* fileName, int id, COLORREF key);
    // The back buffer becomes, per colour channel, (previous screen × (16 − weight) + ending
    // background × weight) / 16, for 16-, 24- and 32-bit pixels; other formats stay unchanged.
    void CrossFade(int weight);
    // The part of the surface onto the back buffer, or onto another surface; keyed leaves out the
    // surface's colour key.
    void Draw(int id, POINT at, const RECT& part, bool keyed);
    void DrawToSurface(int targetId, POINT at, int id, const RECT& part, bool keyed);
    // The back buffer's part into the surface at the point.
    void SaveBack(int id, POINT at, const RECT& backPart);
    // Fills a rectangle of the back buffer (-1) or of a surface with the colour.
    void Fill(int id, const RECT& area, COLORREF colour);
};
