// The pictures of the information windows, the editors and the small game dialogs: each file a window
// reads is there at the size the window draws it, palette pictures stay palette pictures (their colours
// are turned by the country colours), every cell a window cuts lies inside its picture and is drawn, and
// the keyed cells use the key colour exactly.
#include "picture_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Window {
    const char* file;
    int width, height, bits;
};

// As the windows draw them: the face of a fixed-size window is its client area.
const Window kWindows[] = {
    {"automove.bmp", 296, 100, 24},     // automatic-move window
    {"changeplayer.bmp", 603, 169, 24}, // change of players
    {"jinei.bmp", 603, 513, 24},        // country information
    {"jineis.bmp", 603, 471, 24},       // country information, simple mode
    {"senka.bmp", 216, 376, 24},        // battle results
    {"merge.bmp", 438, 127, 24},        // merge and split
    {"change_bg.bmp", 720, 560, 24},    // armament change
    {"edit_bg.bmp", 784, 544, 24},      // production-type editor
    {"slot_type.bmp", 500, 480, 24},    // production-type list
    {"slot_rule.bmp", 248, 480, 24},    // rule list
    {"event_s.bmp", 284, 56, 24},       // event notice
    {"panel_fig1.bmp", 600, 400, 24},   // attack confirmation
    {"panel_fig2.bmp", 600, 300, 24},   // simplified combat panel
    {"info_butai.bmp", 720, 608, 24},   // troop detail
    {"info_heiki.bmp", 720, 608, 24},   // weapon detail
    {"info_carry.bmp", 272, 256, 24},   // troop detail, carried troops
    {"info_move.bmp", 432, 104, 24},    // weapon detail, movement costs
    {"info_no.bmp", 280, 208, 24},      // weapon detail without a description
    {"weapon_btn.bmp", 60, 24, 24},     // weapon detail's scroll parts
    {"list_land.bmp", 820, 38, 24},     // terrain list: header strip and row
    {"list_move.bmp", 84, 116, 24},     // terrain tables: labels column and head
    {"list_avoid.bmp", 84, 116, 24},
    {"list_carry.bmp", 84, 116, 24},
    {"ecmcc.bmp", 48, 48, 8},           // custom colours: the jamming sample, recoloured
};

struct Cell {
    const char* file;
    int x, y, w, h;
    bool keyed;  // drawn over the window with magenta as the transparent colour
};

const Cell kCells[] = {
    {"weapon_btn.bmp", 0, 0, 20, 20, true},   // scroll track's top
    {"weapon_btn.bmp", 20, 0, 20, 20, true},  // and bottom
    {"weapon_btn.bmp", 41, 0, 18, 24, false}, // the thumb's three pieces
    {"list_land.bmp", 0, 0, 820, 20, false},  // header
    {"list_land.bmp", 0, 20, 820, 18, false}, // row
    {"list_move.bmp", 0, 0, 64, 116, false},  // labels
    {"list_move.bmp", 64, 0, 20, 96, false},  // column head
    {"info_carry.bmp", 0, 0, 272, 256, false},
    {"info_move.bmp", 0, 0, 432, 104, false},
    {"automove.bmp", 88, 0, 194, 14, false},  // the caption over the first troop's box
};

std::string BmpPath(const std::string& name) { return ProgramFolder() + "bmp\\" + name; }

TEST(WindowPictureTest, EachWindowsPictureHasTheSizeAndDepthItsWindowReads)
{
    for (const Window& w : kWindows) {
        const PictureFile p(BmpPath(w.file));
        ASSERT_EQ(p.Error(), "") << w.file;
        EXPECT_EQ(p.Width(), w.width) << w.file;
        EXPECT_EQ(p.Height(), w.height) << w.file;
        EXPECT_EQ(p.BitsPerPixel(), w.bits) << w.file;
        EXPECT_TRUE(ShowsMoreThanOneColour(p, 0, 0, p.Width(), p.Height())) << w.file;
    }
}

TEST(WindowPictureTest, EveryCellLiesInsideItsPictureAndKeyedCellsUseTheKeyExactly)
{
    for (const Cell& c : kCells) {
        const PictureFile p(BmpPath(c.file));
        ASSERT_EQ(p.Error(), "") << c.file;
        ASSERT_LE(c.x + c.w, p.Width()) << c.file << " " << c.x;
        ASSERT_LE(c.y + c.h, p.Height()) << c.file << " " << c.y;
        EXPECT_TRUE(ShowsMoreThanOneColour(p, c.x, c.y, c.w, c.h)) << c.file << " " << c.x << "," << c.y;
        if (!c.keyed)
            continue;
        // Anti-aliasing or a palette shift next to the key would leave a pink fringe on the window.
        int nearKey = 0;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                const PictureColour colour = p.At(x, y);
                nearKey += !(colour == kKeyColour) && colour.r > 230 && colour.g < 25 && colour.b > 230;
            }
        EXPECT_EQ(nearKey, 0) << c.file << " " << c.x;
    }
}

}  // namespace
