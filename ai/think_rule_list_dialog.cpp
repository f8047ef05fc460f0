// The composition preset list: what its slots show, editing and saving a preset.
#include "think_rule_list_dialog.h"
#include "composition_ratio_dialog.h"
#include "game.h"
#include "resource.h"

// Lists the user's composition presets as slots of a shared slot dialog. A slot index plus
// USER_COMPOSITION_FIRST gives the preset number, which display, editing and saving all use. An
// edit runs the ratio dialog first, then passes the preset to FinishEdit together with the step
// that saves it.
VRHCThinkRuleListDialog::VRHCThinkRuleListDialog(qfCWindow* parent, VRHCGame& game)
    : VRHCPresetSlotListDialog(parent, IDD_THINK_RULE_LIST, "構成比率", "slot_think.bmp", "RuleList", nullptr),
      game(game)
{
}

const PresetHeader* VRHCThinkRuleListDialog::SlotPreset(int slot) const
{
    return const_cast<VRHCGame&>(game).FindCompositionPreset(USER_COMPOSITION_FIRST + slot);
}

void VRHCThinkRuleListDialog::EditSlot(int slot)
{
    int number = USER_COMPOSITION_FIRST + slot;
    VRHCCompositionRatioDialog ratio(this, game, number);
    ratio.ShowModal();
    // Any result but 1 leaves before the preset is stamped or saved.
    if (ratio.GetResult() != 1)
        return;
    CompositionPresetRecord* preset = game.FindCompositionPreset(number);
    if (!preset)
        return;
    FinishEdit(slot, *preset, [&] { return game.SaveCompositionPreset(number); },
               "構成比率のファイルを保存できませんでした。");
}

void RunCompositionPresetList(qfCWindow* owner, VRHCGame& game)
{
    VRHCThinkRuleListDialog dialog(owner, game);
    dialog.ShowModal();
}
