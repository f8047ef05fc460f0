// The pictures of the announcements, the end-of-country notice, the game result window (summary,
// graph and evaluation backgrounds, level icons, emblems, the campaign roll, the staff roll and the
// ending), the mission briefing booklet and the title. Texts that the windows write themselves are
// left out; where they write white text the ground is dark, where black text it is light.
#include <cmath>
#include <string>
#include <vector>

#include "buildings.h"
#include "catalogue.h"
#include "paint.h"
#include "pen.h"
#include "terrain.h"
#include "units.h"

namespace {

// Keyed pictures are drawn on a dark ground that then becomes the key: text and shapes blend into that
// ground at their edges, not into the key, so no pink fringe shows where the window draws them.
constexpr Rgb kKeyedGround{10, 12, 16};

Image KeyedCanvas(int w, int h) { return Image(w, h, kKeyedGround); }

void KeyOutGround(Image& image) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Get(x, y) == kKeyedGround) image.Set(x, y, kKey);
}

TextStyle Style(double px, Rgb colour, bool bold = false, bool halo = false) {
    TextStyle s;
    s.px = px;
    s.colour = colour;
    s.bold = bold;
    s.halo = halo;
    return s;
}

// The building rows of the announcement pictures: terrain ids 31..51, one 168-pixel row each.
struct NoticeRow {
    const char* name;
    int column;  // building sheet column, or -1 for the field structures and the road
};
const NoticeRow kNoticeRows[21] = {
    {"首都", kCapital},        {"大都市", kLargeCity},   {"中都市", kCity},        {"小都市", kTown},
    {"空港", kAirport},        {"空軍基地", kAirBase},   {"陸軍基地", kArmyBase},  {"ヘリポート", kHeliport},
    {"港", kPort},             {"軍港", kNavalBase},     {"工場", kFactory},       {"兵器工場", kArmsFactory},
    {"油田", kOilField},       {"ミサイル基地", kMissileBase}, {"レーダー基地", kRadarSite}, {"ダム", kDam},
    {"トンネル", kTunnel},     {"要塞", kFortress},      {"仮設橋", -1},           {"トーチカ", -2},
    {"道路", -3},
};
constexpr int kNoticeW = 224, kNoticeH = 168;

// A field structure or the road, which have no building picture: drawn in a 96-pixel box.
void FieldStructure(Image& image, int kind, int x, int y) {
    Pen p(image, 96, x, y, Edge::Hard);
    p.Rect(0.05, 0.55, 0.9, 0.35, Rgb(96, 132, 72));
    if (kind == -1) {  // a temporary bridge over a stream
        p.Rect(0.05, 0.6, 0.9, 0.22, Rgb(52, 112, 196));
        p.Rect(0.0, 0.58, 1.0, 0.12, Rgb(150, 120, 80));
        for (double u = 0.08; u < 0.95; u += 0.16) p.Rect(u, 0.56, 0.04, 0.28, Rgb(100, 80, 56));
    } else if (kind == -2) {  // a pillbox: a low concrete dome with a slit
        p.Oval(0.5, 0.66, 0.36, 0.2, Rgb(150, 150, 142));
        p.Rect(0.14, 0.66, 0.72, 0.14, Rgb(130, 130, 124));
        p.Rect(0.32, 0.62, 0.36, 0.05, Rgb(40, 40, 44));
    } else {  // a road across the field
        p.Poly({{0.0, 0.8}, {0.35, 0.55}, {0.6, 0.55}, {1.0, 0.8}}, Rgb(110, 108, 104));
        p.Rect(0.0, 0.8, 1.0, 0.1, Rgb(110, 108, 104));
        p.Line({{0.1, 0.82}, {0.9, 0.82}}, 0.02, Rgb(230, 220, 160));
    }
}

