// The face rectangles of the button skins, as a table over class and face index.
#include "skin_layout.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Compares the layouts computed by GetSkinFaceLayout with a table of expected values written out
// by hand. A face is a rectangle in a bitmap strip; the states of a button share a column x and a
// size and differ in their top edge, so a row needs just one number per state. The main test walks
// the table and then checks that no class was left out. Layouts that break the column rule, and
// indices without faces, have tests of their own.
struct FaceCase {
    SkinKind kind;
    int index;
    const char* strip;
    int width, height;
    int x;              // face column
    // Top edges in pixels. Equal numbers mean that two states share one picture, as pushed and
    // disabled do in many rows.
    int normal, pushed, disabled;
    bool latch;
};

// Expected rows: every class at least once, the index-dependent ones at several indices.
const FaceCase cases[] = {
    {SK_COUNTRY_MARK, 3, "cmark18_14.bmp", 18, 14, 54, 14, 0, 0, true},
    {SK_RECIPIENT_MARK, 2, "cmark18_14.bmp", 18, 14, 36, 14, 0, 14, false},
    {SK_BUTTON_24X20, 1, "btn24x20.bmp", 24, 20, 24, 0, 20, 20, false},
    {SK_NUMBERED_COMMAND, 5, "com_btn.bmp", 24, 24, 120, 0, 24, 48, false},
    {SK_BUTTON_28X20, 2, "btn28x20.bmp", 28, 20, 56, 0, 20, 20, false},
    {SK_BUTTON_32X20, 1, "btn32x20.bmp", 32, 20, 32, 0, 20, 20, false},
    {SK_BUTTON_48X16, 2, "btn48x16.bmp", 48, 16, 96, 0, 16, 32, false},
    {SK_BUTTON_48X20, 1, "btn48x20.bmp", 48, 20, 48, 0, 20, 40, false},
    {SK_COMMAND, 1, "com_btn.bmp", 72, 24, 600, 0, 24, 48, false},
    {SK_BUTTON_68X20, 1, "btn68x20.bmp", 68, 20, 68, 0, 20, 20, false},
    {SK_ENV, 2, "env_btn.bmp", 80, 24, 160, 0, 24, 24, false},
    {SK_BUTTON_96X20, 1, "btn96x20.bmp", 96, 20, 96, 0, 20, 20, false},
    {SK_BUTTON_100X26, 2, "btn100x26.bmp", 100, 26, 200, 0, 26, 52, false},
    {SK_ENV_WIDE, 7, "env_btn.bmp", 160, 24, 160, 0, 24, 0, false},
    {SK_BUTTON_228X20, 1, "btn228x20.bmp", 228, 20, 228, 0, 20, 20, false},
    {SK_BUTTON_272X20, 1, "btn272x20.bmp", 272, 20, 272, 0, 20, 20, false},
    {SK_PANEL_20, 2, "panel_btn.bmp", 20, 20, 520, 72, 112, 92, false},
    {SK_PANEL_30, 1, "panel_btn.bmp", 30, 20, 222, 0, 20, 0, false},
    {SK_TOOL_40, 1, "tool_btn.bmp", 40, 24, 200, 0, 24, 48, true},
    {SK_INFO_48, 1, "info_btn.bmp", 48, 16, 392, 54, 70, 54, false},
    {SK_INFO_56, 4, "info_btn.bmp", 56, 24, 0, 72, 96, 120, false},
    {SK_PANEL_64, 2, "panel_btn.bmp", 64, 20, 128, 0, 20, 0, true},
    {SK_INFO_72, 1, "info_btn.bmp", 72, 24, 128, 72, 96, 96, true},
    {SK_INFO_80, 1, "info_btn.bmp", 80, 24, 80, 0, 24, 48, false},
    {SK_PANEL_80, 1, "panel_btn.bmp", 80, 24, 400, 72, 96, 120, false},
    {SK_TOOL_LATCH, 1, "tool_btn.bmp", 80, 24, 80, 0, 24, 48, false},
    {SK_TOOL_LATCH, 2, "tool_btn.bmp", 80, 24, 280, 0, 24, 48, true},
    {SK_TOOL_160, 1, "tool_btn.bmp", 160, 24, 1240, 0, 24, 48, false},
    {SK_CHANGE, 1, "change_btn.bmp", 144, 40, 144, 480, 520, 520, false},
    {SK_EDIT_72, 4, "edit_btn.bmp", 72, 24, 496, 72, 96, 120, false},
    {SK_EDIT_OK, 3, "edit_btn.bmp", 72, 24, 568, 144, 168, 192, false},
    {SK_EDIT_WIDE, 0, "edit_btn.bmp", 96, 24, 544, 216, 240, 264, false},
    {SK_WEAPON_LIST, 0, "list_weap.bmp", 120, 24, 0, 0, 24, 24, false},
    {SK_WEAPON_LIST, 4, "list_weap.bmp", 64, 24, 408, 0, 24, 24, false},
    {SK_EDIT_COMMAND, 5, "edit_btn.bmp", 48, 24, 240, 0, 32, 32, true},
    {SK_EDIT_COMMAND, 7, "edit_btn.bmp", 96, 32, 96, 180, 212, 244, false},
    {SK_EDIT_COMMAND, 12, "edit_btn.bmp", 200, 20, 118, 64, 84, 84, false},
    {SK_EDIT_COMMAND, 16, "edit_btn.bmp", 30, 20, 362, 104, 124, 124, false},
    {SK_INCOME, 0, "income.bmp", 112, 32, 264, 0, 32, 32, false},
    {SK_FILL_TROOP_72, 1, "filltroop.bmp", 72, 24, 360, 84, 108, 132, true},
    {SK_SUPPLY_TROOP_72, 0, "supplytroop.bmp", 72, 24, 288, 84, 108, 132, true},
    {SK_FILL_TROOP_96, 1, "filltroop.bmp", 96, 24, 384, 156, 180, 204, true},
    {SK_SUPPLY_TROOP_96, 1, "supplytroop.bmp", 96, 24, 384, 156, 180, 204, true},
    {SK_FILL_TROOP_104, 1, "filltroop.bmp", 104, 28, 392, 0, 28, 56, false},
    {SK_SUPPLY_TROOP_104, 2, "supplytroop.bmp", 104, 28, 496, 0, 28, 56, false},
    {SK_END, 2, "end_btn.bmp", 88, 32, 176, 0, 32, 64, false},
    {SK_AUTO_MOVE, 2, "automove_sub.bmp", 64, 24, 128, 0, 24, 0, true},
    {SK_AUTO_MOVE, 4, "automove_sub.bmp", 88, 24, 280, 0, 24, 0, true},
    {SK_MERGE, 1, "btn_merge.bmp", 20, 20, 20, 0, 20, 0, false},
    {SK_MERGE, 3, "btn_merge.bmp", 88, 24, 128, 0, 24, 0, false},
    {SK_EDIT_COMMAND_2, 3, "edit_btn.bmp", 44, 24, 132, 340, 364, 364, true},
    {SK_EDIT_COMMAND_2, 7, "edit_btn.bmp", 96, 32, 404, 340, 372, 404, false},
    {SK_EDIT_COMMAND_2, 15, "edit_btn.bmp", 200, 20, 64, 388, 408, 408, false},
    {SK_EDIT_SMALL, 2, "edit_btn.bmp", 20, 16, 540, 340, 356, 372, false},
};

