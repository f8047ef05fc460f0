// The rule option rows, their dependencies and the placement guards.
#include "rule_option_rules.h"
#include "game.h"
#include "rule_option.h"

// Places the rule options on their pages and keeps dependent options in line with the options they
// hang on. ShowRuleOptions writes a rule set into the controls, then applies the dependencies and
// last the placement guards, because its first loop may enable everything. A later click reaches
// ApplyRuleDependency with the new value, and StoreRuleOptions reads the radios back into a
// record. The logic touches the controls only through RuleOptionControls, so RuleOptionStates can
// stand where the pages would.
const char* const ruleOptionPageTitles[RULE_PAGE_COUNT] = {"陣営", "部隊", "攻撃", "同盟"};

// The order of the two texts fixes their meaning: the first belongs to stored value 0, the second
// to 1. Labels that start with "・" mark the options ApplyRuleDependency can clear and disable, so
// a new one of these also needs a branch there.
const RuleOptionRow ruleOptionRows[] = {
    {0, 0, 0, RO_OPEN_INFORMATION, "●陣営情報", "非公開", "公開"},
    {0, 0, 30, RO_PRODUCTION, "●生産", "なし", "あり"},
    {0, 0, 60, RO_PRODUCTION_DISTANCE, "・生産可能建物は首都/司令部から", "８HEX以内", "無制限"},
    {0, 0, 90, RO_MARKET, "・相場", "なし", "あり"},
    {0, 0, 120, RO_PRODUCTION_COUNT, "・生産カウント", "なし", "あり"},
    {0, 0, 150, RO_INITIAL_PRODUCTION, "・初期生産", "なし", "あり"},
    {0, 0, 180, RO_PRODUCTION_LIMIT, "・生産数制限", "なし", "あり"},
    {0, 0, 210, RO_HOUSING, "●収納", "なし", "あり"},
    {0, 0, 240, RO_PRODUCTION_NEXT_TO_CAPITAL, "・首都/司令部隣接ﾍｯｸｽでの生産", "なし", "あり"},
    {0, 0, 270, RO_ANY_OWNER_BASING, "・搭載及び発進可能な建物", "味方建物", "全建物"},
    {0, 0, 300, RO_MISSILE_PHASE, "●ミサイルフェイズ", "なし", "あり"},
    {0, 192, 0, RO_PAID_SUPPLY, "●補給で軍資金を消費", "しない", "する"},
    {0, 192, 30, RO_SUPPLY_LINE, "●補給線", "なし", "あり"},
    {0, 192, 60, RO_CAPTURE_DURABILITY, "●占領耐久度", "なし", "あり"},
    {0, 192, 90, RO_BOMBING, "●建物の破壊", "なし", "あり"},
    {0, 192, 120, RO_CAPITAL_DESTRUCTION, "・首都の破壊", "なし", "あり"},
    {0, 192, 150, RO_DESTROYED_BUILDING_OWNER, "・破壊された建物の所有国", "そのまま", "中立国"},
    {0, 192, 180, RO_REINFORCE, "・建物の補強", "なし", "あり"},
    {0, 192, 210, RO_CAPITAL_CAPTURE_BUILDINGS, "●勝利条件達成時の敗北陣営建物", "達成国", "中立国"},
    {0, 192, 240, RO_RANDOM_PHASE_ORDER, "●陣営フェイズランダム", "なし", "あり"},
    {0, 192, 270, RO_CONSECUTIVE_ALLIED_PHASES, "・同一陣営フェイズの連続", "なし", "あり"},
    {0, 192, 300, RO_SUPPLY_PHASE, "●補給フェイズ", "なし", "あり"},
    {1, 0, 0, RO_STACK, "●スタック", "なし", "あり"},
    {1, 0, 30, RO_ZOC, "●ZOC(支配地域)", "なし", "あり"},
    {1, 0, 60, RO_ZOC_NEEDS_WEAPON, "・ZOC発生に攻撃可能武器が", "不要", "必要"},
    {1, 0, 90, RO_SEARCH, "●索敵", "なし", "あり"},
    {1, 0, 120, RO_LAYERED_SEARCH, "・索敵の階層化", "なし", "あり"},
    {1, 0, 150, RO_CONCEALMENT, "・隠蔽", "なし", "あり"},
    {1, 0, 180, RO_DAY_NIGHT, "●昼夜", "なし", "あり"},
    {1, 0, 210, RO_CARGO_STRENGTH_LIMIT, "●搭載機数制限", "なし", "あり"},
    {1, 192, 0, RO_REPLENISH, "●補充", "なし", "あり"},
    {1, 192, 30, RO_REPAIR, "●修理", "なし", "あり"},
    {1, 192, 60, RO_FATIGUE, "●疲労度", "なし", "あり"},
    {1, 192, 90, RO_EXPERIENCE, "●経験値", "なし", "あり"},
    {1, 192, 120, RO_MINIMUM_FUEL, "●最低燃料消費", "1/2", "1/4"},
    {1, 192, 150, RO_MERGE, "●合流", "なし", "あり"},
    {1, 192, 180, RO_DISPERSION, "●分散", "なし", "あり"},
    {1, 192, 210, RO_FAST_MOVE, "●高速移動", "なし", "あり"},
    {2, 0, 0, RO_INTERCEPTION, "●迎撃", "なし", "あり"},
    {2, 0, 30, RO_CRITICAL_HIT, "●クリティカルヒット", "なし", "あり"},
    {2, 0, 60, RO_MISFIRE, "●誤射", "なし", "あり"},
    {2, 0, 90, RO_FRIENDLY_FIRE, "●味方命中時の損害", "なし", "あり"},
    {2, 192, 0, RO_ENCIRCLEMENT, "●包囲効果", "なし", "あり"},
    {2, 192, 30, RO_FIRST_STRIKE, "●先制間接攻撃", "なし", "あり"},
    {2, 192, 60, RO_INDIRECT_HEX_TARGET, "●地上指定攻撃", "なし", "あり"},
    {3, 0, 0, RO_ALLIED_PRODUCTION, "●同盟陣営での生産", "なし", "あり"},
    {3, 0, 30, RO_ALLIED_REPLENISH, "●同盟陣営での補充", "なし", "あり"},
    {3, 0, 60, RO_ALLIED_REPAIR, "●同盟陣営での修理", "なし", "あり"},
    {3, 192, 0, RO_ALLIED_REARM, "●同盟陣営での弾薬補給", "なし", "あり"},
    {3, 192, 30, RO_ATTACK_ALLIES, "●同盟陣営への占領／攻撃", "なし", "あり"},
};
// Counted here because sizeof needs the complete array, while the header declares it without a
// bound.
const int ruleOptionRowCount = static_cast<int>(sizeof ruleOptionRows / sizeof ruleOptionRows[0]);

