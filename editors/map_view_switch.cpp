// The setup dialogs' map thumbnail and its view switch.
#include "map_view_switch.h"
#include "dialog_helpers.h"
#include "game.h"
#include "map_preview_controls.h"

// Creates the thumbnail and its two radio buttons from the caller's ids, with the image button
// checked to begin with; ApplyMapViewSwitch later reads the pair back by the same ids. WS_GROUP on
// the first button starts the group, so checking one clears the other.
VRHCMapThumbnail* BuildMapViewSwitch(qfCWindow& dialog, VRHCGame& game, const MapViewSwitchIds& ids)
{
    HWND handle = dialog.GetHandle();
    HFONT font = game.GetFont(6);
    auto* thumbnail = new VRHCMapThumbnail(&dialog, ids.thumbnail, 8, 20, game);
    thumbnail->SetGameSource();
    thumbnail->SetHasData(true);
    thumbnail->Paint();
    MakeControl(handle, "Static", "表示切替：", SS_LEFT, 160, 20, 60, 12, ids.label, font);
    MakeControl(handle, "Button", "イメージ", BS_AUTORADIOBUTTON | WS_GROUP, 220, 20, 72, 12, ids.image, font);
    MakeControl(handle, "Button", "建物", BS_AUTORADIOBUTTON, 220, 35, 72, 12, ids.buildings, font);
    CheckDlgButton(handle, ids.image, BST_CHECKED);
    return thumbnail;
}

// Only the buildings button is tested: checked means mode 1, otherwise mode 0, and the refresh
// then shows the new mode.
void ApplyMapViewSwitch(qfCWindow& dialog, VRHCMapThumbnail& thumbnail, const MapViewSwitchIds& ids)
{
    thumbnail.SetMode(IsDlgButtonChecked(dialog.GetHandle(), ids.buildings) == BST_CHECKED ? 1 : 0);
    thumbnail.Refresh();
}
