// VRHCProductionDialog: where a person orders troops at a hex in the own production phase. Without
// housing a troop is made at once; with housing the orders queue up in the building and are made on
// "OK". VRHCPlacementDialog, on the same template, places any weapon of the catalogue for the hidden
// developer mode. Both only show and forward choices: ProductionOrder decides.
#pragma once
#include "map_modal_dialog.h"
#include "production_order.h"
#include <vector>

class VRHCGame;

inline constexpr int PRODUCTION_WEAPON_LIST = 1000;
inline constexpr int PRODUCTION_TILE = 1001;
inline constexpr int PRODUCTION_OK = 1009;
inline constexpr int PRODUCTION_CANCEL = 1010;
inline constexpr int PRODUCTION_HOUSED_LIST = 1012;
inline constexpr int PRODUCTION_PRODUCE = 1013;
inline constexpr int PRODUCTION_UNQUEUE = 1014;
inline constexpr int PRODUCTION_PACK = 1019;
inline constexpr int PRODUCTION_DETAIL = 1020;
inline constexpr int PRODUCTION_MEMBERS = 1024;

class VRHCProductionDialog : public VRHCMapModalDialog {
public:
    VRHCProductionDialog(qfCWindow* parent, VRHCGame& game, int col, int row);
    ~VRHCProductionDialog() override;

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    const ProductionOrder& Order() const { return order; }
    const std::vector<int32_t>& WeaponIds() const { return weaponIds; }
    // The member count the price order uses, shared by every production dialog.
    static int priceMembers;

private:
    void BuildControls();
    void SortList(int header);
    void FillWeaponList();
    void FillHousedList(int selection);
    void ShowCounters();
    void UpdateButtons();
    int SelectedWeapon() const;
    int ChosenMembers() const;
    void Produce();
    void CancelQueued();
    void SelectPack();
    void CommitQueue();
    void ShowWeaponDetail();
    void Warn(const char* text);
    void DrawWeaponRow(const DRAWITEMSTRUCT& item);
    void DrawHousedRow(const DRAWITEMSTRUCT& item);

    ProductionOrder order;
    ProductionListOrder listOrder;
    std::vector<int32_t> weaponIds;
    int listMembers = PRODUCTION_DEFAULT_MEMBERS;
    uint8_t savedMapInput = 0;
    int width = 0;
};

class VRHCPlacementDialog : public VRHCMapModalDialog {
public:
    VRHCPlacementDialog(qfCWindow* parent, VRHCGame& game, int col, int row, int country);

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

private:
    void Place();

    int col;
    int row;
    int country;
    std::vector<int32_t> weaponIds;
};

// Runs the production dialog at the hex; true when troops were made.
// The weapon lists' type column holds this many pixels of text.
inline constexpr int WEAPON_TYPE_COLUMN_WIDTH = 78;
// The font a type name is drawn in: the row's own (null) while the name fits the column, else the
// game's 12-pixel font.
HFONT WeaponTypeColumnFont(const VRHCGame& game, HDC rowDc, const char* typeName);

bool RunProductionDialog(qfCWindow* parent, VRHCGame& game, int col, int row);
// Runs the developer placement at the hex; true when a troop was placed.
bool RunPlacementDialog(qfCWindow* parent, VRHCGame& game, int col, int row, int country);
