// Which commands a troop may carry out at a hex, before or after a move, and the enable masks.
#include "command_availability.h"
#include "game.h"
#include "hex_actions.h"
#include "hex_marks.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_weapon.h"
#include <vector>

namespace {

// Decides which commands a troop may be offered at a hex and packs the answers into bit masks. The
// mask builders ask CanExecuteCommand about one code at a time, and it hands the question to a
// rule method or to the Check of an action class. Most rules look up the troop with its weapon,
// refuse a hex blocked by a visible troop on the same layer, and then test capability, ammunition,
// options or neighbours. Merge, split and road checks also read command.activeMoveRange, so that
// range has to belong to the troop being asked about.
constexpr int CONDITION_ORDER_BITS = 0x07;   // transport or evacuation orders
constexpr int MINE_FATIGUE_LIMIT = 45;
constexpr int ROAD_AMMUNITION = 1;
constexpr int TERRAIN_ID_NONE = 0;

bool HasCapability(const WeaponRecord& weapon, int flag)
{
    return (weapon.capabilityFlags & flag) != 0;
}

// Another troop the country can see holds the troop's layer there: no move may end on the hex.
bool IsBlockedFor(const VRHCGame& game, int country, int slot, int layer, int col, int row)
{
    // The country is both the viewer and the troop's own code, so the troop never blocks itself.
    return game.IsOtherVisibleOnLayer(col, row, layer, country, country, slot);
}

bool HasOrdersOrIsOwnUnit(const TroopRecord& troop)
{
    return (troop.conditionFlags & CONDITION_ORDER_BITS) != 0 || troop.myUnitId != 0;
}

bool IsCarrying(const TroopRecord& troop)
{
    return troop.HasFlag(TF_CARRYING);
}

// The neighbours a merge or split may use: reachable within the current movement budget, across an
// open edge and, on the ground, a linked one.
template <typename Accept>
int ListNeighbours(const VRHCGame& game, std::vector<HexPoint>& out, int country, const WeaponRecord& weapon,
                   int col, int row, Accept accept)
{
    // Results are appended and out is not cleared, so the count is the growth of the list rather
    // than its size.
    size_t before = out.size();
    // Without an active range the budget is 0, and since a cost must be above 0 and within the
    // budget, no neighbour qualifies.
    int budget = game.command.activeMoveRange ? game.command.activeMoveRange->budget : 0;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = game.GetNeighbourHex(col, row, direction);
        if (n.IsNone())
            continue;
        int cost = game.GetMoveCost(n.col, n.row, weapon.moveType);
        // A cost of 0 or less marks a hex the move type cannot enter. With a budget of 3, a
        // neighbour of cost 3 passes and one of cost 4 does not.
        if (cost <= 0 || cost > budget || !accept(n) || !game.CanCrossEdge(col, row, direction))
            continue;
        if (weapon.layer == AL_GROUND && !game.IsLinkedAcross(col, row, direction, country))
            continue;
        out.push_back(n);
    }
    return static_cast<int>(out.size() - before);
}

bool CollectMineHexes(const VRHCGame& game, std::vector<HexPoint>& out, int country, int col, int row, bool knownOnly,
                      bool sea)
{
    size_t before = out.size();
    ForNeighboursAndSelf(game, col, row, [&](HexPoint hex, int) {
        const MapCellRecord& cell = *game.GetCell(hex.col, hex.row);
        // With knownOnly the hex must hold a mine of the right kind whose mineKnownBy bit for the
        // country is set; country 2 tests the value 4. Otherwise only the terrain flag decides, so
        // a hex can be taken whether or not a mine lies there.
        bool take = knownOnly ? cell.mineKind == (sea ? MINE_SEA : MINE_LAND) && (cell.mineKnownBy & (1 << country))
                              : sea ? cell.TestTerrainFlag1() : cell.TestTerrainFlag0();
        if (take)
            out.push_back(hex);
    });
    // Compares with the size at entry, so hexes already in the list do not count as a find.
    return out.size() > before;
}

} // namespace

