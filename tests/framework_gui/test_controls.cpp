// Child controls: key and focus forwarding, character filters, bitmap buttons, list view and tooltips.
#include "app.h"
#include "bitmap_button.h"
#include "bmp_fixture.h"
#include "control.h"
#include "gui_support.h"
#include "message_box.h"
#include "temp_dir.h"
#include <gtest/gtest.h>

namespace {

// A parent with three edits chained for navigation.
struct ControlRow {
    RecordingWindow parent;
    qfCEdit* first = new qfCEdit(&parent, 101, WS_TABSTOP);
    qfCEdit* middle = new qfCEdit(&parent, 102, WS_TABSTOP);
    qfCEdit* last = new qfCEdit(&parent, 103, WS_TABSTOP);

    ControlRow()
    {
        // The controls need their windows before the chain is tested, since the focus calls and
        // the key messages below work on window handles.
        first->CreateAt({0, 0, 80, 20});
        middle->CreateAt({0, 30, 80, 20});
        last->CreateAt({0, 60, 80, 20});
        // Only middle is linked. The other two get no links here, so Tab on last has nowhere to
        // go, which the forwarding test relies on.
        middle->previousControl = first;
        middle->nextControl = last;
        SetForegroundWindow(parent.GetHandle());
        SetFocus(middle->GetHandle());
    }

