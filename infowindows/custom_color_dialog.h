// VRHCCustomColorDialog: "色のカスタマイズ", the hues of the eight countries and of the interception
// and ECM areas. A slot's hue is turned with a trackbar or typed, watched on three previews, applied to
// the slot and, with OK, all twenty slots are written to the game's table and its file.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "custom_colors.h"
#include "dialog.h"
#include <memory>

class VRHCGame;

inline constexpr const char* VRHC_CUSTOMCOLORWINDOW_CNAME = "VRHC_CUSTOMCOLORWINDOW_CNAME";

enum CustomColorControl {
    CCD_OK = 1000,
    CCD_CANCEL = 1001,
    CCD_TABS = 1002,
    CCD_FIRST_LABEL = 1003,    // + n, on the panel
    CCD_FIRST_SWATCH = 1011,   // + n, on the panel
    CCD_UNIT_PREVIEW = 1019,
    CCD_BUILDING_PREVIEW = 1020,
    CCD_BORDER_PREVIEW = 1021,
    CCD_TRACKBAR = 1022,
    CCD_EDIT = 1023,
    CCD_RESET = 1024,
    CCD_APPLY = 1025,
    CCD_PANEL = 1026,
};

// A 64 x 64 owner-drawn button: a push-button frame with the background's (48, 0)-(96, 48) and the
// picture's (0, 0)-(48, 48) over it, magenta transparent.
class VRHCColorSwatchButton : public qfCControl {
public:
    VRHCColorSwatchButton(qfCWindow* parent, int controlId, int x, int y, const qfCBitmap* background);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

    const qfCBitmap* background;
    const qfCBitmap* picture = nullptr;
    bool drawBackground = true;
    bool heldPushed = false;

private:
    qfCBitmap surface;
};

// The panel of the swatches: hands its children's commands on to the dialog.
class VRHCCustomColorWindow : public qfCWindow {
public:
    VRHCCustomColorWindow(qfCWindow* parent, int controlId, int x, int y, int width, int height);
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
};

class VRHCCustomColorDialog : public qfCModalDialog {
public:
    VRHCCustomColorDialog(qfCWindow* parent, VRHCGame& game);
    ~VRHCCustomColorDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    const CustomColorRecord& GetWorking(int slot) const { return working[slot]; }
    const CustomColorRecord& GetEdited() const { return edited; }
    int GetSelectedSlot() const { return slot; }
    int GetTab() const { return tab; }

private:
    void LayOutTab();
    void SelectSlot(int s);
    void UpdatePreviews();
    void SetHue(int angle);   // trackbar and edit, without their echo
    void MakeSlotPicture(int s);
    void Redraw(int id) const;
    HWND PanelItem(int id) const;

    VRHCGame& game;
    CustomColorRecord working[CustomColorTable::ENTRIES] = {};
    int tab = 0;
    int slot = 4;
    CustomColorRecord edited{};
    bool ready = false;
    std::unique_ptr<qfCBitmap> slotPictures[12];
    qfCBitmap preview;
    qfCBitmap landBase;
    qfCBitmap pristineBuilding;
    qfCBitmap buildingSurface;
    qfCBitmap borderSurface;
    VRHCCustomColorWindow* panel = nullptr;
    VRHCColorSwatchButton* swatches[8] = {};
    VRHCColorSwatchButton* previews[3] = {};
};

// The dialog modal over the owner; true after OK.
bool RunCustomColorDialog(qfCWindow* owner, VRHCGame& game);