// occupation.bmp, destruction.bmp, repair.bmp, reinforcement.bmp: 224 x 168 per building row, the bar
// slot at (88, 151) 128 x 10 and the ground of each picture in the notice's colour.
Image NoticeSheet(const char* title, Rgb tint, bool destroyed) {
    Image sheet(kNoticeW, kNoticeH * 21, ui::kPanel);
    for (int row = 0; row < 21; ++row) {
        const int y = row * kNoticeH;
        FillGradient(sheet, {0, y, kNoticeW, kNoticeH}, Mix(ui::kPanelLight, tint, 0.45), ui::kPanelDark);
        sheet.FrameRect(0, y, kNoticeW, kNoticeH, ui::kFrame);
        sheet.FrameRect(1, y + 1, kNoticeW - 2, kNoticeH - 2, Shade(tint, 0.6));
        sheet.FillRect(2, y + 2, kNoticeW - 4, 22, Shade(tint, 0.55));
        DrawTextBox(sheet, title, {6, y + 3, 100, 20}, Style(15, ui::kText, true, true), Align::Left);
        DrawTextBox(sheet, kNoticeRows[row].name, {100, y + 3, 118, 20}, Style(13, ui::kAccent, true, true), Align::Right);
        // The illustration: the building picture at 96 pixels on its ground.
        const int ix = (kNoticeW - 96) / 2, iy = y + 32;
        sheet.FillRect(ix - 4, iy - 4, 104, 104, Rgb(30, 40, 30));
        if (kNoticeRows[row].column >= 0) {
            sheet.Paste(BuildingIllustration(kNoticeRows[row].column, 96, destroyed), ix, iy);
        } else {
            FieldStructure(sheet, kNoticeRows[row].column, ix, iy);
        }
        sheet.FrameRect(ix - 4, iy - 4, 104, 104, ui::kFrame);
        // The caption of the bar and its empty slot, which the notice fills in the owner's colour.
        DrawTextBox(sheet, destroyed ? "耐久度" : title[0] == '\xe5' ? "占領" : "耐久度", {8, y + 146, 76, 16},
                    Style(12, ui::kCaption), Align::Right);
        sheet.FillRect(87, y + 150, 130, 12, ui::kFrame);
        sheet.FillRect(88, y + 151, 128, 10, Rgb(16, 20, 28));
        for (int i = 1; i < 4; ++i) sheet.VLine(88 + 32 * i, y + 151, y + 160, Rgb(40, 48, 62));
    }
    // Every key-coloured pixel of a building picture reads as the ground behind it.
    sheet.MapColours([](Rgb c) { return c; });
    for (int yy = 0; yy < sheet.Height(); ++yy)
        for (int xx = 0; xx < sheet.Width(); ++xx)
            if (sheet.Get(xx, yy) == kKey) sheet.Set(xx, yy, Rgb(30, 40, 30));
    return sheet;
}

// end_s.bmp: 336 x 268 per kind: 0 capital taken, 1 troops destroyed, 2 victory, 3 surrender, and one
// picture for kinds 4..7; the band at y 212..262 carries the country's name and the sentence.
Image GameOverSheet() {
    struct Kind { const char* title; Rgb sky; Rgb glow; };
    const Kind kinds[5] = {{"首都陥落", Rgb(70, 20, 20), Rgb(230, 110, 40)}, {"全軍壊滅", Rgb(40, 30, 30), Rgb(160, 60, 40)},
                           {"勝利", Rgb(20, 40, 90), Rgb(250, 210, 90)},     {"降伏", Rgb(40, 44, 52), Rgb(230, 230, 230)},
                           {"戦局終結", Rgb(30, 30, 50), Rgb(150, 150, 210)}};
    Image sheet(336, 268 * 5);
    for (int k = 0; k < 5; ++k) {
        const int y = 268 * k;
        FillGradient(sheet, {0, y, 336, 268}, kinds[k].sky, Rgb(12, 14, 20));
        Pen p(sheet, 1, 0, y, Edge::Smooth);
        // A burst of light behind the title, then hills and a flag or ruins by kind.
        for (int r = 110; r > 0; r -= 10) p.Oval(168, 118, r * 1.4, r * 0.8, Mix(kinds[k].sky, kinds[k].glow, 1.0 - r / 120.0));
        p.Poly({{0, 200}, {80, 150}, {150, 185}, {230, 140}, {336, 190}, {336, 212}, {0, 212}}, Rgb(28, 34, 28));
        if (k == 2) {
            p.Line({{168, 70}, {168, 175}}, 3, Grey(200));
            p.Poly({{168, 72}, {226, 88}, {168, 106}}, kinds[k].glow);
        } else if (k == 3) {
            p.Line({{168, 80}, {168, 175}}, 3, Grey(170));
            p.Poly({{168, 82}, {214, 92}, {168, 104}}, Grey(245));
        } else {
            for (int i = 0; i < 5; ++i) p.Rect(60 + 48 * i, 150 - (i % 3) * 14, 30, 40 + (i % 3) * 14, Rgb(40, 36, 34));
        }
        DrawTextBox(sheet, kinds[k].title, {0, y + 16, 336, 44}, Style(34, ui::kText, true, true));
        sheet.FillRect(0, y + 212, 336, 50, Rgb(14, 16, 22));
        sheet.HLine(0, 335, y + 212, ui::kFrame);
        sheet.HLine(0, 335, y + 261, ui::kFrame);
        sheet.FrameRect(0, y, 336, 268, ui::kFrame);
    }
    return sheet;
}

