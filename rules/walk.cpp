// Walking the current troop along a path: the checks on every hex, where it stops, and its arrival.
#include "game.h"
#include "foreground.h"
#include "command_availability.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "unit_commands.h"
#include "walk_steps.h"

namespace {

enum EventNoticeKind {
    EN_PACT_TERRITORY = 13,
    EN_LAND_MINES = 15,
    EN_SEA_MINES = 16,
};

// This is the verdict after a mine or an interception: all four conditions must hold for the walk
// to go on.
bool IsStillFighting(const TroopRecord& troop)
{
    return troop.GetStatus() != 0 && (troop.flags & TF_IN_PRODUCTION) == 0 && troop.productionTurns == 0 &&
           troop.GetTotalStrength() > 0;
}

// Publishes a command of this machine in a running mail game or a network game; a delegated attack that
// was asked about goes out as what the person chose.
void PublishCommand(VRHCGame& game, const std::vector<HexPoint>& path, int col, int row, int commandCode,
                    int32_t target1, int32_t target2, int publish)
{
    // Only calls with publish set to 1 go out, so a caller can run a command locally without
    // sending it.
    if (publish != 1 || !((game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame()))
        return;
    int published = commandCode;
    int32_t second = target2;
    // A negative slot means that no weapon was chosen, so the others receive a plain move; any
    // other slot replaces the second target.
    if (game.walk.attackConfirmed) {
        if (game.walk.chosenWeaponSlot < 0)
            published = CMD_MOVE;
        else
            second = game.walk.chosenWeaponSlot;
    }
    game.PublishAction(path, game.command.actingSlot, published, col, row, target1, second);
}

// Leaves the troop where the walk stopped for display and runs the mine at hex; false when the troop
// can no longer go on.
bool WalkIntoMine(VRHCGame& game, HexPoint hex, HexPoint lastStop, std::vector<HexPoint>& walked)
{
    // The acting troop and its weapon must exist here; MoveTroopAlongPath looks both up before it
    // starts walking.
    TroopRecord& troop = *game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const MapCellRecord* cell = game.GetCell(hex.col, hex.row);
    int kind = cell ? cell->mineKind : 0;
    // The record is moved to the last hex where the troop can stand, which may lie before the
    // mined hex. ArriveAt writes the position again at the end.
    troop.col = static_cast<uint8_t>(lastStop.col);
    troop.row = static_cast<uint8_t>(lastStop.row);
    game.AnimateVisiblePath(walked, game.GetWeapon(troop.weaponId)->moveSound, game.command.code);
    if (game.IsPlayerCountry(game.command.actingCountry))
        ShowEventNotice(game, kind == MINE_LAND ? EN_LAND_MINES : EN_SEA_MINES, game.command.actingCountry, 0);
    // The part already shown is dropped and the list starts again at this hex, so the next
    // animation does not replay it.
    walked.assign(1, hex);
    game.ApplyMineDamage(hex.col, hex.row, game.command.actingCountry, game.command.actingSlot, 10);
    if (!IsStillFighting(troop))
        return false;
    // AnimateVisiblePath tests this bit and shows the hex even where its setting would thin it
    // out.
    if (game.hexBitGrid)
        game.hexBitGrid->Set(hex.col, hex.row);
    return true;
}

// Settles the walk once MoveTroopAlongPath knows where it ends: shows the rest of the way, looks
// for ambushers, frees the start hex, adds up the cost and writes the position. The first steps
// entries of path are the hexes charged, and walk.cost must be ready before FinishMoveAndExecute
// is called.
void ArriveAt(VRHCGame& game, const std::vector<HexPoint>& path, HexPoint start, HexPoint lastStop, HexPoint revealed,
              int steps, std::vector<HexPoint>& walked, int commandCode, int32_t target1)
{
    TroopRecord& troop = *game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const WeaponRecord& weapon = *game.GetWeapon(troop.weaponId);
    // A single entry means there is nothing left to show. The sound alone is played only if no
    // step was taken and it is not already playing.
    if (walked.size() > 1) {
        game.AnimateVisiblePath(walked, weapon.moveSound, commandCode);
    } else if (steps == 0 && game.settings.playSe &&
               !game.services.mainWindow->IsSoundEffectPlaying(weapon.moveSound + 2)) {
        game.services.mainWindow->PlaySoundEffect(weapon.moveSound + 2);
    }

    if (troop.GetTotalStrength() > 0) {
        game.CheckAmbushAt(lastStop.col, lastStop.row);
        // CheckAmbushAt clears both ambush flags on entry, so the result for the split-off part is
        // moved to splitAmbush only after the second call. If the first hex already has an ambush,
        // the second is not checked and that result stands.
        if (commandCode == CMD_SPLIT && !game.walk.ambush) {
            HexPoint split = UnpackHexLong(target1);
            game.CheckAmbushAt(split.col, split.row);
            game.walk.splitAmbush = game.walk.ambush;
            game.walk.ambush = 0;
        }
    }
    const CommandState& command = game.command;
    // The entry is cleared only if it names this troop, because a troop that was carried or housed
    // may have left another one standing there.
    if (game.IsOccupantOnLayer(start.col, start.row, weapon.layer, command.actingCountry, command.actingSlot))
        game.SetOccupant(start.col, start.row, weapon.layer, 0, 0);

    game.walk.cost = 0;
    if (lastStop != start || steps > 0) {
        bool roadSegment = false;
        HexPoint before = start;
        // The path does not hold the start hex, so with steps at 2 on a path of five the first two
        // entries are marked, charged and, for a road, built on. The hexes beyond cost nothing.
        for (int i = 0; i < steps && i < static_cast<int>(path.size()); ++i) {
            HexPoint hex = path[static_cast<size_t>(i)];
            game.walk.passed.push_back(hex);
            game.MarkTroopSight(hex.col, hex.row, command.actingCountry, command.actingSlot);
            game.walk.cost += game.GetMoveCost(hex.col, hex.row, weapon.moveType);
            // The compound assignment calls BuildRoadSegment on every pass; a short-circuiting
            // "or" would stop building after the first new segment.
            if (commandCode == CMD_ROAD)
                roadSegment |= game.BuildRoadSegment(before.col, before.row, hex.col, hex.row);
            before = hex;
        }
        if (commandCode == CMD_ROAD) {
            // AnimateVisiblePath may have laid the segments already, and they then no longer count
            // as missing here. walk.roadBuilt keeps that result, so the work is still finished.
            if (roadSegment || game.walk.roadBuilt)
                game.FinishRoadBuilding();
            troop.col = static_cast<uint8_t>(lastStop.col);
            troop.row = static_cast<uint8_t>(lastStop.row);
            if (game.history)
                game.history->AddRoadBuilt(game, command.actingCountry, command.actingSlot, start.col, start.row);
        }
    }
    // A column of -1 means nothing was revealed. Otherwise the hex opens to the acting country on
    // every layer.
    if (revealed.col >= 0 && game.visibilityGrid)
        for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer)
            game.visibilityGrid->SetVisible(command.actingCountry, revealed.col, revealed.row, layer);

    troop.col = static_cast<uint8_t>(lastStop.col);
    troop.row = static_cast<uint8_t>(lastStop.row);
}

} // namespace