// Right and bottom lie one past the last pixel, as usual for RECT: Face(54, 14, 18, 14) is {54,
// 14, 72, 28}.
RECT Face(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// RECT is a plain Windows struct without a comparison operator, so the four edges are compared one
// by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(SkinLayout, FaceRectanglesByClassAndIndex)
{
    // One flag per class, indexed by the enum value, so the table may only use kinds below
    // SK_KIND_COUNT.
    bool seen[SK_KIND_COUNT] = {};
    for (const FaceCase& c : cases) {
        seen[c.kind] = true;
        const SkinFaceLayout layout = GetSkinFaceLayout(c.kind, c.index);
        // Added to each message because a bare mismatch would not tell which of the many rows
        // failed.
        const std::string where = std::to_string(c.kind) + " face " + std::to_string(c.index);
        // A null strip means that there is no such face. Stopping here avoids a series of
        // follow-up failures for the same row, but also skips the check for left-out classes.
        ASSERT_NE(layout.strip, nullptr) << where;
        EXPECT_STREQ(layout.strip, c.strip) << where;
        EXPECT_EQ(layout.width, c.width) << where;
        EXPECT_EQ(layout.height, c.height) << where;
        // For SK_COUNTRY_MARK with index 3 the column is 3 * 18 = 54. Its normal face starts at
        // 14, while pushed and disabled both start at 0. Other classes place some faces elsewhere,
        // so x is written out in the table and not computed from index and width.
        EXPECT_TRUE(SameRect(layout.normal, Face(c.x, c.normal, c.width, c.height))) << where;
        EXPECT_TRUE(SameRect(layout.pushed, Face(c.x, c.pushed, c.width, c.height))) << where;
        EXPECT_TRUE(SameRect(layout.disabled, Face(c.x, c.disabled, c.width, c.height))) << where;
        EXPECT_EQ(layout.latch, c.latch) << where;
        // Has no table column because a single class differs from the rest.
        EXPECT_EQ(layout.keepsDisabled, c.kind != SK_RECIPIENT_MARK) << where;
    }
    // A class added to the enum fails here until it gets a row. SK_PANEL_32 is exempt because its
    // pushed face lies in another column, which a row with one x cannot express; the next test
    // covers it.
    for (int kind = 0; kind < SK_KIND_COUNT; ++kind)
        EXPECT_TRUE(seen[kind] || kind == SK_PANEL_32) << "class " << kind << " has no row";
}

TEST(SkinLayout, FacesThatDoNotFollowTheColumnRule)
{
    // Panel 32: normal and disabled in one column pair, pushed 64 pixels to the right.
    const SkinFaceLayout panel = GetSkinFaceLayout(SK_PANEL_32, 3);
    EXPECT_TRUE(SameRect(panel.normal, Face(592, 36, 32, 20)));
    EXPECT_TRUE(SameRect(panel.disabled, Face(592, 36, 32, 20)));
    // 592 + 64 = 656, with the same top edge and size as the normal face.
    EXPECT_TRUE(SameRect(panel.pushed, Face(656, 36, 32, 20)));
    // The 100 x 26 buttons have a focus face below the disabled one.
    const SkinFaceLayout focused = GetSkinFaceLayout(SK_BUTTON_100X26, 1);
    EXPECT_TRUE(focused.hasFocus);
    // The faces are stacked 26 pixels apart, so the fourth one starts at 3 * 26 = 78; index 1
    // gives the column 100.
    EXPECT_TRUE(SameRect(focused.focus, Face(100, 78, 100, 26)));
    EXPECT_FALSE(GetSkinFaceLayout(SK_BUTTON_96X20, 1).hasFocus);
}

TEST(SkinLayout, IndicesOutsideTheListedFacesHaveNoFaces)
{
    // The upper values for SK_WEAPON_LIST and SK_EDIT_COMMAND lie one past the highest index in
    // the table, 4 and 16. Negative indices and a kind equal to the count must be turned away as
    // well.
    const std::pair<SkinKind, int> outside[] = {{SK_WEAPON_LIST, 5},  {SK_WEAPON_LIST, -1},
                                                {SK_EDIT_COMMAND, 17}, {SK_EDIT_COMMAND, -1},
                                                {SK_EDIT_COMMAND_2, 17}, {SK_KIND_COUNT, 0}};
    for (auto [kind, index] : outside) {
        const SkinFaceLayout layout = GetSkinFaceLayout(kind, index);
        // Callers can recognise a missing face by the null strip; the width is zero too.
        EXPECT_EQ(layout.strip, nullptr) << kind << " face " << index;
        EXPECT_EQ(layout.width, 0);
    }
}

TEST(SkinLayout, NumberPositionOnTheCommandButton)
{
    // The left edge moves by 3 and then by 4 pixels, so no single step per unit reproduces all
    // three values.
    EXPECT_EQ(NumberedButtonTextLeft(1), 8);
    EXPECT_EQ(NumberedButtonTextLeft(2), 5);
    EXPECT_EQ(NumberedButtonTextLeft(3), 1);
}
