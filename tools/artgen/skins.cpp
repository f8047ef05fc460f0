// Button skins: strips of faces that the skinned buttons cut by face index, with their normal, pushed
// and disabled faces where the button classes look for them; plus the few pictures that share a strip
// with its buttons (dialog backgrounds, pack panels, selection strips, bars).
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue.h"
#include "paint.h"
#include "pen.h"

namespace {

const Rgb kSideColours[8] = {{0, 80, 240}, {224, 0, 0}, {0, 160, 80}, {200, 160, 0}, {160, 0, 200}, {0, 200, 240}, {240, 144, 0}, {240, 48, 160}};

using Faces = std::vector<std::string>;

// A strip of equal faces in one row band: face i at x0 + w i; normal, pushed and disabled rows at the
// given offsets (a row equal to the normal row is not drawn again).
void Strip(Image& sheet, int x0, int w, int h, int normalY, int pushedY, int disabledY, const Faces& captions,
           const ButtonLook& look = {}, double px = 12) {
    for (size_t i = 0; i < captions.size(); ++i)
        DrawFaceSet(sheet, x0 + w * static_cast<int>(i), w, h, normalY, pushedY, disabledY,
                    [&](Image& img, Box b, Face f) { DrawTextButton(img, b, f, captions[i], look, px); });
}

Image HeaderStrip(int w, int h, const Faces& captions) {
    Image sheet(w * static_cast<int>(captions.size()), 2 * h, ui::kPanelDark);
    const ButtonLook header{Rgb(96, 104, 120), Rgb(60, 66, 80), ui::kText};
    Strip(sheet, 0, w, h, 0, h, h, captions, header, w <= 28 ? 10 : 12);
    return sheet;
}

// Country marks: the shown country (pushed row, y 0) bright, a hidden one (normal row, y 14) dim.
Image CountryMarks(bool numbered) {
    Image sheet(9 * 18, 28, ui::kPanelDark);
    for (int c = 0; c < 9; ++c) {
        const Rgb colour = c < 8 ? kSideColours[c] : Rgb(198, 198, 198);
        for (int row = 0; row < 2; ++row) {
            const Box b{18 * c, 14 * row, 18, 14};
            const Rgb fill = row == 0 ? colour : Shade(Mix(colour, Grey(120), 0.5), 0.6);
            sheet.FillRect(b.x, b.y, b.w, b.h, Grey(20));
            sheet.FillRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, fill);
            if (row == 0) sheet.HLine(b.x + 1, b.x + b.w - 2, b.y + 1, Shade(fill, 1.4));
            if (numbered) {
                TextStyle s;
                s.px = 10;
                s.colour = Rgb(255, 255, 255);
                s.halo = true;
                DrawTextBox(sheet, std::to_string(c + 1), b, s);
            }
        }
    }
    return sheet;
}

// com_btn.bmp: 22 command faces of 24 x 24 (x 24 i), then the two wide faces of 72 x 24 from x 528.
Image CommandButtons() {
    Image sheet(672, 72, ui::kPanelDark);
    const Faces commands{"攻撃", "射撃", "破壊", "自爆", "武装", "占領", "修復", "補強", "収納", "変形", "陣地",
                         "架橋", "道路", "補給", "妨害", "地雷", "掃海", "搭載", "空挺", "合流", "分散", "解散"};
    Strip(sheet, 0, 24, 24, 0, 24, 48, commands, {}, 10);
    Strip(sheet, 528, 72, 24, 0, 24, 48, {"行動終了", "キャンセル"});
    return sheet;
}

// tool_btn.bmp: the tool window's latch buttons (80 x 24), zoom buttons (40 x 24) and phase buttons (160 x 24).
Image ToolButtons() {
    Image sheet(1400, 72, ui::kPanelDark);
    const Faces latch{"次の部隊", "次の拠点", "ヘックス枠", "地名表示", "国境線", "補給線",
                      "兵器一覧", "地形一覧", "部隊一覧", "国家情報", "条件情報", "ルール情報"};
    for (int i = 0; i < 12; ++i) {
        const int x = i < 2 ? 80 * i : 120 + 80 * i;
        Strip(sheet, x, 80, 24, 0, 24, 48, {latch[static_cast<size_t>(i)]});
    }
    Strip(sheet, 160, 40, 24, 0, 24, 48, {"小", "中", "大"});
    const ButtonLook phase{Rgb(150, 70, 50), Rgb(90, 30, 20), ui::kText};
    Strip(sheet, 1080, 160, 24, 0, 24, 48, {"行動フェイズ終了", "生産フェイズ終了"}, phase);
    return sheet;
}