// A straight route wins outright, and col and row are then not consulted. On failure out is left
// empty.
bool VRHCGame::GetCurrentTroopPath(std::vector<HexPoint>& out, int col, int row) const
{
    out.clear();
    if (!route.straight.empty()) {
        out = route.straight;
        return true;
    }
    // Planned legs come first; the movement range starts at the last leg's end.
    std::vector<HexPoint> rest;
    if (!command.activeMoveRange || !command.activeMoveRange->BuildPath(col, row, rest, -1) || rest.empty())
        return false;
    // Two planned hexes and three from the movement range give a path of five, in walking order.
    out = route.hexes;
    out.insert(out.end(), rest.begin(), rest.end());
    return true;
}

void VRHCGame::MoveCurrentTroopTo(int col, int row, int commandCode, int32_t target1, int32_t target2, int direct)
{
    std::vector<HexPoint> path;
    // A direct move takes the target as its only hex and needs no movement range; otherwise a path
    // that cannot be built ends the call with nothing changed.
    if (direct == 1)
        path.push_back({col, row});
    else if (!GetCurrentTroopPath(path, col, row))
        return;
    if (!path.empty()) {
        // The mark is cleared before the redraw, so the repainted hex no longer shows it.
        ClearHexMark(path.back().col, path.back().row, HM_TROOP);
        RedrawHexOnMap(*this, path.back());
    }
    MoveTroopAlongPath(path, col, row, commandCode, target1, target2, 1);
}