uint32_t VRHCGame::GetCommandMask(int country, int slot, int col, int row, bool moved) const
{
    // One bit per command code, which limits codes to 0..31.
    uint32_t mask = 0;
    for (int code = 0; code <= CMD_CANCEL; ++code)
        if (HasCommandProperty(code, CP_CHECKED) && CanExecuteCommand(country, slot, col, row, code, moved))
            mask |= 1u << code;
    // Has to follow the loop, because the airdrop bit is known only then. A possible airdrop
    // narrows the choice to the commands in AIRDROP_MASK.
    if (mask & (1u << CMD_AIRDROP))
        mask &= AIRDROP_MASK;
    return mask;
}

uint32_t VRHCGame::GetCommandMaskAfterMove(int country, int slot, int col, int row) const
{
    uint32_t mask = 0;
    for (int code = 0; code <= CMD_CANCEL; ++code)
        if (code != CMD_AIRDROP && HasCommandProperty(code, CP_CHECKED) && CanExecuteCommand(country, slot, col, row, code, true))
            mask |= 1u << code;
    // Loading is taken out whatever its check said, and ending the action is added without asking
    // CanEndActionAt, so the mask is never empty after a move.
    mask &= ~(1u << CMD_LOAD);
    return mask | 1u << CMD_END_ACTION;
}

bool VRHCGame::CanExecuteCommand(int country, int slot, int col, int row, int code, bool moved) const
{
    switch (code) {
    case CMD_ATTACK: return CanAttackFrom(country, slot, col, row, moved);
    case CMD_FIRE: return CanFireMissileAt(country, slot, col, row, moved);
    case CMD_CAPTURE: return CanCaptureAt(country, slot, col, row, false);
    case CMD_TRANSFORM: return CanTransform(country, slot, moved);
    // The action classes take a non-const game, hence the casts in this const query. Their Check
    // must leave the game unchanged for building a mask to have no side effects.
    case CMD_DESTROY: return VRHCDestroyAction(const_cast<VRHCGame&>(*this), country, slot).Check(col, row, moved);
    case CMD_JAM: return VRHCJamAction(const_cast<VRHCGame&>(*this), country, slot).Check(col, row, moved);
    case CMD_REPAIR: return VRHCRepairAction(const_cast<VRHCGame&>(*this), country, slot).Check(col, row, moved);
    case CMD_REINFORCE: return VRHCReinforceAction(const_cast<VRHCGame&>(*this), country, slot).Check(col, row, moved);
    case CMD_MERGE: return CanMergeAt(country, slot, col, row);
    case CMD_SPLIT: return CanSplitAt(country, slot, col, row);
    case CMD_STORE: return CanStoreAt(country, slot, col, row);
    case CMD_LOAD: return CanLoadAt(country, slot, col, row);
    case CMD_AIRDROP: return CanAirDropCheck(country, slot);
    case CMD_REARM: return CanRearmAt(country, slot, col, row, moved);
    case CMD_BRIDGE: return VRHCBridgeAction(const_cast<VRHCGame&>(*this), country, slot).Check(col, row, moved);
    case CMD_PILLBOX: return CanBuildPillboxAt(country, slot, col, row);
    // Roads are laid along the path of a move, so they need one, while supply is offered only
    // before moving.
    case CMD_ROAD: return moved && CanBuildRoadAt(country, slot, col, row);
    case CMD_SUPPLY: return !moved && CanSupplyAt(country, slot, col, row);
    case CMD_DISBAND: return CanDisband(country, slot, moved);
    case CMD_SELF_DESTRUCT: return CanSelfDestruct(country, slot, col, row);
    case CMD_CLEAR_MINES: return CanClearLandMines(country, slot, col, row, false);
    case CMD_SWEEP_MINES: return CanSweepSeaMines(country, slot, col, row, false);
    case CMD_END_ACTION: return CanEndActionAt(country, slot, col, row);
    default: return false;
    }
}

