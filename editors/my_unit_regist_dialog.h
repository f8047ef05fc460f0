// VRHCMyUnitRegistDialog: the my-unit roster. Registration ("マイ部隊登録", at the end of a game): the
// surviving troops of the person countries are copied into the roster, taken back, old entries deleted,
// the roster saved. Confirmation ("マイ部隊確認", from the menu): the roster shown, nothing changed.
// VRHCMyUnitOverwriteDialog asks before a troop from the roster overwrites its entry.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "dialog.h"
#include "my_unit_registration.h"
#include <vector>

class VRHCGame;

enum MyUnitRegistMode { MUR_REGISTRATION = 0, MUR_CONFIRMATION = 1 };

enum MyUnitRegistControl {
    MUR_RETURNING = 1000,
    MUR_ROSTER = 1001,
    MUR_TYPE = 1002,
    MUR_COUNTRY_FIRST = 1003,          // 1003..1010: countries 0..7
    MUR_RETURNING_ORDER_FIRST = 1011,  // 1011..1014: type, rank, name, value
    MUR_ROSTER_ORDER_FIRST = 1015,     // 1015..1018
    MUR_REGISTER = 1019,
    MUR_CLOSE = 1020,
    MUR_SAVE = 1021,
    MUR_TAKE_BACK = 1022,
    MUR_DETAILS = 1023,
    MUR_LAYER_FIRST = 1024,            // 1024..1029: layers 0..5
};

inline constexpr int MUR_ORDERS = 4;

class VRHCMyUnitRegistDialog;

// The two lists paint their lines through the dialog and repaint whole when they scroll.
class VRHCRosterLineListBox : public qfCListBox {
public:
    VRHCRosterLineListBox(VRHCMyUnitRegistDialog* dialog, int id, bool roster);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    VRHCMyUnitRegistDialog* dialog;
    bool roster;
};

class VRHCReturningTroopListBox : public VRHCRosterLineListBox {
public:
    explicit VRHCReturningTroopListBox(VRHCMyUnitRegistDialog* dialog);
};

class VRHCMyUnitListBox : public VRHCRosterLineListBox {
public:
    explicit VRHCMyUnitListBox(VRHCMyUnitRegistDialog* dialog);
};

class VRHCMyUnitRegistDialog : public qfCModalDialog {
public:
    VRHCMyUnitRegistDialog(qfCWindow* parent, VRHCGame& game, int mode, LocalClock clock = ReadLocalClock);

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    // The shown lines: positions in the selected country's returning lines, and in the roster.
    const std::vector<int>& ShownReturning() const { return shown[0]; }
    const std::vector<int>& ShownRoster() const { return shown[1]; }
    const MyUnitRegistration& Registration() const { return registration; }
    int SelectedCountry() const { return country; }

    void DrawLine(DRAWITEMSTRUCT* item, bool roster);

private:
    const MyUnitLineRecord* LineOf(bool roster, int position) const;
    void Rebuild(int list);
    void Order(int list, int key);
    void SortShown(int list, int key);
    std::vector<int> SelectedPositions(int list) const;
    void SelectCountry(int next);
    void Register();
    void TakeBack();
    void Save();
    void ShowDetails();
    void Close();
    void UpdateButtons();
    void PaintSummary();
    int ListBackgroundX(bool roster) const;
    int ListTop(bool roster) const;
    void FillBelowLines(HDC dc, bool roster);

    VRHCGame& game;
    int mode;
    MyUnitRegistration registration;
    int country = -1;
    int active = -1;
    int layerBits = 0x3F;
    int typeFilter = 0;
    int pushed[2] = {0, 0};
    std::vector<int> shown[2];
    int lastTop[2] = {0, 0};
    VRHCRosterLineListBox* lists[2] = {};
    qfCBitmap background;
    qfCBitmap clean;      // the background as its file has it, for the summary's area
    qfCBitmap buttons;    // edit_btn.bmp
};

class VRHCMyUnitOverwriteDialog : public qfCModalDialog {
public:
    VRHCMyUnitOverwriteDialog(qfCWindow* parent, VRHCGame& game, const TroopRecord& troop, const MyUnitRecord& entry,
                              int country);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    void PaintSide(HDC dc, bool roster);

    VRHCGame& game;
    const TroopRecord& troop;
    const MyUnitRecord& entry;
    int country;
    qfCBitmap background;
};

// The roster dialog in its mode over the parent, modal.
void RunMyUnitRegistDialog(qfCWindow* parent, VRHCGame& game, int mode);