Image EnvironmentButtons() {
    Image sheet(320, 48, ui::kPanelDark);
    Strip(sheet, 0, 80, 24, 0, 24, 24, {"決定", "キャンセル"});
    Strip(sheet, 160, 160, 24, 0, 24, 0, {"カスタムカラー設定"});
    return sheet;
}

// btn100x26.bmp: normal, pushed, disabled and focus faces stacked 26 pixels apart.
Image PageButtons() {
    const Faces captions{"戻る", "次へ", "開始", "設定変更", "決定", "閉じる"};
    Image sheet(100 * static_cast<int>(captions.size()), 104, ui::kPanelDark);
    for (size_t i = 0; i < captions.size(); ++i) {
        const int x = 100 * static_cast<int>(i);
        DrawTextButton(sheet, {x, 0, 100, 26}, Face::Normal, captions[i]);
        DrawTextButton(sheet, {x, 26, 100, 26}, Face::Pushed, captions[i]);
        DrawTextButton(sheet, {x, 52, 100, 26}, Face::Disabled, captions[i]);
        DrawTextButton(sheet, {x, 78, 100, 26}, Face::Focus, captions[i]);
    }
    return sheet;
}

void SelectionStrip(Image& sheet, Box b) {
    FillGradient(sheet, b, Rgb(60, 110, 170), Rgb(36, 70, 120));
    sheet.HLine(b.x, b.x + b.w - 1, b.y, Rgb(130, 180, 230));
    sheet.HLine(b.x, b.x + b.w - 1, b.y + b.h - 1, Rgb(20, 40, 70));
}

// edit_btn.bmp: the slot and editor dialogs' buttons and the strips of their selected lines.
Image EditButtons() {
    Image sheet(692, 484, ui::kPanelDark);
    // Layer toggles of the production-type editor (48 x 24) and of the roster dialog (44 x 24).
    const Faces layers{"超高空", "高空", "低空", "地上", "海上", "海中"};
    Strip(sheet, 0, 48, 24, 0, 32, 32, layers, {}, 11);
    Strip(sheet, 0, 44, 24, 340, 364, 364, layers, {}, 10);
    // Header buttons of the editor's two lists: y 64 (right list) and y 104 (left list).
    const ButtonLook header{Rgb(96, 104, 120), Rgb(60, 66, 80), ui::kText};
    struct Header {
        int w, x, y;
        const char* caption;
    };
    const Header headers[] = {{118, 0, 64, "兵器タイプ"}, {200, 118, 64, "兵器名"}, {118, 0, 104, "兵器タイプ"},
                              {200, 118, 104, "兵器名"},   {44, 318, 104, "価格"},  {30, 362, 104, "数"},
                              {32, 0, 388, "種"},          {32, 32, 388, "Lv"},     {200, 64, 388, "部隊名"},
                              {44, 264, 388, "価値"}};
    for (const Header& h : headers) Strip(sheet, h.x, h.w, 20, h.y, h.y + 20, h.y + 20, {h.caption}, header, 11);
    // Command buttons, 96 x 32 (normal, pushed and disabled 32 apart).
    struct Command {
        int x, y;
        const char* caption;
    };
    const Command commands[] = {{0, 180, "追加 →"},      {96, 180, "← 削除"},   {192, 180, "兵器詳細"}, {288, 180, "保存"},
                                {384, 180, "閉じる"},     {404, 340, "戻す/削除"}, {308, 340, "閉じる"},  {596, 388, "閉じる"},
                                {500, 388, "部隊詳細"}};
    for (const Command& c : commands) Strip(sheet, c.x, 96, 32, c.y, c.y + 32, c.y + 64, {c.caption});
    // The slot dialogs' 72 x 24 buttons: three per band, bands 72 apart.
    const Faces slotCaptions{"編集", "削除", "閉じる", "読み込み", "書き出し", "決定"};
    for (int i = 0; i < 6; ++i) {
        const int band = 72 * (i / 3);
        Strip(sheet, 424 + 72 * (i % 3), 72, 24, band, band + 24, band + 48, {slotCaptions[static_cast<size_t>(i)]});
    }
    Strip(sheet, 568, 72, 24, 144, 168, 192, {"複製"});
    Strip(sheet, 544, 96, 24, 216, 240, 264, {"一覧出力"});
    // Country choice, 20 x 16.
    for (int c = 0; c < 8; ++c)
        DrawFaceSet(sheet, 500 + 20 * c, 20, 16, 340, 356, 372, [&](Image& img, Box b, Face f) {
            DrawButtonFace(img, b, f, {}, [&](Image& i2, Box in, Rgb) {
                const Rgb colour = f == Face::Disabled ? Shade(Mix(kSideColours[c], Grey(128), 0.7), 0.7) : kSideColours[c];
                i2.FillRect(in.x + 1, in.y + 1, in.w - 2, in.h - 2, colour);
            });
        });
    // Selected-line strips.
    for (const Box& b : {Box{0, 144, 318, 18}, Box{0, 162, 362, 18}, Box{0, 280, 464, 20}, Box{0, 300, 656, 20},
                         Box{0, 320, 232, 20}, Box{0, 428, 308, 18}})
        SelectionStrip(sheet, b);
    return sheet;
}