bool VRHCGame::IsOtherVisibleOnLayer(int col, int row, int layer, int viewer, int code, int slot) const
{
    TroopRef occupant{};
    // An empty layer, the troop itself and a troop the viewer cannot see all give false. A hidden
    // troop therefore does not betray itself by making a command unavailable.
    return GetOccupant(col, row, layer, occupant) && !(occupant.code == code && occupant.slot == slot) &&
           IsTroopVisibleTo(viewer, occupant.code, occupant.slot);
}

bool VRHCGame::IsHexBlockedFor(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    // An unknown troop gives false, that is, not blocked, so callers must test the troop
    // separately.
    return t && IsBlockedFor(*this, country, slot, t.weapon->layer, col, row);
}

bool VRHCGame::CanCaptureAt(int country, int slot, int col, int row, bool moved) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (!t || IsHexBlockedFor(country, slot, col, row) || !HasCapability(*t.weapon, WCF_CAPTURE) || !building)
        return false;
    // Owners are stored plus one: 3 means country 2, and 0 means nobody. The 0 case is tested
    // before IsAllied so that -1 is never passed as a country.
    int owner = building->owner - 1;
    if (building->owner == 0 || !IsAllied(country, owner))
        return true;
    // From here on the owner counts as allied. Another country's building needs the option for
    // attacking allies.
    if (owner != country)
        return !moved && GetRuleOption(RO_ATTACK_ALLIES);
    const TerrainRecord* terrain = GetTerrain(building->terrainId);
    // Capturing a building of one's own restores its points, so it needs a shortfall: with a
    // terrain value of 200, a building at 150 qualifies and one at 200 does not.
    return GetRuleOption(RO_CAPTURE_DURABILITY) && terrain && building->occupationPoints < terrain->occupationPoints;
}

bool VRHCGame::CanTransform(int country, int slot, bool moved) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    // Tests the hex stored in the troop, as transforming happens where it stands and not at a hex
    // chosen for a move.
    return t && !moved && !IsHexBlockedFor(country, slot, t.troop->col, t.troop->row) && t.weapon->transformForm != 0;
}

int VRHCGame::ListMergePartners(std::vector<HexPoint>& out, int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!t)
        return 0;
    return ListNeighbours(*this, out, country, *t.weapon, col, row, [&](HexPoint n) {
        TroopRef occupant{};
        return GetOccupant(n.col, n.row, t.weapon->layer, occupant) &&
               IsMergePartner(country, slot, occupant.code, occupant.slot);
    });
}

bool VRHCGame::IsMergePartner(int country, int slot, int otherCountry, int otherSlot) const
{
    // The country test keeps allied troops out, and the slot test keeps a troop from merging with
    // itself.
    if (country != otherCountry || slot == otherSlot)
        return false;
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    const TroopRecord* partner = GetTroop(otherCountry, otherSlot);
    // Only the partner needs room: with a unit size of 10, a partner of 7 qualifies even if the
    // acting troop is full. Orders are tested here for the partner alone; CanMergeAt tests them
    // for the acting troop.
    return t && partner && partner->weaponId == t.troop->weaponId && partner->armamentPack == t.troop->armamentPack &&
           t.weapon->unitSize > 1 && partner->GetMemberCount() < t.weapon->unitSize && !IsCarrying(*partner) &&
           !IsCarrying(*t.troop) && !HasOrdersOrIsOwnUnit(*partner);
}

bool VRHCGame::CanMergeAt(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!t || IsCarrying(*t.troop) || IsHexBlockedFor(country, slot, col, row) || HasOrdersOrIsOwnUnit(*t.troop) ||
        !GetRuleOption(RO_MERGE))
        return false;
    std::vector<HexPoint> partners;
    // One partner is enough; the list itself is dropped, and ListMergePartners gives the same
    // hexes to a caller that needs them.
    return ListMergePartners(partners, country, slot, col, row) > 0;
}

