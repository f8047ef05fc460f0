// Target and interceptor searches, and the attack, fire and interception checks built on them.
#include "target_searches.h"
#include "combat_values.h"
#include "game.h"
#include "hex_marks.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "searches.h"
#include "troop_weapon.h"

namespace {

// Finds what a troop, missile or interceptor can hit by walking the hexes around a centre and
// testing each one. CanAttackFrom runs the attack search, whose Visit calls back into
// CanAttackTarget, and that asks for a usable armament. CanFireMissileAt runs one missile search
// for each missile slot and stops at the first hit. The interceptor search gathers enemy troops
// that can reach a passing target and skips those recorded in the command's list of interceptors
// that have fired. Searches take a game they may change, so the const checks cast constness away
// to build them.
constexpr int REQUIRED_ON_ATTACK = AF_ON_ATTACK;
constexpr int REQUIRED_AFTER_MOVE = AF_ON_ATTACK | AF_AFTER_MOVE;

// A country's own things are shielded under every rule; those of allies only while attacking
// allies is switched off.
bool IsOwnOrShielded(const VRHCGame& game, int country, int owner)
{
    return owner == country || (!game.GetRuleOption(RO_ATTACK_ALLIES) && game.IsAllied(country, owner));
}

} // namespace

VRHCAttackTargetSearch::VRHCAttackTargetSearch(int country, int slot, int col, int row, bool afterMove)
    : VRHCAttackTargetSearch(*GetGame(), country, slot, col, row, afterMove)
{
}

VRHCAttackTargetSearch::VRHCAttackTargetSearch(VRHCGame& game, int country, int slot, int col, int row, bool afterMove)
    : VRHCHexSearch(&game), afterMove(afterMove ? 1 : 0), country(country), slot(slot), firingHex
{col, row}
{
    const TroopRecord* troop = GetSearchGame()->GetTroop(country, slot);
    int torpedoReach = troop ? troop->GetMaxRangeOfArmamentType(AT_TORPEDO, afterMove) : 0;
    // At a reach of 0 or 1 no travel map is built, and Visit passes a null range on.
    if (torpedoReach > 1)
        torpedoRange = VRHCMoveRange::ComputeTravel(*GetSearchGame(), country, col, row, TORPEDO_MOVE_TYPE, AL_SEA,
                                                    torpedoReach, true);
}

VRHCAttackTargetSearch::~VRHCAttackTargetSearch() = default;

int VRHCAttackTargetSearch::Run()
{
    // The radius is the longest range of any armament; whether one of them suits a given target is
    // settled in CanAttackTarget.
    return VRHCHexSearch::Run(firingHex.col, firingHex.row, GetMaxArmamentRange(*GetSearchGame(), country, slot));
}

void VRHCAttackTargetSearch::Visit(int col, int row)
{
    const VRHCGame* game = GetSearchGame();
    std::vector<TroopRef> troops;
    game->GetHexTroops(col, row, troops);
    // Each troop on the hex is tested by itself, so one hex can add several targets or none.
    for (const TroopRef& ref : troops)
        if (game->CanAttackTarget(country, slot, firingHex.col, firingHex.row, ref.code, ref.slot, afterMove, false,
                                  torpedoRange.get()))
            targets.push_back(PackTroopId({ref.code, ref.slot}));
}

VRHCMissileTargetSearch::VRHCMissileTargetSearch(int country, int missileWeaponId, int col, int row, int mode)
    : VRHCMissileTargetSearch(*GetGame(), country, missileWeaponId, col, row, mode)
{
}

VRHCMissileTargetSearch::VRHCMissileTargetSearch(VRHCGame& game, int country, int missileWeaponId, int col, int row,
                                                 int mode)
    : VRHCHexSearch(&game), country(country), missileWeaponId(missileWeaponId), mode(static_cast<uint8_t>(mode)),
      centreCol(col), centreRow(row)
{
    const WeaponRecord* missile = GetSearchGame()->GetWeapon(missileWeaponId);
    // Leaves the range null, which makes Run return 0 without visiting a hex.
    if (!missile)
        return;
    // The missile's fuel serves twice: as the travel budget here and as the search radius in Run.
    // With fuel 8, rings up to 8 are walked, but a hex whose route costs more than 8 is dropped in
    // Visit.
    budget = missile->packs[0].fuel;
    range = VRHCMoveRange::ComputeTravel(*GetSearchGame(), country, col, row, missile->moveType, missile->layer, budget,
                                         false);
}

VRHCMissileTargetSearch::~VRHCMissileTargetSearch() = default;

int VRHCMissileTargetSearch::Run()
{
    if (!range)
        return 0;
    return VRHCHexSearch::Run(centreCol, centreRow, budget);
}