// list_weap.bmp: the weapon list's header faces (24 high) and its row background at (0, 48).
Image WeaponListParts() {
    Image sheet(472, 66, ui::kPanelDark);
    const ButtonLook header{Rgb(96, 104, 120), Rgb(60, 66, 80), ui::kText};
    const int widths[5] = {120, 200, 40, 48, 64}, xs[5] = {0, 120, 320, 360, 408};
    const char* const captions[5] = {"兵器タイプ", "兵器名", "機数", "価格", "生産"};
    for (int i = 0; i < 5; ++i) Strip(sheet, xs[i], widths[i], 24, 0, 24, 24, {captions[i]}, header);
    FillGradient(sheet, {0, 48, 472, 18}, Rgb(232, 236, 242), Rgb(214, 220, 230));
    sheet.HLine(0, 471, 65, Rgb(180, 186, 198));
    return sheet;
}

// A caption of a dialog picture at its place.
struct Caption {
    Box box;
    const char* text;
};

// A dialog picture without a title whose program writes its values from the top: panel, captions and
// the sunken wells the values are written into.
void ValueDialogPicture(Image& sheet, Box area, const std::vector<Caption>& captions, const std::vector<Box>& wells) {
    DrawPanelBackground(sheet, area);
    sheet.FrameRect(area.x, area.y, area.w, area.h, ui::kFrame);
    for (const Box& well : wells) DrawSunkenBox(sheet, {area.x + well.x, area.y + well.y, well.w, well.h});
    for (const Caption& c : captions) DrawCaption(sheet, c.text, {area.x + c.box.x, area.y + c.box.y, c.box.w, c.box.h});
}

// income.bmp: the income notice (264 x 168), its OK button (112 x 32 at x 264) and the owner bars
// (128 x 10 at x 264, y 64 + 10 k; k 0 no owner, k 1..8 countries). The program writes the income at
// y 12, the funds at y 36 and the rate at y 60, right-aligned to x 252.
Image IncomeParts() {
    Image sheet(392, 168, ui::kPanelDark);
    ValueDialogPicture(sheet, {0, 0, 264, 168},
                       {{{16, 11, 110, 14}, "今回の収入"}, {{16, 35, 110, 14}, "軍資金"}, {{16, 59, 110, 14}, "相場"},
                        {{16, 96, 120, 14}, "収入フェイズ"}},
                       {{140, 9, 116, 18}, {140, 33, 116, 18}, {196, 57, 60, 18}});
    Strip(sheet, 264, 112, 32, 0, 32, 32, {"OK"});
    for (int k = 0; k <= 8; ++k) {
        const Rgb colour = k == 0 ? Grey(170) : kSideColours[k - 1];
        FillGradient(sheet, {264, 64 + 10 * k, 128, 10}, Shade(colour, 1.2), Shade(colour, 0.7));
    }
    return sheet;
}

