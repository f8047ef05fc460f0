// The game object's shared interface sheets: weapon-type icons, minimap palettes, member-count digits,
// the information panel's parts (panel_btn.bmp), the information windows' labels and badges
// (info_btn.bmp) and the pick list's arrow. Every cell sits where the windows cut it.
#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue.h"
#include "paint.h"
#include "pen.h"
#include "pixel_font.h"
#include "terrain.h"
#include "units.h"

namespace {

// Side colours of the interface: civilians, then countries 0..7.
const Rgb kSideColours[9] = {{198, 198, 198}, {0, 80, 240},  {224, 0, 0},   {0, 160, 80}, {200, 160, 0},
                             {160, 0, 200},   {0, 200, 240}, {240, 144, 0}, {240, 48, 160}};
const char* const kSideLetters[9] = {"民", "B", "R", "G", "Y", "P", "C", "O", "M"};
const char* const kLayerNames[6] = {"超高", "高空", "低空", "地上", "海上", "海中"};
const Rgb kLayerColours[6] = {{150, 90, 220}, {70, 160, 230}, {110, 200, 90}, {200, 150, 70}, {50, 110, 220}, {20, 150, 140}};

TextStyle Style(double px, Rgb colour, bool bold = false) {
    TextStyle s;
    s.px = px;
    s.colour = colour;
    s.bold = bold;
    return s;
}

// A flat label: rounded plate with centred text.
void Plate(Image& image, Box b, Rgb fill, const std::string& text, double px, Rgb ink = ui::kText) {
    FillPath(image, RoundedRect(b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, std::min(3.0, b.h / 3.0)), Shade(fill, 0.55), Edge::Hard);
    FillPath(image, RoundedRect(b.x + 1.5, b.y + 1.5, b.w - 3, b.h - 3, std::min(2.0, b.h / 4.0)), fill, Edge::Hard);
    image.HLine(b.x + 3, b.x + b.w - 4, b.y + 2, Shade(fill, 1.3));
    DrawTextBox(image, text, {b.x + 1, b.y, b.w - 2, b.h}, Style(px, ink));
}

// category.bmp: the 16 x 16 weapon-type icon of mark t at (16 t, 16 r); row 0 civilians and no country.
Image Categories() {
    Image sheet(kMarkCount * 16, 9 * 16);
    for (int row = 0; row < 9; ++row)
        for (int t = 0; t < kMarkCount; ++t) DrawCategoryIcon(sheet, 16 * t, 16 * row, t, row == 0 ? Grey(130) : kSideColours[row]);
    return sheet;
}

// hq1.bmp / hq2.bmp: one s x s square per terrain column; the upper row for the terrain view, the lower
// (dimmed, so buildings stand out) for the building view.
Image TerrainPalette(int s) {
    Image sheet(kTerrainColumns * s, 2 * s);
    for (int c = 0; c < kTerrainColumns; ++c) {
        const Rgb colour = TerrainBaseColour(c);
        sheet.FillRect(c * s, 0, s, s, colour);
        const int grey = (colour.r * 3 + colour.g * 6 + colour.b) / 10;
        sheet.FillRect(c * s, s, s, s, Shade(Mix(colour, Grey(grey), 0.6), 0.6));
    }
    return sheet;
}

// hqc1.bmp / hqc2.bmp: countries 0..7, then no owner.
Image SidePalette(int s) {
    Image sheet(9 * s, s);
    for (int c = 0; c < 8; ++c) sheet.FillRect(c * s, 0, s, s, kSideColours[c + 1]);
    sheet.FillRect(8 * s, 0, s, s, Grey(240));
    return sheet;
}

// exnum.bmp: member counts 1..10 as 10 x 10 (y 0) and 10 x 12 (y 10) digits, then the status marks:
// x 100 carrying / garrison, 110 acted, 120 automatic move, 130 own roster.
Image MemberDigits() {
    Image sheet(140, 22);
    for (int m = 1; m <= 10; ++m) {
        const std::string text = std::to_string(m);
        const int x = 10 * (m - 1);
        const int w = PixelTextWidth(text);
        DrawPixelTextOutlined(sheet, x + (10 - w) / 2, 3, text, Rgb(255, 255, 255), Grey(16));
        DrawPixelTextOutlined(sheet, x + (10 - w) / 2, 13, text, Rgb(255, 255, 255), Grey(16));
        if (m == 10) {
            // "10" is 7 pixels wide; its rim may touch the next cell, so trim it to its own cell.
            for (int y = 0; y < 22; ++y) sheet.Set(x + 10, y, kKey);
        }
    }
    struct Mark {
        int x;
        Rgb colour;
        int shape;
    };
    const Mark marks[4] = {{100, Rgb(255, 220, 80), 0}, {110, Rgb(170, 170, 170), 1}, {120, Rgb(90, 240, 120), 2}, {130, Rgb(60, 230, 255), 3}};
    for (const Mark& m : marks)
        for (int half = 0; half < 2; ++half) {
            const int y0 = half ? 10 : 0, h = half ? 12 : 10;
            const Pen pen(sheet, 10, m.x, y0 + (h - 10) / 2.0, Edge::Hard);
            switch (m.shape) {
                case 0:  // carrying: a box with a load
                    pen.Rect(0.1, 0.3, 0.8, 0.6, Grey(16));
                    pen.Rect(0.2, 0.4, 0.6, 0.4, m.colour);
                    break;
                case 1:  // acted: a check mark
                    pen.Line({{0.15, 0.5}, {0.4, 0.8}, {0.85, 0.2}}, 0.3, Grey(16));
                    pen.Line({{0.15, 0.5}, {0.4, 0.8}, {0.85, 0.2}}, 0.14, m.colour);
                    break;
                case 2:  // automatic move: an arrow
                    pen.Poly({{0.05, 0.35}, {0.5, 0.35}, {0.5, 0.1}, {0.95, 0.5}, {0.5, 0.9}, {0.5, 0.65}, {0.05, 0.65}}, Grey(16));
                    pen.Poly({{0.15, 0.43}, {0.58, 0.43}, {0.58, 0.28}, {0.83, 0.5}, {0.58, 0.72}, {0.58, 0.57}, {0.15, 0.57}}, m.colour);
                    break;
                default: {  // own roster: a star
                    std::vector<Pt> star;
                    for (int k = 0; k < 10; ++k) {
                        const double a = -1.5708 + k * 0.6283, r = k % 2 ? 0.22 : 0.5;
                        star.push_back({0.5 + r * std::cos(a), 0.52 + r * std::sin(a)});
                    }
                    pen.Poly(star, m.colour);
                    break;
                }
            }
        }
    return sheet;
}

void RankBadge(Image& image, int x, int y, int rank) {
    FillPath(image, RoundedRect(x + 0.5, y + 0.5, 15, 15, 3), Rgb(40, 36, 20), Edge::Hard);
    FillPath(image, RoundedRect(x + 1.5, y + 1.5, 13, 13, 2), Rgb(92, 80, 40), Edge::Hard);
    if (rank == 0) {
        image.FillRect(x + 6, y + 6, 4, 4, Rgb(200, 190, 150));
        return;
    }
    // One chevron per rank, stacked from the bottom.
    const Pen pen(image, 1.0, x, y, Edge::Hard);
    for (int k = 0; k < rank; ++k) {
        const double v = 12.5 - k * 2.2;
        pen.Line({{3.5, v}, {8, v - 2.5}, {12.5, v}}, 1.2, Rgb(255, 214, 80));
    }
}

// The frame around the unit icon in the colour of its altitude layer; its inside is the key.
void LayerFrame(Image& image, int x, int y, int layer) {
    const Rgb c = kLayerColours[layer];
    image.FillRect(x, y, 36, 36, kKey);
    image.FrameRect(x, y, 36, 36, Shade(c, 0.5));
    image.FrameRect(x + 1, y + 1, 34, 34, c);
    image.FrameRect(x + 2, y + 2, 32, 32, Shade(c, 1.4));
    // Corner ticks in the layer's colour, so the frame reads even around a dark unit icon.
    for (int k = 0; k < 4; ++k) {
        image.FillRect(x + (k % 2 ? 30 : 2), y + (k / 2 ? 30 : 2), 4, 4, c);
    }
}

const char* const kPhaseNames[7] = {"", "ミサイル", "収入", "補給", "補充", "行動", "生産"};

// panel_btn.bmp: the information panel's parts (positions as the panel and the combat panels cut them).
Image PanelParts() {
    Image sheet(720, 504, ui::kPanelDark);
    const char* const mapModes[3] = {"地形", "勢力", "部隊"};
    for (int i = 0; i < 3; ++i)
        DrawFaceSet(sheet, 64 * i, 64, 20, 0, 20, 0, [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, mapModes[i]); });
    for (int i = 0; i < 6; ++i)
        DrawFaceSet(sheet, 192 + 30 * i, 30, 20, 0, 20, 0, [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, kLayerNames[i], {}, 11); });
    // Jamming state of the shown troop: clear (x 372) and jammed (x 420).
    Plate(sheet, {372, 0, 48, 16}, Rgb(50, 70, 90), "ECM", 10, ui::kTextDim);
    Plate(sheet, {420, 0, 48, 16}, Rgb(190, 40, 30), "妨害中", 10);
    // Country tags are drawn with the magenta key: their rounded corners stay transparent.
    sheet.FillRect(468, 0, 180, 12, kKey);
    for (int c = 0; c < 9; ++c) Plate(sheet, {468 + 20 * c, 0, 20, 12}, kSideColours[c == 8 ? 0 : c + 1], kSideLetters[c == 8 ? 0 : c + 1], 9);
    for (int r = 0; r <= 5; ++r) RankBadge(sheet, (34 - r) * 16, 16, r);
    Plate(sheet, {372, 16, 28, 15}, Rgb(60, 80, 110), "移動", 10);
    Plate(sheet, {400, 16, 28, 15}, Rgb(110, 80, 40), "高速", 10);
    // Bars: occupation (y 32) and experience or durability (y 42) filled, the empty track (y 52).
    FillGradient(sheet, {444, 32, 64, 10}, Rgb(255, 190, 90), Rgb(200, 110, 30));
    FillGradient(sheet, {444, 42, 64, 10}, Rgb(140, 240, 120), Rgb(40, 150, 60));
    FillGradient(sheet, {444, 52, 64, 10}, Rgb(30, 34, 44), Rgb(50, 56, 70));
    for (int y : {32, 42, 52}) sheet.FrameRect(444, y, 64, 10, Rgb(16, 18, 24));
    {
        // Day (x 524) and night (x 542) icons, 18 x 18.
        sheet.FillRect(524, 32, 36, 18, ui::kPanelDark);
        const Pen sun(sheet, 18, 524, 32);
        for (int k = 0; k < 8; ++k) {
            const double a = k * 0.7854;
            sun.Line({{0.5 + 0.28 * std::cos(a), 0.5 + 0.28 * std::sin(a)}, {0.5 + 0.45 * std::cos(a), 0.5 + 0.45 * std::sin(a)}}, 0.08, Rgb(255, 200, 60));
        }
        sun.Circle(0.5, 0.5, 0.22, Rgb(255, 220, 90));
        const Pen moon(sheet, 18, 542, 32);
        moon.Circle(0.5, 0.5, 0.36, Rgb(240, 236, 190));
        moon.Circle(0.64, 0.4, 0.32, ui::kPanelDark);
    }
    // Buttons choosing the jamming (even faces) and interception (odd faces) areas: own, allied, enemy.
    const char* const areaCaptions[3] = {"自軍", "同盟", "敵軍"};
    for (int i = 0; i < 6; ++i) {
        const int col = i % 2, row = i / 2;
        const ButtonLook look = col == 0 ? ButtonLook{Rgb(120, 90, 140), Rgb(64, 44, 80), ui::kText}
                                         : ButtonLook{Rgb(140, 100, 70), Rgb(80, 50, 30), ui::kText};
        DrawTextButton(sheet, {560 + 32 * col, 16 + 20 * row, 32, 20}, Face::Normal, areaCaptions[row], look, 11);
        DrawTextButton(sheet, {624 + 32 * col, 16 + 20 * row, 32, 20}, Face::Pushed, areaCaptions[row], look, 11);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string caption = "武装" + std::to_string(i + 1);
        DrawTextButton(sheet, {192 + 40 * i, 40, 40, 16}, Face::Normal, caption, {}, 10);
        DrawTextButton(sheet, {192 + 40 * i, 56, 40, 16}, Face::Pushed, caption, {}, 10);
    }
    // Country markers of the header: the others (y 48) and the current country (y 60).
    for (int c = 0; c < 8; ++c) {
        const Rgb colour = kSideColours[c + 1];
        sheet.FillRect(24 * c, 48, 24, 12, Shade(colour, 0.45));
        sheet.FillRect(24 * c + 2, 50, 20, 8, Shade(colour, 0.75));
        sheet.FillRect(24 * c, 60, 24, 12, Rgb(255, 240, 160));
        sheet.FillRect(24 * c + 2, 62, 20, 8, colour);
    }
    // Phase icons, 40 x 14 per country (x 40 c, civilians x 500) and phase 1..6 (y 58 + 14 p).
    for (int c = 0; c <= 8; ++c) {
        const int x = c == 8 ? 500 : 40 * c;
        const Rgb colour = kSideColours[c == 8 ? 0 : c + 1];
        for (int p = 1; p <= 6; ++p) {
            const Box b{x, 58 + 14 * p, 40, 14};
            sheet.FillRect(b.x, b.y, b.w, b.h, Shade(colour, 0.35));
            sheet.FillRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, Shade(colour, 0.6));
            DrawTextBox(sheet, kPhaseNames[p], b, Style(10, Rgb(255, 255, 255)));
        }
    }
    for (int i = 0; i < 2; ++i)
        DrawFaceSet(sheet, 320 + 80 * i, 80, 24, 72, 96, 120, [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, i ? "キャンセル" : "決定"); });
    // The weapon-slot button and marker, 20 x 20: normal (y 72), in use (y 92), pushed (y 112).
    DrawFaceSet(sheet, 480, 20, 20, 72, 112, 92, [&](Image& img, Box b, Face f) {
        DrawButtonFace(img, b, f, {}, [](Image& i2, Box in, Rgb ink) {
            const Pen pen(i2, 1.0, in.x, in.y);
            pen.Poly({{4, 3}, {13, 8}, {4, 13}}, ink);
        });
    });
    Plate(sheet, {352, 56, 76, 16}, Rgb(200, 40, 20), "クリティカル!", 11, Rgb(255, 240, 120));
    {
        sheet.FillRect(428, 56, 16, 16, kKey);
        const Pen pen(sheet, 16, 428, 56, Edge::Hard);
        pen.Line({{0.15, 0.15}, {0.85, 0.85}}, 0.28, Rgb(80, 0, 0));
        pen.Line({{0.15, 0.85}, {0.85, 0.15}}, 0.28, Rgb(80, 0, 0));
        pen.Line({{0.15, 0.15}, {0.85, 0.85}}, 0.14, Rgb(255, 40, 30));
        pen.Line({{0.15, 0.85}, {0.85, 0.15}}, 0.14, Rgb(255, 40, 30));
    }
    LayerFrame(sheet, 540, 112, 0);
    for (int n = 1; n <= 5; ++n) LayerFrame(sheet, 504 + 36 * n, 76, n);
    for (int l = 0; l < 6; ++l) Plate(sheet, {576 + 24 * l, 112, 24, 13}, kLayerColours[l], kLayerNames[l], 9);
    // Highlight bars of the chosen armament row, one per side and slot.
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < 5; ++s) {
            const Box b{284 * side, 392 + 22 * s, 284, 22};
            FillGradient(sheet, b, Rgb(40, 90, 120), Rgb(20, 50, 76));
            sheet.FrameRect(b.x, b.y, b.w, b.h, Rgb(90, 170, 220));
        }
    return sheet;
}