int VRHCGame::ListSplitHexes(std::vector<HexPoint>& out, int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!t)
        return 0;
    return ListNeighbours(*this, out, country, *t.weapon, col, row, [&](HexPoint n) {
        // A hex held by a troop the country cannot see stays in the list.
        return !IsBlockedFor(*this, country, slot, t.weapon->layer, n.col, n.row);
    });
}

bool VRHCGame::CanSplitAt(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    // The new troop needs a free slot, so a country with all slots active cannot split. Two
    // members are the minimum, as both halves need at least one.
    if (!t || IsHexBlockedFor(country, slot, col, row) || !GetRuleOption(RO_DISPERSION) ||
        CountActiveTroops(country) >= GetTroopSlotCount(country) || IsCarrying(*t.troop) || t.weapon->unitSize < 2 ||
        t.troop->GetMemberCount() < 2 || HasOrdersOrIsOwnUnit(*t.troop))
        return false;
    std::vector<HexPoint> hexes;
    return ListSplitHexes(hexes, country, slot, col, row) > 0;
}

bool VRHCGame::CanBuildPillboxAt(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    const TerrainRecord* terrain = GetEffectiveTerrain(col, row);
    return t && terrain && HasCapability(*t.weapon, WCF_CONSTRUCTION) && t.troop->GetEngineeringAmmo() >= PILLBOX_AMMUNITION &&
           !IsHexBlockedFor(country, slot, col, row) && (terrain->flags & TERRAIN_PILLBOX_SITE);
}

bool VRHCGame::HexAllowsRoad(int col, int row) const
{
    const TerrainRecord* terrain = GetEffectiveTerrain(col, row);
    return terrain && (terrain->flags & TERRAIN_ROAD_SITE);
}

bool VRHCGame::HexAllowsRoadEnd(int col, int row) const
{
    // A bridge may be one end of a road segment even when its terrain is no road site.
    return HexAllowsRoad(col, row) || GetEffectiveTerrainId(col, row) == TERRAIN_ID_BRIDGE;
}

bool VRHCGame::IsRoadMissingBetween(HexPoint a, HexPoint b) const
{
    // At least one of the two hexes must be a road site itself, so a bridge lacking that flag
    // cannot be joined to another such bridge.
    bool allowed = (HexAllowsRoad(a.col, a.row) && HexAllowsRoadEnd(b.col, b.row)) ||
                   (HexAllowsRoad(b.col, b.row) && HexAllowsRoadEnd(a.col, a.row));
    if (!allowed)
        return false;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        if (!(GetNeighbourHex(a.col, a.row, direction) == b))
            continue;
        // A building counts as having roads in all six directions (0x3F), so next to one only the
        // other hex can lack its part.
        auto roads = [this](HexPoint hex) { return GetBuildingAt(hex.col, hex.row) ? 0x3F : GetCell(hex.col, hex.row)->roadMask; };
        // A segment is complete only when both hexes carry their half, each in its own direction
        // towards the other. One missing bit is enough to build.
        return !(roads(a) & (1 << direction)) || !(roads(b) & (1 << OppositeDirection(direction)));
    }
    // Reached when the hexes are not neighbours, including when both are the same.
    return false;
}

bool VRHCGame::CanBuildRoadAt(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!t || !HasCapability(*t.weapon, WCF_CONSTRUCTION) || t.troop->GetEngineeringAmmo() < ROAD_AMMUNITION ||
        IsHexBlockedFor(country, slot, col, row))
        return false;
    // The range's path leaves out the start; the first segment runs from the troop's own hex.
    std::vector<HexPoint> steps;
    // Without an active range, or when it has no path to the hex, there is nothing to build along.
    if (!command.activeMoveRange || !command.activeMoveRange->BuildPath(col, row, steps, -1))
        return false;
    std::vector<HexPoint> path{{t.troop->col, t.troop->row}};
    path.insert(path.end(), steps.begin(), steps.end());
    // One missing segment anywhere on the path is enough. If the path adds no step, only the start
    // is left and the answer is false.
    for (size_t i = 1; i < path.size(); ++i)
        if (IsRoadMissingBetween(path[i - 1], path[i]))
            return true;
    return false;
}

