// The face table of the button skins.
#include "skin_layout.h"

namespace {

// Turns a button kind and a face index into the rectangles to cut from a strip picture.
// GetSkinFaceLayout answers the kinds with irregular geometry in its switch and takes the others
// from the PlainRow table, where x grows evenly with the index. Both ways build the result with
// ColumnLayout, and a few fields are adjusted afterwards. Nothing is stored between calls. Only
// the weapon list and the two edit command layouts check the index; for the other kinds the caller
// must pass one that the strip really has.
struct Row {
    const char* strip;
    int width, height;
    int column, step;   // face column x = column + step * i
    // Top edges of the three faces in the strip. Equal values make two states share one picture,
    // as pushed and disabled do at 20 for SK_BUTTON_24X20.
    int normal, pushed, disabled;
    bool latch;
};

// The rows whose column is a plain function of the index (or fixed when step is 0).
Row PlainRow(SkinKind kind)
{
    // For SK_COMMAND with index 2, x is 528 + 72 * 2 = 672, so the normal face is {672, 0, 744,
    // 24} and the pushed one lies 24 lower.
    switch (kind) {
    // Both mark kinds cut the same pictures, with the pushed face above the normal one; they
    // differ in the latch and in the disabled row.
    case SK_COUNTRY_MARK: return {"cmark18_14.bmp", 18, 14, 0, 18, 14, 0, 0, true};
    case SK_RECIPIENT_MARK: return {"cmark18_14.bmp", 18, 14, 0, 18, 14, 0, 14, false};
    case SK_BUTTON_24X20: return {"btn24x20.bmp", 24, 20, 0, 24, 0, 20, 20, false};
    case SK_NUMBERED_COMMAND: return {"com_btn.bmp", 24, 24, 0, 24, 0, 24, 48, false};
    case SK_BUTTON_28X20: return {"btn28x20.bmp", 28, 20, 0, 28, 0, 20, 20, false};
    case SK_BUTTON_32X20: return {"btn32x20.bmp", 32, 20, 0, 32, 0, 20, 20, false};
    case SK_BUTTON_48X16: return {"btn48x16.bmp", 48, 16, 0, 48, 0, 16, 32, false};
    case SK_BUTTON_48X20: return {"btn48x20.bmp", 48, 20, 0, 48, 0, 20, 40, false};
    // Shares its strip with SK_NUMBERED_COMMAND, whose 24-pixel columns 0 to 21 end at 528, where
    // this kind begins.
    case SK_COMMAND: return {"com_btn.bmp", 72, 24, 528, 72, 0, 24, 48, false};
    case SK_BUTTON_68X20: return {"btn68x20.bmp", 68, 20, 0, 68, 0, 20, 20, false};
    case SK_ENV: return {"env_btn.bmp", 80, 24, 0, 80, 0, 24, 24, false};
    case SK_BUTTON_96X20: return {"btn96x20.bmp", 96, 20, 0, 96, 0, 20, 20, false};
    case SK_BUTTON_100X26: return {"btn100x26.bmp", 100, 26, 0, 100, 0, 26, 52, false};
    // A step of 0 gives the same face for every index. It starts at 160, after two 80-pixel
    // columns of SK_ENV.
    case SK_ENV_WIDE: return {"env_btn.bmp", 160, 24, 160, 0, 0, 24, 0, false};
    case SK_BUTTON_228X20: return {"btn228x20.bmp", 228, 20, 0, 228, 0, 20, 20, false};
    case SK_BUTTON_272X20: return {"btn272x20.bmp", 272, 20, 0, 272, 0, 20, 20, false};
    case SK_PANEL_20: return {"panel_btn.bmp", 20, 20, 480, 20, 72, 112, 92, false};
    case SK_PANEL_30: return {"panel_btn.bmp", 30, 20, 192, 30, 0, 20, 0, false};
    case SK_TOOL_40: return {"tool_btn.bmp", 40, 24, 160, 40, 0, 24, 48, true};
    case SK_INFO_48: return {"info_btn.bmp", 48, 16, 344, 48, 54, 70, 54, false};
    case SK_INFO_56: return {"info_btn.bmp", 56, 24, 0, 0, 72, 96, 120, false};
    case SK_PANEL_64: return {"panel_btn.bmp", 64, 20, 0, 64, 0, 20, 0, true};
    // Begins where the single 56-pixel face of SK_INFO_56 ends. Four columns reach 56 + 72 * 4 =
    // 344, the start of SK_INFO_48.
    case SK_INFO_72: return {"info_btn.bmp", 72, 24, 56, 72, 72, 96, 96, true};
    case SK_INFO_80: return {"info_btn.bmp", 80, 24, 0, 80, 0, 24, 48, false};
    case SK_PANEL_80: return {"panel_btn.bmp", 80, 24, 320, 80, 72, 96, 120, false};
    case SK_TOOL_160: return {"tool_btn.bmp", 160, 24, 1080, 160, 0, 24, 48, false};
    case SK_CHANGE: return {"change_btn.bmp", 144, 40, 0, 144, 480, 520, 520, false};
    case SK_EDIT_OK: return {"edit_btn.bmp", 72, 24, 568, 0, 144, 168, 192, false};
    case SK_EDIT_WIDE: return {"edit_btn.bmp", 96, 24, 544, 0, 216, 240, 264, false};
    case SK_INCOME: return {"income.bmp", 112, 32, 264, 0, 0, 32, 32, false};
    // The three sizes in each troop strip are stacked from x = 288: the 104-wide faces fill y 0 to
    // 84, the 72-wide ones 84 to 156 and the 96-wide ones 156 to 228.
    case SK_FILL_TROOP_72: return {"filltroop.bmp", 72, 24, 288, 72, 84, 108, 132, true};
    case SK_SUPPLY_TROOP_72: return {"supplytroop.bmp", 72, 24, 288, 72, 84, 108, 132, true};
    case SK_FILL_TROOP_96: return {"filltroop.bmp", 96, 24, 288, 96, 156, 180, 204, true};
    case SK_SUPPLY_TROOP_96: return {"supplytroop.bmp", 96, 24, 288, 96, 156, 180, 204, true};
    case SK_FILL_TROOP_104: return {"filltroop.bmp", 104, 28, 288, 104, 0, 28, 56, false};
    case SK_SUPPLY_TROOP_104: return {"supplytroop.bmp", 104, 28, 288, 104, 0, 28, 56, false};
    case SK_END: return {"end_btn.bmp", 88, 32, 0, 88, 0, 32, 64, false};
    case SK_EDIT_SMALL: return {"edit_btn.bmp", 20, 16, 500, 20, 340, 356, 372, false};
    // The null strip makes GetSkinFaceLayout return an empty layout for a kind that has no row.
    default: return {nullptr, 0, 0, 0, 0, 0, 0, 0, false};
    }
}

// The right and bottom edges are exclusive, so the differences of the edges are exactly the width
// and height.
RECT FaceAt(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// A layout whose three faces lie in one column at the rows N, P and D.
SkinFaceLayout ColumnLayout(const char* strip, int width, int height, int x, int normal, int pushed, int disabled,
                            bool latch)
{
    // keepsDisabled and hasFocus keep their defaults here; GetSkinFaceLayout changes them
    // afterwards where a kind needs it.
    SkinFaceLayout layout;
    layout.strip = strip;
    layout.width = width;
    layout.height = height;
    layout.normal = FaceAt(x, normal, width, height);
    layout.pushed = FaceAt(x, pushed, width, height);
    layout.disabled = FaceAt(x, disabled, width, height);
    layout.latch = latch;
    return layout;
}

SkinFaceLayout WeaponListLayout(int i)
{
    static const int widths[] = {120, 200, 40, 48, 64};
    // Each column is the sum of the widths before it: index 2 starts at 120 + 200 = 320. A changed
    // width moves all later columns.
    static const int columns[] = {0, 120, 320, 360, 408};
    if (i < 0 || i > 4)
        return {};
    return ColumnLayout("list_weap.bmp", widths[i], 24, columns[i], 0, 24, 24, false);
}

SkinFaceLayout EditCommandLayout(int i)
{
    if (i >= 0 && i <= 5)
        return ColumnLayout("edit_btn.bmp", 48, 24, 48 * i, 0, 32, 32, true);
    if (i >= 6 && i <= 10)
        return ColumnLayout("edit_btn.bmp", 96, 32, 96 * (i - 6), 180, 212, 244, false);
    // Width, x and y of the normal face. Index 12 takes {200, 118, 64}: 200 wide at x 118, normal
    // at y 64, pushed and disabled both at 84.
    static const int lines[][3] = {{118, 0, 64}, {200, 118, 64}, {118, 0, 104},
                                   {200, 118, 104}, {44, 318, 104}, {30, 362, 104}};
    if (i >= 11 && i <= 16) {
        const int* line = lines[i - 11];
        return ColumnLayout("edit_btn.bmp", line[0], 20, line[1], line[2], line[2] + 20, line[2] + 20, false);
    }
    return {};
}

SkinFaceLayout EditCommand2Layout(int i)
{
    if (i >= 0 && i <= 5)
        return ColumnLayout("edit_btn.bmp", 44, 24, 44 * i, 340, 364, 364, true);
    // The x and y of the normal face; pushed and disabled follow 32 and 64 lower. Index 7 gives x
    // 404 with rows 340, 372 and 404. Indices 6, 8 and 9 cut the same faces as those indices of
    // EditCommandLayout.
    static const int wide[][2] = {{0, 180}, {404, 340}, {192, 180}, {288, 180}, {308, 340}, {596, 388}, {500, 388}};
    if (i >= 6 && i <= 12) {
        const int* face = wide[i - 6];
        return ColumnLayout("edit_btn.bmp", 96, 32, face[0], face[1], face[1] + 32, face[1] + 64, false);
    }
    // Width and x; each face starts where the one before it ends.
    static const int lines[][2] = {{32, 0}, {32, 32}, {200, 64}, {44, 264}};
    if (i >= 13 && i <= 16) {
        const int* line = lines[i - 13];
        return ColumnLayout("edit_btn.bmp", line[0], 20, line[1], 388, 408, 408, false);
    }
    return {};
}

} // namespace

SkinFaceLayout GetSkinFaceLayout(SkinKind kind, int i)
{
    switch (kind) {
    case SK_PANEL_32: {
        // Only the strip and size are kept from this call. The pushed face lies 64 pixels to the
        // right of the normal one, not below it, two indices to a line: index 3 has y 36, normal x
        // 592 and pushed x 656.
        SkinFaceLayout layout = ColumnLayout("panel_btn.bmp", 32, 20, 0, 0, 0, 0, false);
        const int y = 16 + 20 * (i / 2);
        layout.normal = layout.disabled = FaceAt(560 + 32 * (i % 2), y, 32, 20);
        layout.pushed = FaceAt(624 + 32 * (i % 2), y, 32, 20);
        return layout;
    }
    case SK_TOOL_LATCH:
        // Index 1 ends at 160 and index 2 starts at 280; the gap holds three 40-pixel columns of
        // SK_TOOL_40. Only indices from 2 on latch.
        return ColumnLayout("tool_btn.bmp", 80, 24, i < 2 ? 80 * i : 120 + 80 * i, 0, 24, 48, i >= 2);
    case SK_EDIT_72: {
        // Three faces to a band, each band 72 high for its three 24-pixel rows. Index 4 has base
        // 72 and x 496, with rows 72, 96 and 120.
        const int base = 72 * (i / 3);
        return ColumnLayout("edit_btn.bmp", 72, 24, 424 + 72 * (i % 3), base, base + 24, base + 48, false);
    }
    case SK_AUTO_MOVE:
        // Three 64-pixel faces fill the first 192 pixels, then the 88-pixel ones follow: index 4
        // starts at 280. Disabled shares the normal row.
        return i < 3 ? ColumnLayout("automove_sub.bmp", 64, 24, 64 * i, 0, 24, 0, true)
                     : ColumnLayout("automove_sub.bmp", 88, 24, 192 + 88 * (i - 3), 0, 24, 0, true);
    case SK_MERGE:
        return i < 2 ? ColumnLayout("btn_merge.bmp", 20, 20, 20 * i, 0, 20, 0, false)
                     : ColumnLayout("btn_merge.bmp", 88, 24, 40 + 88 * (i - 2), 0, 24, 0, false);
    case SK_WEAPON_LIST:
        return WeaponListLayout(i);
    case SK_EDIT_COMMAND:
        return EditCommandLayout(i);
    case SK_EDIT_COMMAND_2:
        return EditCommand2Layout(i);
    default:
        break;
    }
    const Row row = PlainRow(kind);
    if (!row.strip)
        return {};
    SkinFaceLayout layout = ColumnLayout(row.strip, row.width, row.height, row.column + row.step * i, row.normal,
                                         row.pushed, row.disabled, row.latch);
    layout.keepsDisabled = kind != SK_RECIPIENT_MARK;
    if (kind == SK_BUTTON_100X26) {
        layout.hasFocus = true;
        // The focus face is a fourth row, below the three rows of 26 pixels: 3 * 26 = 78.
        layout.focus = FaceAt(100 * i, 78, 100, 26);
    }
    return layout;
}

int NumberedButtonTextLeft(int digits)
{
    // One digit starts at 8, two at 5, three at 1; four give -2, left of the button's edge.
    return (24 - 7 * digits) / 2;
}
