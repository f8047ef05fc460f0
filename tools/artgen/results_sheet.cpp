// senka.bmp: the battle results sheet. Four blocks (turns, funds, troops, buildings) with a heading
// each and three captioned rows; the program prints black figures into the light boxes at x 133..205.
#include "catalogue.h"
#include "paint.h"

namespace {

constexpr Rgb kFigureBox{228, 232, 238};

struct SheetBlock {
    const char* heading;
    const char* rows[3];
};

const SheetBlock kBlocks[4] = {
    {"ターン", {"制限ターン", "現在ターン", "残りターン"}},
    {"資金", {"総収入", "総支出", "収支"}},
    {"部隊", {"獲得機数", "損失機数", "機数収支"}},
    {"拠点", {"全拠点数", "他勢力拠点", "自勢力拠点"}},
};

Image ResultsSheet() {
    Image image(216, 376, ui::kPanel);
    DrawPanelBackground(image, {0, 0, 216, 376});
    for (int block = 0; block < 4; ++block) {
        const int top = 92 * block;
        DrawTextBox(image, kBlocks[block].heading, {8, top + 8, 200, 18}, {13, ui::kAccent, true}, Align::Left);
        for (int row = 0; row < 3; ++row) {
            const int y = top + 32 + 20 * row;
            DrawTextBox(image, kBlocks[block].rows[row], {14, y, 112, 16}, {12, ui::kText}, Align::Left);
            DrawSunkenBox(image, {130, y - 1, 78, 18}, kFigureBox);
        }
    }
    return image;
}

void AddResultsSheetPictures(Catalogue& catalogue) {
    catalogue.Bmp("senka.bmp", BmpDepth::Rgb24, ResultsSheet);
}

const PictureFamily family("battle results sheet", AddResultsSheetPictures);

}  // namespace