// filltroop.bmp / supplytroop.bmp: the dialog picture at (0, 0) and its buttons from x 288.
Image TroopServiceParts(bool fill) {
    const int pictureHeight = fill ? 264 : 160;
    Image sheet(496, fill ? 264 : 228, ui::kPanelDark);
    // The program draws the icon at (12, 14 or 20), the names from x 84, the members now from y 52 and
    // after the service from y 116, and the cost and the funds left on one row (y 168, or y 64).
    if (fill)
        ValueDialogPicture(sheet, {0, 0, 288, pictureHeight},
                           {{{4, 54, 34, 14}, "現在"}, {{0, 118, 40, 14}, "補充後"}, {{4, 166, 34, 14}, "費用"},
                            {{140, 166, 42, 14}, "残金"}},
                           {{10, 12, 36, 36}, {80, 10, 200, 16}, {80, 30, 200, 16}, {36, 165, 44, 18}, {180, 165, 62, 18}});
    else
        ValueDialogPicture(sheet, {0, 0, 288, pictureHeight}, {{{4, 62, 34, 14}, "費用"}, {{140, 62, 42, 14}, "残金"}},
                           {{10, 18, 36, 36}, {80, 14, 200, 16}, {80, 38, 200, 16}, {36, 61, 44, 18}, {180, 61, 62, 18}});
    if (fill) sheet.HLine(8, 279, 110, ui::kFrame);
    Strip(sheet, 288, 72, 24, 84, 108, 132, fill ? Faces{"修理", "補充"} : Faces{"燃料", "弾薬"});
    Strip(sheet, 288, 96, 24, 156, 180, 204, {fill ? "修理と補充" : "燃料と弾薬"});
    Strip(sheet, 288, 104, 28, 0, 28, 56, {"決定", "キャンセル"});
    return sheet;
}

Image EndButtons() {
    Image sheet(264, 96, ui::kPanelDark);
    Strip(sheet, 0, 88, 32, 0, 32, 64, {"戻る", "次へ", "閉じる"});
    return sheet;
}

Image AutoMoveButtons() {
    Image sheet(368, 48, ui::kPanelDark);
    Strip(sheet, 0, 64, 24, 0, 24, 0, {"編成開始", "編成確定", "目標指定"}, {}, 11);
    Strip(sheet, 192, 88, 24, 0, 24, 0, {"自動移動", "編成取消"});
    return sheet;
}

Image MergeButtons() {
    Image sheet(216, 48, ui::kPanelDark);
    Strip(sheet, 0, 20, 20, 0, 20, 0, {"←", "→"});
    Strip(sheet, 40, 88, 24, 0, 24, 0, {"決定", "キャンセル"});
    return sheet;
}

// change_btn.bmp: the four pack panels (264 x 192, chosen ones at y 192), the armament table's highlight
// strips (704 x 16 from y 384) and the dialog's buttons (144 x 40 from y 480).
Image ArmChangeParts() {
    Image sheet(1056, 560, ui::kPanelDark);
    for (int pack = 0; pack < 4; ++pack)
        for (int chosen = 0; chosen < 2; ++chosen) {
            const Box area{264 * pack, 192 * chosen, 264, 192};
            DrawPanelBackground(sheet, area);
            const Rgb frame = chosen ? ui::kAccent : ui::kFrame;
            sheet.FrameRect(area.x, area.y, area.w, area.h, frame);
            sheet.FrameRect(area.x + 1, area.y + 1, area.w - 2, area.h - 2, chosen ? ui::kAccent : ui::kPanelDark);
            TextStyle t;
            t.px = 13;
            t.bold = true;
            t.colour = chosen ? ui::kAccent : ui::kText;
            DrawTextBox(sheet, "武装パック" + std::to_string(pack + 1), {area.x + 8, area.y + 6, 160, 18}, t, Align::Left);
            DrawCaption(sheet, "武装", {area.x + 8, area.y + 32, 96, 14});
            DrawCaption(sheet, "弾数", {area.x + 210, area.y + 32, 48, 14}, Align::Centre);
            for (int i = 0; i < 5; ++i) sheet.HLine(area.x + 8, area.x + 255, area.y + 63 + 16 * i, ui::kPanelLight);
            DrawCaption(sheet, "耐久度", {area.x + 8, area.y + 132, 64, 12});
            DrawCaption(sheet, "燃料", {area.x + 130, area.y + 132, 50, 12});
            DrawCaption(sheet, "移動力", {area.x + 8, area.y + 152, 64, 12});
            DrawCaption(sheet, "高速移動", {area.x + 130, area.y + 152, 78, 12});
            DrawCaption(sheet, "ECM回避", {area.x + 8, area.y + 172, 64, 12});
        }
    for (int s = 0; s < 5; ++s) {
        const Box b{0, 384 + 16 * s, 704, 16};
        FillGradient(sheet, b, Rgb(46, 96, 128), Rgb(26, 58, 84));
        sheet.HLine(b.x, b.x + b.w - 1, b.y, Rgb(100, 170, 210));
    }
    Strip(sheet, 0, 144, 40, 480, 520, 520, {"武装パック1", "武装パック2", "武装パック3", "武装パック4", "決定", "キャンセル"}, {}, 13);
    return sheet;
}

}  // namespace

