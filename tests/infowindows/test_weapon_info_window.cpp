// The weapon detail windows opened through the real main window under Xvfb: a weapon opens once and
// comes forward when asked again, a third window is refused with its box, keys are reused, the window
// steps through the production list to its first and last neighbour and reports the weapon it shows,
// and its transform button shows the form only when the catalogue holds it.
#include "detail_main_window_fixture.h"
#include "main_window_services.h"
#include "resource.h"
#include "weapon_info_dialog.h"
#include <algorithm>

namespace {

// Opens weapon detail windows by posting requests to a real main window and pumping its messages,
// then finds them by caption among the thread's windows and maps each handle back to its dialog
// object. The tests set up the fixture's production list or catalogue first, press the dialog's
// buttons and read back the weapon shown and the window's key. Two tests need no window and check
// line splitting and neighbour search directly; the last opens the troop detail dialog through its
// menu command.
BOOL CALLBACK CollectDetailWindow(HWND window, LPARAM list)
{
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == "兵器詳細情報" && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    // TRUE keeps the enumeration going. Stopping at the first match would hide a second detail
    // window from the counts.
    return TRUE;
}

std::vector<HWND> DetailWindows()
{
    std::vector<HWND> found;
    // The enumeration finishes before the call returns, so passing the address of a local vector
    // is valid. Only windows of the calling thread are visited.
    EnumThreadWindows(GetCurrentThreadId(), CollectDetailWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A window object of another type gives null, which FindShowing skips.
VRHCWeaponInfoDialog* DetailOf(HWND window) { return dynamic_cast<VRHCWeaponInfoDialog*>(qfCWindow::FromHandle(window)); }

VRHCWeaponInfoDialog* FindShowing(int weaponId)
{
    for (HWND window : DetailWindows())
        if (VRHCWeaponInfoDialog* dialog = DetailOf(window); dialog && dialog->GetShownWeapon() == weaponId)
            return dialog;
    return nullptr;
}

bool Shown(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // IsWindowVisible also requires the parent windows to be visible, so a control on a hidden
    // dialog counts as not shown. A control that does not exist gives false as well.
    return control && IsWindowVisible(control);
}

class WeaponInfoWindowTest : public DetailMainWindowTest {
protected:
    void Open(int weaponId)
    {
        // The request is posted, so nothing has opened until the pump below has run; callers can
        // look for the window as soon as Open returns.
        PostMessageA(handle, UM_MAIN_OPEN_WEAPON_INFO, static_cast<WPARAM>(weaponId), 0);
        PumpMessages(150);
    }
    int BoxesSaying(const char* text)
    {
        int count = 0;
        // Adds one for each box matching in both text and caption, so a box with the same words
        // under another caption is not counted.
        for (const MessageBoxRecord& box : MessageBoxScript::Taken())
            count += box.text == text && box.caption == "注意";
        return count;
    }
};

} // namespace

TEST_F(WeaponInfoWindowTest, AtMostTwoWindowsOpenAndTheirKeysAreReused)
{
    const char* refusal = "これ以上兵器詳細ウィンドウを開くことはできません。";
    Open(FW_TANK);
    ASSERT_EQ(DetailWindows().size(), 1u);
    Open(FW_TANK);
    EXPECT_EQ(DetailWindows().size(), 1u) << "the same weapon comes forward";
    Open(FW_FIGHTER);
    ASSERT_EQ(DetailWindows().size(), 2u);
    EXPECT_EQ(BoxesSaying(refusal), 0);
    Open(FW_TRANSPORT);
    EXPECT_EQ(DetailWindows().size(), 2u);
    // The refusal leaves both open windows alone: the count stays at two and no window shows the
    // transport.
    EXPECT_EQ(BoxesSaying(refusal), 1);
    EXPECT_EQ(FindShowing(FW_TRANSPORT), nullptr);

    VRHCWeaponInfoDialog* tank = FindShowing(FW_TANK);
    VRHCWeaponInfoDialog* fighter = FindShowing(FW_FIGHTER);
    ASSERT_TRUE(tank && fighter);
    EXPECT_EQ(tank->GetKey(), 0);
    EXPECT_EQ(fighter->GetKey(), 1);
    // The close button asks the main window, which destroys the window and frees its key.
    ClickDialogButton(tank->GetHandle(), DW_CLOSE);
    PumpMessages(150);
    ASSERT_EQ(DetailWindows().size(), 1u);
    Open(FW_TRANSPORT);
    VRHCWeaponInfoDialog* transport = FindShowing(FW_TRANSPORT);
    ASSERT_TRUE(transport);
    // Key 0 was freed with the tank while the fighter still holds key 1, so the new window takes 0
    // rather than 2.
    EXPECT_EQ(transport->GetKey(), 0);
    // A right click on the window's surface closes it too.
    PostMessageA(transport->GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 150));
    PumpMessages(150);
    EXPECT_EQ(DetailWindows().size(), 1u);
}

TEST_F(WeaponInfoWindowTest, StepsThroughTheProductionListToItsEnds)
{
    // The list must be in place before the window opens, as its neighbours decide which step
    // buttons are visible.
    fixture.game.lists.production = {FW_INFANTRY, FW_TANK, FW_FIGHTER};
    Open(FW_INFANTRY);
    VRHCWeaponInfoDialog* dialog = FindShowing(FW_INFANTRY);
    ASSERT_TRUE(dialog);
    HWND window = dialog->GetHandle();
    SaveWindowPicture(window, ExecutableFolder() + "weapon_info_window.bmp");
    EXPECT_FALSE(Shown(window, DW_PREVIOUS)) << "the first weapon has no previous one";
    EXPECT_TRUE(Shown(window, DW_NEXT));
    ClickDialogButton(window, DW_NEXT);
    PumpMessages(100);
    EXPECT_EQ(dialog->GetShownWeapon(), FW_TANK);
    EXPECT_TRUE(Shown(window, DW_PREVIOUS));
    EXPECT_TRUE(Shown(window, DW_NEXT));
    EXPECT_TRUE(Shown(window, DW_FIRST_PACK + 1)) << "the tank's second pack is usable";
    // The main window follows the step: asking for the tank brings this window forward.
    Open(FW_TANK);
    // The window was opened for the infantry but now shows the tank. A second window here would
    // mean the main window still knew it by its first weapon.
    EXPECT_EQ(DetailWindows().size(), 1u);
    ClickDialogButton(window, DW_NEXT);
    PumpMessages(100);
    EXPECT_EQ(dialog->GetShownWeapon(), FW_FIGHTER);
    EXPECT_FALSE(Shown(window, DW_NEXT)) << "the last weapon has no next one";
    // The button is hidden at the end of the list, and pressing it anyway must leave the fighter
    // shown rather than wrap to the infantry.
    ClickDialogButton(window, DW_NEXT);
    PumpMessages(100);
    EXPECT_EQ(dialog->GetShownWeapon(), FW_FIGHTER);
    // A weapon absent from the list has neither.
    Open(FW_SUBMARINE);
    // The first window stays open on the fighter, so this is the second window and still within
    // the limit of two.
    VRHCWeaponInfoDialog* absent = FindShowing(FW_SUBMARINE);
    ASSERT_TRUE(absent);
    EXPECT_FALSE(Shown(absent->GetHandle(), DW_PREVIOUS));
    EXPECT_FALSE(Shown(absent->GetHandle(), DW_NEXT));
}

TEST_F(WeaponInfoWindowTest, TheTransformButtonShowsAFormTheCatalogueHolds)
{
    // The transformed form is left out of the list, so a step from it cannot rely on finding its
    // own id there.
    fixture.game.lists.production = {FW_TANK, FW_TRANSFORMER, FW_FIGHTER};
    Open(FW_TRANSFORMER);
    VRHCWeaponInfoDialog* dialog = FindShowing(FW_TRANSFORMER);
    ASSERT_TRUE(dialog);
    HWND window = dialog->GetHandle();
    ASSERT_TRUE(Shown(window, DW_TRANSFORM));
    ClickDialogButton(window, DW_TRANSFORM);
    PumpMessages(100);
    EXPECT_EQ(dialog->GetShownWeapon(), FW_TRANSFORMER_FORM);
    // The list still steps from the weapon shown before.
    ClickDialogButton(window, DW_NEXT);
    PumpMessages(100);
    EXPECT_EQ(dialog->GetShownWeapon(), FW_FIGHTER);

    // A form the catalogue lacks: the button does nothing.
    fixture.game.GetWeapon(FW_TRANSFORMER)->transformForm = 4001;
    Open(FW_TRANSFORMER);
    // The first window has moved on to the fighter, so asking for the transformer opens another
    // window, which reads the changed form id.
    VRHCWeaponInfoDialog* broken = FindShowing(FW_TRANSFORMER);
    ASSERT_TRUE(broken);
    EXPECT_TRUE(Shown(broken->GetHandle(), DW_TRANSFORM));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(broken->GetHandle(), DW_TRANSFORM)));
    ClickDialogButton(broken->GetHandle(), DW_TRANSFORM);
    PumpMessages(100);
    EXPECT_EQ(broken->GetShownWeapon(), FW_TRANSFORMER);
}

