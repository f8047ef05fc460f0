// VRHCSkinButton: the game's own buttons, whose faces are cut from strip pictures of the bmp folder,
// and the skin classes, one per strip layout.
#pragma once
#include "bitmap_button.h"
#include "skin_layout.h"

class VRHCSkinButton : public qfCBitmapButton {
public:
    VRHCSkinButton(qfCWindow* parent, int controlId, int x, int y, int width, int height);
    // Makes the button at the layout's face size and loads the layout's faces.
    VRHCSkinButton(qfCWindow* parent, int controlId, int x, int y, const SkinFaceLayout& layout);

    int OnMessage(WindowMessageRecord& message) override;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    // The layout's normal, pushed and disabled faces cut from the strip picture of the bmp folder,
    // replacing those the button had.
    void LoadStripFaces(const char* strip, const SkinFaceLayout& layout);

    BYTE drawn = 0;
    qfCBitmap* lastDrawnFace = nullptr;   // not owned
    BYTE latched = 0;                     // skip the next draw: the pushed face stays on screen
    BYTE latchOption = 0;

private:
    int EraseWithLastFace(WindowMessageRecord& message);
};

// A map tile on a plain bitmap button: the 32 x 32 tile of hex (column, row) of the application's game
// as its normal face, drawn once at creation; the button is disabled, a picture only.
class VRHCTileImageButton : public qfCBitmapButton {
public:
    VRHCTileImageButton(qfCWindow* parent, int controlId, int x, int y, int column, int row);
};

// A skin class: constructed with (parent, face index, id, x, y).
template <SkinKind Kind>
class VRHCSkinButtonOf : public VRHCSkinButton {
public:
    VRHCSkinButtonOf(qfCWindow* parent, int faceIndex, int controlId, int x, int y)
        : VRHCSkinButton(parent, controlId, x, y, GetSkinFaceLayout(Kind, faceIndex))
    {
    }
};

using VRHCCountryMarkButton = VRHCSkinButtonOf<SK_COUNTRY_MARK>;
using VRHCRecipientMarkButton = VRHCSkinButtonOf<SK_RECIPIENT_MARK>;
using VRHCButton24x20 = VRHCSkinButtonOf<SK_BUTTON_24X20>;
using VRHCButton28x20 = VRHCSkinButtonOf<SK_BUTTON_28X20>;
using VRHCButton32x20 = VRHCSkinButtonOf<SK_BUTTON_32X20>;
using VRHCButton48x16 = VRHCSkinButtonOf<SK_BUTTON_48X16>;
using VRHCButton48x20 = VRHCSkinButtonOf<SK_BUTTON_48X20>;
using VRHCCommandButton = VRHCSkinButtonOf<SK_COMMAND>;
using VRHCButton68x20 = VRHCSkinButtonOf<SK_BUTTON_68X20>;
using VRHCEnvButton = VRHCSkinButtonOf<SK_ENV>;
using VRHCButton96x20 = VRHCSkinButtonOf<SK_BUTTON_96X20>;
using VRHCButton100x26 = VRHCSkinButtonOf<SK_BUTTON_100X26>;
using VRHCEnvWideButton = VRHCSkinButtonOf<SK_ENV_WIDE>;
using VRHCButton228x20 = VRHCSkinButtonOf<SK_BUTTON_228X20>;
using VRHCButton272x20 = VRHCSkinButtonOf<SK_BUTTON_272X20>;
using VRHCPanelButton20 = VRHCSkinButtonOf<SK_PANEL_20>;
using VRHCPanelButton30 = VRHCSkinButtonOf<SK_PANEL_30>;
using VRHCPanelButton32 = VRHCSkinButtonOf<SK_PANEL_32>;
using VRHCToolButton40 = VRHCSkinButtonOf<SK_TOOL_40>;
using VRHCInfoButton48 = VRHCSkinButtonOf<SK_INFO_48>;
using VRHCInfoButton56 = VRHCSkinButtonOf<SK_INFO_56>;
using VRHCPanelButton64 = VRHCSkinButtonOf<SK_PANEL_64>;
using VRHCInfoButton72 = VRHCSkinButtonOf<SK_INFO_72>;
using VRHCInfoButton80 = VRHCSkinButtonOf<SK_INFO_80>;
using VRHCPanelButton80 = VRHCSkinButtonOf<SK_PANEL_80>;
using VRHCToolButton160 = VRHCSkinButtonOf<SK_TOOL_160>;
using VRHCChangeButton = VRHCSkinButtonOf<SK_CHANGE>;
using VRHCEditButton72 = VRHCSkinButtonOf<SK_EDIT_72>;
using VRHCEditOkButton = VRHCSkinButtonOf<SK_EDIT_OK>;
using VRHCEditWideButton = VRHCSkinButtonOf<SK_EDIT_WIDE>;
using VRHCWeaponListButton = VRHCSkinButtonOf<SK_WEAPON_LIST>;
using VRHCEditCommandButton = VRHCSkinButtonOf<SK_EDIT_COMMAND>;
using VRHCIncomeButton = VRHCSkinButtonOf<SK_INCOME>;
using VRHCFillTroopButton72 = VRHCSkinButtonOf<SK_FILL_TROOP_72>;
using VRHCSupplyTroopButton72 = VRHCSkinButtonOf<SK_SUPPLY_TROOP_72>;
using VRHCFillTroopButton96 = VRHCSkinButtonOf<SK_FILL_TROOP_96>;
using VRHCSupplyTroopButton96 = VRHCSkinButtonOf<SK_SUPPLY_TROOP_96>;
using VRHCFillTroopButton104 = VRHCSkinButtonOf<SK_FILL_TROOP_104>;
using VRHCSupplyTroopButton104 = VRHCSkinButtonOf<SK_SUPPLY_TROOP_104>;
using VRHCEndButton = VRHCSkinButtonOf<SK_END>;
using VRHCAutoMoveButton = VRHCSkinButtonOf<SK_AUTO_MOVE>;
using VRHCMergeButton = VRHCSkinButtonOf<SK_MERGE>;
using VRHCEditCommandButton2 = VRHCSkinButtonOf<SK_EDIT_COMMAND_2>;
using VRHCEditSmallButton = VRHCSkinButtonOf<SK_EDIT_SMALL>;

// A command button that can show a number over its face, in the game's fifth font.
class VRHCNumberedCommandButton : public VRHCSkinButtonOf<SK_NUMBERED_COMMAND> {
public:
    using VRHCSkinButtonOf::VRHCSkinButtonOf;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

    BYTE showNumber = 0;
    int number = 0;
};

// A tool button that remembers that it was drawn pressed; the owner reads and clears the marker.
class VRHCToolLatchButton : public VRHCSkinButtonOf<SK_TOOL_LATCH> {
public:
    using VRHCSkinButtonOf::VRHCSkinButtonOf;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

    BYTE pressedMarker = 0;
};

// The picture helpers of the slot lists: a picture of the bmp folder that a missing or broken file leaves
// empty (the lists work without their pictures), and a rectangle of one copied to a DC (nothing when the
// picture is empty).
void LoadFolderPicture(qfCBitmap& picture, const char* name);
void CopyPictureRect(const qfCBitmap& picture, HDC target, int x, int y, int sourceX, int sourceY, int width,
                     int height);