void RedrawHexOnMap(VRHCGame& game, HexPoint hex)
{
    game.services.mainWindow->GetMapWindow()->RedrawHex(hex.col, hex.row);
}

void ShowEventNotice(VRHCGame& game, int kind, int country, int value)
{
    game.services.mainWindow->RunEventNotice(kind, country, value);
}

// The interceptors of the hex fire at the troop placed at lastStop; false when it was destroyed.
bool WalkThroughInterception(VRHCGame& game, HexPoint hex, HexPoint start, HexPoint lastStop, int commandCode,
                             std::vector<HexPoint>& walked)
{
    // A missile in the missile phase flies from its country's missile list.
    const int country = game.command.actingCountry;
    int code = game.turn.state.phase == FASE_MISSILE ? MISSILE_CODE_BASE + country : country;
    TroopRecord& troop = *game.GetTroop(code, game.command.actingSlot);
    int layer = game.GetWeapon(troop.weaponId)->layer;
    // FindInterceptors searches from the position in the troop's record, so the troop must be
    // placed before the call. If nobody can fire, this is the only change made.
    troop.col = static_cast<uint8_t>(lastStop.col);
    troop.row = static_cast<uint8_t>(lastStop.row);
    std::vector<int32_t> interceptors;
    if (!game.FindInterceptors(game.command.actingSlot, interceptors))
        return true;
    game.AnimateVisiblePath(walked, game.GetWeapon(troop.weaponId)->moveSound, commandCode);
    walked.assign(1, hex);

    // The three states are read before the flags below are cleared; standing decides later whether
    // the start hex gets its occupant back.
    bool standing = troop.IsOnMap();
    bool housed = (troop.flags & TF_HOUSED) != 0;
    bool boarded = (troop.flags & TF_BOARDED) != 0;
    if (housed) {
        // A troop that was housed or carried has to leave its building or carrier before it fights
        // outside. Both sides of the link are cut: the garrison or cargo entry and the troop's own
        // flag.
        if (BuildingRecord* building = game.GetBuildingAt(start.col, start.row))
            building->RemoveFromGarrison(code, game.command.actingSlot);
        troop.flags &= static_cast<uint16_t>(~TF_HOUSED);
    } else if (boarded) {
        // Carrier country and slot are stored plus one, so 0 stands for no carrier.
        if (TroopRecord* carrier = game.GetTroop(troop.carrierCountry - 1, troop.carrierSlot - 1))
            carrier->UnloadTroop(code, game.command.actingSlot);
        troop.flags &= static_cast<uint16_t>(~TF_BOARDED);
        troop.carrierCountry = 0;
        troop.carrierSlot = 0;
    } else if (game.IsOccupantOnLayer(start.col, start.row, layer, code, game.command.actingSlot)) {
        game.SetOccupant(start.col, start.row, layer, 0, 0);
    }
    bool temporary = lastStop != start;
    // For the length of the fight the map names the troop on the hex where it is placed.
    if (temporary)
        game.SetOccupant(lastStop.col, lastStop.row, layer, PackOccupantCode(code), game.command.actingSlot);
    // A troop coming out without leaving the hex has not marked its sight through a step, so that
    // is done here. Storing and loading are left out, since the troop goes back inside.
    if (lastStop == start && ((housed && commandCode != CMD_STORE) || (boarded && commandCode != CMD_LOAD)))
        game.MarkTroopSight(start.col, start.row, code, game.command.actingSlot);

    game.FightInterceptors(code, game.command.actingSlot, commandCode, interceptors);

    // The start entry is put back because the walk may go on from here; ArriveAt clears it when
    // the walk is over.
    if (standing)
        game.SetOccupant(start.col, start.row, layer, PackOccupantCode(code), game.command.actingSlot);
    if (!IsStillFighting(troop)) {
        game.walk.destroyedDuringMove = 1;
        // The hex where the shots fell is recorded, which can differ from lastStop when another
        // troop stands there.
        game.walk.destroyedAt = hex;
        return false;
    }
    // The temporary entry is removed only if it still names this troop, so an entry changed by the
    // fight is left alone.
    if (temporary && game.IsOccupantOnLayer(lastStop.col, lastStop.row, layer, code, game.command.actingSlot))
        game.SetOccupant(lastStop.col, lastStop.row, layer, 0, 0);
    if (game.hexBitGrid)
        game.hexBitGrid->Set(hex.col, hex.row);
    return true;
}

