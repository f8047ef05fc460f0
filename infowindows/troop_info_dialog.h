// VRHCTroopInfoDialog: one troop of a country, or one entry of the my-unit roster, with its weapon's
// figures and its own state, shown modally. It steps through a list the opener gives or through the
// country's troops in play, and shows what a carrier carries to those allowed to see it.
#pragma once
#include "detail_picture.h"
#include "dialog.h"
#include <vector>

class VRHCGame;
struct WeaponRecord;

// The neighbours of a slot in the country's troop order (packed troop ids whose upper half is the
// slot): the nearest earlier and later troops in play; without a place in the order, the nearest lower
// and higher slots in play. -1 where there is none.
void FindTroopNeighbours(const VRHCGame& game, int country, int slot, int& previous, int& next);
// The neighbours of a value in a list; -1 at the ends and when it is not listed.
void FindListNeighbours(const std::vector<int>& list, int value, int& previous, int& next);

class VRHCTroopInfoDialog : public qfCModalDialog {
public:
    // A troop of country 0..8 (8: civilians) and its slot; with roster set, slot is an index of the
    // my-unit roster and the country is 8.
    VRHCTroopInfoDialog(qfCWindow* owner, VRHCGame& game, int country, int slot, bool roster = false);

    // Slots or roster indices to step through, set before Create.
    void SetList(const std::vector<int>& entries) { list = entries; hasList = true; }

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    int GetSlot() const { return slot; }
    int GetShownWeapon() const { return shownId; }
    int GetLowerPanel() const { return lowerPanel; }
    HBITMAP GetPicture() const { return composed.GetHandle(); }

private:
    bool IsRoster() const { return roster; }
    const WeaponRecord* Shown() const;
    void TakeTroop();
    void Recompose();
    void DrawTroopState(HDC dc, const WeaponRecord& weapon);
    void DrawCarriedTroops(HDC dc, const WeaponRecord& weapon);
    void FindNeighbours();
    void UpdateButtons();
    bool CanSeeCarried() const;

    VRHCGame& game;
    DetailPicture composed;
    int country;
    int slot;
    bool roster;
    int pack = 0;
    int shownId = -1;
    int previous = -1;
    int next = -1;
    int view = 0;
    int lowerPanel = 2;
    std::vector<int> list;
    bool hasList = false;
};

// Whether a weapon has a hangar: some hangar with a boarding-class mask.
bool HasHangar(const WeaponRecord& weapon);
