// VRHCRuleWindow: the modeless "ルール情報" window that shows the running game's rules on the rule
// option pages, read-only; its simple-mode variant shows the simple page. It asks the main window to
// close it and refreshes on UM_CHILD_REBUILD.
#pragma once
#include "dialog.h"
#include "rule_option_pages.h"

class VRHCGame;

inline constexpr const char* VRHC_RULEWINDOW_CNAME = "VRHC_RULEWINDOW_CNAME";
inline constexpr UINT UM_MAIN_SHOW_RULE_WINDOW = 1138;
inline constexpr UINT UM_MAIN_CLOSE_RULE_WINDOW = 1139;

class VRHCRuleWindow : public qfCModalOrModelessDialog {
public:
    VRHCRuleWindow(qfCWindow* parent, VRHCGame& game);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    const RuleSetRecord& GetShownRules() const { return rules; }

protected:
    virtual void BuildPages();
    virtual int ClientHeight() const { return 436; }
    virtual int ButtonTop() const { return 404; }

    VRHCGame& game;
    RuleOptionPageSet pages;
    RuleSetRecord rules{};

private:
    void Refresh();
    void AskToClose();
    int selectedTab = 0;
};

class VRHCSimpleRuleWindow : public VRHCRuleWindow {
public:
    using VRHCRuleWindow::VRHCRuleWindow;

protected:
    void BuildPages() override;
    int ClientHeight() const override { return 170; }
    int ButtonTop() const override { return 138; }
};

// The variant of the game's mode, created and shown over the main window; its window.
HWND OpenRuleWindow(qfCWindow* mainWindow, VRHCGame& game);
