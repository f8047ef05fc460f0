// The setup dialogs of the program, run over the application's game and main window.
#include "setup_dialog_windows.h"
#include "app.h"
#include "campaign_deploy_window.h"
#include "game.h"
#include "game_condition_dialog.h"
#include "map_setting_list_dialog.h"
#include "my_unit_deploy_dialog.h"
#include "my_unit_regist_dialog.h"
#include "product_list_dialog.h"
#include "rule_list_dialog.h"
#include "rule_setting_dialog.h"
#include "rule_window.h"
#include "win_info_dialog.h"
#include <cstring>

namespace {

// The dialog that asks (the conditions dialog) owns the one it opens; else the main window.
qfCWindow* AskingWindow()
{
    // Callers evaluate this before the new dialog exists; afterwards the active window could be
    // the new dialog itself. The main window is used when no window of this thread is active or
    // the active one has no qfCWindow.
    if (qfCWindow* active = qfCWindow::FromHandle(GetActiveWindow()))
        return active;
    return theApp.mainWindow;
}

} // namespace

void EditorSetupDialogs::RunMapSettingList()
{
    // The next map of a campaign without a briefing: shown, nothing to choose.
    if (VRHCGame* game = GetGame())
        RunMapSettingListDialog(theApp.mainWindow, *game, false, false);
}

int EditorSetupDialogs::RunMapSettings(bool cancelButton, bool changeButton)
{
    VRHCGame* game = GetGame();
    // Having no game is reported like a cancelled dialog, so callers need no separate case.
    if (!game)
        return MSA_CANCELLED;
    return RunMapSettingListDialog(AskingWindow(), *game, cancelButton, changeButton);
}

int EditorSetupDialogs::RunGameConditions(int kind, std::string& matchName)
{
    VRHCGame* game = GetGame();
    if (!game)
        return 0;
    // Owned by the main window. A dialog opened from this one can then find it through
    // AskingWindow.
    VRHCGameConditionDialog dialog(theApp.mainWindow, *game, kind);
    dialog.ShowModal();
    // The caller's match name is written only after a result of 1.
    if (dialog.GetResult() != 1)
        return 0;
    matchName = dialog.GetMatchName();
    return 1;
}

bool EditorSetupDialogs::RunRuleSetting(RuleSetRecord& rules, bool readOnly)
{
    VRHCGame* game = GetGame();
    if (!game)
        return false;
    // Only the rules are filled in. The name is not needed, as the dialog reads and writes it in
    // RDM_EDIT alone, and this method never passes that mode.
    RuleFileEntry entry;
    entry.rules = rules;
    if (!RunRuleSettingDialog(AskingWindow(), *game, entry, readOnly ? RDM_CONFIRM : RDM_SET))
        return false;
    // Compared before the assignment below, which would make both sides equal. The whole record
    // counts, including the preset number, so choosing another preset with the same option values
    // still returns true.
    const bool changed = std::memcmp(&entry.rules, &rules, sizeof rules) != 0;
    rules = entry.rules;
    return changed;
}

bool EditorSetupDialogs::RunVictorySettings(VictoryConditionEntry (&settings)[8], bool readOnly)
{
    VRHCGame* game = GetGame();
    if (!game)
        return false;
    return RunWinInfoDialog(AskingWindow(), *game, settings, readOnly);
}

void EditorSetupDialogs::RunRuleList(qfCWindow* owner)
{
    // The leading :: picks the free function; without it the name would find this one-argument
    // member and the call would not compile.
    if (VRHCGame* game = GetGame())
        ::RunRuleList(owner, *game);
}

HWND EditorSetupDialogs::OpenRuleWindow(qfCWindow* owner)
{
    VRHCGame* game = GetGame();
    // Null means either that there is no game or that the window could not be created.
    return game ? ::OpenRuleWindow(owner, *game) : nullptr;
}

HWND EditorSetupDialogs::OpenCampaignDeployment(qfCWindow* owner)
{
    VRHCGame* game = GetGame();
    return game ? OpenCampaignDeployWindow(owner, *game) : nullptr;
}

void EditorSetupDialogs::RunProductList(qfCWindow* owner, int mode)
{
    // The mode is passed on unchanged, and without a game nothing opens.
    if (VRHCGame* game = GetGame())
        ::RunProductList(owner, *game, mode);
}

int EditorSetupDialogs::RunMyUnitDeploy(qfCWindow* mapWindow, int col, int row)
{
    VRHCGame* game = GetGame();
    // Without a game the result is 0 and no dialog is run.
    return game ? RunMyUnitDeployDialog(mapWindow, *game, col, row) : 0;
}

void EditorSetupDialogs::RunMyUnitRoster(qfCWindow* owner, int mode)
{
    if (VRHCGame* game = GetGame())
        RunMyUnitRegistDialog(owner, *game, mode);
}
