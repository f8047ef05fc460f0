// The unit command window's button table: which buttons show under the rule options, where they
// stand and which the command mask enables.
#include "command_availability.h"
#include "game.h"
#include "map_commands.h"

namespace {

// Turns a fixed table into placed buttons. GetCommandWindowMask selects the command mask that fits
// the troop's situation, and LayoutCommandButtons walks the table in order, leaving out what the
// rule options hide. A command missing from the mask still gets its place, but disabled.
constexpr int NEXT = -1;   // 24 pixels right of the button shown before it in the row

struct ButtonRow {
    int id;
    int face;
    const char* tooltip;
    int code;
    // Shift count into the 32-bit mask; a negative value keeps the button enabled whatever the
    // mask says.
    int bit;
    int y;
    int x;
    int ruleOption;        // shown only when it is on; 0 = always
    bool whenRuleOff;      // shown only when the option is off
};

// Order matters: buttons of one row must stand together, left to right, since NEXT builds on the
// last one shown.
constexpr ButtonRow BUTTONS[] = {
    {1000, 0, "攻撃", CMD_ATTACK, CMD_ATTACK, 12, 38, 0, false},
    {1001, 1, "射撃", CMD_FIRE, CMD_FIRE, 12, 62, 0, false},
    {1004, 2, "破壊", CMD_DESTROY, CMD_DESTROY, 12, 86, 15, false},
    {1024, 3, "自爆", CMD_SELF_DESTRUCT, CMD_SELF_DESTRUCT, 12, NEXT, 0, false},
    {1011, 4, "武装交換", CMD_REARM, CMD_REARM, 12, NEXT, 0, false},
    {1002, 5, "占領", CMD_CAPTURE, CMD_CAPTURE, 48, 38, 0, false},
    {1005, 6, "修復", CMD_REPAIR, CMD_REPAIR, 48, 62, 15, false},
    {1006, 7, "補強", CMD_REINFORCE, CMD_REINFORCE, 48, NEXT, 47, false},
    {1009, 8, "収納", CMD_STORE, CMD_STORE, 48, NEXT, 6, false},
    {1003, 9, "変形", CMD_TRANSFORM, CMD_TRANSFORM, 84, 38, 0, false},
    {1013, 10, "ﾄｰﾁｶ設営", CMD_PILLBOX, CMD_PILLBOX, 84, 62, 0, false},
    {1012, 11, "架橋", CMD_BRIDGE, CMD_BRIDGE, 84, 86, 0, false},
    {1014, 12, "道路施設", CMD_ROAD, CMD_ROAD, 84, 110, 0, false},
    {1015, 13, "補給", CMD_SUPPLY, CMD_SUPPLY, 84, 134, 7, true},
    {1018, 14, "妨害", CMD_JAM, CMD_JAM, 108, 38, 0, false},
    {1022, 15, "地雷除去", CMD_CLEAR_MINES, CMD_CLEAR_MINES, 108, 62, 0, false},
    {1023, 16, "機雷掃海", CMD_SWEEP_MINES, CMD_SWEEP_MINES, 108, 86, 0, false},
    {1010, 17, "搭載", CMD_LOAD, CMD_LOAD, 108, 110, 0, false},
    {1021, 18, "空挺", CMD_AIRDROP, CMD_AIRDROP, 108, 134, 0, false},
    {1007, 19, "合流", CMD_MERGE, CMD_MERGE, 144, 38, 18, false},
    {1008, 20, "分散", CMD_SPLIT, CMD_SPLIT, 144, NEXT, 28, false},
    {1016, 21, "解散", CMD_DISBAND, CMD_DISBAND, 144, NEXT, 0, false},
    {END_ACTION_BUTTON, 0, "行動終了", CMD_END_ACTION, CMD_END_ACTION, 176, 8, 0, false},
    {CANCEL_BUTTON, 1, "ｷｬﾝｾﾙ", CMD_CANCEL, -1, 176, 88, 0, false},
};

} // namespace

// After a move the mask is taken without asking CanTroopAct. Before it, a troop that cannot act is
// left with loading alone.
uint32_t GetCommandWindowMask(const VRHCGame& game, int country, int slot, int col, int row, bool moved,
                              bool afterMove)
{
    if (afterMove)
        return game.GetCommandMaskAfterMove(country, slot, col, row);
    if (game.CanTroopAct(country, slot, false))
        return game.GetCommandMask(country, slot, col, row, moved);
    return 1u << CMD_LOAD;
}

std::vector<CommandButtonPlace> LayoutCommandButtons(const VRHCGame& game, uint32_t mask)
{
    std::vector<CommandButtonPlace> out;
    int rowY = -1;
    int lastX = 14;
    for (const ButtonRow& button : BUTTONS) {
        // Supply (option 7, whenRuleOff) is skipped when the option is on, true == true. Destroy
        // (option 15) is skipped when it is off, false == false.
        if (button.ruleOption && (game.GetRuleOption(button.ruleOption) != 0) == button.whenRuleOff)
            continue;
        if (button.y != rowY) {
            rowY = button.y;
            lastX = 14;
        }
        // Closes gaps left by hidden buttons. In the row at y 12, self-destruct stands at 110
        // after destroy at 86, but at 86 when destroy is hidden. With merge hidden, split gets 14
        // + 24 = 38, the first column.
        int x = button.x == NEXT ? lastX + 24 : button.x;
        lastX = x;
        bool wide = button.id == END_ACTION_BUTTON || button.id == CANCEL_BUTTON;
        bool enabled = button.bit < 0 || (mask >> button.bit & 1) != 0;
        out.push_back({button.id, button.face, button.tooltip, button.code, x, button.y, wide, enabled});
    }
    return out;
}
