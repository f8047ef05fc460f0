// The terrain list's property columns: which of the sixteen are offered under the rules in force, how
// wide each is, and the text a terrain shows in it.
#pragma once
#include <cstdint>
#include <string>

class VRHCGame;
struct TerrainRecord;

inline constexpr int LAND_LIST_ITEM_COUNT = 16;
inline constexpr int LAND_LIST_NAME_WIDTH = 95;

struct LandListItemSpec {
    const char* label;
    int columnWidth;
    int boxOffset;   // the value is centred in a box this far into the column
    int boxWidth;
};
const LandListItemSpec& GetLandListItem(int item);

// Whether item i has a column in the game in play (outside a game every item is).
bool IsLandListItemOffered(const VRHCGame& game, int item);
// The user's choice (settings.landListOption) without the items that are not offered.
uint32_t GetLandListMask(const VRHCGame& game);
// 95 for the tile and name, the enabled items' columns and a closing pixel.
int GetLandListWidth(uint32_t mask);
// What terrain shows in item i's column.
std::string FormatLandListValue(const VRHCGame& game, const TerrainRecord& terrain, int item);
