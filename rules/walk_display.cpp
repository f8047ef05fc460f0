// How a walk is shown on the map (the marker stepping through the hexes the viewer spots), and the road
// a construction troop lays along it.
#include "game.h"
#include "command_availability.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "main_window_services.h"
#include "map_window_services.h"

namespace {

// The shortest time for one step, drawing included: if drawing took 5 ms, the sleep is 15 ms.
constexpr DWORD MOVE_STEP_MS = 20;
constexpr int ROAD_AMMUNITION_USED = 1;

} // namespace

// Reduces the walked hexes to those the viewer spots and the setting lets through, then hands them
// to AnimatePath. With five spotted hexes, setting 0 shows all, 1 shows the first, third and
// fifth, and 2 shows the first and last.
void VRHCGame::AnimateVisiblePath(const std::vector<HexPoint>& walked, int sound, int commandCode)
{
    int density = commandCode == CMD_ROAD ? 0 : settings.troopMoveAnim;
    int viewer = turn.state.viewpointCountry;
    // In the missile phase the troop is looked up in the missile list, so the spotting test needs
    // the shifted code.
    int code = turn.state.phase == FASE_MISSILE ? MISSILE_CODE_BASE + command.actingCountry : command.actingCountry;
    std::vector<HexPoint> shown;
    int spotted = 0;
    for (size_t i = 0; i < walked.size(); ++i) {
        HexPoint hex = walked[i];
        // Hidden hexes do not advance spotted, so every second visible hex is shown, not every
        // second hex of the path.
        if (!IsTroopSpottedAt(viewer, code, command.actingSlot, hex.col, hex.row))
            continue;
        bool queued = hexBitGrid && hexBitGrid->Test(hex.col, hex.row);
        bool show = density == 0 || (density == 1 && (spotted % 2 == 0 || queued)) || (density == 2 && i == 0);
        // The last hex is shown at every setting, provided it is spotted, so the marker ends where
        // the walk does.
        if (show || i + 1 == walked.size())
            shown.push_back(hex);
        ++spotted;
    }
    // The road is laid before the animation, so hexes redrawn along the way already carry it.
    // Hexes the viewer cannot spot are built on too.
    if (commandCode == CMD_ROAD)
        for (size_t i = 1; i < walked.size(); ++i)
            if (BuildRoadSegment(walked[i - 1].col, walked[i - 1].row, walked[i].col, walked[i].row))
                walk.roadBuilt = 1;
    AnimatePath(shown, sound, 1);
}

void VRHCGame::AnimatePath(const std::vector<HexPoint>& list, int sound, int keepMarker)
{
    uint16_t marker = turn.state.phase == FASE_MISSILE ? HM_MISSILE : HM_TROOP;
    MainWindowServices& mainWindow = *services.mainWindow;
    MapWindowServices& map = *mainWindow.GetMapWindow();
    if (settings.playSe && !mainWindow.IsSoundEffectPlaying(sound + 2))
        mainWindow.PlaySoundEffect(sound + 2);
    // With setting 0 the first entry gets no marker; it is only cleared and redrawn when the
    // marker moves to the second. A list of one entry then draws nothing.
    size_t first = settings.troopMoveAnim == 0 ? 1 : 0;
    const bool watched = map.IsWatched();
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    for (size_t i = first; i < list.size(); ++i) {
        // The performance counter: the tick count moves in steps of about 16 ms, which would cut a step short.
        LARGE_INTEGER started{};
        QueryPerformanceCounter(&started);
        if (i > 0) {
            ClearHexMark(list[i - 1].col, list[i - 1].row, marker);
            map.RedrawHex(list[i - 1].col, list[i - 1].row);
        }
        SetHexMark(list[i].col, list[i].row, marker);
        map.RedrawHex(list[i].col, list[i].row);
        // Pacing for the eye only: no rule depends on the clock.
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        // A frequency of 0 would divide by zero, so the time taken then counts as 0 and the full
        // pause applies.
        const long long taken = frequency.QuadPart > 0 ? (now.QuadPart - started.QuadPart) * 1000 / frequency.QuadPart : 0;
        // Nobody watching means no pause, which lets the walk run at full speed.
        if (watched && taken < MOVE_STEP_MS)
            Sleep(static_cast<DWORD>(MOVE_STEP_MS - taken));
    }
    if (!keepMarker && !list.empty())
        ClearHexMark(list.back().col, list.back().row, marker);
}

// Returns true only for neighbouring hexes whose road was missing, so a repeated call for the same
// pair adds nothing.
bool VRHCGame::BuildRoadSegment(int fromCol, int fromRow, int toCol, int toRow)
{
    HexPoint from{fromCol, fromRow};
    HexPoint to{toCol, toRow};
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        if (!(GetNeighbourHex(fromCol, fromRow, direction) == to))
            continue;
        if (!IsRoadMissingBetween(from, to))
            return false;
        MapCellRecord* start = GetCell(fromCol, fromRow);
        MapCellRecord* end = GetCell(toCol, toRow);
        // Each hex stores its own half of the road as one bit per direction: direction 1 sets the
        // value 2 here, and the far hex gets the bit of the opposite direction.
        if (HexAllowsRoad(fromCol, fromRow))
            start->roadMask = static_cast<uint8_t>(start->roadMask | 1 << direction);
        if (HexAllowsRoad(toCol, toRow))
            end->roadMask = static_cast<uint8_t>(end->roadMask | 1 << OppositeDirection(direction));
        return true;
    }
    return false;
}

// Runs once per walk, however many segments were laid. The rank is read before the experience is
// added, so that a promotion can be noticed.
void VRHCGame::FinishRoadBuilding()
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    if (!troop)
        return;
    int rank = troop->GetRank();
    troop->GainExperienceByMembers();
    if (troop->GetRank() != rank)
        walk.levelChanged = 1;
    troop->ConsumeEngineeringAmmo(ROAD_AMMUNITION_USED);
    refresh.supplyLinesDirty = 1;
}