bool VRHCGame::CanSupplyAt(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    // Under the supply phase option, supplying is not available as a command.
    if (!t || GetRuleOption(RO_SUPPLY_PHASE))
        return false;
    const TroopRecord& troop = *t.troop;
    bool fuel = troop.NeedsFuel();
    bool ammunition = troop.NeedsAmmunition();
    if (!fuel && !ammunition)
        return false;
    auto buildingServes = [&] { return CanBuildingServiceTroop(country, slot, col, row); };
    // A boarded troop asks its carrier first and falls back on the building. It never looks at
    // neighbouring suppliers.
    if (troop.HasFlag(TF_BOARDED)) {
        if ((fuel || troop.NeedsCombatAmmunition()) && troop.CarrierHasSupplyAmmo())
            return true;
        return buildingServes();
    }
    // On the high layer a neighbour counts only for fuel. A troop short of nothing but ammunition
    // outside NeedsCombatAmmunition gets no help from a neighbour and depends on the building.
    bool neighbourServes = (fuel || (t.weapon->layer != AL_HIGH && troop.NeedsCombatAmmunition())) &&
                           troop.FindAdjacentSupplier(country, slot, col, row) >= 0;
    // With the housing option on, a building serves only a troop housed in it; with the option
    // off, being at the hex will do.
    if (troop.HasFlag(TF_HOUSED) || !GetRuleOption(RO_HOUSING))
        return buildingServes() || neighbourServes;
    return neighbourServes;
}

bool VRHCGame::CollectLandMineHexes(std::vector<HexPoint>& out, int country, int col, int row, bool knownOnly) const
{
    return CollectMineHexes(*this, out, country, col, row, knownOnly, false);
}

bool VRHCGame::CollectSeaMineHexes(std::vector<HexPoint>& out, int country, int col, int row, bool knownOnly) const
{
    return CollectMineHexes(*this, out, country, col, row, knownOnly, true);
}

bool VRHCGame::CanClearLandMines(int country, int slot, int col, int row, bool knownOnly) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    std::vector<HexPoint> hexes;
    // A fatigue of 45 still passes and 46 does not. The hex list comes last, so the neighbours are
    // searched only for a troop that could do the work.
    return t && !IsHexBlockedFor(country, slot, col, row) && t.troop->fatigue <= MINE_FATIGUE_LIMIT &&
           HasCapability(*t.weapon, WCF_MINE_CLEARING) && CollectLandMineHexes(hexes, country, col, row, knownOnly);
}

bool VRHCGame::CanSweepSeaMines(int country, int slot, int col, int row, bool knownOnly) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    std::vector<HexPoint> hexes;
    return t && !IsHexBlockedFor(country, slot, col, row) && t.troop->fatigue <= MINE_FATIGUE_LIMIT &&
           HasCapability(*t.weapon, WCF_MINESWEEPING) && CollectSeaMineHexes(hexes, country, col, row, knownOnly);
}

bool VRHCGame::CanEndActionAt(int country, int slot, int col, int row) const
{
    // A troop that can be dropped now may not simply end its action.
    return GetTroop(country, slot) && !IsHexBlockedFor(country, slot, col, row) && !CanAirDrop(country, slot);
}

