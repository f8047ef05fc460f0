// The pictures of the announcements, the result window, the briefing and the title: each has the size
// its window cuts from it, its cells are drawn, and keyed pictures keep their key apart from the picture.
// Every picture of the data set also loads with the program's own bitmap loader at its stated size.
#include "picture_file.h"

#include "bitmap.h"
#include "data_path.h"
#include "error.h"
#include "folder_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Sized {
    const char* file;
    int width, height;
};

// Sizes as the windows use them: the announcements' 168-pixel rows for terrain ids 31..51, the
// end-of-country picture's five 268-pixel rows, the result window's 640 x 520 pages, the booklet's
// 640 x 480 pages, the title's 800 x 600 and the environment dialog's face.
const Sized kScreens[] = {
    {"occupation.bmp", 224, 21 * 168}, {"destruction.bmp", 224, 21 * 168}, {"repair.bmp", 224, 21 * 168},
    {"reinforcement.bmp", 224, 21 * 168}, {"end_s.bmp", 336, 5 * 268},   {"ejinei.bmp", 608, 477},
    {"sejinei.bmp", 608, 438},           {"end1_bg1.bmp", 640, 520},     {"end2_bg1.bmp", 640, 520},
    {"end3_bg1.bmp", 640, 520},          {"end1_bg2.bmp", 640, 520},     {"end2_bg2.bmp", 640, 520},
    {"end3_bg2.bmp", 640, 520},          {"evaluation.bmp", 320, 64},    {"emblem.bmp", 320, 6 * 240},
    {"rank.bmp", 64, 6 * 64},            {"end_camptitle.bmp", 480, 56}, {"end_campt.bmp", 150, 6 * 43},
    {"staff.bmp", 480, 3320},            {"end.bmp", 320, 120},          {"news.bmp", 640, 480},
    {"news2.bmp", 606, 66},              {"mission1.bmp", 640, 480},     {"mission2.bmp", 640, 480},
    {"title_0.bmp", 800, 600},           {"title_1.bmp", 800, 600},      {"env.bmp", 456, 600},
};

std::string BmpPath(const std::string& name) { return ProgramFolder() + "bmp\\" + name; }

int CountColour(const PictureFile& p, int x, int y, int w, int h, PictureColour c)
{
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += p.At(i, j) == c;
    return n;
}

TEST(ScreenPictureTest, EachHasItsSizeAndIsDrawn)
{
    for (const Sized& s : kScreens) {
        const PictureFile p(BmpPath(s.file));
        ASSERT_EQ(p.Error(), "") << s.file;
        EXPECT_EQ(p.Width(), s.width) << s.file;
        EXPECT_EQ(p.Height(), s.height) << s.file;
        EXPECT_EQ(p.BitsPerPixel(), 24) << s.file;
        EXPECT_TRUE(ShowsMoreThanOneColour(p, 0, 0, p.Width(), p.Height())) << s.file;
    }
}

TEST(ScreenPictureTest, AnnouncementRowsShowTheirBuildingAndAnEmptyBarSlot)
{
    for (const char* file : {"occupation.bmp", "destruction.bmp", "repair.bmp", "reinforcement.bmp"}) {
        const PictureFile p(BmpPath(file));
        ASSERT_EQ(p.Error(), "") << file;
        for (int row = 0; row < 21; ++row) {
            const int y = 168 * row;
            EXPECT_TRUE(ShowsMoreThanOneColour(p, 60, y + 32, 104, 96)) << file << " row " << row;
            // The bar slot is one flat colour, so the filled bar drawn over it reads at any width.
            EXPECT_FALSE(ShowsMoreThanOneColour(p, 89, y + 152, 30, 8)) << file << " row " << row;
        }
    }
    const PictureFile gameOver(BmpPath("end_s.bmp"));
    for (int kind = 0; kind < 5; ++kind) {
        // The band of the country's name and sentence is dark under the white text.
        const PictureColour band = gameOver.At(150, 268 * kind + 240);
        EXPECT_LT(band.r + band.g + band.b, 3 * 64) << "kind " << kind;
    }
}

TEST(ScreenPictureTest, KeyedPicturesKeepTheirKeyApart)
{
    // Magenta is the key of the heading, emblems, level icons, staff roll and closing word: each shows
    // key and picture; the evaluation backgrounds are keyed by black and have none.
    for (const char* file : {"evaluation.bmp", "emblem.bmp", "rank.bmp", "staff.bmp", "end.bmp"}) {
        const PictureFile p(BmpPath(file));
        ASSERT_EQ(p.Error(), "") << file;
        const int keys = CountColour(p, 0, 0, p.Width(), p.Height(), kKeyColour);
        EXPECT_GT(keys, 0) << file;
        EXPECT_LT(keys, p.Width() * p.Height()) << file;
    }
    for (const char* file : {"end1_bg2.bmp", "end2_bg2.bmp", "end3_bg2.bmp"}) {
        const PictureFile p(BmpPath(file));
        EXPECT_EQ(CountColour(p, 0, 0, p.Width(), p.Height(), PictureColour{0, 0, 0}), 0) << file;
    }
}

TEST(ScreenPictureTest, EveryPictureLoadsWithTheProgramsBitmapLoader)
{
    int loaded = 0;
    for (const char* folder : {"bmp\\", "munit\\"}) {
        ForEachFileMatching(ProgramFolder() + folder + "*.bmp", [&](const char* name) {
            const std::string path = ProgramFolder() + folder + name;
            const PictureFile header(path);
            qfCBitmap bitmap;
            try {
                bitmap.LoadFromFile(path.c_str(), 0);
            } catch (qfCError* error) {
                ADD_FAILURE() << path << ": " << error->GetCaption();
                delete error;
                return;
            }
            const SIZE size = bitmap.GetSize();
            EXPECT_EQ(size.cx, header.Width()) << path;
            EXPECT_EQ(size.cy, header.Height()) << path;
            ++loaded;
        });
    }
    EXPECT_GT(loaded, 150);
}

}  // namespace