// The options under RO_SEARCH have no row here. A dependency that reaches for them finds no
// controls, and StoreRuleOptions leaves their bytes as they were.
const RuleOptionRow simpleRuleOptionRows[] = {
    {0, 4, 0, RO_SEARCH, "●索敵", "なし", "あり"},
    {0, 4, 30, RO_DAY_NIGHT, "●昼夜", "なし", "あり"},
    {0, 4, 60, RO_EXPERIENCE, "●経験値", "なし", "あり"},
    {0, 196, 0, RO_INTERCEPTION, "●迎撃", "なし", "あり"},
    {0, 196, 30, RO_CRITICAL_HIT, "●クリティカルヒット", "なし", "あり"},
    {0, 196, 60, RO_MISFIRE, "●誤射", "なし", "あり"},
};
const int simpleRuleOptionRowCount = static_cast<int>(sizeof simpleRuleOptionRows / sizeof simpleRuleOptionRows[0]);

namespace {

// The dependent option goes with its main option: enabled while on, else disabled and cleared.
void Follow(RuleOptionControls& controls, int dependent, bool on)
{
    // The old value is not remembered: switching the main option off and on again leaves the
    // dependent enabled but at 0.
    if (!on)
        controls.SetRuleOptionValue(dependent, 0);
    controls.EnableRuleOption(dependent, on);
}

// The values for which showing an editable rule set applies a dependency, in this order.
const struct {
    // Listed are the values that disable something. Enabling values need no entry, since
    // ShowRuleOptions has already enabled every option when it walks this table. RO_HOUSING is
    // listed with 1 because its dependents are barred while it is on.
    int option;
    int value;
} shownDependencies[] = {{RO_ZOC, 0},    {RO_SEARCH, 0},           {RO_HOUSING, 1},           {RO_BOMBING, 0},
                         {RO_PRODUCTION, 0}, {RO_PRODUCTION_COUNT, 0}, {RO_RANDOM_PHASE_ORDER, 0}};

} // namespace

bool IsRuleDependencyTrigger(int option)
{
    // A click reaches ApplyRuleDependency only for the options listed here, so a new case there
    // needs its label here too.
    switch (option) {
    case RO_ZOC:
    case RO_SEARCH:
    case RO_HOUSING:
    case RO_BOMBING:
    case RO_MISFIRE:
    case RO_PRODUCTION:
    case RO_RANDOM_PHASE_ORDER:
    case RO_PRODUCTION_COUNT:
        return true;
    default:
        return false;
    }
}