    // Sends one key press straight to the control's window procedure, so the result does not
    // depend on the keyboard state or on which window has the focus. Afterwards parent.received
    // covers this key alone.
    void Key(qfCControl* control, WPARAM key)
    {
        parent.received.clear();
        // The lParam is a repeat count of 1 with scan code 1. The forwarding test looks for the
        // same 0x10001 in the message the parent gets.
        SendMessageA(control->GetHandle(), WM_KEYDOWN, key, 0x10001);
        // A forwarded key is posted, not sent, so it is still in the queue when SendMessageA
        // returns. Without the pump the parent would have recorded nothing yet.
        PumpMessages(20);
    }
};

// Reads the text as ANSI bytes, at most 255 of them. The zeroed buffer makes a failed read come
// back as an empty string.
std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

TEST(Controls, ArrowsAndTabMoveTheFocusAlongTheChain)
{
    ControlRow row;
    ASSERT_EQ(GetFocus(), row.middle->GetHandle());
    row.Key(row.middle, VK_TAB);
    EXPECT_EQ(GetFocus(), row.last->GetHandle());
    // The Tab before this left the focus on last. It goes back to middle so that each key starts
    // from the one control with neighbours on both sides.
    SetFocus(row.middle->GetHandle());
    row.Key(row.middle, VK_UP);
    EXPECT_EQ(GetFocus(), row.first->GetHandle());
    SetFocus(row.middle->GetHandle());
    row.Key(row.middle, VK_DOWN);
    EXPECT_EQ(GetFocus(), row.last->GetHandle());
}

TEST(Controls, KeysForwardedToTheParent)
{
    struct Case {
        const char* what;
        WPARAM key;
        BYTE forwardKeys, forwardEscape;
        UINT expected;   // 0: nothing posted
    };
    // The two Escape rows with forward escape show the precedence: with forwardEscape alone the
    // key arrives as UM_CONTROL_ESCAPE, but with forwardKeys set as well it arrives as
    // UM_CONTROL_KEY. The letter row shows that forwardEscape lets no other key through.
    const Case cases[] = {
        {"Enter, not the default button", VK_RETURN, 1, 0, UM_CONTROL_KEY},
        {"Enter, no forwarding", VK_RETURN, 0, 0, 0},
        {"Tab without a next control", VK_TAB, 1, 0, UM_CONTROL_KEY},
        {"Escape with forward escape", VK_ESCAPE, 0, 1, UM_CONTROL_ESCAPE},
        {"Escape with both", VK_ESCAPE, 1, 1, UM_CONTROL_KEY},
        {"Escape with neither", VK_ESCAPE, 0, 0, 0},
        {"a letter with forward escape only", 'A', 0, 1, 0},
    };
    for (const Case& c : cases) {
        // A new row for each case keeps flags and recorded messages from carrying over into the
        // next one.
        ControlRow row;
        row.last->forwardKeys = c.forwardKeys;
        row.last->forwardEscape = c.forwardEscape;
        row.Key(row.last, c.key);
        const int keys = row.parent.Count(UM_CONTROL_KEY);
        const int escapes = row.parent.Count(UM_CONTROL_ESCAPE);
        // Adding both counts also catches a key reported twice or under both messages: Escape with
        // both flags must give 1 + 0, not 1 + 1.
        EXPECT_EQ(keys + escapes, c.expected ? 1 : 0) << c.what;
        if (c.expected) {
            const RecordedMessage* posted = row.parent.Last(c.expected);
            ASSERT_NE(posted, nullptr) << c.what;
            EXPECT_EQ(posted->wParam, c.key) << c.what;
            EXPECT_EQ(posted->lParam, 0x10001) << c.what;
        }
    }
}

TEST(Controls, EnterOnTheDefaultButtonClicksIt)
{
    RecordingWindow parent;
    auto* button = new qfCPushButton(&parent, 201, BS_PUSHBUTTON);
    button->CreateWithText("押す", {0, 0, 80, 24});
    button->defaultButton = 1;
    // Key forwarding is switched on as well, to show that the click wins: Enter must end as one
    // WM_COMMAND and no UM_CONTROL_KEY.
    button->forwardKeys = 1;
    SendMessageA(button->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    PumpUntil([&] { return parent.Count(WM_COMMAND) > 0; }, 500);
    ASSERT_EQ(parent.Count(WM_COMMAND), 1);
    EXPECT_EQ(LOWORD(parent.Last(WM_COMMAND)->wParam), 201);
    EXPECT_EQ(parent.Count(UM_CONTROL_KEY), 0);
}

TEST(Controls, FocusChangesForwardedToTheParent)
{
    ControlRow row;
    // The constructor left the focus on middle, and the flag is set on first alone. Moving middle
    // to first to last therefore gives one gain and one loss to report, both from first.
    row.first->forwardFocus = 1;
    row.parent.received.clear();
    SetFocus(row.first->GetHandle());
    SetFocus(row.last->GetHandle());
    PumpMessages(20);
    const RecordedMessage* gained = row.parent.Last(UM_CONTROL_SETFOCUS);
    const RecordedMessage* lost = row.parent.Last(UM_CONTROL_KILLFOCUS);
    ASSERT_NE(gained, nullptr);
    ASSERT_NE(lost, nullptr);
    // The wParam names the other window of the change, as in WM_SETFOCUS and WM_KILLFOCUS: middle
    // for the gain, last for the loss. The lParam is the control object, not its handle.
    EXPECT_EQ(gained->wParam, reinterpret_cast<WPARAM>(row.middle->GetHandle()));
    EXPECT_EQ(gained->lParam, reinterpret_cast<LPARAM>(row.first));
    EXPECT_EQ(lost->wParam, reinterpret_cast<WPARAM>(row.last->GetHandle()));
}

TEST(Controls, EditFiltersTypedCharacters)
{
    struct Typed {
        bool wide;   // sent as a UTF-16 character, converted for the ANSI procedure by the system
        WPARAM code;
    };
    struct Case {
        const char* what;
        const char* allowed;
        const char* forbidden;
        std::vector<Typed> typed;
        const char* text;
    };
    const Typed hiragana{false, 0x82A0};   // "あ" as one double-byte code
    // In the byte by byte case 0x82 is only a lead byte and cannot be judged until the next byte
    // arrives. 0x82 0xA0 completes the forbidden "あ" and is dropped, while 0x82 0xA2 is "い" and
    // stays. The digits case refuses "あ" in both forms, wide and double-byte, and keeps 4 and 2.
    const Case cases[] = {
        {"digits only", "0123456789", nullptr,
         {{false, '4'}, {false, 'a'}, {true, L'あ'}, hiragana, {false, '2'}}, "42"},
        {"backspace always passes", "0123456789", nullptr, {{false, '4'}, {false, '2'}, {false, VK_BACK}}, "4"},
        {"forbidden", nullptr, ",あ", {{false, 'x'}, {false, ','}, hiragana, {true, L'あ'}, {false, 'y'}}, "xy"},
        {"forbidden, typed byte by byte", nullptr, "あ", {{false, 0x82}, {false, 0xA0}, {false, 0x82}, {false, 0xA2}}, "い"},
        {"no sets", nullptr, nullptr, {{false, 'x'}}, "xあ"},
    };
    for (const Case& c : cases) {
        RecordingWindow parent;
        auto* edit = new qfCEdit(&parent, 301, 0);
        edit->CreateAt({0, 0, 100, 20});
        if (c.allowed)
            edit->SetAllowedChars(c.allowed);
        if (c.forbidden)
            edit->SetForbiddenChars(c.forbidden);
        for (const Typed& typed : c.typed) {
            if (typed.wide)
                SendMessageW(edit->GetHandle(), WM_CHAR, typed.code, 0);
            else
                SendMessageA(edit->GetHandle(), WM_CHAR, typed.code, 0);
        }
        // Only the case without sets gets this extra character, which is why its expected text is
        // "xあ" although its list types just the x.
        if (!c.allowed && !c.forbidden) {
            // As typing arrives: posted as UTF-16, read by the ANSI message loop as two bytes.
            PostMessageW(edit->GetHandle(), WM_CHAR, L'あ', 0);
            PumpMessages(30);
        }
        EXPECT_EQ(TextOf(edit->GetHandle()), c.text) << c.what;
    }
}

TEST(Controls, SjisSearchNeverMatchesHalfACharacter)
{
    // "ソ" is 0x83 0x5C: its trail byte is the backslash, which must not match.
    EXPECT_FALSE(ContainsSjisChar("ソ", '\\'));
    // A double-byte character is passed as one number with the lead byte on top: 0x83 and 0x5C
    // become 0x835C.
    EXPECT_TRUE(ContainsSjisChar("aソb", 0x835C));
    EXPECT_TRUE(ContainsSjisChar("aソb", 'b'));
    EXPECT_FALSE(ContainsSjisChar("", 'a'));
}

namespace {

const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLUE = RGB(0, 0, 255);

// A 24 x 24 picture: red left half, blue right half.
std::string HalvesPicture()
{
    BmpFixture bmp;
    bmp.width = 24;
    bmp.height = 24;
    bmp.bits = 24;
    // The fixture takes 0xRRGGBB, whereas a COLORREF keeps red in its low byte. 0xFF0000 here is
    // therefore the same colour as RGB(255, 0, 0), whose value is 0x0000FF.
    bmp.pixel = [](int px, int) { return px < 12 ? 0xFF0000u : 0x0000FFu; };
    return bmp.Build();
}

} // namespace

TEST(Controls, BitmapButtonWithOnlyANormalFaceDrawsEdges)
{
    TempDir dir;
    dir.Write("face.bmp", HalvesPicture());
    RecordingWindow parent;
    auto* button = new qfCBitmapButton(&parent, 401, BS_OWNERDRAW);
    button->CreateAt({0, 0, 24, 24});
    // The normal face is set by hand, without LoadFaces, so that no pushed or disabled face exists
    // and the button has to show its state with edges and an offset.
    button->normalFace = new qfCBitmap;
    button->normalFace->LoadFromFile(dir.File("face.bmp").c_str(), BT_NONE);
    button->faceRect = RECT{0, 0, 24, 24};

    // Columns 11 and 12 lie on either side of the colour change, so a shift of a single pixel
    // shows. When pushed, column 12 shows the picture's column 11 and turns red.
    ItemDrawing up(*button, 0);
    EXPECT_EQ(up.At(11, 12), RED);
    EXPECT_EQ(up.At(12, 12), BLUE);
    EXPECT_EQ(up.At(0, 0), GetSysColor(COLOR_3DLIGHT));        // raised edge: light top-left
    EXPECT_EQ(up.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));

    ItemDrawing down(*button, ODS_SELECTED);
    EXPECT_EQ(down.At(12, 12), RED);                            // one pixel right and down
    EXPECT_EQ(down.At(13, 12), BLUE);
    EXPECT_EQ(down.At(0, 0), GetSysColor(COLOR_BTNSHADOW));    // sunken edge: dark top-left

    ItemDrawing disabled(*button, ODS_DISABLED);
    EXPECT_EQ(disabled.At(0, 0), RED);                          // no edge when disabled
}

namespace {

// A bitmap button whose faces come from the halves picture: normal red, pushed blue, disabled red.
struct FacedButton {
    TempDir dir;
    // Has to stay above button, whose initializer takes its address: members are initialized in
    // the order of declaration.
    RecordingWindow parent;
    qfCBitmapButton* button = new qfCBitmapButton(&parent, 402, BS_OWNERDRAW);

