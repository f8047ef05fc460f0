// What the rule option pages show and how their options depend on each other: the option rows of each
// page, the dependencies between main options and the options under them, and the guards that keep
// options the troops on the map already rely on from changing. Worked on through RuleOptionControls,
// so the same rules run on the pages' radios and, in the tests, on a plain record.
#pragma once
#include "rule_set.h"
#include <cstdint>

class VRHCGame;

// One option row of a page: its place, label and the texts of its two values.
struct RuleOptionRow {
    int page;   // 0 陣営, 1 部隊, 2 攻撃, 3 同盟
    int x;
    int y;
    int option;
    const char* label;
    const char* value0;
    const char* value1;
};

inline constexpr int RULE_PAGE_COUNT = 4;
inline constexpr int RULE_OPTION_WITHOUT_CONTROLS = 36;   // 部隊行動設定時: never shown nor changed
extern const char* const ruleOptionPageTitles[RULE_PAGE_COUNT];
extern const RuleOptionRow ruleOptionRows[];
extern const int ruleOptionRowCount;
// The simple page's six rows (page 0).
extern const RuleOptionRow simpleRuleOptionRows[];
extern const int simpleRuleOptionRowCount;

// The radio pairs of the options, whatever shows them.
class RuleOptionControls {
public:
    virtual ~RuleOptionControls() = default;
    // The check state of radio v (0 or 1) of option n: 1 checked, 0 not, -1 when n has no controls.
    virtual int GetRuleOptionRadio(int n, int v) const = 0;
    // Checks radio v of option n and clears the other; nothing when n has no controls.
    virtual void SetRuleOptionValue(int n, int v) = 0;
    // Enables or disables both radios of option n; nothing when n has no controls.
    virtual void EnableRuleOption(int n, bool enable) = 0;
};

// The options with their dependent options: true for the radio ids whose click re-runs a dependency.
bool IsRuleDependencyTrigger(int option);
// Applies the dependency of the trigger option as if its value were v.
void ApplyRuleDependency(RuleOptionControls& controls, int trigger, int v);
// Shows every option's value (1 selects the second radio, any other value the first), enables them by
// editable, applies the dependencies when editable and the placement guards of the game when asked.
void ShowRuleOptions(RuleOptionControls& controls, const RuleSetRecord& rules, bool editable, const VRHCGame* guards);
// The guards alone: options 6, 14 and 26 while troops are stored, 17 while troops are on the map.
void ApplyPlacementGuards(RuleOptionControls& controls, bool troopsStored, bool troopsOnMap);
// Writes 0 or 1 into every shown option but 36; options without controls keep their bytes.
void StoreRuleOptions(const RuleOptionControls& controls, RuleSetRecord& rules);

// A plain record of the radios: the tests' stand-in for a page set.
struct RuleOptionStates : RuleOptionControls {
    bool present[RULE_OPTIONS] = {};
    uint8_t value[RULE_OPTIONS] = {};
    bool enabled[RULE_OPTIONS] = {};

    // All options of the normal pages, or the simple page's only.
    explicit RuleOptionStates(bool simple = false);
    int GetRuleOptionRadio(int n, int v) const override;
    void SetRuleOptionValue(int n, int v) override;
    void EnableRuleOption(int n, bool enable) override;
};
