// The list of the twenty user composition presets: a picture dialog of slot buttons, each opening the
// ratio dialog of its preset, which is then saved to its file.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "dialog.h"
#include <cstdint>
#include <memory>

class VRHCGame;

inline constexpr int COMPOSITION_SLOTS = 20;

// One slot of the list: an owner-drawn 232 x 20 button showing a preset's name, date and time.
class VRHCCompositionSlotButton : public qfCControl {
public:
    VRHCCompositionSlotButton(qfCWindow* parent, VRHCGame& game, int controlId, int x, int y, int presetNumber,
                              const qfCBitmap& background, const qfCBitmap& buttons);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    void SetSelected(bool on);

    int x;
    int y;
    int presetNumber;
    uint8_t selected = 0;

private:
    VRHCGame& game;
    const qfCBitmap& background;
    const qfCBitmap& buttons;
};

class VRHCThinkRuleListDialog : public qfCModalDialog {
public:
    VRHCThinkRuleListDialog(qfCWindow* parent, VRHCGame& game);

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    // Runs the ratio dialog on the selected preset; a changed preset is stamped and saved, and a file
    // that cannot be written is reported.
    void EditSelected();
    int GetSelected() const { return selected; }

private:
    void Select(int index);
    void PaintFromBackground(HDC dc, const RECT& area);

    VRHCGame& game;
    qfCBitmap background;   // slot_think.bmp
    qfCBitmap buttons;      // edit_btn.bmp
    int32_t selected = 0;
    VRHCCompositionSlotButton* slots[COMPOSITION_SLOTS] = {};
};

// Menu command 40112: the composition preset list over the owner.
void RunCompositionPresetList(qfCWindow* owner, VRHCGame& game);
