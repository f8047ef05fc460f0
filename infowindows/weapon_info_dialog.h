// VRHCWeaponInfoDialog: every figure of one weapon of the catalogue, modeless beside the map. The main
// window keeps at most two, each known by its key; the window steps through the game's production list,
// switches the pack, the badges or the movement costs, and shows the weapon's transformation form.
#pragma once
#include "bitmap.h"
#include "detail_picture.h"
#include "dialog.h"
#include <cstdint>
#include <functional>
#include <vector>
#include <string>

class VRHCGame;
class qfCScrollControl;
struct WeaponRecord;

inline constexpr UINT UM_MAIN_OPEN_WEAPON_INFO = 1174;    // wParam: weapon id
inline constexpr UINT UM_MAIN_CLOSE_WEAPON_INFO = 1175;   // wParam: key

enum DetailWindowControl {
    DW_CLOSE = 1000,
    DW_TRANSFORM = 1003,
    DW_FIRST_PACK = 1004,
    DW_NEXT = 1008,
    DW_PREVIOUS = 1009,
    DW_BADGES_VIEW = 1010,
    DW_MOVE_COSTS_VIEW = 1011,
    DW_STATE_PANEL = 1012,
    DW_CARRIED_PANEL = 1013,
    DW_DESCRIPTION_SCROLL = 1014,
};

// The places before and after a weapon in a list: its place is the first entry equal to the weapon or
// to its transformation form; -1 at either end and when it is not listed.
void FindListNeighbourIds(const std::vector<int32_t>& list, int weaponId, int formId, int& previous, int& next);
// The lines of a description: a Shift-JIS lead byte takes two bytes, a NUL ends the text, each LF ends
// a line, and a last line without LF counts when it holds any byte.
int CountDescriptionLines(const std::string& text);
// The text split into those lines, CR bytes dropped.
std::vector<std::string> SplitDescriptionLines(const std::string& text);

// The window's picture of a weapon: its background with the header, the badges (view 0) or the movement
// costs (view 1), the pack's figures and its armament table.
void ComposeWeaponPicture(const VRHCGame& game, DetailPicture& picture, const WeaponRecord& weapon, int pack, int view);

class VRHCWeaponInfoDialog : public qfCModelessDialog {
public:
    // reportWeapon(key, weapon id): the owner learns the weapon shown after a step through the list.
    VRHCWeaponInfoDialog(qfCWindow* owner, VRHCGame& game, int weaponId, int key,
                         std::function<void(int, int)> reportWeapon);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    int GetKey() const { return key; }
    int GetShownWeapon() const { return shownId; }
    int GetPack() const { return pack; }

private:
    const WeaponRecord* Shown() const;
    void Recompose();
    void SelectPack(int newPack);
    void FindListNeighbours();
    void UpdateButtons();
    void UpdateDescription();
    void DrawDescription();
    void RequestClose();
    void SelectViewButtons();

    VRHCGame& game;
    std::function<void(int, int)> reportWeapon;
    DetailPicture composed;
    qfCBitmap noDescription;
    qfCBitmap descriptionBackground;
    qfCBitmap scrollParts;
    qfCBitmap trackPicture;
    qfCScrollControl* scroll = nullptr;
    int key;
    int shownId;
    int listId;
    int pack = 0;
    int previous = -1;
    int next = -1;
    int view = 0;
    std::string description;
    int lineCount = 0;
};
