// The map thumbnail of the setup dialogs with its "表示切替" pair (terrain or buildings), at the place
// both the conditions dialog and the map settings list give it.
#pragma once

class VRHCGame;
class VRHCMapThumbnail;
class qfCWindow;

struct MapViewSwitchIds {
    int thumbnail;
    int label;
    int image;
    int buildings;
};

// The thumbnail of the game's map at (8, 20), painted, and the pair at (160..220, 20), the image checked.
VRHCMapThumbnail* BuildMapViewSwitch(qfCWindow& dialog, VRHCGame& game, const MapViewSwitchIds& ids);
// The pair was clicked: the thumbnail shows what is checked.
void ApplyMapViewSwitch(qfCWindow& dialog, VRHCMapThumbnail& thumbnail, const MapViewSwitchIds& ids);
