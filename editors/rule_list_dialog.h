// VRHCRuleListDialog: the twenty user rule presets (numbers 3..22) on the picture slot_rule.bmp; each
// edit runs the rule setting dialog on the preset and its name, stamps the date and time, stores the
// preset in the game's table and writes its rule file at once.
#pragma once
#include "preset_slot_list.h"

class VRHCGame;

inline constexpr int FIRST_USER_RULE_PRESET = 3;

class VRHCRuleListDialog : public VRHCPresetSlotListDialog {
public:
    VRHCRuleListDialog(qfCWindow* parent, VRHCGame& game);

protected:
    const PresetHeader* SlotPreset(int slot) const override;
    void EditSlot(int slot) override;

private:
    VRHCGame& game;
};

// Menu command 40048: the rule preset list over the owner.
void RunRuleList(qfCWindow* owner, VRHCGame& game);