// ejinei.bmp and sejinei.bmp: the summary table of the sides. The label column (x 4..104) is light for
// black captions, each country's column (122 wide at 107 + 124 i) dark for white values, with its colour
// in the first row; two blocks of four countries, the lower one at base y 234 (216 in simple mode).
Image SidesTable(bool simple) {
    const int lower = simple ? 216 : 234, rows = simple ? 10 : 11;
    const int height = lower + 21 * rows + 12;
    Image image(608, height, Rgb(18, 22, 30));
    image.FrameRect(0, 0, 608, height, ui::kFrame);
    for (int block = 0; block < 2; ++block) {
        const int base = block ? lower : 0;
        image.FillRect(4, base + 2, 101, 21 * rows + 6, Rgb(200, 204, 196));
        for (int r = 0; r <= rows; ++r) image.HLine(4, 104, base + 2 + 21 * r, Rgb(150, 154, 146));
        for (int i = 0; i < 4; ++i) {
            const int x = 107 + 124 * i, country = 4 * block + i;
            image.FillRect(x, base + 2, 122, 21 * rows + 6, Rgb(34, 42, 58));
            for (int r = 1; r <= rows; ++r) image.HLine(x, x + 121, base + 2 + 21 * r, Rgb(52, 62, 82));
            image.FillRect(x + 4, base + 7, 114, 12, RotateHue(Blue(1.0), CountryAngle(country)));
            image.FrameRect(x, base + 2, 122, 21 * rows + 6, Rgb(70, 84, 108));
        }
    }
    return image;
}

// end1_bg1 .. end3_bg1: the graph pages' backgrounds, by outcome; the graph's axis lies on y 436 from x
// 71 to 570 and its texts are white.
Image GraphBackground(Rgb tint) {
    Image image(640, 520);
    FillGradient(image, {0, 0, 640, 520}, Mix(Rgb(16, 20, 30), tint, 0.35), Rgb(8, 10, 16));
    image.FillRect(64, 60, 514, 384, Rgb(14, 18, 26));
    for (int y = 84; y < 436; y += 44) image.HLine(71, 570, y, Rgb(32, 40, 54));
    for (int x = 71; x <= 570; x += 50) image.VLine(x, 60, 436, Rgb(26, 32, 44));
    image.FrameRect(64, 60, 514, 384, Mix(ui::kFrame, tint, 0.4));
    return image;
}

// end1_bg2 .. end3_bg2: the evaluation page's backgrounds; pure black is their key, so none is used.
Image EvaluationBackground(Rgb tint) {
    Image image(640, 520);
    FillGradient(image, {0, 0, 640, 520}, Mix(Rgb(20, 24, 36), tint, 0.45), Rgb(6, 8, 12));
    // One box behind each block of figures (rows from y 126 + 100 i) and its level icon (y 112 + 100 i).
    for (int i = 0; i < 4; ++i) {
        const int y = 106 + 100 * i;
        image.FillRect(24, y, 280, 76, Rgb(18, 22, 32));
        image.FrameRect(24, y, 280, 76, Mix(ui::kFrame, tint, 0.3));
    }
    image.FrameRect(320, 136, 320, 304, Mix(ui::kFrame, tint, 0.3));
    image.MapColours([](Rgb c) { return c == Rgb(0, 0, 0) ? Rgb(1, 1, 1) : c; });
    return image;
}

