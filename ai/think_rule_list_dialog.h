// The list of the twenty user composition presets: a picture dialog of slot buttons, each opening the
// ratio dialog of its preset, which is then saved to its file.
#pragma once
#include "preset_slot_list.h"

class VRHCGame;

inline constexpr int COMPOSITION_SLOTS = PRESET_SLOTS;

class VRHCThinkRuleListDialog : public VRHCPresetSlotListDialog {
public:
    VRHCThinkRuleListDialog(qfCWindow* parent, VRHCGame& game);

protected:
    const PresetHeader* SlotPreset(int slot) const override;
    // Runs the ratio dialog on the slot's preset; a changed preset is stamped and saved, and a file
    // that cannot be written is reported.
    void EditSlot(int slot) override;

private:
    VRHCGame& game;
};

// Menu command 40112: the composition preset list over the owner.
void RunCompositionPresetList(qfCWindow* owner, VRHCGame& game);
