// The rule option pages: the header (a preset list or a name edit), the tab control and the tabbed
// pages that show each rule option as a pair of radios with the texts of its two values.
#pragma once
#include "command_page.h"
#include "rule_option_rules.h"
#include <windows.h>

class VRHCGame;
class qfCWindow;

// Control ids of the header and the tabs; option n has the base id 1002 + 3n.
enum RulePageControl {
    RP_PRESET_LIST = 1000,
    RP_LABEL = 1001,
    RP_OK = 1155,
    RP_CANCEL = 1156,
    RP_NAME = 1157,
    RP_TABS = 1158,
    RP_FIRST_PAGE = 1159,
};

inline int RuleOptionBaseId(int option) { return 1002 + 3 * option; }

// The page panel: forwards its children's commands and draws the option labels without a background.
class VRHCRulePage : public VRHCCommandPage {
public:
    using VRHCCommandPage::VRHCCommandPage;
    int OnMessage(WindowMessageRecord& message) override;
};

class RuleOptionPageSet : public RuleOptionControls {
public:
    // The header and the four pages (hidden) of the normal mode on the dialog.
    void BuildRulePages(qfCWindow* dialog, VRHCGame& game, const RuleSetRecord& rules, bool editable, bool nameMode);
    // The header and the one visible simple page.
    void BuildSimpleRulePage(qfCWindow* dialog, VRHCGame& game, const RuleSetRecord& rules, bool editable,
                             bool nameMode);

    int GetRuleOptionRadio(int n, int v) const override;
    void SetRuleOptionValue(int n, int v) override;
    void EnableRuleOption(int n, bool enable) override;
    // For the option owning the clicked radio, the text of the checked value is enabled, the other not.
    void UpdateRuleOptionTexts(int controlId);
    // Hides page old (unless -1) and shows page new on top.
    void ShowRulePage(int shown, int old);
    // The option whose radio has this id and the value it stands for; -1 when none.
    static int OptionOfRadio(int controlId, int* value);

private:
    void BuildHeader(qfCWindow* dialog, VRHCGame& game, const RuleSetRecord& rules, bool editable, bool nameMode,
                     bool simple);
    void BuildRow(HWND page, const RuleOptionRow& row, HFONT font);

    HWND pages[RULE_PAGE_COUNT] = {};
    HWND radios[RULE_OPTIONS][2] = {};
    HWND texts[RULE_OPTIONS][2] = {};
};
