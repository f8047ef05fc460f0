// VRHCRuleSettingDialog: shows, sets or edits one rule set on the rule option pages; its simple-mode
// variant shows the single simple page. The caller reads the working copy after a result of 1.
#pragma once
#include "dialog.h"
#include "presets.h"
#include "rule_option_pages.h"

class VRHCGame;

// A rule set as the rule files hold it: name, date, time and the 52-byte rule block.
using RuleFileEntry = RulePresetRecord;

enum RuleDialogMode {
    RDM_SET = 0,       // "ルール設定": a preset or custom values for the game being set up
    RDM_EDIT = 1,      // "ルール編集": a stored preset with its name
    RDM_CONFIRM = 2,   // "ルール確認": read-only
};

class VRHCRuleSettingDialog : public qfCModalDialog {
public:
    VRHCRuleSettingDialog(qfCWindow* parent, VRHCGame& game, const RuleFileEntry& entry, RuleDialogMode mode);

    int OnInitDialog() override;
    int UpdateData(bool save) override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    const RuleFileEntry& GetEntry() const { return working; }
    int GetSelectedTab() const { return selectedTab; }

protected:
    // Client height and the y of the buttons: the normal and the simple layout.
    virtual void BuildPages(bool editable, bool nameMode);
    virtual int ClientHeight() const { return 436; }
    virtual int ButtonTop() const { return 404; }

    RuleOptionPageSet pages;
    VRHCGame& game;
    RuleFileEntry working;

private:
    void OnPresetChange();
    void SelectWorkingPreset();
    bool Editable(int presetNumber) const { return mode != RDM_CONFIRM && presetNumber >= 3; }

    RuleDialogMode mode;
    int selectedTab = 0;
};

class VRHCSimpleRuleSettingDialog : public VRHCRuleSettingDialog {
public:
    using VRHCRuleSettingDialog::VRHCRuleSettingDialog;

protected:
    void BuildPages(bool editable, bool nameMode) override;
    int ClientHeight() const override { return 170; }
    int ButtonTop() const override { return 138; }
};

// The variant the game's mode asks for, run modally; true after OK, with the entry replaced.
bool RunRuleSettingDialog(qfCWindow* parent, VRHCGame& game, RuleFileEntry& entry, RuleDialogMode mode);
