// The setup dialogs of the program: the SetupDialogs the game and the game-file commands reach.
#pragma once
#include "setup_dialogs.h"

// Concrete SetupDialogs that overrides every virtual the interface declares, so none of the base's
// default answers is reached through it. The Run methods give back an answer or nothing, while the
// two Open methods give back a window handle.
class EditorSetupDialogs : public SetupDialogs {
public:
    void RunMapSettingList() override;
    int RunMapSettings(bool cancelButton, bool changeButton) override;
    int RunGameConditions(int kind, std::string& matchName) override;
    bool RunRuleSetting(RuleSetRecord& rules, bool readOnly) override;
    bool RunVictorySettings(VictoryConditionEntry (&settings)[8], bool readOnly) override;
    void RunRuleList(qfCWindow* owner) override;
    HWND OpenRuleWindow(qfCWindow* owner) override;
    HWND OpenCampaignDeployment(qfCWindow* owner) override;
    void RunProductList(qfCWindow* owner, int mode) override;
    int RunMyUnitDeploy(qfCWindow* mapWindow, int col, int row) override;
    void RunMyUnitRoster(qfCWindow* owner, int mode) override;
};
