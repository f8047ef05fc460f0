// The rule preset list: what its slots show, editing a preset and writing its file.
#include "rule_list_dialog.h"
#include "game.h"
#include "resource.h"
#include "rule_setting_dialog.h"

VRHCRuleListDialog::VRHCRuleListDialog(qfCWindow* parent, VRHCGame& game)
    : VRHCPresetSlotListDialog(parent, IDD_PICTURE_POPUP, "ルール作成", "slot_rule.bmp", "RuleList", game.GetFont(6)),
      game(game)
{
}

const PresetHeader* VRHCRuleListDialog::SlotPreset(int slot) const
{
    return &const_cast<VRHCGame&>(game).GetRulePreset(FIRST_USER_RULE_PRESET + slot);
}

void VRHCRuleListDialog::EditSlot(int slot)
{
    if (slot < 0 || slot >= PRESET_SLOTS)
        return;
    const int number = FIRST_USER_RULE_PRESET + slot;
    RuleFileEntry entry = game.GetRulePreset(number);
    if (!RunRuleSettingDialog(this, game, entry, RDM_EDIT))
        return;
    entry.rules.presetNumber = static_cast<uint8_t>(number);   // names the file written: never another preset's
    FinishEdit(slot, entry, [&] {
        game.StoreRulePreset(number, entry);
        return game.SaveRulePreset(number);
    }, "ルールのファイルを保存できませんでした。");
}

void RunRuleList(qfCWindow* owner, VRHCGame& game)
{
    VRHCRuleListDialog dialog(owner, game);
    dialog.ShowModal();
}
