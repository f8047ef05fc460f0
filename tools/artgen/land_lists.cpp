// The terrain windows' sheets. list_land.bmp (820 x 38): the terrain list's header, the name caption in
// x 0..95 and each property's caption at its fixed place (95 + the widths of the properties before it),
// a closing pixel column at x 819, and in rows 20..37 the row strip with its column rules. list_move.bmp,
// list_avoid.bmp and list_carry.bmp (84 x 116): the row-label head (0,0)-(64,96), the column head
// (64,0)-(84,96), a row-label cell (0,96)-(64,116) and a value cell (64,96)-(84,116). All cells are light
// for the black texts the windows write.
#include "catalogue.h"
#include "paint.h"

namespace {

constexpr Rgb kHead{178, 188, 204};
constexpr Rgb kCell{226, 230, 236};
constexpr Rgb kRule{120, 130, 148};

struct Column {
    const char* caption;
    int width;
};

const Column kColumns[16] = {
    {"収入", 44},     {"視界", 76},     {"占領耐久度", 64}, {"破壊耐久度", 64}, {"収納", 32},     {"補充", 32},
    {"修理", 32},     {"弾薬補給", 52}, {"燃料補給", 52},   {"隠蔽", 32},       {"空挺", 32},     {"ヘリ着陸", 52},
    {"VTOL着陸", 52}, {"架橋", 32},     {"トーチカ", 44},   {"道路施設", 32},
};

Image LandList() {
    Image image(820, 38, kCell);
    image.FillRect(0, 0, 820, 20, kHead);
    const TextStyle caption = TextStyle{11, Rgb(0, 0, 0), false, false, Rgb(0, 0, 0)};
    DrawTextBox(image, "地形", {0, 2, 95, 16}, caption);
    image.VLine(94, 0, 37, kRule);
    int x = 95;
    for (const Column& column : kColumns) {
        DrawTextBox(image, column.caption, {x + 1, 2, column.width - 2, 16}, caption);
        x += column.width;
        image.VLine(x - 1, 0, 37, kRule);
    }
    image.VLine(819, 0, 37, kRule);
    image.HLine(0, 819, 19, kRule);
    image.HLine(0, 819, 37, kRule);
    return image;
}

// One table's sheet; title names what the values are.
Image TableSheet(const char* title) {
    Image image(84, 116, kCell);
    image.FillRect(0, 0, 84, 96, kHead);
    DrawTextBox(image, title, {2, 38, 60, 20}, TextStyle{12, Rgb(0, 0, 0), true, false, Rgb(0, 0, 0)});
    image.FillRect(66, 74, 16, 20, kCell);   // behind the terrain tile
    image.FrameRect(0, 0, 64, 96, kRule);
    image.FrameRect(64, 0, 20, 96, kRule);
    image.FrameRect(0, 96, 64, 20, kRule);
    image.FrameRect(64, 96, 20, 20, kRule);
    return image;
}

void AddLandListPictures(Catalogue& catalogue) {
    catalogue.Bmp("list_land.bmp", BmpDepth::Rgb24, LandList);
    catalogue.Bmp("list_move.bmp", BmpDepth::Rgb24, [] { return TableSheet("移動力"); });
    catalogue.Bmp("list_avoid.bmp", BmpDepth::Rgb24, [] { return TableSheet("回避率"); });
    catalogue.Bmp("list_carry.bmp", BmpDepth::Rgb24, [] { return TableSheet("輸送"); });
}

const PictureFamily family("terrain windows", AddLandListPictures);

}  // namespace
