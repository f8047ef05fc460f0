// Backgrounds of the windows that open with the main window: the map's empty background, the quick
// information popups, the information panel, the tool window and the unit command window. Captions sit
// beside the places where the windows write their values.
#include <string>
#include <vector>

#include "catalogue.h"
#include "hex_cell.h"
#include "paint.h"
#include "pen.h"

namespace {

struct Caption {
    int x, y, w, h;
    const char* text;
    Align align = Align::Left;
};

void Captions(Image& image, const std::vector<Caption>& captions, double px = 12) {
    for (const Caption& c : captions) DrawCaption(image, c.text, {c.x, c.y, c.w, c.h}, c.align, px);
}

// bg.bmp: the map window's empty background, tiled: a faint hex lattice on deep slate.
Image MapBackground() {
    const int d = 32;
    Image tile(2 * d, 3 * d / 2, Rgb(22, 28, 38));
    for (int row = -1; row < 3; ++row)
        for (int col = -1; col < 3; ++col) {
            const int x = d * col + (d / 2) * (row & 1), y = row * (3 * d / 4);
            for (int b = 0; b < d; ++b)
                for (int a = 0; a < d; ++a)
                    if (IsHexFramePixel(d, a, b)) {
                        const int px = ((x + a) % tile.Width() + tile.Width()) % tile.Width();
                        const int py = ((y + b) % tile.Height() + tile.Height()) % tile.Height();
                        tile.Set(px, py, Rgb(34, 44, 58));
                    }
        }
    return tile;
}

void PopupFrame(Image& image) {
    image.Fill(Rgb(20, 26, 36));
    image.FrameRect(0, 0, image.Width(), image.Height(), ui::kFrame);
    image.FrameRect(1, 1, image.Width() - 2, image.Height() - 2, Rgb(50, 62, 82));
}

void TroopRows(Image& image) {
    for (int layer = 0; layer < 6; ++layer) {
        const int y = 4 + 18 * layer;
        image.FillRect(12, y, 18, 18, Rgb(30, 38, 52));
        image.HLine(30, 221, y + 17, Rgb(40, 50, 66));
    }
}

void TerrainRows(Image& image, int y0) {
    image.FillRect(3, y0 - 1, 18, 18, Rgb(30, 38, 52));
    Captions(image, {{4, y0 + 20, 30, 14, "空挺"}, {70, y0 + 20, 34, 14, "ヘリ"}, {150, y0 + 20, 44, 14, "VTOL"}}, 11);
}

// quicktroop.bmp, quickland.bmp, quicktroopland.bmp: the hover popups. The terrain rows of the third
// start at y 112, under the six troop rows, so that picture is taller than the other two.
Image QuickInfo(bool troops, bool terrain) {
    Image image(226, troops && terrain ? 150 : 118);
    PopupFrame(image);
    if (troops) TroopRows(image);
    if (terrain) TerrainRows(image, troops ? 112 : 4);
    if (troops && terrain) image.HLine(4, 221, 109, ui::kFrame);
    return image;
}

void MinimapArea(Image& image) {
    image.FillRect(6, 6, 132, 132, ui::kFrame);
    image.FillRect(8, 8, 128, 128, Rgb(0, 0, 0));
}

// panel_bg.bmp / panel_bg_e.bmp: the information panel, 216 wide; simple mode moves the header up
// and has no sight row.
Image InfoPanel(bool simple) {
    const int height = simple ? 640 : 676;
    Image image(216, height);
    DrawPanelBackground(image, {0, 0, 216, height});
    MinimapArea(image);
    if (!simple) Captions(image, {{2, 144, 28, 20, "索敵"}}, 11);
    Captions(image, {{2, simple ? 144 : 168, 28, 20, "部隊"}}, 11);
    // The column captions of the jamming and interception rows fill the 8 pixels between the third
    // map-mode button (y 48..68) and the rows (from y 76).
    Captions(image, {{144, 68, 32, 8, "妨害", Align::Centre}, {176, 68, 32, 8, "迎撃", Align::Centre}}, 8);
    const int t = simple ? 26 : 0;  // simple mode lifts texts by 26
    const int headerTop = simple ? 172 : 196, headerBottom = simple ? 240 : 260;
    DrawSunkenBox(image, {4, headerTop, 208, headerBottom - headerTop});
    Captions(image, {{10, 206 - t, 40, 12, "ターン"}, {10, 226 - t, 40, 12, "資金"}});
    if (!simple) Captions(image, {{136, 226, 32, 12, "相場"}});
    const int unitTop = simple ? 249 : 265, unitBottom = simple ? 536 : 540;
    DrawSunkenBox(image, {4, unitTop, 208, unitBottom - unitTop});
    const int u = simple ? 16 : 0;  // simple mode lifts the unit rows by 16
    Captions(image, {{70, 312 - u, 38, 12, "燃料"}, {138, 292 - u, 34, 12, "機数"}}, 11);
    if (!simple) Captions(image, {{158, 312, 32, 12, "疲労"}}, 11);
    Captions(image, {{10, 424 - u, 60, 12, "武装"}, {112, 424 - u, 30, 12, "用途"}, {150, 424 - u, 24, 12, "射程"},
                     {180, 424 - u, 26, 12, "弾数"}},
             11);
    image.HLine(10, 205, 437 - u, ui::kPanelLight);
    const int terrainTop = 546, terrainBottom = simple ? 636 : 672;
    DrawSunkenBox(image, {4, terrainTop, 208, terrainBottom - terrainTop});
    Captions(image, {{140, 552, 36, 12, "収入"}, {60, 572, 44, 12, "視界"}}, 11);
    if (!simple)
        Captions(image, {{60, 592, 44, 12, "防御"}, {10, 612, 64, 12, "占領度"}, {10, 632, 64, 12, "耐久度"}}, 11);
    image.FillRect(10, 572, 36, 36, Rgb(16, 20, 28));
    return image;
}

Image PanelUnder() {
    Image image(216, 32);
    DrawPanelBackground(image, {0, 0, 216, 32});
    return image;
}

// A shaped floating window: the body, and a dark band right and below for its dithered shadow.
Image FloatingWindow(int width, int height, const char* title) {
    Image image(width + 8, height + 8, Rgb(0, 0, 0));
    DrawPanelBackground(image, {0, 0, width, height});
    image.FrameRect(0, 0, width, height, ui::kFrame);
    image.FrameRect(1, 1, width - 2, height - 2, ui::kPanelDark);
    TextStyle s;
    s.px = 10;
    s.colour = ui::kTextDim;
    DrawTextBox(image, title, {width - 40, height - 14, 36, 12}, s, Align::Right);
    return image;
}

Image ToolWindow() { return FloatingWindow(168, 216, "TOOL"); }

Image CommandWindow() {
    Image image = FloatingWindow(168, 208, "");
    // Row captions beside the command buttons (rows at y 12, 48, 84, 108 and 144).
    Captions(image, {{4, 12, 32, 24, "戦闘"}, {4, 48, 32, 24, "拠点"}, {4, 84, 32, 24, "工作"}, {4, 108, 32, 24, "支援"},
                     {4, 144, 32, 24, "編成"}},
             11);
    for (int y : {42, 78, 138, 170}) image.HLine(6, 161, y, ui::kPanelLight);
    return image;
}

}  // namespace

namespace {

void AddWindowPictures(Catalogue& catalogue) {
    catalogue.Bmp("bg.bmp", BmpDepth::Rgb24, MapBackground);
    catalogue.Bmp("quicktroop.bmp", BmpDepth::Rgb24, [] { return QuickInfo(true, false); });
    catalogue.Bmp("quickland.bmp", BmpDepth::Rgb24, [] { return QuickInfo(false, true); });
    catalogue.Bmp("quicktroopland.bmp", BmpDepth::Rgb24, [] { return QuickInfo(true, true); });
    catalogue.Bmp("panel_bg.bmp", BmpDepth::Rgb24, [] { return InfoPanel(false); });
    catalogue.Bmp("panel_bg_e.bmp", BmpDepth::Rgb24, [] { return InfoPanel(true); });
    catalogue.Bmp("panel_under.bmp", BmpDepth::Rgb24, PanelUnder);
    catalogue.Bmp("tool_bg.bmp", BmpDepth::Rgb24, ToolWindow);
    catalogue.Bmp("com_bg.bmp", BmpDepth::Rgb24, CommandWindow);
}

const PictureFamily family("windows", AddWindowPictures);

}  // namespace