// evaluation.bmp: the heading, 320 x 64, on the key.
Image EvaluationHeading() {
    Image image = KeyedCanvas(320, 64);
    DrawTextBox(image, "総合評価", {0, 4, 320, 56}, Style(40, ui::kAccent, true, true));
    KeyOutGround(image);
    return image;
}

Rgb LevelColour(int level) {
    const Rgb colours[6] = {Rgb(120, 110, 100), Rgb(170, 110, 70), Rgb(180, 180, 190), Rgb(230, 190, 70), Rgb(120, 220, 240), Rgb(200, 160, 255)};
    return colours[level];
}

// rank.bmp: six level icons of 64 x 64, level 0 on top: a medal whose stars count the level.
Image LevelIcons() {
    Image image = KeyedCanvas(64, 384);
    for (int level = 0; level < 6; ++level) {
        Pen p(image, 64, 0, 64 * level, Edge::Hard);
        p.Circle(0.5, 0.5, 0.44, Shade(LevelColour(level), 0.6));
        p.Circle(0.5, 0.5, 0.38, LevelColour(level));
        for (int s = 0; s < level; ++s) {
            const double a = -M_PI / 2 + 2 * M_PI * s / std::max(level, 1), u = 0.5 + 0.2 * std::cos(a) * (level > 1), v = 0.5 + 0.2 * std::sin(a) * (level > 1);
            std::vector<Pt> star;
            for (int k = 0; k < 10; ++k) {
                const double b = -M_PI / 2 + M_PI * k / 5, r = k % 2 ? 0.04 : 0.1;
                star.push_back({u + r * std::cos(b), v + r * std::sin(b)});
            }
            p.Poly(star, Rgb(255, 255, 240));
        }
    }
    KeyOutGround(image);
    return image;
}

// emblem.bmp: six emblems of 320 x 240, level 0 on top, with the rank's name.
Image Emblems() {
    const char* names[6] = {"二等兵", "軍曹", "少尉", "大佐", "将軍", "元帥"};
    Image image = KeyedCanvas(320, 1440);
    for (int level = 0; level < 6; ++level) {
        const int y = 240 * level;
        Pen p(image, 1, 0, y, Edge::Hard);
        const Rgb c = LevelColour(level);
        // Wings grow with the level; a shield carries the stars.
        for (int w = 0; w < level; ++w) {
            p.Poly({{150.0, 100.0 + 12 * w}, {60.0 - 8 * w, 70.0 + 14 * w}, {150.0, 118.0 + 12 * w}}, Shade(c, 0.7 + 0.06 * w));
            p.Poly({{170.0, 100.0 + 12 * w}, {260.0 + 8 * w, 70.0 + 14 * w}, {170.0, 118.0 + 12 * w}}, Shade(c, 0.7 + 0.06 * w));
        }
        p.Poly({{110, 40}, {210, 40}, {210, 120}, {160, 170}, {110, 120}}, Shade(c, 0.55));
        p.Poly({{118, 48}, {202, 48}, {202, 116}, {160, 158}, {118, 116}}, c);
        for (int s = 0; s <= level; ++s) p.Circle(160 - 14.0 * level + 28.0 * s, 95, 9, Rgb(255, 255, 236));
        DrawTextBox(image, names[level], {0, y + 182, 320, 44}, Style(32, Rgb(255, 250, 230), true, true));
    }
    KeyOutGround(image);
    return image;
}

// end_camptitle.bmp (480 x 56) and end_campt.bmp (150 wide, one 43-pixel block per layer: two 20-pixel
// header lines and a 3-pixel rule).
Image RollTitle() {
    Image image(480, 56, Rgb(10, 12, 18));
    DrawTextBox(image, "戦役を戦い抜いた部隊", {0, 6, 480, 44}, Style(30, ui::kAccent, true, true));
    image.HLine(40, 440, 52, ui::kFrame);
    return image;
}

