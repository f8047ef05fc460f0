// VRHCArmChangeDialog: the choice of one of a weapon's armament packs, for a troop (the rearm command,
// a troop just produced) or for a weapon alone (a queued production). Every usable pack is a panel
// with its armaments, ammunition, strength, fuel and moves; below, the armament table of the chosen one.
#pragma once
#include "bitmap.h"
#include "map_modal_dialog.h"
#include <memory>

struct WeaponRecord;

inline constexpr int ARM_CHANGE_CONFIRM = 1001;
inline constexpr int ARM_CHANGE_CANCEL = 1002;
inline constexpr int ARM_CHANGE_FIRST_PACK = 1004;

class VRHCArmChangeDialog : public VRHCMapModalDialog {
public:
    // country -1: no troop, slotOrWeapon is then the weapon id; initialPack -1: the troop's or the weapon's.
    VRHCArmChangeDialog(qfCWindow* parent, VRHCGame& game, int country, int slotOrWeapon, int initialPack);
    ~VRHCArmChangeDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int GetChosenPack() const { return chosen; }

private:
    const WeaponRecord* Weapon() const;
    void Recompose();
    void DrawPackPanel(HDC dc, const WeaponRecord& weapon, int pack);
    void ShowChosenButton();

    int country;
    int slotOrWeapon;
    int initial;
    int chosen = 0;
    uint8_t savedMapInput = 0;
    std::unique_ptr<qfCBitmap> composed;
    qfCBitmap sheet;
};

// Runs the dialog; true when a pack other than the initial one was confirmed, with that pack.
bool RunArmChangeDialog(qfCWindow* parent, VRHCGame& game, int country, int slotOrWeapon, int initialPack, int& pack);
