// The weapon and troop detail windows' backgrounds: info_heiki.bmp (weapon) and info_butai.bmp (troop),
// 720 x 608 each, with every caption and frame the painters write values into; info_no.bmp for a weapon
// without a description, info_move.bmp (the movement-cost view's terrain captions), info_carry.bmp (the
// carried-troops panel) and weapon_btn.bmp (the description scroll bar's arrows and thumb).
#include "catalogue.h"
#include "paint.h"
#include "pen.h"

namespace {

// The short names of terrains 0..53, in the order of land.dat.
const char* const kTerrainShort[54] = {
    "なし", "平地", "草原", "農地", "森林", "高山", "丘陵", "森丘", "荒地", "砂漠", "雪原", "湿地", "密林", "砂浜",
    "河川", "深河", "干潟", "礫砂", "ｻﾊﾞﾝﾅ", "ﾂﾝﾄﾞﾗ", "雪森", "岩場", "山岳", "環礁", "断崖", "泥濘", "凍河", "岩礁",
    "浅瀬", "海", "深海", "首都", "大都", "中都", "小都", "空港", "空基", "陸基", "ﾍﾘﾎﾟ", "港", "軍港", "工場",
    "兵工", "油田", "ﾐｻ基", "ﾚｰﾀﾞ", "ダム", "ﾄﾝﾈﾙ", "要塞", "橋", "ﾄｰﾁｶ", "道路", "集落", "仮橋"};

// The movement view's terrain order: 1-5, 8, 6, 7, 9-30, 52, 51, 50, 53, 31-49.
int MoveOrder(int entry) {
    static const int head[8] = {1, 2, 3, 4, 5, 8, 6, 7};
    static const int middle[4] = {52, 51, 50, 53};
    if (entry < 8) return head[entry];
    if (entry < 30) return entry + 1;
    if (entry < 34) return middle[entry - 30];
    return entry - 3;
}

void Caption(Image& image, const char* text, int x, int y, int w, Align align = Align::Left, double px = 11) {
    DrawCaption(image, text, {x, y, w, 12}, align, px);
}

// The figures both windows share: the header with the picture box, the hangars, the search, evasion
// and interception rows, the place of the badges or movement costs, the pack figures and the table.
void DrawWeaponFigures(Image& image) {
    DrawSunkenBox(image, {8, 6, 430, 24});
    Caption(image, "兵器名", 16, 12, 56);
    Caption(image, "目標", 296, 12, 32);
    DrawSunkenBox(image, {8, 32, 430, 18});
    Caption(image, "種別", 16, 35, 52);
    Caption(image, "搭乗", 206, 35, 34);
    Caption(image, "移動", 340, 35, 36);
    DrawSunkenBox(image, {14, 50, 364, 158}, Rgb(10, 14, 22));
    DrawSunkenBox(image, {380, 52, 58, 156});
    Caption(image, "部隊", 382, 56, 54, Align::Centre);
    Caption(image, "機数", 382, 116, 54, Align::Centre);
    Caption(image, "価格", 382, 145, 54, Align::Centre);
    Caption(image, "生産", 382, 174, 54, Align::Centre);
    DrawSunkenBox(image, {8, 208, 430, 44});
    Caption(image, "搭載", 16, 214, 60);
    const char* const layers[6] = {"超高空", "高空", "低空", "地上", "海上", "水中"};
    DrawSunkenBox(image, {8, 256, 430, 62});
    for (int k = 0; k < 6; ++k) Caption(image, layers[k], 100 + 60 * k, 244, 52, Align::Centre, 10);
    Caption(image, "索敵", 16, 258, 60);
    Caption(image, "回避", 16, 280, 60);
    Caption(image, "迎撃", 16, 302, 60);
    Caption(image, "表示", 16, 328, 60);
    DrawSunkenBox(image, {10, 348, 428, 104});
    // The pack figures.
    DrawSunkenBox(image, {448, 248, 264, 180});
    Caption(image, "武装", 456, 252, 60, Align::Left, 10);
    Caption(image, "回数", 648, 252, 24, Align::Centre, 10);
    Caption(image, "弾数", 678, 252, 30, Align::Centre, 10);
    Caption(image, "耐久力", 456, 368, 60);
    Caption(image, "燃料", 580, 368, 48);
    Caption(image, "移動力", 456, 388, 60);
    Caption(image, "高速移動", 590, 388, 64);
    Caption(image, "ECM回避", 456, 408, 64);
    // The armament table: its head above the five rows (bottoms at 522 + 16 s).
    DrawSunkenBox(image, {6, 490, 708, 100});
    DrawArmamentTableHead(image, 493);
}

Image WeaponBackground() {
    Image image(720, 608, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 720, 608});
    DrawWeaponFigures(image);
    DrawSunkenBox(image, {440, 32, 272, 208}, Rgb(16, 22, 34));
    Caption(image, "解説", 452, 36, 60);
    return image;
}