Image RollHeaders() {
    const char* layers[6] = {"超高空", "高空", "低空", "地上", "海上", "海中"};
    Image image(150, 43 * 6, Rgb(10, 12, 18));
    for (int layer = 0; layer < 6; ++layer) {
        const int y = 43 * layer;
        image.FillRect(0, y, 150, 20, Rgb(30, 40, 60));
        DrawTextBox(image, layers[layer], {0, y, 150, 20}, Style(14, ui::kText, true));
        DrawTextBox(image, "部隊名　兵器　経験", {0, y + 20, 150, 20}, Style(11, ui::kTextDim));
        image.FillRect(0, y + 40, 150, 3, ui::kFrame);
    }
    return image;
}

// staff.bmp: the staff roll, 480 x 3320, white on the key; end.bmp: the closing word, 320 x 120.
Image StaffRoll() {
    Image image = KeyedCanvas(480, 3320);
    struct Line { const char* text; double px; Rgb colour; };
    const std::vector<std::vector<Line>> sections = {
        {{"制作", 28, ui::kAccent}, {"Varnhold2.0DX 開発チーム", 22, Rgb(255, 255, 255)}},
        {{"企画・ゲームデザイン", 22, ui::kCaption}, {"開発チーム一同", 20, Rgb(255, 255, 255)}},
        {{"プログラム", 22, ui::kCaption}, {"ルールエンジン班", 20, Rgb(255, 255, 255)}, {"地図表示班", 20, Rgb(255, 255, 255)}, {"思考ルーチン班", 20, Rgb(255, 255, 255)}, {"通信対戦班", 20, Rgb(255, 255, 255)}},
        {{"グラフィック", 22, ui::kCaption}, {"地形・建物・部隊マーク", 20, Rgb(255, 255, 255)}, {"ウィンドウ・ボタン", 20, Rgb(255, 255, 255)}},
        {{"サウンド", 22, ui::kCaption}, {"効果音・国歌・ジングル", 20, Rgb(255, 255, 255)}},
        {{"マップ・シナリオ", 22, ui::kCaption}, {"四島の海　演習場　国境の川", 20, Rgb(255, 255, 255)}, {"渡河作戦　川辺の戦役", 20, Rgb(255, 255, 255)}},
        {{"テストプレイ", 22, ui::kCaption}, {"自動対戦ランナー", 20, Rgb(255, 255, 255)}, {"全国のテストプレイヤー", 20, Rgb(255, 255, 255)}},
        {{"プレイしてくれたあなたに", 24, ui::kAccent}, {"感謝を込めて", 24, ui::kAccent}},
    };
    int y = 560;
    for (const auto& section : sections) {
        for (const Line& l : section) {
            DrawTextBox(image, l.text, {0, y, 480, static_cast<int>(l.px) + 10}, Style(l.px, l.colour, false, true));
            y += static_cast<int>(l.px) + 18;
        }
        y += 200;
    }
    KeyOutGround(image);
    return image;
}

Image EndWord() {
    Image image = KeyedCanvas(320, 120);
    DrawTextBox(image, "完", {0, 0, 320, 96}, Style(80, Rgb(255, 250, 230), true, true));
    DrawTextBox(image, "THE END", {0, 90, 320, 26}, Style(20, ui::kCaption, false, true));
    KeyOutGround(image);
    return image;
}

// The briefing booklet: news.bmp (a newspaper page: banner place at the top, headline strip at y 86,
// text columns, a picture box at (18, 289) 216 x 160 and a map box at (433, 85) 192 x 192), news2.bmp
// (the banner, 606 x 66), mission1.bmp (orders: title strip at y 115, text at y 149, map at (25, 273))
// and mission2.bmp (the closing page: text from y 115, difficulty at (33, 453)). Texts are black.
const Rgb kPaper{236, 230, 214}, kInk{60, 56, 50};

