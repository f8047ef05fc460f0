// Button skins: the latch, faces by state, the drop of early clicks, numbers, and the default strips.
#include "bitmap.h"
#include "bmp_fixture.h"
#include "error.h"
#include "file.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "skin_button.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace {

// COLORREF keeps red in the lowest byte, while the fixture's pixel values below keep it in the
// highest: 0xFF0000 there is RED here.
const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF GREY = RGB(64, 64, 64);

// A fixture program folder whose bmp folder holds a strip with red normal and blue pushed faces.
class SkinFolder {
public:
    // The strip: rows [0, split) blue, [split, height) red.
    SkinFolder(const char* strip, int width, int height, int split)
    {
        // The folder has to exist before the strip can be written into it.
        CreateDirectoryA(dir.File("bmp").c_str(), nullptr);
        BmpFixture bmp;
        bmp.width = width;
        bmp.height = height;
        bmp.bits = 24;
        bmp.pixel = [split](int, int y) { return y < split ? 0x0000FFu : 0xFF0000u; };
        dir.Write((std::string("bmp\\") + strip).c_str(), bmp.Build());
        OverrideProgramFolder(dir.Path());
    }
    // This body runs before the member dir is destroyed, so the override is replaced while the
    // folder still exists.
    ~SkinFolder() { OverrideProgramFolder(""); }

private:
    TempDir dir;
};

} // namespace