    FacedButton()
    {
        dir.Write("faces.bmp", HalvesPicture());
        button->CreateAt({0, 0, 24, 24});
        Load("faces.bmp");
    }
    void Load(const char* file)
    {
        // The rectangles are the normal, pushed and disabled faces, each 12 pixels wide. Normal
        // and disabled share the red left half, and no focus face is given.
        button->LoadFaces(dir.File(file).c_str(), RECT{0, 0, 12, 24}, RECT{12, 0, 24, 24}, RECT{0, 0, 12, 24});
    }
};

} // namespace

TEST(Controls, BitmapButtonChoosesItsFace)
{
    FacedButton faced;
    qfCBitmapButton& button = *faced.button;
    EXPECT_EQ(button.faceRect.right, 12);
    EXPECT_EQ(ItemDrawing(button, 0).At(5, 5), RED);
    EXPECT_EQ(ItemDrawing(button, ODS_SELECTED).At(5, 5), BLUE);
    // The state passed next is still 0, so a blue pixel can only come from this flag.
    button.alwaysPushed = 1;
    EXPECT_EQ(ItemDrawing(button, 0).At(5, 5), BLUE);
    // A focused button without a focus face gets the dark frame at (3, 3).
    button.alwaysPushed = 0;
    EXPECT_EQ(ItemDrawing(button, ODS_FOCUS).At(3, 3), RGB(64, 64, 64));
}

TEST(Controls, BitmapButtonKeepsItsFacesWhenALoadFails)
{
    FacedButton faced;
    qfCBitmap* before = faced.button->normalFace;
    // Must come before the load, which reports its failure in a message box. The script answers it
    // with OK and keeps its text and caption for the checks.
    MessageBoxScript::Begin(IDOK);
    faced.Load("missing.bmp");
    EXPECT_EQ(faced.button->normalFace, before);
    const auto boxes = MessageBoxScript::Taken();
    // One box for the whole load, although three faces were asked for.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ファイルのオープンに失敗しました");
    EXPECT_EQ(boxes[0].caption, faced.dir.File("missing.bmp"));
}

TEST(Controls, ListViewRowsAndCells)
{
    RecordingWindow parent(400, 300);
    auto* list = new qfCListView(&parent, 501, LVS_REPORT);
    ASSERT_TRUE(list->CreateAt({0, 0, 300, 200}));
    list->InsertColumn(0, "名前", 100);
    list->InsertColumn(1, nullptr, 80);
    list->SetItem(0, 0, "一", 11);
    list->SetItem(0, 0, "二", 22);   // index 0 again: a new row
    // Column 1 fills a cell of the existing row 1 and adds no row, so the count stays at 2. Row 1
    // is "一" by now, pushed down by the second insertion at index 0.
    list->SetItem(1, 1, "セル", 0);
    EXPECT_EQ(SendMessageA(list->GetHandle(), LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(list->GetItemParam(0, 0), 22);
    EXPECT_EQ(list->GetItemParam(1, 0), 11);
    char text[32] = {};
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list->GetHandle(), LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "セル");
    EXPECT_NE(list->FindHeader(), nullptr);
}

TEST(Controls, ToolTipTakesATool)
{
    RecordingWindow parent;
    auto* button = new qfCPushButton(&parent, 601, 0);
    button->CreateWithText("ボタン", {0, 0, 80, 24});
    // The tooltip has its window as soon as it is constructed; no create call follows. The button
    // needed its own window first, because AddTool takes a handle.
    auto* tip = new qfCToolTip(&parent);
    ASSERT_NE(tip->GetHandle(), nullptr);
    EXPECT_TRUE(tip->AddTool(button->GetHandle(), "説明"));
    EXPECT_EQ(SendMessageA(tip->GetHandle(), TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST(Controls, MenuItemText)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 77, "通常モード");
    qfCMenu wrapper(menu);
    EXPECT_TRUE(wrapper.SetItemText(77, "シンプルモード"));
    char text[64] = {};
    GetMenuStringA(menu, 77, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "シンプルモード");
    // The menu is attached to no window that would destroy it, so the test does.
    DestroyMenu(menu);
}