// A building or field camp that a missile in mode 1 or 2 may be aimed at.
bool VRHCMissileTargetSearch::IsBuildingTarget(int col, int row) const
{
    const VRHCGame& game = *GetSearchGame();
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building) {
        int camp = game.FindCampAt(col, row);
        // A camp needs only some durability left; its owner is not looked at here.
        return camp >= 0 && game.map.camps[static_cast<size_t>(camp)].durability > 0;
    }
    // One own or allied troop on any layer rules the building out, even when attacking allies is
    // allowed.
    for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
        TroopRef occupant{};
        if (game.GetOccupant(col, row, layer, occupant)) {
            int owner = OwnerOfCode(occupant.code);
            if (owner == country || game.IsAllied(country, owner))
                return false;
        }
    }
    int owner = building->owner - 1;
    bool hasOwner = building->owner != 0;
    if (building->durability == 0 || owner == country)
        return false;
    // Mode 1 refuses allied buildings under every rule, mode 2 only while attacking allies is
    // switched off.
    if (hasOwner && game.IsAllied(country, owner) && (mode == 1 || !game.GetRuleOption(RO_ATTACK_ALLIES)))
        return false;
    // With allies already gone, mode 1 is left with buildings of an enemy; unowned and neutral
    // ones remain possible in mode 2.
    if (mode == 1 && (!hasOwner || (!game.IsAllied(country, owner) && !game.IsEnemy(country, owner))))
        return false;
    const TerrainRecord* terrain = game.GetTerrain(building->terrainId);
    if (!game.GetRuleOption(RO_CAPITAL_DESTRUCTION) && terrain && terrain->kind == TK_CAPITAL)
        return false;
    return true;
}

void VRHCMissileTargetSearch::Visit(int col, int row)
{
    const VRHCGame& game = *GetSearchGame();
    // Rings measure plain distance, so a hex inside the radius may still be too costly to reach.
    if (range->GetReachCost(col, row, budget) < 0)
        return;
    bool bombing = game.GetRuleOption(RO_BOMBING);
    if (!bombing && mode != 0)
        return;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (mode != 0) {
        if (!IsBuildingTarget(col, row))
            return;
        const WeaponRecord* missile = game.GetWeapon(missileWeaponId);
        // Under the friendly fire rule, a missile whose first slot has this flag is not aimed
        // beside ground troops of the own side.
        if (game.GetRuleOption(RO_FRIENDLY_FIRE) && missile && (missile->GetSlotArmamentFlags(0) & AF_ON_DEFENCE) &&
            game.CountAlliedNeighboursOnLayer(col, row, country, AL_GROUND) > 0)
            return;
    } else if ((!bombing || !building) && game.GetEffectiveTerrainId(col, row) == TERRAIN_ID_OFF_PLAY) {
        // In mode 0 an off-play hex is skipped unless bombing is allowed and a building stands on
        // it.
        return;
    }
    TroopRef ground{};
    if (game.GetOccupant(col, row, AL_GROUND, ground)) {
        TroopAndWeapon occupant = LookupTroopAndWeapon(game, ground.code, ground.slot);
        // Only a troop whose weapon itself belongs to the ground layer protects the hex; one of
        // another layer that merely occupies the ground does not.
        if (occupant && occupant.weapon->layer == AL_GROUND && IsOwnOrShielded(game, country, OwnerOfCode(ground.code)))
            return;
    }
    // Needed for mode 0 as well, which never goes through IsBuildingTarget.
    if (building && building->owner != 0 && IsOwnOrShielded(game, country, building->owner - 1))
        return;
    ++visitCount;
    // In mark mode the hex is counted and painted, but no hit is stored and the walk continues
    // over all hexes.
    if (markMode) {
        GetSearchGame()->SetHexMark(col, row, HM_TARGET);
        return;
    }
    AppendHit(col, row, ringCounter, 0);
    // Mode 0 only asks whether there is a target at all, so the first hit ends the search.
    if (mode == 0)
        stop = 1;
}

int VRHCMissileTargetSearch::End()
{
    return mode == 1 ? SortHitsByValue() : 0;
}

void VRHCInterceptorSearch::Visit(int col, int row)
{
    const VRHCGame& game = *GetSearchGame();
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    // Worked out at the first enemy on the hex and then shared by the others there, so hexes
    // without enemies skip it.
    int distance = -1;
    for (const TroopRef& ref : troops) {
        int owner = OwnerOfCode(ref.code);
        if (owner == movingCountry || !game.IsEnemy(movingCountry, owner))
            continue;
        if (distance < 0)
            distance = HexDistance(centre, HexPoint{col, row});
        bool adjacent = false;
        int reach = GetArmamentRangeAgainst(game, ref.code, ref.slot, targetClass, adjacent);
        // A troop must pass every test: with reach 3 it is out at distance 4, and at distance 1 it
        // also needs an armament that can fire at a neighbour.
        if (!game.CanReachTargetClass(ref.code, ref.slot, distance, layer, targetClass) ||
            game.HasInterceptorFired(ref.code, ref.slot) || reach <= 0 || reach < distance ||
            (distance == 1 && !CanFireAdjacentAgainst(game, ref.code, ref.slot, targetClass)))
            continue;
        AppendHit(col, row, distance, PackTroopId({ref.code, ref.slot}));
    }
}

