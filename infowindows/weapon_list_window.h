// VRHCWeaponListWindow: the catalogue list "兵器一覧", one row per weapon a production type can build
// (or every producible weapon), sorted by type, name, unit size or unit price from its header buttons.
// A double click asks the main window for the weapon's detail window.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "window.h"

class VRHCGame;

inline constexpr const char* VRHC_WEAPONLISTWINDOW_CNAME = "VRHC_WEAPONLISTWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_WEAPON_LIST = 1136;

enum WeaponListControl {
    WL_LIST = 1000,
    WL_SORT_TYPE = 1001,
    WL_SORT_NAME = 1002,
    WL_SORT_SIZE = 1003,
    WL_SORT_PRICE = 1004,
    WL_FILTER = 1005,
};

// The list: owner-drawn rows of the game's production list.
class VRHCWeaponListBox : public qfCControl {
public:
    VRHCWeaponListBox(qfCWindow* parent, VRHCGame& game, const qfCBitmap& rows);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

private:
    VRHCGame& game;
    const qfCBitmap& rows;
};

class VRHCWeaponListWindow : public qfCWindow {
public:
    VRHCWeaponListWindow(qfCWindow* owner, VRHCGame& game);
    ~VRHCWeaponListWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // The key whose button is held down; -1 when none.
    int GetHeldKey() const { return heldKey; }

private:
    void FillFilter(bool atCreation);
    int ChosenType() const;
    void Rebuild();
    void Refill();
    void Sort(int key);
    void HoldKey(int key);
    void Snap(RECT& rect, WPARAM edge) const;

    VRHCGame& game;
    qfCBitmap sheet;
    HBRUSH listBrush = nullptr;
    HWND filter = nullptr;
    VRHCWeaponListBox* list = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    int heldKey = -1;
};