void PaperGrain(Image& image, Rgb paper) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) image.Set(x, y, Shade(paper, 1.0 + 0.02 * Noise(x, y, 7)));
}

Image NewsPage() {
    Image image(640, 480);
    PaperGrain(image, kPaper);
    image.FrameRect(8, 4, 624, 472, kInk);
    image.HLine(16, 624, 80, kInk);
    image.HLine(16, 624, 82, kInk);
    image.HLine(16, 420, 108, Shade(kPaper, 0.8));
    image.FrameRect(432, 84, 194, 194, kInk);
    image.FrameRect(17, 288, 218, 162, kInk);
    DrawTextBox(image, "写真", {17, 452, 218, 14}, Style(11, kInk), Align::Left);
    // Left under the map box: in the scrolling layout the text window's scroll bar covers the box's right end.
    DrawTextBox(image, "戦況図", {432, 280, 120, 14}, Style(11, kInk), Align::Left);
    image.VLine(236, 300, 456, Shade(kPaper, 0.8));
    return image;
}

Image NewsBanner() {
    Image image(606, 66, Rgb(40, 36, 32));
    FillGradient(image, {2, 2, 602, 62}, Rgb(250, 246, 236), Rgb(222, 214, 196));
    image.FrameRect(0, 0, 606, 66, Rgb(40, 36, 32));
    image.FrameRect(4, 4, 598, 58, Rgb(120, 110, 96));
    return image;
}

Image MissionPage(bool final) {
    Image image(640, 480);
    PaperGrain(image, Rgb(222, 226, 206));
    image.FillRect(0, 0, 640, 96, Rgb(64, 78, 56));
    DrawTextBox(image, final ? "作戦終了" : "作戦命令書", {24, 14, 400, 48}, Style(36, Rgb(240, 238, 220), true, true), Align::Left);
    DrawTextBox(image, final ? "参戦各国の記録" : "極秘", {420, 24, 196, 36}, Style(final ? 18 : 28, final ? Rgb(230, 228, 210) : Rgb(220, 60, 50), true), Align::Right);
    image.HLine(16, 624, 110, kInk);
    image.HLine(16, 624, 136, Shade(Rgb(222, 226, 206), 0.8));
    if (final) {
        // The difficulty's box ends before the settings button at x 177.
        image.FrameRect(28, 448, 146, 26, kInk);
    } else {
        image.FrameRect(24, 272, 194, 194, kInk);
        // Beside the map box's foot: below it the page's frame runs at y 475.
        DrawTextBox(image, "作戦地図", {222, 452, 100, 12}, Style(10, kInk), Align::Left);
    }
    image.FrameRect(6, 100, 628, 376, kInk);
    return image;
}

// title_0.bmp and title_1.bmp, 800 x 600: the map at dusk without the title, then in daylight with it;
// the window cross-fades the first into the second.
Image TitleScene(bool lit) {
    Image image(800, 600);
    const int d = 48;
    const int columns[] = {kPlains, kForest, kHills, kGrassland, kFarmland, kMountains, kPlains, kForest};
    for (int row = -1; row < 600 / (3 * d / 4) + 2; ++row)
        for (int col = -1; col < 800 / d + 2; ++col) {
            const int x = d * col + (d / 2) * (row & 1), y = row * (3 * d / 4);
            // The sea in the lower left, land elsewhere.
            const bool sea = (col + row / 2) < 6 && row > 7;
            const Image tile = PaintTerrain(sea ? kSea : columns[((col * 7 + row * 3) % 8 + 8) % 8], d);
            for (int b = 0; b < d; ++b)
                for (int a = 0; a < d; ++a)
                    if (!(tile.Get(a, b) == kKey) && image.Contains(x + a, y + b)) image.Set(x + a, y + b, tile.Get(a, b));
        }
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const Rgb c = image.Get(x, y) == kKey ? Rgb(30, 60, 40) : image.Get(x, y);
            image.Set(x, y, lit ? Shade(c, 0.85) : Mix(Shade(c, 0.35), Rgb(20, 24, 60), 0.35));
        }
    if (lit) {
        image.FillRect(0, 170, 800, 170, Rgb(14, 18, 28));
        image.HLine(0, 799, 170, ui::kAccent);
        image.HLine(0, 799, 339, ui::kAccent);
        DrawTextBox(image, "Varnhold2.0DX", {0, 186, 800, 96}, Style(80, Rgb(250, 246, 236), true, true));
        DrawTextBox(image, "陸・海・空の全軍を率いて大陸の覇権を争え", {0, 290, 800, 36}, Style(24, ui::kAccent, false, true));
        for (int i = 0; i < 8; ++i) {
            Image mark(48, 48);
            DrawUnitMark(mark, 0, 0, 48, (i * 9) % 57, false);
            mark.MapColours([i](Rgb c) { return RotateHue(c, CountryAngle(i)); });
            for (int b = 0; b < 48; ++b)
                for (int a = 0; a < 48; ++a)
                    if (!(mark.Get(a, b) == kKey)) image.Set(160 + 64 * i + a, 420 + b, mark.Get(a, b));
        }
    }
    return image;
}