// A 60 x 24 ability badge: a caption and, for ranked abilities, the level below it.
void Badge(Image& image, int x, int y, Rgb colour, const std::string& caption, const std::string& level = "") {
    FillPath(image, RoundedRect(x + 0.5, y + 0.5, 59, 23, 4), Shade(colour, 0.45), Edge::Hard);
    FillPath(image, RoundedRect(x + 1.5, y + 1.5, 57, 21, 3), colour, Edge::Hard);
    image.HLine(x + 4, x + 55, y + 2, Shade(colour, 1.3));
    if (level.empty()) {
        DrawTextBox(image, caption, {x + 2, y, 56, 24}, Style(11, Rgb(255, 255, 255)));
    } else {
        DrawTextBox(image, caption, {x + 2, y + 1, 56, 12}, Style(10, Rgb(255, 255, 255)));
        DrawTextBox(image, level, {x + 2, y + 11, 56, 12}, Style(10, Rgb(255, 236, 150)));
    }
}

// info_btn.bmp: the information windows' buttons, boarding and hangar tags, rank badges, ability badges
// and the highlight strips of the armament table.
Image InfoParts() {
    Image sheet(720, 344, ui::kPanelDark);
    const char* const nav[3] = {"前の兵器", "次の兵器", "閉じる"};
    for (int i = 0; i < 3; ++i)
        DrawFaceSet(sheet, 80 * i, 80, 24, 0, 24, 48, [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, nav[i]); });
    const char* const classes[8] = {"艦載機", "VTOL", "ヘリ", "重車両", "車両", "軽車両", "歩兵", "ホバー"};
    for (int i = 0; i < 8; ++i) {
        Plate(sheet, {240 + 56 * i, 0, 56, 18}, Rgb(50, 100, 140), classes[i], 11);
        Plate(sheet, {240 + 56 * i, 18, 56, 18}, Rgb(90, 110, 60), classes[i], 11);
    }
    for (int r = 0; r <= 5; ++r) RankBadge(sheet, (20 - r) * 16, 54, r);
    // The troop state's tags: jamming, the layer, and the experience bar filled and empty.
    Plate(sheet, {240, 36, 56, 18}, Rgb(60, 90, 70), "通常", 11);
    Plate(sheet, {296, 36, 56, 18}, Rgb(150, 60, 50), "妨害中", 11);
    const char* const layerTags[6] = {"超高空", "高空", "低空", "地上", "海上", "水中"};
    for (int l = 0; l < 6; ++l) Plate(sheet, {352 + 56 * l, 36, 56, 18}, Rgb(60, 80, 120), layerTags[l], 11);
    FillGradient(sheet, {344, 86, 80, 10}, Rgb(250, 210, 90), Rgb(200, 140, 40));
    sheet.FillRect(344, 96, 80, 10, Rgb(30, 34, 44));
    sheet.FrameRect(344, 96, 80, 10, Rgb(90, 100, 120));
    for (int i = 0; i < 4; ++i)
        DrawFaceSet(sheet, 344 + 48 * i, 48, 16, 54, 70, 54, [&](Image& img, Box b, Face f) {
            DrawTextButton(img, b, f, "武装" + std::to_string(i + 1), {}, 10);
        });
    DrawFaceSet(sheet, 0, 56, 24, 72, 96, 120, [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, "変形"); });
    const char* const views[4] = {"能力", "移動力", "状態", "搭載"};
    for (int i = 0; i < 4; ++i)
        DrawFaceSet(sheet, 56 + 72 * i, 72, 24, 72, 96, 96, [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, views[i]); });

    const Rgb rank{96, 70, 150}, ability{40, 120, 120}, role{150, 100, 40}, works{100, 110, 50};
    for (int k = 0; k <= 9; ++k) Badge(sheet, 60 * k, 144, rank, "夜間戦闘", "Lv" + std::to_string(k + 1));
    // Ranked abilities; where a strip runs out of its row it continues at the start of the next one.
    for (int r = 1; r <= 9; ++r) {
        const std::string level = "Lv" + std::to_string(r);
        Badge(sheet, r <= 2 ? 60 * (r + 9) : 60 * (r - 3), r <= 2 ? 144 : 168, rank, "ステルス", level);
        Badge(sheet, r <= 5 ? 60 * r + 360 : 60 * (r - 6), r <= 5 ? 168 : 192, rank, "隠蔽", level);
        Badge(sheet, r <= 8 ? 60 * r + 180 : 60 * (r - 9), r <= 8 ? 192 : 216, rank, "水中隠蔽", level);
        Badge(sheet, r <= 6 ? 60 * r + 300 : 60 * (r - 7), r <= 6 ? 216 : 240, rank, "ECM", level);
    }
    Badge(sheet, 60, 216, role, "装甲:硬");
    Badge(sheet, 120, 216, role, "装甲:軟");
    Badge(sheet, 180, 216, ability, "搭載");
    Badge(sheet, 240, 216, ability, "揚陸");
    Badge(sheet, 300, 216, ability, "迎撃");
    const char* const row240[9] = {"妨害装置", "ﾐｻｲﾙ発射", "自爆", "変形", "空挺", "補給", "占領", "工兵", "爆撃"};
    for (int i = 0; i < 9; ++i) Badge(sheet, 180 + 60 * i, 240, ability, row240[i]);
    Badge(sheet, 540, 72, works, "架橋");
    Badge(sheet, 600, 72, works, "陣地構築");
    Badge(sheet, 660, 72, works, "道路建設");
    Badge(sheet, 540, 96, works, "破壊工作");
    Badge(sheet, 600, 96, works, "地雷除去");
    Badge(sheet, 660, 96, works, "機雷掃海");
    Badge(sheet, 540, 120, role, "空中給油");
    Badge(sheet, 600, 120, role, "補給車");
    Badge(sheet, 660, 120, role, "補給艦");
    for (int s = 0; s < 5; ++s) {
        const Box b{0, 264 + 16 * s, 704, 16};
        FillGradient(sheet, b, Rgb(46, 96, 128), Rgb(26, 58, 84));
        sheet.HLine(b.x, b.x + b.w - 1, b.y, Rgb(100, 170, 210));
    }
    return sheet;
}

