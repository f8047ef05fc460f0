// VRHCPresetSlotListDialog: a borderless list of twenty preset slots on a background picture, each slot
// an owner-drawn button showing its preset's name, date and time, with an edit and a close button. The
// composition and the rule preset lists derive from it and say what a slot shows and how it is edited.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "dialog.h"
#include <cstdint>
#include <functional>
#include <string>

struct PresetHeader;

inline constexpr int PRESET_SLOTS = 20;
inline constexpr int PRESET_SLOT_FIRST_ID = 1002;
inline constexpr int PRESET_SLOT_EDIT = 1001;
inline constexpr int PRESET_SLOT_CLOSE = 1000;

// One slot: an owner-drawn 232 x 20 button; the selection strip of the buttons picture when selected,
// else the background under it. A slot whose preset has no name shows "--------".
class VRHCPresetSlotButton : public qfCControl {
public:
    VRHCPresetSlotButton(qfCWindow* parent, int controlId, int x, int y, std::function<const PresetHeader*()> preset,
                         const qfCBitmap& background, const qfCBitmap& buttons, HFONT font);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    void SetSelected(bool on);

    int x;
    int y;
    uint8_t selected = 0;

private:
    std::function<const PresetHeader*()> preset;
    const qfCBitmap& background;
    const qfCBitmap& buttons;
    HFONT font;   // null: the dialog's
};

class VRHCPresetSlotListDialog : public qfCModalDialog {
public:
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    int GetSelected() const { return selected; }
    // Edits the selected slot (the derived list's editor).
    void EditSelected() { EditSlot(selected); }

protected:
    // templateId: a borderless popup; title names the window; backgroundName and placementName: its
    // picture in the bmp folder and its WindowInfo name.
    VRHCPresetSlotListDialog(qfCWindow* parent, int templateId, const char* title, const char* backgroundName,
                             const char* placementName, HFONT font);
    virtual const PresetHeader* SlotPreset(int slot) const = 0;
    virtual void EditSlot(int slot) = 0;
    // After an accepted edit: the preset gets today's local date "yyyy/mm/dd" and time "hh:mm:ss", keep
    // stores and writes it, the slot is repainted, and a file keep could not write is reported.
    void FinishEdit(int slot, PresetHeader& header, const std::function<bool()>& keep, const char* failure);

private:
    void Select(int index);
    void RepaintSlot(int slot);
    void PaintFromBackground(HDC dc, const RECT& area);

    const char* title;
    const char* placementName;
    HFONT font;
    qfCBitmap background;
    qfCBitmap buttons;   // edit_btn.bmp
    int32_t selected = 0;
    VRHCPresetSlotButton* slots[PRESET_SLOTS] = {};
};