TEST(SkinButton, LatchKeepsThePushedFaceForOneDraw)
{
    // Declared before the buttons, since they load their strip while they are constructed.
    SkinFolder folder("cmark18_14.bmp", 36, 28, 14);   // pushed at row 0, normal at row 14
    RecordingWindow parent;
    auto* button = new VRHCCountryMarkButton(&parent, 0, 700, 0, 0);
    ASSERT_TRUE(button->latchOption);
    // This draw uses up the button's first one, which is never held back; without it the latch
    // below would have no effect.
    EXPECT_EQ(ItemDrawing(*button, 0).At(5, 5), RED);
    EXPECT_EQ(ItemDrawing(*button, ODS_SELECTED).At(5, 5), BLUE);
    // Releasing the mouse sets the latch: the next unpressed draw is skipped, so the pushed face
    // stays visible a little longer. ItemDrawing starts from a black ground, so a skipped draw
    // reads as black.
    SendMessageA(button->GetHandle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(ItemDrawing(*button, 0).At(5, 5), RGB(0, 0, 0));   // nothing drawn: the pushed face stays
    EXPECT_EQ(ItemDrawing(*button, 0).At(5, 5), RED);             // the latch lasted one draw

    // The very first draw happens even when latched.
    auto* fresh = new VRHCCountryMarkButton(&parent, 1, 701, 30, 0);
    SendMessageA(fresh->GetHandle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(ItemDrawing(*fresh, 0).At(5, 5), RED);
}

TEST(SkinButton, DisabledStateOfSkinsWithoutADisabledFace)
{
    {
        // Each block has its own folder, so the second strip takes over the override after the
        // first is gone.
        SkinFolder folder("cmark18_14.bmp", 36, 28, 14);
        RecordingWindow parent;
        auto* recipient = new VRHCRecipientMarkButton(&parent, 0, 702, 0, 0);
        EXPECT_EQ(recipient->disabledFace, nullptr);
        // With no disabled face to show, the button falls back to the normal one.
        EXPECT_EQ(ItemDrawing(*recipient, ODS_DISABLED).At(5, 5), RED);
    }
    {
        // Panel 30: the disabled face is the normal one (row 0); pushed at row 20.
        SkinFolder folder("panel_btn.bmp", 240, 40, 20);
        RecordingWindow parent;
        auto* panel = new VRHCPanelButton30(&parent, 0, 703, 0, 0);
        const COLORREF normal = ItemDrawing(*panel, 0).At(5, 5);
        // This strip has its normal face on top, so the colours are the other way round from the
        // strips above: blue is normal and red is pushed.
        EXPECT_EQ(normal, BLUE);
        EXPECT_EQ(ItemDrawing(*panel, ODS_DISABLED).At(5, 5), normal);
        EXPECT_EQ(ItemDrawing(*panel, ODS_SELECTED).At(5, 5), RED);
    }
}

TEST(SkinButton, ClicksQueuedBeforeTheButtonsAppearAreDropped)
{
    SkinFolder folder("btn24x20.bmp", 48, 40, 20);
    RecordingWindow parent;
    auto* button = new VRHCButton24x20(&parent, 0, 704, 0, 0);
    // Hidden first, so that the later SW_SHOW is a real change from hidden to visible; that change
    // is what drops the clicks.
    ShowWindow(button->GetHandle(), SW_HIDE);
    // Posted to the parent, not to the button: clicks waiting for other windows are dropped as
    // well.
    PostMessageA(parent.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(parent.GetHandle(), WM_USER + 1, 0, 0);
    ShowWindow(button->GetHandle(), SW_SHOW);
    MSG message;
    // The null window makes the peek cover the whole thread's queue, and PM_NOREMOVE leaves it as
    // it is.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));   // others stay
}

TEST(SkinButton, MissingStripIsShownAndTheButtonDrawsNothing)
{
    TempDir empty;
    OverrideProgramFolder(empty.Path());
    // The script has to be running before the button is made, because the constructor loads the
    // strip and reports the failure in a message box.
    MessageBoxScript::Begin(IDOK);
    RecordingWindow parent;
    auto* button = new VRHCEndButton(&parent, 0, 705, 0, 0);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ファイルのオープンに失敗しました");
    EXPECT_NE(boxes[0].caption.find("bmp\\end_btn.bmp"), std::string::npos);
    // 88 * 32 is the whole drawing, so not one pixel was touched.
    EXPECT_EQ(ItemDrawing(*button, 0, 88, 32).Count(RGB(0, 0, 0)), 88 * 32);
    OverrideProgramFolder("");
}

TEST(SkinButton, NumberedCommandButtonWritesItsNumberInWhite)
{
    TempDir dir;
    CreateDirectoryA(dir.File("bmp").c_str(), nullptr);
    BmpFixture strip;
    strip.width = 48;
    strip.height = 72;
    strip.bits = 24;
    // The same grey in all three channels, so byte order does not matter and white can only come
    // from the number.
    strip.pixel = [](int, int) { return 0x404040u; };
    dir.Write("bmp\\com_btn.bmp", strip.Build());
    OverrideProgramFolder(dir.Path());
    RecordingWindow parent;
    auto* button = new VRHCNumberedCommandButton(&parent, 0, 706, 0, 0);
    // The number stays off until showNumber is set.
    EXPECT_EQ(ItemDrawing(*button, 0).Count(RGB(255, 255, 255)), 0);
    button->showNumber = 1;
    button->number = 123;
    ItemDrawing drawn(*button, 0);
    // The shapes of the digits depend on the font, so the check asks for a minimum of white pixels
    // instead of an exact count.
    EXPECT_GT(drawn.Count(RGB(255, 255, 255)), 5);
    EXPECT_EQ(drawn.At(23, 23), GREY);   // below the text the face is untouched
    OverrideProgramFolder("");
}

TEST(SkinButton, ToolLatchButtonMarksAPressedDraw)
{
    SkinFolder folder("tool_btn.bmp", 480, 72, 24);
    RecordingWindow parent;
    auto* tool = new VRHCToolLatchButton(&parent, 2, 707, 0, 0);
    EXPECT_TRUE(tool->latchOption);
    ItemDrawing(*tool, 0, 80, 24);
    // An unpressed draw leaves the marker alone; the draw with ODS_SELECTED below sets it to 1.
    EXPECT_EQ(tool->pressedMarker, 0);
    ItemDrawing(*tool, ODS_SELECTED, 80, 24);
    EXPECT_EQ(tool->pressedMarker, 1);
    // The latch depends on the index within the same class: 2 has it, 1 does not.
    EXPECT_FALSE((VRHCToolLatchButton(&parent, 1, 708, 0, 30).latchOption));
}

namespace {

// The block from ReadDib is released with free, so unique_ptr needs this in place of its default
// delete.
struct FreeBlock {
    void operator()(BITMAPINFO* block) const { free(block); }
};

// The size of a picture of the default data set beside the executable.
bool StripSize(const char* strip, SIZE& size)
{
    const std::string path = ExecutableFolder() + "bmp\\" + strip;
    // Tested before the file is opened, so the caller can report a missing strip by name.
    if (!FileExists(path.c_str()))
        return false;
    qfCFile file(path.c_str(), FM_READ);
    std::unique_ptr<BITMAPINFO, FreeBlock> block(qfCBitmap::ReadDib(file));
    if (!block)
        return false;
    size.cx = block->bmiHeader.biWidth;
    // A bitmap stored top-down has a negative height; the size needs the plain number of rows.
    size.cy = std::abs(block->bmiHeader.biHeight);
    return true;
}

// right and bottom are one past the face, so they may equal the size: a face from 18 to 36 fits a
// strip 36 wide.
bool Inside(const RECT& face, const SIZE& size)
{
    return face.left >= 0 && face.top >= 0 && face.right <= size.cx && face.bottom <= size.cy;
}

} // namespace

// Walks the kinds from 0 up to SK_KIND_COUNT and holds each face rectangle against the real size
// of its strip. A rectangle beyond the picture fails with strip, class and face named.
TEST(SkinButton, DefaultStripsHoldEveryFaceTheirClassesCut)
{
    for (int kind = 0; kind < SK_KIND_COUNT; ++kind) {
        // Face 0 of every class, and every face of the classes whose faces are listed one by one.
        int lastIndex = 0;
        // lastIndex is itself tested: 2 means the faces 0, 1 and 2. A kind not listed here is
        // checked with face 0 alone, so a new kind with separately listed faces needs a case of
        // its own.
        switch (kind) {
        case SK_TOOL_LATCH: lastIndex = 2; break;
        case SK_AUTO_MOVE: lastIndex = 3; break;
        case SK_MERGE: lastIndex = 2; break;
        case SK_PANEL_32: lastIndex = 1; break;
        case SK_WEAPON_LIST: lastIndex = 4; break;
        case SK_EDIT_72: lastIndex = 2; break;
        case SK_EDIT_COMMAND:
        case SK_EDIT_COMMAND_2: lastIndex = 16; break;
        default: break;
        }
        for (int index = 0; index <= lastIndex; ++index) {
            const SkinFaceLayout layout = GetSkinFaceLayout(static_cast<SkinKind>(kind), index);
            ASSERT_NE(layout.strip, nullptr);
            SIZE size{};
            // A missing strip ends the test at once, as there is no size to compare with; the
            // checks below go on after a failure, so one run lists the misfits of all faces.
            ASSERT_TRUE(StripSize(layout.strip, size)) << layout.strip << " is missing from the data set";
            const std::string where = std::string(layout.strip) + " class " + std::to_string(kind) + " face " +
                                      std::to_string(index);
            EXPECT_TRUE(Inside(layout.normal, size)) << where;
            EXPECT_TRUE(Inside(layout.pushed, size)) << where;
            EXPECT_TRUE(Inside(layout.disabled, size)) << where;
            // The focus rectangle is checked just for layouts that declare one.
            if (layout.hasFocus) {
                EXPECT_TRUE(Inside(layout.focus, size)) << where;
            }
        }
    }
}

TEST(TileImageButton, ShowsTheTileOfItsHexAndIsDisabled)
{
    TempDir dir;
    CreateDirectoryA(dir.File("bmp").c_str(), nullptr);
    BmpFixture buildings;   // the building sheet: every layer red
    buildings.width = 32;
    buildings.height = 128;
    buildings.bits = 24;
    // One colour for the whole sheet, so the test does not depend on which layer the city's tile
    // is cut from.
    buildings.pixel = [](int, int) { return 0xFF0000u; };
    dir.Write("bmp\\land32_build.bmp", buildings.Build());
    OverrideProgramFolder(dir.Path());
    {
        // Has to exist before the buttons, which look up their hex in the application's game. The
        // inner block ends its life before the program folder is changed again.
        FixtureGame fixture;   // the application's game while it lives
        RecordingWindow parent;
        auto* city = new VRHCTileImageButton(&parent, 710, 0, 0, 3, 3);   // country 0's city
        EXPECT_FALSE(IsWindowEnabled(city->GetHandle()));
        RECT client{};
        GetClientRect(city->GetHandle(), &client);
        // The constructor gets a place but no size; the button takes the 32 x 32 pixels of the
        // tile.
        EXPECT_EQ(client.right, 32);
        EXPECT_EQ(client.bottom, 32);
        ASSERT_NE(city->normalFace, nullptr);
        EXPECT_EQ(city->normalFace->GetSize().cx, 32);
        ItemDrawing drawn(*city, ODS_DISABLED, 32, 32);
        EXPECT_EQ(drawn.At(16, 16), RED);
        EXPECT_EQ(drawn.At(31, 31), RED);   // the whole tile, without edges
        // A hex whose picture is not loaded keeps the black ground; one off the map too.
        auto* open = new VRHCTileImageButton(&parent, 711, 40, 0, 1, 1);
        // Only the building sheet was written, so the picture for this hex is absent and the
        // ground stays black.
        EXPECT_EQ(ItemDrawing(*open, ODS_DISABLED, 32, 32).At(16, 16), RGB(0, 0, 0));
        auto* off = new VRHCTileImageButton(&parent, 712, 80, 0, 99, 99);
        EXPECT_EQ(ItemDrawing(*off, ODS_DISABLED, 32, 32).At(16, 16), RGB(0, 0, 0));
    }
    OverrideProgramFolder("");
}
