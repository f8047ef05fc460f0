// The developer's functions of the main window: the View popup's analysis-map popup with the switch
// and a game, a mode chosen from it, and Shift with the rule information command editing the running
// game's rules in the rule setting dialog.
#include "developer_switch.h"
#include "game.h"
#include "gui_support.h"
#include "hex_grids.h"
#include "ini.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "resource.h"
#include "rule_option.h"
#include "rule_option_pages.h"
#include "setup_dialog_windows.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

void SetDeveloperSwitch(bool on)
{
    qfCIniEntry(INI_ENVIRONMENT, "DREAMS_COME").WriteString(on ? "TRUE" : nullptr);
}

// The Shift key as the interface thread's keyboard state reads it.
void HoldShift(bool held)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

std::string ItemText(HMENU menu, int position)
{
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

class DeveloperViewsTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        HoldShift(false);
        SetDeveloperSwitch(false);
        LeaveGame();
        MainWindowFixture::TearDown();
    }
    VRHCGame& game() { return fixture.game; }
    // Opens the View popup as the menu loop does; its last item's submenu, or null.
    HMENU OpenViewPopup(std::string& lastText)
    {
        HMENU view = GetSubMenu(GetMenu(handle), 4);
        SendMessageA(handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), MAKELPARAM(4, 0));
        const int last = GetMenuItemCount(view) - 1;
        lastText = ItemText(view, last);
        return GetSubMenu(view, last);
    }
};

} // namespace

TEST_F(DeveloperViewsTest, TheAnalysisMapPopupComesWithTheSwitchAndAGameAndSetsTheMode)
{
    std::string last;
    SetDeveloperSwitch(true);
    EXPECT_EQ(OpenViewPopup(last), nullptr);   // no game
    EXPECT_NE(last, "分析マップ");
    SendMessageA(handle, WM_EXITMENULOOP, 0, 0);
    EnterLocalActionPhase();
    SetDeveloperSwitch(false);
    OpenViewPopup(last);
    EXPECT_NE(last, "分析マップ");
    SendMessageA(handle, WM_EXITMENULOOP, 0, 0);

    SetDeveloperSwitch(true);
    HMENU analysis = OpenViewPopup(last);
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(last, "分析マップ");
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(analysis); ++i)
        texts.push_back(ItemText(analysis, i));
    EXPECT_EQ(texts, (std::vector<std::string>{"なし", "索敵率", "占領率", "自陣営戦力", "同盟陣営戦力", "敵陣営戦力",
                                               "大陸マップ"}));
    EXPECT_TRUE(GetMenuState(analysis, IDM_ANALYSIS_NONE, MF_BYCOMMAND) & MF_CHECKED);
    HMENU own = GetSubMenu(analysis, 3);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetMenuItemCount(own), 6);
    EXPECT_EQ(GetMenuItemID(own, 3), static_cast<UINT>(IDM_ANALYSIS_NONE + 11));
    // The enemy-strength submenu opens at position 5 and stays as it was built.
    HMENU enemy = GetSubMenu(analysis, 5);
    SendMessageA(handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(enemy), MAKELPARAM(5, 0));
    EXPECT_EQ(GetMenuItemCount(enemy), 6);

    // Choosing own ground strength stores the mode and marks every hex for drawing.
    if (!game().hexBitGrid)
        game().hexBitGrid = std::make_unique<HexBitGrid>(FIXTURE_WIDTH, FIXTURE_HEIGHT);
    game().hexBitGrid->Clear(2, 3);
    SendMessageA(handle, WM_COMMAND, IDM_ANALYSIS_NONE + 11, 0);
    SendMessageA(handle, WM_EXITMENULOOP, 0, 0);
    EXPECT_FALSE(IsMenu(analysis));
    EXPECT_EQ(game().view.analysisMapMode, 11);
    EXPECT_TRUE(game().hexBitGrid->Test(2, 3));
    SaveWindowPicture(handle, ExecutableFolder() + "analysis_mode_chosen.bmp");

    analysis = OpenViewPopup(last);
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(GetMenuState(analysis, IDM_ANALYSIS_NONE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(GetSubMenu(analysis, 3), IDM_ANALYSIS_NONE + 11, MF_BYCOMMAND) & MF_CHECKED);
    SendMessageA(handle, WM_COMMAND, IDM_ANALYSIS_NONE, 0);
    SendMessageA(handle, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(game().view.analysisMapMode, 0);
}

// Only Shift with the switch on edits the rules, on the rule setting dialog over a copy of the running
// game's rules that OK writes back; otherwise the command opens the rule information window.
TEST_F(DeveloperViewsTest, ShiftWithTheRuleInformationEditsTheRunningGamesRules)
{
    EditorSetupDialogs setupDialogs;
    SetupDialogs* previous = game().services.setupDialogs;
    game().services.setupDialogs = &setupDialogs;
    EnterLocalActionPhase();
    game().rules.presetNumber = RULE_PRESET_CUSTOM;
    game().rules.options[RO_SEARCH] = 1;
    game().rules.options[RO_LAYERED_SEARCH] = 1;
    game().view.inputEnabled = 1;
    int mapInputDuringEdit = -1;
    const struct {
        bool developer;
        bool shift;
        bool editor;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.developer) + std::to_string(c.shift));
        SetDeveloperSwitch(c.developer);
        HoldShift(c.shift);
        bool shown = false;
        std::unique_ptr<DialogDriver> driver;
        if (c.editor)
            driver = std::make_unique<DialogDriver>("ルール設定", [&](HWND rules) {
                shown = true;
                mapInputDuringEdit = game().view.inputEnabled;
                HWND tabs = GetDlgItem(rules, RP_TABS);
                SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
                NMHDR header{tabs, RP_TABS, static_cast<UINT>(TCN_SELCHANGE)};
                SendMessageA(rules, WM_NOTIFY, RP_TABS, reinterpret_cast<LPARAM>(&header));
                for (int p = 0; p < 4; ++p)
                    if (HWND page = GetDlgItem(rules, RP_FIRST_PAGE + p))
                        if (HWND off = GetDlgItem(page, RuleOptionBaseId(RO_SEARCH) + 1))
                            SendMessageA(off, BM_CLICK, 0, 0);
                Sleep(100);   // the page posts the click on to the dialog
                ClickDialogButton(rules, RP_OK);
            });
        SendMessageA(handle, WM_COMMAND, IDM_RULE_INFO, 0);
        PumpMessages(100);
        driver.reset();
        EXPECT_EQ(shown, c.editor);
        EXPECT_EQ(window->IsChildWindowOpen(CWK_RULE_INFO), !c.editor);
        EXPECT_EQ(game().rules.options[RO_SEARCH], c.editor ? 0 : 1);
        if (window->IsChildWindowOpen(CWK_RULE_INFO))
            SendMessageA(handle, WM_COMMAND, IDM_RULE_INFO, 0);   // closes it again
        HoldShift(false);
        EXPECT_FALSE(window->IsChildWindowOpen(CWK_RULE_INFO));
    }
    EXPECT_EQ(game().rules.options[RO_LAYERED_SEARCH], 0);   // cleared with the search it depends on
    EXPECT_EQ(mapInputDuringEdit, 0);
    EXPECT_EQ(game().view.inputEnabled, 1);
    game().services.setupDialogs = previous;
}