TEST_F(WeaponInfoWindowTest, AMapWeaponClosesOnARebuildAndACatalogueWeaponStays)
{
    // Works on a copy, so giving it a carried id adds a second weapon and leaves the tank in the
    // catalogue as it was.
    WeaponRecord carried = fixture.Weapon(FW_TANK);
    carried.id = WEAPON_CARRIED_FIRST;
    fixture.AddWeapon(carried);
    Open(FW_TANK);
    Open(WEAPON_CARRIED_FIRST);
    ASSERT_EQ(DetailWindows().size(), 2u);
    PostMessageA(handle, UM_MAIN_REDRAW_CHILDREN, 0, 0);
    PumpMessages(200);
    ASSERT_EQ(DetailWindows().size(), 1u);
    EXPECT_NE(FindShowing(FW_TANK), nullptr);
    // Its key is free again.
    Open(FW_FIGHTER);
    VRHCWeaponInfoDialog* fighter = FindShowing(FW_FIGHTER);
    ASSERT_TRUE(fighter);
    // The tank took key 0 and the carried weapon key 1. Only the latter closed, so 1 is the key
    // handed out next.
    EXPECT_EQ(fighter->GetKey(), 1);
}

TEST(DescriptionLines, CountedAndSplitAsTheWindowShowsThem)
{
    const struct {
        // A std::string, not a char pointer, so that the case with an embedded zero can keep its
        // full length of 4; a plain literal would end at the zero.
        std::string text;
        int lines;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"a\n", 1},
        {"a\nb", 2},
        {"a\r\nb\r\n", 2},
        {"\n\n", 2},
        {std::string("a\0b\n", 4), 1},
        // A double-byte character whose second byte is LF's code stays one character.
        {"\x83\x0a" "b", 1},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountDescriptionLines(c.text), c.lines) << c.text;
        // Counting and splitting must agree for each text. A break ends a line instead of starting
        // one, so "a\n" is one line, while text after the last break counts as another.
        EXPECT_EQ(static_cast<int>(SplitDescriptionLines(c.text).size()), c.lines) << c.text;
    }
    const auto lines = SplitDescriptionLines("ab\r\ncd");
    ASSERT_EQ(lines.size(), 2u);
    // The CR before the LF belongs to the break and must not remain at the end of the line.
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[1], "cd");
}