Image TroopBackground() {
    Image image(720, 608, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 720, 608});
    DrawWeaponFigures(image);
    DrawSunkenBox(image, {444, 38, 272, 164});
    Caption(image, "部隊名", 452, 46, 50);
    Caption(image, "階級", 452, 66, 50);
    Caption(image, "機数", 452, 90, 30);
    Caption(image, "疲労", 532, 90, 34);
    Caption(image, "位置", 452, 112, 50);
    Caption(image, "戦力", 452, 136, 50);
    return image;
}

Image NoDescription() {
    Image image(280, 208, Rgb(16, 22, 34));
    DrawSunkenBox(image, {0, 0, 272, 208}, Rgb(16, 22, 34));
    DrawTextBox(image, "解説はありません", {0, 80, 272, 40}, {14, ui::kTextDim}, Align::Centre);
    return image;
}

Image MoveCaptions() {
    Image image(432, 104, ui::kPanelDark);
    DrawSunkenBox(image, {0, 0, 432, 104});
    for (int i = 0; i < 53; ++i) {
        const int x = i < 18 ? 14 + 24 * i : i < 35 ? 24 * i - 406 : 24 * i - 826;
        const int y = i < 18 ? 370 : i < 35 ? 404 : 438;
        DrawTextBox(image, kTerrainShort[MoveOrder(i)], {x - 8 - 6, y - 348 - 13, 24, 12}, {9, ui::kCaption},
                    Align::Centre);
    }
    return image;
}

Image CarryPanel() {
    Image image(272, 256, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 272, 256});
    DrawSunkenBox(image, {4, 36, 264, 176});
    Caption(image, "搭載部隊", 12, 42, 100);
    Caption(image, "機数", 228, 42, 36, Align::Centre);
    return image;
}

Image ScrollParts() {
    Image image(60, 24, Rgb(255, 0, 255));
    for (int i = 0; i < 2; ++i) {
        image.FillRect(20 * i, 0, 20, 20, ui::kPanelLight);
        image.FrameRect(20 * i, 0, 20, 20, ui::kFrame);
        const Pen pen(image, 1.0, 20 * i, 0);
        if (i == 0)
            pen.Poly({{10, 5}, {16, 14}, {4, 14}}, ui::kText);
        else
            pen.Poly({{4, 6}, {16, 6}, {10, 15}}, ui::kText);
    }
    FillGradient(image, {41, 0, 18, 24}, Rgb(110, 134, 170), Rgb(60, 76, 104));
    image.FrameRect(41, 0, 18, 24, ui::kFrame);
    for (int y : {10, 12, 14}) image.HLine(45, 54, y, ui::kText);
    return image;
}

void AddInfoDetailPictures(Catalogue& catalogue) {
    catalogue.Bmp("info_heiki.bmp", BmpDepth::Rgb24, WeaponBackground);
    catalogue.Bmp("info_butai.bmp", BmpDepth::Rgb24, TroopBackground);
    catalogue.Bmp("info_no.bmp", BmpDepth::Rgb24, NoDescription);
    catalogue.Bmp("info_move.bmp", BmpDepth::Rgb24, MoveCaptions);
    catalogue.Bmp("info_carry.bmp", BmpDepth::Rgb24, CarryPanel);
    catalogue.Bmp("weapon_btn.bmp", BmpDepth::Rgb24, ScrollParts);
}

const PictureFamily family("detail windows", AddInfoDetailPictures);

}  // namespace
