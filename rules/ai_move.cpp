// The computer player's move-and-act entry: the active movement range's path to the target, cut where
// the troop can really stop under the command's stop mode, then walked through the one command entry.
#include "game.h"
#include "building.h"
#include "catalogue_records.h"
#include "command_availability.h"
#include "command_path.h"
#include "hex_marks.h"
#include "move_range.h"
#include "walk_steps.h"

namespace {

// An occupied hex may end the move only where the command takes the troop in beside the occupant.
bool CanEnterOccupiedTarget(const VRHCGame& game, const TroopRecord& troop, const WeaponRecord& weapon, int country,
                            int commandCode, int32_t target1, int32_t target2, HexPoint hex)
{
    if (commandCode == CMD_STORE || commandCode == CMD_REARM) {
        const BuildingRecord* building = game.GetBuildingAt(hex.col, hex.row);
        return building && building->HasFreeGarrisonSlot();
    }
    if (commandCode == CMD_LOAD) {
        const TroopRecord* carrier = game.GetTroop(target1, target2);
        return carrier && carrier->HasFreeHangar(weapon.boardingClass, troop.GetMemberCount(), country);
    }
    return false;
}

// Whether the troop may end its move on the hex under the stop mode.
bool QualifiesAsStop(const VRHCGame& game, const TroopRecord& troop, const WeaponRecord& weapon, int country, int slot,
                     int commandCode, int32_t target1, int32_t target2, HexPoint hex, HexPoint target)
{
    if (game.IsOtherOccupantOnLayer(hex.col, hex.row, weapon.layer, country, slot))
        return hex == target && CanEnterOccupiedTarget(game, troop, weapon, country, commandCode, target1, target2, hex);
    switch (game.command.aiStopMode) {
    case AI_STOP_OUT_OF_ZONES: return !game.command.activeMoveRange->IsInZoneOfControl(hex.col, hex.row);
    case AI_STOP_NOT_BY_SERVED: return !game.HasServiceableNeighbour(hex.col, hex.row, country, slot);
    case AI_STOP_NOT_BY_SERVER: return !game.HasServingNeighbour(hex.col, hex.row, country, slot);
    default: return true;
    }
}

} // namespace

void VRHCGame::MoveAndActForAI(int col, int row, int commandCode, int32_t target1, int32_t target2, int fast)
{
    const int country = command.actingCountry;
    const int slot = command.actingSlot;
    TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || !command.activeMoveRange)
        return;
    std::vector<HexPoint> path;
    if (!command.activeMoveRange->BuildPath(col, row, path, -1))
        return;
    const int budget = fast == 1 ? troop->GetFastMovePoints() : troop->GetMovePoints();
    const HexPoint start{troop->col, troop->row};
    const HexPoint target{col, row};

    if (!path.empty() && CanAirDrop(country, slot)) {
        // A drop leaves the carrier for the first hex of the path only.
        HexPoint first = path.front();
        if (HasOccupant(first.col, first.row, weapon->layer))
            return;
        path.assign(1, first);
    } else {
        size_t cut = 0;   // hexes kept
        for (size_t i = 0; i < path.size(); ++i) {
            int cost = command.activeMoveRange->GetReachCost(path[i].col, path[i].row, budget);
            if (cost < 0 || cost > budget)
                break;
            if (QualifiesAsStop(*this, *troop, *weapon, country, slot, commandCode, target1, target2, path[i], target))
                cut = i + 1;
        }
        path.resize(cut);
    }

    if (commandCode == CMD_ATTACK) {
        bool moved = !path.empty() && !(path.size() == 1 && path.front() == start);
        PrepareAttackPair(*this, country, slot, target, moved, target1, target2);
    }

    SetHexMark(start.col, start.row, HM_SELECTED);
    const int viewer = turn.state.viewpointCountry;
    if (path.empty() && (viewer >= COUNTRY_COUNT || viewer < 0 || IsTroopVisibleTo(viewer, country, slot)))
        SetHexMark(start.col, start.row, HM_TROOP);
    RedrawHexOnMap(*this, start);

    HexPoint end = path.empty() ? start : path.back();
    if (end != target)
        commandCode = CMD_MOVE;
    CommandRequest request = MakeCommandRequest(CommandSource::Computer, country, slot, commandCode, target, target1,
                                                target2, std::move(path));
    request.callerFinishes = true;
    // The rules check a command before the walk: one they refuse at the stop hex still leaves the move.
    if (request.code != CMD_MOVE && CheckCommand(request))
        request.code = CMD_MOVE;
    RunCommand(request);
}
