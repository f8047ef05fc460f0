// env.bmp: the face of the environment settings dialog, 456 x 600. Every caption stands here, right of
// where the dialog places its check box, radio button, slider or edit, and the right and bottom bands
// hold the dark dots the dialog's dithered shadow shows. The body is one flat colour, since the dialog
// paints its sliders' ground with the colour of pixel (0, 0).
#include "catalogue.h"
#include "paint.h"

namespace {

constexpr int kWidth = 456, kHeight = 600;
constexpr int kBodyW = 448, kBodyH = 592;
constexpr Rgb kShadow{16, 18, 24};

// A caption of a control whose box is at (x, y): the text starts after the box.
struct Caption {
    int x, y;
    const char* text;
};

const Caption kControlCaptions[] = {
    {52, 49, "アイコン"}, {124, 49, "写真"},
    {24, 67, "部隊数を表示"}, {24, 85, "爆発アニメーション"}, {24, 103, "地名を表示"},
    {124, 119, "小"}, {172, 119, "大"},
    {24, 137, "勝利条件地点名を表示"}, {124, 153, "小"}, {172, 153, "大"},
    {24, 171, "補給線を表示"}, {24, 189, "夜間を表示"}, {24, 207, "移動中の戦闘を表示"},
    {24, 225, "レベル効果を表示"},
    {24, 278, "収入を表示"}, {24, 296, "生産画面を表示"}, {24, 314, "回避を表示"},
    {24, 332, "ターン終了を表示"}, {24, 350, "補給を確認"},
    {14, 382, "戦闘を表示する"}, {52, 415, "リアルタイム"}, {52, 433, "結果のみ"},
    {52, 469, "自国の戦闘"}, {52, 487, "すべての戦闘"},
    {14, 508, "攻撃時に武装を選ぶ"}, {14, 532, "迎撃を確認する"},
    {232, 31, "BGMを再生"}, {232, 49, "効果音を再生"}, {232, 67, "チャイムを再生"},
    {232, 87, "資金が減ったら警告"},
    {248, 224, "自由"}, {312, 224, "固定"},
    {248, 264, "全部"}, {312, 264, "一部"}, {376, 264, "なし"},
    {222, 286, "表示方法の変更"},
    {232, 339, "自動保存"}, {338, 339, "国別"}, {232, 359, "履歴ファイルを書く"},
    {320, 398, "固定"}, {384, 398, "浮動"}, {320, 418, "左"}, {384, 418, "右"},
    {232, 440, "部隊の情報を表示"}, {232, 460, "地形の情報を表示"},
    {232, 500, "通信の記録を残す"},
    {250, 534, "60"}, {288, 534, "120"}, {326, 534, "180"}, {364, 534, "240"}, {402, 534, "300"},
};

// Labels in front of a row of controls, and the headings of the groups.
const Caption kLabels[] = {
    {24, 49, "部隊"}, {60, 119, "文字"}, {60, 153, "文字"}, {36, 399, "表示方法"}, {36, 451, "表示範囲"},
    {240, 108, "警告額"}, {240, 152, "BGM"}, {240, 170, "効果音"}, {240, 480, "表示時間"},
    {240, 398, "配置"}, {240, 418, "位置"},
};

const Caption kHeadings[] = {
    {14, 30, "マップ表示"}, {14, 258, "お知らせ"}, {14, 364, "戦闘"},
    {222, 12, "サウンド"}, {222, 134, "音量"}, {222, 206, "部隊コマンド窓の位置"}, {222, 246, "移動の表示"},
    {222, 320, "保存"}, {222, 380, "情報パネル"}, {222, 518, "通信切断までの時間（秒）"},
};

void DrawEnvironmentText(Image& image, const Caption& c, int boxWidth, Rgb colour, double px, bool bold) {
    TextStyle style;
    style.px = px;
    style.colour = colour;
    style.bold = bold;
    DrawTextBox(image, c.text, {c.x + boxWidth, c.y - 1, 200, 16}, style, Align::Left);
}

Image EnvironmentFace() {
    Image image(kWidth, kHeight, ui::kPanel);
    // Shadow bands: only every other pixel shows through the window's region.
    image.FillRect(kBodyW, 0, kWidth - kBodyW, kHeight, kShadow);
    image.FillRect(0, kBodyH, kWidth, kHeight - kBodyH, kShadow);
    image.FillRect(0, 0, kBodyW, kBodyH, ui::kPanel);
    // Framed inside its edge: pixel (0, 0) keeps the ground colour.
    image.FrameRect(2, 2, kBodyW - 4, kBodyH - 4, ui::kFrame);
    image.FrameRect(3, 3, kBodyW - 6, kBodyH - 6, ui::kPanelLight);
    // The two columns and the row of buttons.
    image.VLine(214, 10, 550, ui::kPanelLight);
    image.HLine(10, kBodyW - 11, 552, ui::kPanelLight);
    DrawEnvironmentText(image, {8, 6, "環境設定"}, 0, ui::kAccent, 13, true);
    for (const Caption& c : kHeadings) {
        DrawEnvironmentText(image, c, 0, ui::kCaption, 12, true);
        image.HLine(c.x, c.x + 190, c.y + 15, Shade(ui::kCaption, 0.6));
    }
    for (const Caption& c : kLabels) DrawEnvironmentText(image, c, 0, ui::kTextDim, 12, false);
    for (const Caption& c : kControlCaptions) DrawEnvironmentText(image, c, 16, ui::kText, 12, false);
    return image;
}

void AddEnvironmentPictures(Catalogue& catalogue) { catalogue.Bmp("env.bmp", BmpDepth::Rgb24, EnvironmentFace); }

const PictureFamily family("environment dialog", AddEnvironmentPictures);

}  // namespace