// Runs a whole command of the acting troop. In-place commands are carried out at once. Otherwise
// each hex is checked in a fixed order: pact border, room to stand, mine, interception, zone of
// control. The outcome goes to ArriveAt, then FinishMoveAndExecute does the command itself, and
// publishing comes last.
void VRHCGame::MoveTroopAlongPath(const std::vector<HexPoint>& path, int col, int row, int commandCode, int32_t target1,
                                  int32_t target2, int publish)
{
    walk.attackConfirmed = 0;
    walk.chosenWeaponSlot = -1;
    walk.roadBuilt = 0;
    walk.destroyedDuringMove = 0;
    walk.pactCrossings.clear();
    walk.passed.clear();
    walk.stopReason = WS_PATH_END;
    command.code = static_cast<uint16_t>(commandCode);
    TroopRecord* moving = GetTroop(command.actingCountry, command.actingSlot);
    const WeaponRecord* weapon = moving ? GetWeapon(moving->weaponId) : nullptr;
    if (!weapon)
        return;
    // Fire and rearming in place, transformation, supply and disbanding need no walk: they are carried
    // out at once, then published.
    bool inPlace = (commandCode == CMD_FIRE && path.empty()) || commandCode == CMD_TRANSFORM ||
                   (commandCode == CMD_REARM && path.empty()) || commandCode == CMD_SUPPLY || commandCode == CMD_DISBAND;
    if (inPlace) {
        walk.stopReason = WS_IN_PLACE;
        CarryOutInPlace(*this, commandCode, target1, target2);
        PublishCommand(*this, path, col, row, commandCode, target1, target2, publish);
        return;
    }

    TroopRecord& troop = *moving;
    int layer = weapon->layer;
    // The start is copied because mines and interceptions rewrite the troop's position during the
    // walk.
    const HexPoint start{troop.col, troop.row};
    HexPoint lastStop = start;
    HexPoint previous = start;
    HexPoint revealed{-1, -1};
    int steps = 0;
    // Counts the occupied hexes in a row at the end of the walk so far. On a path of four with
    // other troops on the third and fourth, lastStop stays on the second and trailing is 2; the
    // back-off then cuts steps from 4 to 2 and walked from 5 entries to 3.
    int trailing = 0;
    bool stoppedEarly = false;
    std::vector<HexPoint> walked{start};
    command.pathList = path;

    for (HexPoint hex : path) {
        walked.push_back(hex);
        // A hex repeated in the path is no crossing. The pact is broken at once, but the notice
        // waits until the move is finished.
        if (hex != previous && IsPactBorderCrossing(hex.col, hex.row, previous.col, previous.row, command.actingCountry)) {
            int owner = GetCell(hex.col, hex.row)->territoryOwner - 1;
            BreakNonAggressionPact(command.actingCountry, owner);
            walk.pactCrossings.push_back(PackWordPair(command.actingCountry, owner));
        }
        if (IsOtherOccupantOnLayer(hex.col, hex.row, layer, command.actingCountry, command.actingSlot)) {
            ++trailing;
        } else {
            lastStop = hex;
            trailing = 0;
        }
        // Mines come before interception, so a troop destroyed here is not fired at as well. The
        // loop ends before the step is counted, so this hex adds nothing to the cost.
        if (IsMineHexFor(hex.col, hex.row, command.actingCountry, command.actingSlot) && !WalkIntoMine(*this, hex, lastStop, walked)) {
            walk.stopReason = WS_DESTROYED_BY_MINE;
            stoppedEarly = true;
            break;
        }
        // lastStop is already up to date here, and the interceptors aim from it, not from an
        // occupied hex.
        if (GetRuleOption(RO_INTERCEPTION) && IsInterceptedAt(hex.col, hex.row, command.actingCountry, command.actingSlot) &&
            !WalkThroughInterception(*this, hex, start, lastStop, commandCode, walked)) {
            ++steps;
            walk.stopReason = WS_DESTROYED_INTERCEPTED;
            stoppedEarly = true;
            break;
        }
        // The hex is entered and counted, and then the walk ends. If another troop holds it and
        // the hex before was free, trailing is 1: the mover stays on lastStop and the occupied hex
        // is revealed.
        if (!IsFreeOfEnemyZoc(hex.col, hex.row, layer)) {
            ++steps;
            walk.stopReason = WS_ZONE_OF_CONTROL;
            if (trailing == 1)
                revealed = hex;
            stoppedEarly = true;
            break;
        }
        ++steps;
        previous = hex;
    }

    // With an empty path the loop never ran, so a troop coming out of a building or carrier has
    // its own hex checked for mines and interceptors here. A transfer within one carrier chain
    // never comes outside and skips both.
    if (path.empty() && !troop.IsOnMap()) {
        // Moving from one carrier into another of the same chain (target1, target2 the new carrier).
        int topCountry = -1, topSlot = -1, targetTopCountry = -2, targetTopSlot = -2;
        bool sameChain = commandCode == CMD_LOAD && GetTopCarrier(command.actingCountry, command.actingSlot, topCountry, topSlot) &&
                         GetTopCarrier(target1, target2, targetTopCountry, targetTopSlot) &&
                         topCountry == targetTopCountry && topSlot == targetTopSlot;
        if (!sameChain) {
            // With no mine the first operand is true and WalkIntoMine is not called; interception
            // is tried only on a survivor.
            bool alive = !IsMineHexFor(start.col, start.row, command.actingCountry, command.actingSlot) ||
                         WalkIntoMine(*this, start, start, walked);
            if (alive && GetRuleOption(RO_INTERCEPTION) && IsInterceptedAt(start.col, start.row, command.actingCountry, command.actingSlot))
                WalkThroughInterception(*this, start, start, start, commandCode, walked);
        }
    }

    if (!stoppedEarly) {
        // These commands end on the target hex even when other troops stand there, so nothing is
        // backed off.
        if (commandCode == CMD_STORE || commandCode == CMD_LOAD || commandCode == CMD_REARM) {
            lastStop = {col, row};
        } else {
            // Back off the trailing hexes where other troops stand.
            steps -= trailing;
            if (trailing > 0)
                walk.stopReason = WS_BACKED_OFF;
            // At least one entry is kept, because trailing can equal the whole path but the start
            // must stay.
            walked.resize(walked.size() - static_cast<size_t>(std::min<int>(trailing, static_cast<int>(walked.size()) - 1)));
        }
    }
    ArriveAt(*this, path, start, lastStop, revealed, steps, walked, commandCode, target1);
    FinishMoveAndExecute(start, {col, row}, commandCode, target1, target2, walk.cost);
    for (int32_t crossing : walk.pactCrossings) {
        ShowEventNotice(*this, EN_PACT_TERRITORY, LowWord(crossing), HighWord(crossing));
        BringMainWindowToFront(*this);
    }
    // PublishCommand reads attackConfirmed and chosenWeaponSlot, which were reset above and can be
    // set while the command is carried out, so it has to run after that.
    PublishCommand(*this, path, col, row, commandCode, target1, target2, publish);
}

