// The fill dialog (repair and replenish a troop at a building) and the supply confirmation (fuel,
// ammunition or both): picture dialogs that write their choice into the caller's request.
#pragma once
#include "picture_dialog.h"
#include "troop_service_choice.h"

class VRHCGame;
class VRHCSkinButton;

// The map input is off while either dialog exists.
class VRHCTroopServiceDialog : public VRHCPictureDialog {
public:
    ~VRHCTroopServiceDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

protected:
    VRHCTroopServiceDialog(qfCWindow* parent, VRHCGame& game, const char* pictureFile, int pictureHeight);
    // The icon, the troop's and the weapon's names.
    void DrawTroopHeader(int country, int slot, int iconY, int troopNameY, int weaponNameY);
    void DrawText(const char* text, const RECT& box, UINT format);
    void SetPushed(VRHCSkinButton* button, bool pushed);
    void Enable(VRHCSkinButton* button, bool enable);
    virtual void Choose(int id) = 0;
    virtual void ClearChoice() = 0;
    void OnRightClick() override;
    void OnCloseRequest() override { OnRightClick(); }

    VRHCGame& game;
    int pictureHeight;

private:
    uint8_t savedMapInput;
};

inline constexpr int FILL_DIALOG_WIDTH = 288;
inline constexpr int FILL_DIALOG_HEIGHT = 264;

class VRHCFillTroopDialog : public VRHCTroopServiceDialog {
public:
    // Repair is preselected when repair points are offered, replenishment when members are.
    VRHCFillTroopDialog(qfCWindow* parent, VRHCGame& game, FillRequestRecord& request);
    int OnInitDialog() override;

    void DrawPreview();
    void UpdateChoiceButtons();

protected:
    void Choose(int id) override;
    void ClearChoice() override;

private:
    void DrawMembers(const int* strengths, int count, int top);

    FillRequestRecord& request;
    VRHCSkinButton* repairButton = nullptr;
    VRHCSkinButton* replenishButton = nullptr;
    VRHCSkinButton* bothButton = nullptr;
};

inline constexpr int SUPPLY_DIALOG_WIDTH = 288;
inline constexpr int SUPPLY_DIALOG_HEIGHT = 160;

class VRHCSupplyConfirmDialog : public VRHCTroopServiceDialog {
public:
    // Preselects what the country's funds pay for.
    VRHCSupplyConfirmDialog(qfCWindow* parent, VRHCGame& game, SupplyRequestRecord& request);
    int OnInitDialog() override;

    void DrawCost();
    void UpdateChoiceButtons();

protected:
    void Choose(int id) override;
    void ClearChoice() override;

private:
    int64_t Funds() const;

    SupplyRequestRecord& request;
    VRHCSkinButton* fuelButton = nullptr;
    VRHCSkinButton* ammunitionButton = nullptr;
    VRHCSkinButton* bothButton = nullptr;
};

// Control ids of the two dialogs.
enum TroopServiceControl {
    TSC_OK = 1000,
    TSC_CANCEL = 1001,
    TSC_REPAIR = 1002,
    TSC_REPLENISH = 1003,
    TSC_REPAIR_AND_REPLENISH = 1004,
    TSC_FUEL = 1005,
    TSC_AMMUNITION = 1006,
    TSC_FUEL_AND_AMMUNITION = 1007,
};