TEST(ListNeighbours, FirstLastAbsentAndTheForm)
{
    const std::vector<int32_t> list{4, 7, 9};
    const struct {
        // A form of -2 matches nothing in the list, and -1 in the results means no neighbour. In
        // the last case weapon 5 is absent, so the position of form 9 is used: 7 comes before it
        // and nothing after.
        int weapon, form, previous, next;
    } cases[] = {{4, -2, -1, 7}, {7, -2, 4, 9}, {9, -2, 7, -1}, {5, -2, -1, -1}, {5, 9, 7, -1}};
    for (const auto& c : cases) {
        // Started at 0, which is neither a neighbour nor -1, so a result the call failed to write
        // would show up.
        int previous = 0, next = 0;
        FindListNeighbourIds(list, c.weapon, c.form, previous, next);
        EXPECT_EQ(previous, c.previous) << c.weapon;
        EXPECT_EQ(next, c.next) << c.weapon;
    }
    int previous = 0, next = 0;
    FindListNeighbourIds({}, 4, -2, previous, next);
    EXPECT_EQ(previous, -1);
    EXPECT_EQ(next, -1);
}

TEST_F(WeaponInfoWindowTest, F8OpensTheTroopDetailOfTheTroopThePanelShows)
{
    EnterLocalActionPhase();
    window->ShowUnitInPanel(FX_TANK.country, FX_TANK.slot);
    int country = -1, slot = -1;
    // The command acts on the troop in the panel, so the test waits until the panel reports the
    // tank before sending it.
    ASSERT_TRUE(PumpUntil(
        [&] {
            window->GetPanelUnit(country, slot);
            return country == FX_TANK.country && slot == FX_TANK.slot;
        },
        3000));
    // SendMessageA returns only once the command has been handled, so the driver that closes the
    // dialog has to exist before it is sent.
    DialogDriver driver("部隊詳細情報", [](HWND dialog) {
        Sleep(150);
        ClickDialogButton(dialog, DW_CLOSE);
    });
    SendMessageA(handle, WM_COMMAND, MAKEWPARAM(IDM_TROOP_INFO, 0), 0);
    EXPECT_TRUE(driver.FoundDialog());
    // A troop out of play opens nothing.
    fixture.Troop(FX_TANK).SetStatus(0);
    SendMessageA(handle, WM_COMMAND, MAKEWPARAM(IDM_TROOP_INFO, 0), 0);
    LeaveGame();
}