void ApplyRuleDependency(RuleOptionControls& controls, int trigger, int v)
{
    // The trigger's own value comes from v, while the states of other options are read from the
    // controls at the moment they are needed.
    const bool on = v == 1;
    switch (trigger) {
    case RO_ZOC:
        Follow(controls, RO_ZOC_NEEDS_WEAPON, on);
        break;
    case RO_SEARCH:
        Follow(controls, RO_LAYERED_SEARCH, on);
        Follow(controls, RO_CONCEALMENT, on);
        break;
    case RO_HOUSING:
        // The direction is reversed from the other triggers: housing on clears and disables both
        // dependents, housing off makes them available again.
        if (on) {
            Follow(controls, RO_PRODUCTION_NEXT_TO_CAPITAL, false);
            Follow(controls, RO_ANY_OWNER_BASING, false);
        } else {
            controls.EnableRuleOption(RO_ANY_OWNER_BASING, true);
            // This option needs housing at 0 and production at 1. The RO_PRODUCTION case tests the
            // same pair from the other side, so the two must stay in step. Comparing with 1 also
            // makes the -1 of an option without controls count as not checked.
            Follow(controls, RO_PRODUCTION_NEXT_TO_CAPITAL, controls.GetRuleOptionRadio(RO_PRODUCTION, 1) == 1);
        }
        break;
    case RO_BOMBING:
        for (int dependent : {RO_DESTROYED_BUILDING_OWNER, RO_CAPITAL_DESTRUCTION, RO_REINFORCE})
            Follow(controls, dependent, on);
        break;
    case RO_PRODUCTION:
        // This loop must run before the limit is read below. With production going off and the
        // limit at 1, the loop first clears the limit to 0, so its radio 1 then reads 0 and
        // initial production is cleared and disabled as well.
        for (int dependent : {RO_PRODUCTION_DISTANCE, RO_MARKET, RO_PRODUCTION_COUNT, RO_PRODUCTION_LIMIT})
            Follow(controls, dependent, on);
        Follow(controls, RO_PRODUCTION_NEXT_TO_CAPITAL, controls.GetRuleOptionRadio(RO_HOUSING, 0) == 1 && on);
        Follow(controls, RO_INITIAL_PRODUCTION, controls.GetRuleOptionRadio(RO_PRODUCTION_LIMIT, 1) == 1);
        break;
    case RO_RANDOM_PHASE_ORDER:
        Follow(controls, RO_CONSECUTIVE_ALLIED_PHASES, on);
        break;
    case RO_PRODUCTION_COUNT:
        Follow(controls, RO_INITIAL_PRODUCTION, on);
        break;
    default:
        break;
    }
}

void ApplyPlacementGuards(RuleOptionControls& controls, bool troopsStored, bool troopsOnMap)
{
    // The guards only disable. The values stay as shown, and StoreRuleOptions still writes them
    // back.
    if (troopsStored)
        for (int option : {RO_HOUSING, RO_PRODUCTION_NEXT_TO_CAPITAL, RO_ANY_OWNER_BASING})
            controls.EnableRuleOption(option, false);
    if (troopsOnMap)
        controls.EnableRuleOption(RO_STACK, false);
}

void ShowRuleOptions(RuleOptionControls& controls, const RuleSetRecord& rules, bool editable, const VRHCGame* guards)
{
    for (int n = 0; n < RULE_OPTIONS; ++n) {
        // The controls change here, not the record; a value cleared by a dependency reaches a
        // record only through StoreRuleOptions.
        controls.SetRuleOptionValue(n, rules.options[n] == 1 ? 1 : 0);
        controls.EnableRuleOption(n, editable);
    }
    // With production 0 and market 1 in an editable record, the loop above shows market as 1 and
    // this pass clears it to 0. A read-only view skips the pass, so it shows such a record as it
    // is stored.
    if (editable)
        for (const auto& row : shownDependencies)
            if ((rules.options[row.option] == 1 ? 1 : 0) == row.value)
                ApplyRuleDependency(controls, row.option, row.value);
    if (guards)
        ApplyPlacementGuards(controls, !guards->NoTroopsStored(), !guards->NoTroopsOnMap());
}

void StoreRuleOptions(const RuleOptionControls& controls, RuleSetRecord& rules)
{
    for (int n = 0; n < RULE_OPTIONS; ++n) {
        // Skipped even if a set of controls reports a state for it, so this byte is kept in every
        // case.
        if (n == RULE_OPTION_WITHOUT_CONTROLS)
            continue;
        // Radio 0 alone decides: checked stores 0, unchecked stores 1, and -1 leaves the byte
        // alone. Disabled options are stored like the others.
        const int first = controls.GetRuleOptionRadio(n, 0);
        if (first >= 0)
            rules.options[n] = first == 1 ? 0 : 1;
    }
}

RuleOptionStates::RuleOptionStates(bool simple)
{
    const RuleOptionRow* rows = simple ? simpleRuleOptionRows : ruleOptionRows;
    const int count = simple ? simpleRuleOptionRowCount : ruleOptionRowCount;
    // Uses the same tables as the pages, so the record has exactly the options that the chosen
    // layout has rows for.
    for (int i = 0; i < count; ++i)
        present[rows[i].option] = true;
}

int RuleOptionStates::GetRuleOptionRadio(int n, int v) const
{
    // The range test has to come before present[n], which it keeps inside the array.
    if (n < 0 || n >= RULE_OPTIONS || !present[n])
        return -1;
    return value[n] == v ? 1 : 0;
}

void RuleOptionStates::SetRuleOptionValue(int n, int v)
{
    // The value is set whether or not the option is enabled; Follow relies on that when it clears
    // an option that is already disabled.
    if (n >= 0 && n < RULE_OPTIONS && present[n])
        value[n] = static_cast<uint8_t>(v == 1 ? 1 : 0);
}

void RuleOptionStates::EnableRuleOption(int n, bool enable)
{
    if (n >= 0 && n < RULE_OPTIONS && present[n])
        enabled[n] = enable;
}