bool VRHCGame::CanReachTargetClass(int code, int slot, int distance, int layer, int targetClass) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, code, slot);
    // The layer indexes the weapon's interception table below, so it is checked first.
    if (!t || layer < 0 || layer >= ALTITUDE_LAYERS)
        return false;
    int interception = t.weapon->intercept[layer];
    bool adjacent = false;
    int reach = GetArmamentRangeAgainst(*this, code, slot, targetClass, adjacent);
    // The shorter of interception range and armament reach decides: 4 and 3 allow distance 3 but
    // not 4. Zero interception is tested separately because it would otherwise pass at distance 0.
    return interception != 0 && interception >= distance && reach > 0 && reach >= distance &&
           (distance != 1 || CanFireAdjacentAgainst(*this, code, slot, targetClass));
}

void VRHCGame::AddInterceptorFired(int code, int slot)
{
    command.interceptorsFired.push_back(PackTroopId({code, slot}));
}

bool VRHCGame::HasInterceptorFired(int code, int slot) const
{
    TroopId id{code, slot};
    for (int32_t entry : command.interceptorsFired)
        if (UnpackTroopId(entry) == id)
            return true;
    return false;
}

bool VRHCGame::CanAttackTarget(int country, int slot, int fromCol, int fromRow, int targetCode, int targetSlot,
                               bool afterMove, bool counter, const VRHCMoveRange* range) const
{
    int targetCountry = OwnerOfCode(targetCode);
    if (targetCountry == country || !GetTroop(targetCode, targetSlot))
        return false;
    if (IsAllied(country, targetCountry)) {
        // An ally can be a target only under the rule, and the civilian country not even then.
        // Visibility is not asked for allies.
        if (!GetRuleOption(RO_ATTACK_ALLIES) || targetCountry == CIVILIAN_COUNTRY)
            return false;
    } else if (!IsTroopVisibleTo(country, targetCode, targetSlot)) {
        return false;
    }
    // The target's hex is named so that a torpedo must reach it by sea.
    const TroopRecord* target = GetTroop(targetCode, targetSlot);
    // A result of 0 or more is a usable armament. After a move it must carry both flags, so
    // weapons that cannot fire after moving drop out.
    return SelectBestArmament(*this, country, slot, fromCol, fromRow, targetCode, targetSlot, target->col, target->row,
                              afterMove ? REQUIRED_AFTER_MOVE : REQUIRED_ON_ATTACK, 0, counter, nullptr, range) >= 0;
}

bool VRHCGame::CanAttackFrom(int country, int slot, int col, int row, bool moved) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    // Fatigue stops an attack only under its rule, and then from the maximum upwards.
    if (!troop || (GetRuleOption(RO_FATIGUE) && troop->fatigue >= MAX_FATIGUE) || IsHexBlockedFor(country, slot, col, row))
        return false;
    VRHCAttackTargetSearch search(const_cast<VRHCGame&>(*this), country, slot, col, row, moved);
    search.Run();
    if (!search.targets.empty())
        return true;
    if (!GetRuleOption(RO_INDIRECT_HEX_TARGET))
        return false;
    int reach = troop->GetMaxRange(BUILDING_TARGET_CLASS, moved, 0, 0);
    // Aiming at open ground needs a reach of at least 2; a troop that reaches only its neighbours
    // has no such target.
    if (reach < 2)
        return false;
    VRHCOpenTargetHexSearch ground(const_cast<VRHCGame&>(*this), country, false);
    ground.Run(col, row, reach);
    return ground.found != 0;
}

bool VRHCGame::CanFireMissileAt(int country, int slot, int col, int row, bool moved) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    std::vector<int> slots;
    if (!t || !t.troop->CollectMissileSlots(true, slots, moved) || IsHexBlockedFor(country, slot, col, row))
        return false;
    // Each slot may carry a different missile with its own fuel and way of moving, so each needs
    // its own search.
    for (int armament : slots) {
        VRHCMissileTargetSearch search(const_cast<VRHCGame&>(*this), country,
                                       t.weapon->GetSlotMissileWeaponId(armament), col, row, 0);
        // Has to be set before Run; it keeps targets closer than two rings from counting.
        search.minimumRing = 2;
        search.Run();
        if (search.GetHits().GetCount() > 0)
            return true;
    }
    return false;
}
