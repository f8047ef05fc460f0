// The look shared by all pictures: text, button faces, panels, and the colour rules of recolouring.
#pragma once
#include <functional>
#include <string>

#include "image.h"
#include "raster.h"
#include "truetype.h"

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class Align { Left, Centre, Right };

struct TextStyle {
    double px = 12;
    Rgb colour{255, 255, 255};
    bool bold = false;
    bool halo = false;  // a one-pixel dark rim that keeps text readable on any ground
    Rgb haloColour{0, 0, 0};
};

// The user-interface font; must be set once before any text is drawn.
void SetInterfaceFont(const TrueTypeFont* font);

double TextWidth(const std::string& text, const TextStyle& style);
void DrawText(Image& image, const std::string& text, double x, double y, const TextStyle& style);
// Text fitted into the box: centred vertically, aligned horizontally, made smaller when too wide.
void DrawTextBox(Image& image, const std::string& text, Box box, const TextStyle& style, Align align = Align::Centre);

// Palette of the interface: steel-blue panels with light text.
namespace ui {
inline constexpr Rgb kPanel{38, 48, 66};
inline constexpr Rgb kPanelDark{24, 30, 42};
inline constexpr Rgb kPanelLight{62, 78, 104};
inline constexpr Rgb kFrame{120, 140, 170};
inline constexpr Rgb kText{236, 240, 246};
inline constexpr Rgb kTextDim{150, 160, 176};
inline constexpr Rgb kAccent{255, 200, 80};
inline constexpr Rgb kCaption{170, 196, 230};
}  // namespace ui

enum class Face { Normal, Pushed, Disabled, Focus };

struct ButtonLook {
    Rgb top{86, 106, 140};     // gradient of a normal face
    Rgb bottom{44, 56, 78};
    Rgb text = ui::kText;
};

// A bevelled button face in box; the content callback draws the caption or icon into the face's box.
void DrawButtonFace(Image& image, Box box, Face face, const ButtonLook& look,
                    const std::function<void(Image&, Box, Rgb)>& content);
// The common case: a text caption.
void DrawTextButton(Image& image, Box box, Face face, const std::string& caption, const ButtonLook& look = {},
                    double px = 12);
// Normal, pushed and disabled (and focus when asked) faces stacked at the given offsets from one origin.
void DrawFaceSet(Image& image, int x, int w, int h, int normalY, int pushedY, int disabledY,
                 const std::function<void(Image&, Box, Face)>& draw);

// A sunken caption box, a titled frame and a vertical gradient: the pieces of panels and dialogs.
void FillGradient(Image& image, Box box, Rgb top, Rgb bottom);
void DrawSunkenBox(Image& image, Box box, Rgb fill = ui::kPanelDark);
void DrawCaption(Image& image, const std::string& text, Box box, Align align = Align::Left, double px = 12);
void DrawPanelBackground(Image& image, Box box);
// The column captions of an armament table (by weapon slot and target class) on the row at y.
void DrawArmamentTableHead(Image& image, int y);

// The hue rotation the program applies to blue base pictures, as the recolouring filter computes it.
Rgb RotateHue(Rgb c, int angle);
// Default hue angles of the eight countries; their colours are the rotations of the base blue.
int CountryAngle(int country);
// The blue every recolourable picture is drawn in, and its shades; never pure (0, 0, 255), which one
// country's rotation would turn into the transparent key.
Rgb Blue(double shade);

// Deterministic noise for textures.
double Noise(int x, int y, int seed);