bool VRHCGame::GetTopCarrier(int country, int slot, int& outCountry, int& outSlot) const
{
    // The outputs start as the troop itself, so one that is not boarded is its own top carrier and
    // the result is true.
    outCountry = country;
    outSlot = slot;
    const TroopRecord* troop = GetTroop(country, slot);
    // The step limit ends the walk even if carrier links form a loop; the troop reached by then is
    // taken as the top.
    for (int step = 0; troop && troop->HasFlag(TF_BOARDED) && step < CARRIER_CHAIN_LIMIT; ++step) {
        // Carrier country and slot are stored plus one, so 0 turns into -1. If that lookup finds
        // nothing, the outputs keep the last troop that was found.
        int carrierCountry = troop->carrierCountry - 1;
        int carrierSlot = troop->carrierSlot - 1;
        const TroopRecord* carrier = GetTroop(carrierCountry, carrierSlot);
        if (!carrier)
            return false;
        outCountry = carrierCountry;
        outSlot = carrierSlot;
        troop = carrier;
    }
    return troop != nullptr;
}

int VRHCGame::CollectAirDropHexes(int country, int slot, int col, int row, std::vector<HexPoint>& out) const
{
    size_t before = out.size();
    ForNeighboursAndSelf(*this, col, row, [&](HexPoint hex, int direction) {
        if (!IsBlockedFor(*this, country, slot, AL_GROUND, hex.col, hex.row) && IsAirDropHex(hex.col, hex.row) &&
            (direction == HEX_DIRECTIONS || CanCrossEdge(col, row, direction)))
            out.push_back(hex);
    });
    return static_cast<int>(out.size() - before);
}

bool VRHCGame::CanAirDrop(int country, int slot) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    int topCountry = -1;
    int topSlot = -1;
    // Fuel must remain, and the chain of carriers must resolve, because the next tests look at the
    // outermost carrier rather than the direct one.
    if (!t || !t.troop->HasFlag(TF_BOARDED) || !HasCapability(*t.weapon, WCF_AIRBORNE) || t.troop->fuel == 0 ||
        !GetTopCarrier(country, slot, topCountry, topSlot))
        return false;
    TroopAndWeapon top = LookupTroopAndWeapon(*this, topCountry, topSlot);
    // A carrier above the low layer cannot drop, nor can one that is able to stay at this hex. The
    // position is read from the boarded troop, so it must be kept in step with its carrier.
    if (!top || top.weapon->layer > AL_LOW || top.troop->CanStayAt(t.troop->col, t.troop->row, topCountry))
        return false;
    std::vector<HexPoint> hexes;
    return CollectAirDropHexes(country, slot, t.troop->col, t.troop->row, hexes) > 0;
}

bool VRHCGame::IsOpenTargetHex(int country, int col, int row, bool checkTroop) const
{
    int terrain = GetEffectiveTerrainId(col, row);
    if (!IsOnMap(col, row) || terrain == TERRAIN_ID_NONE || terrain == TERRAIN_ID_OFF_PLAY)
        return false;
    TroopRef occupant{};
    // Only a visible troop can close the hex, so a hidden one leaves it open to this country.
    if (checkTroop && GetOccupant(col, row, AL_GROUND, occupant) && IsTroopVisibleTo(country, occupant.code, occupant.slot)) {
        const WeaponRecord* weapon = LookupTroopAndWeapon(*this, occupant.code, occupant.slot).weapon;
        // With stacking on, any troop found on the ground layer closes the hex. With it off, only
        // one whose weapon belongs to that layer does, so a troop of another layer found there
        // leaves it open.
        if (GetRuleOption(RO_STACK) || (weapon && weapon->layer == AL_GROUND))
            return false;
    }
    return true;
}

bool VRHCGame::HasTerrainOverlay(int col, int row) const
{
    const MapCellRecord* cell = GetCell(col, row);
    return cell && cell->HasOverlay();
}

bool VRHCGame::IsPlayableHex(int col, int row) const
{
    // Looser than IsOpenTargetHex: a hex with TERRAIN_ID_NONE still counts as playable, and troops
    // are ignored.
    return IsOnMap(col, row) && GetEffectiveTerrainId(col, row) != TERRAIN_ID_OFF_PLAY;
}