// stparrow.bmp: the pointer of the pick list's status column, 9 x 18, on the list's white.
Image PickArrow() {
    Image sheet(9, 18, Rgb(255, 255, 255));
    const Pen pen(sheet, 1.0);
    pen.Poly({{1, 4}, {8, 9}, {1, 14}}, Rgb(200, 40, 30));
    return sheet;
}

}  // namespace

namespace {

void AddSheetPictures(Catalogue& catalogue) {
    catalogue.Bmp("category.bmp", BmpDepth::Rgb24, Categories);
    catalogue.Bmp("hq1.bmp", BmpDepth::Rgb24, [] { return TerrainPalette(1); });
    catalogue.Bmp("hq2.bmp", BmpDepth::Rgb24, [] { return TerrainPalette(2); });
    catalogue.Bmp("hqc1.bmp", BmpDepth::Rgb24, [] { return SidePalette(1); });
    catalogue.Bmp("hqc2.bmp", BmpDepth::Rgb24, [] { return SidePalette(2); });
    catalogue.Bmp("exnum.bmp", BmpDepth::Rgb24, MemberDigits);
    catalogue.Bmp("panel_btn.bmp", BmpDepth::Rgb24, PanelParts);
    catalogue.Bmp("info_btn.bmp", BmpDepth::Rgb24, InfoParts);
    catalogue.Bmp("stparrow.bmp", BmpDepth::Rgb24, PickArrow);
}

const PictureFamily family("sheets", AddSheetPictures);

}  // namespace