void AddScreenPictures(Catalogue& catalogue) {
    catalogue.Bmp("occupation.bmp", BmpDepth::Rgb24, [] { return NoticeSheet("占領", Rgb(200, 160, 60), false); });
    catalogue.Bmp("destruction.bmp", BmpDepth::Rgb24, [] { return NoticeSheet("破壊", Rgb(200, 70, 50), true); });
    catalogue.Bmp("repair.bmp", BmpDepth::Rgb24, [] { return NoticeSheet("修復", Rgb(70, 170, 90), false); });
    catalogue.Bmp("reinforcement.bmp", BmpDepth::Rgb24, [] { return NoticeSheet("補強", Rgb(70, 130, 210), false); });
    catalogue.Bmp("end_s.bmp", BmpDepth::Rgb24, GameOverSheet);
    catalogue.Bmp("ejinei.bmp", BmpDepth::Rgb24, [] { return SidesTable(false); });
    catalogue.Bmp("sejinei.bmp", BmpDepth::Rgb24, [] { return SidesTable(true); });
    const Rgb outcomes[3] = {Rgb(90, 120, 220), Rgb(200, 60, 50), Rgb(140, 140, 150)};
    for (int o = 0; o < 3; ++o) {
        const std::string n = std::to_string(o + 1);
        catalogue.Bmp("end" + n + "_bg1.bmp", BmpDepth::Rgb24, [c = outcomes[o]] { return GraphBackground(c); });
        catalogue.Bmp("end" + n + "_bg2.bmp", BmpDepth::Rgb24, [c = outcomes[o]] { return EvaluationBackground(c); });
    }
    catalogue.Bmp("evaluation.bmp", BmpDepth::Rgb24, EvaluationHeading);
    catalogue.Bmp("emblem.bmp", BmpDepth::Rgb24, Emblems);
    catalogue.Bmp("rank.bmp", BmpDepth::Rgb24, LevelIcons);
    catalogue.Bmp("end_camptitle.bmp", BmpDepth::Rgb24, RollTitle);
    catalogue.Bmp("end_campt.bmp", BmpDepth::Rgb24, RollHeaders);
    catalogue.Bmp("staff.bmp", BmpDepth::Rgb24, StaffRoll);
    catalogue.Bmp("end.bmp", BmpDepth::Rgb24, EndWord);
    catalogue.Bmp("news.bmp", BmpDepth::Rgb24, NewsPage);
    catalogue.Bmp("news2.bmp", BmpDepth::Rgb24, NewsBanner);
    catalogue.Bmp("mission1.bmp", BmpDepth::Rgb24, [] { return MissionPage(false); });
    catalogue.Bmp("mission2.bmp", BmpDepth::Rgb24, [] { return MissionPage(true); });
    catalogue.Bmp("title_0.bmp", BmpDepth::Rgb24, [] { return TitleScene(false); });
    catalogue.Bmp("title_1.bmp", BmpDepth::Rgb24, [] { return TitleScene(true); });
}

const PictureFamily family("screens", AddScreenPictures);

}  // namespace
