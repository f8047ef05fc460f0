// The weapon list window opened from the main window's menu under Xvfb: its four sort keys, each
// reversed by a second press, a row's double click opening the weapon's detail window, and the close
// requests of the menu and a right click.
#include "detail_main_window_fixture.h"
#include "resource.h"
#include "weapon_info_dialog.h"
#include "weapon_list_window.h"
#include <algorithm>
#include <functional>

namespace {

class WeaponListWindowTest : public DetailMainWindowTest {
protected:
    HWND ListWindow() { return FindWindowA(VRHC_WEAPONLISTWINDOW_CNAME, nullptr); }
    void Menu(int command)
    {
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        PumpMessages(100);
    }
    void Press(HWND list, int button)
    {
        ClickDialogButton(list, button);
        PumpMessages(50);
    }
    const WeaponRecord& W(int id) { return *fixture.game.GetWeapon(id); }
};

} // namespace

TEST_F(WeaponListWindowTest, SortsByEachKeyAndReversesOnTheSecondPress)
{
    Menu(IDM_WEAPON_LIST);
    HWND list = ListWindow();
    ASSERT_TRUE(list);
    std::vector<int32_t>& shown = fixture.game.lists.production;
    ASSERT_GE(shown.size(), 5u) << "every available weapon of the fixture";
    // The remembered key (type) is held at the start: its first press already reverses.
    const struct {
        int button;
        std::function<bool(int, int)> before;   // strict order of ids a, b by the key, ties by id
    } keys[] = {
        {WL_SORT_NAME, [&](int a, int b) { return lstrcmpA(W(a).name, W(b).name) < 0; }},
        {WL_SORT_SIZE, [&](int a, int b) { return std::pair(W(a).unitSize, a) < std::pair(W(b).unitSize, b); }},
        {WL_SORT_PRICE,
         [&](int a, int b) { return std::pair(W(a).price * W(a).unitSize, a) < std::pair(W(b).price * W(b).unitSize, b); }},
        {WL_SORT_TYPE, [&](int a, int b) { return std::pair(W(a).weaponType, a) < std::pair(W(b).weaponType, b); }},
    };
    for (const auto& key : keys) {
        Press(list, key.button);
        std::vector<int32_t> expected = shown;
        std::stable_sort(expected.begin(), expected.end(), key.before);
        EXPECT_EQ(shown, expected) << "key " << key.button;
        Press(list, key.button);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << "key " << key.button << " pressed again";
        Press(list, key.button);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << "key " << key.button << " pressed a third time";
    }
    EXPECT_EQ(SendDlgItemMessageA(list, WL_LIST, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(shown.size()));
    SaveWindowPicture(list, ExecutableFolder() + "weapon_list_window.bmp");
    Menu(IDM_WEAPON_LIST);
    EXPECT_FALSE(ListWindow()) << "the menu command toggles the window";
}

TEST_F(WeaponListWindowTest, ADoubleClickOpensTheRowsWeaponAndARightClickCloses)
{
    Menu(IDM_WEAPON_LIST);
    HWND list = ListWindow();
    ASSERT_TRUE(list);
    const std::vector<int32_t>& shown = fixture.game.lists.production;
    ASSERT_GE(shown.size(), 3u);
    const int weaponId = shown[2];
    SendDlgItemMessageA(list, WL_LIST, LB_SETCURSEL, 2, 0);
    SendMessageA(list, WM_COMMAND, MAKEWPARAM(WL_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(list, WL_LIST)));
    PumpMessages(200);
    HWND detail = FindWindowA(nullptr, "兵器詳細情報");
    ASSERT_TRUE(detail);
    auto* dialog = dynamic_cast<VRHCWeaponInfoDialog*>(qfCWindow::FromHandle(detail));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetShownWeapon(), weaponId);
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 10));
    PumpMessages(150);
    EXPECT_FALSE(ListWindow());
}