namespace {

void AddSkinPictures(Catalogue& catalogue) {
    catalogue.Bmp("cmark18_14.bmp", BmpDepth::Rgb24, [] { return CountryMarks(false); });
    catalogue.Bmp("cmark_num18_14.bmp", BmpDepth::Rgb24, [] { return CountryMarks(true); });
    catalogue.Bmp("btn24x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(24, 20, {"No", "種", "ﾀｰﾝ"}); });
    catalogue.Bmp("btn28x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(28, 20, {"Lv"}); });
    catalogue.Bmp("btn32x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(32, 20, {"機数", "疲労", "燃料"}); });
    catalogue.Bmp("btn48x16.bmp", BmpDepth::Rgb24, [] {
        Image sheet(192, 48, ui::kPanelDark);
        Strip(sheet, 0, 48, 16, 0, 16, 32, {"詳細", "改名", "表示", "解散"}, {}, 11);
        return sheet;
    });
    catalogue.Bmp("btn48x20.bmp", BmpDepth::Rgb24, [] {
        Image sheet(288, 60, ui::kPanelDark);
        const ButtonLook header{Rgb(96, 104, 120), Rgb(60, 66, 80), ui::kText};
        Strip(sheet, 0, 48, 20, 0, 20, 40, {"価格", "機数", "燃料", "弾薬", "状態", "座標"}, header);
        return sheet;
    });
    catalogue.Bmp("btn68x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(68, 20, {"価格"}); });
    catalogue.Bmp("btn96x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(96, 20, {"項目"}); });
    catalogue.Bmp("btn228x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(228, 20, {"兵器名", "部隊名"}); });
    catalogue.Bmp("btn272x20.bmp", BmpDepth::Rgb24, [] { return HeaderStrip(272, 20, {"名前"}); });
    catalogue.Bmp("com_btn.bmp", BmpDepth::Rgb24, CommandButtons);
    catalogue.Bmp("tool_btn.bmp", BmpDepth::Rgb24, ToolButtons);
    catalogue.Bmp("env_btn.bmp", BmpDepth::Rgb24, EnvironmentButtons);
    catalogue.Bmp("btn100x26.bmp", BmpDepth::Rgb24, PageButtons);
    catalogue.Bmp("edit_btn.bmp", BmpDepth::Rgb24, EditButtons);
    catalogue.Bmp("list_weap.bmp", BmpDepth::Rgb24, WeaponListParts);
    catalogue.Bmp("income.bmp", BmpDepth::Rgb24, IncomeParts);
    catalogue.Bmp("filltroop.bmp", BmpDepth::Rgb24, [] { return TroopServiceParts(true); });
    catalogue.Bmp("supplytroop.bmp", BmpDepth::Rgb24, [] { return TroopServiceParts(false); });
    catalogue.Bmp("end_btn.bmp", BmpDepth::Rgb24, EndButtons);
    catalogue.Bmp("automove_sub.bmp", BmpDepth::Rgb24, AutoMoveButtons);
    catalogue.Bmp("btn_merge.bmp", BmpDepth::Rgb24, MergeButtons);
    catalogue.Bmp("change_btn.bmp", BmpDepth::Rgb24, ArmChangeParts);
}

const PictureFamily family("skins", AddSkinPictures);

}  // namespace
