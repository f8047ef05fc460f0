// One engagement: the attacker fires at a troop, a building or a hex, and the defender may answer.
//
// Peers and replays stay in step only when they draw from the shared pool in this order, each draw
// only when its condition holds:
//   1. the misfire roll (0 .. T[rank] - 1), then its direction (0..5);
//   2. the critical roll (0..99) of side 0, then of side 1;
//   3. the attacker: its hit-rate spread (0..10), then per shot the hit roll (0..99) and, for a
//      non-critical hit whose damage per hit is above 1, the damage roll;
//   4. the blast: per victim its hit-rate spread, then per shot the hit roll;
//   5. the defender: as the attacker;
//   6. the mines: one removal roll (1 .. count) per mine field.
// The draw log of the tests (tests/rules/test_combat_draws.cpp) holds this order.
#include "combat_internal.h"
#include "combat_values.h"
#include "foreground.h"
#include "hex_geometry.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include "troop_weapon.h"
#include <algorithm>

namespace {

constexpr int MISFIRE_CHANCE[RANK_COUNT] = {10, 20, 30, 50, 70, 100};
constexpr int SEA_MOVE_TYPE = 17;   // 海上A: a torpedo needs a navigable hex to stray to
constexpr int CRITICAL_PER_RANK = 5;
constexpr int BLAST_EXPERIENCE = 10;

const WeaponRecord* SideWeapon(const VRHCGame& game, const CombatSideRecord& side)
{
    const TroopRecord* troop = game.GetTroop(side.code, side.slot);
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

int AttackerArmamentType(const VRHCGame& game, const CombatPairRecord& pair)
{
    const WeaponRecord* weapon = SideWeapon(game, pair.sides[0]);
    int slot = pair.sides[0].armamentSlot;
    return weapon && slot >= 0 && slot < WEAPON_SLOTS ? weapon->GetSlotArmamentType(slot) : AT_NONE;
}

int AttackerArmamentFlags(const VRHCGame& game, const CombatPairRecord& pair)
{
    const WeaponRecord* weapon = SideWeapon(game, pair.sides[0]);
    int slot = pair.sides[0].armamentSlot;
    return weapon && slot >= 0 && slot < WEAPON_SLOTS ? weapon->GetSlotArmamentFlags(slot) : 0;
}

// A torpedo strays only where a neighbour of the target can be sailed.
bool IsNavigable(const VRHCGame& game, HexPoint hex)
{
    return game.IsOnMap(hex.col, hex.row) && game.GetMoveCost(hex.col, hex.row, SEA_MOVE_TYPE) > 0;
}

bool HasNavigableNeighbour(const VRHCGame& game, HexPoint target)
{
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction)
        if (IsNavigable(game, game.GetNeighbourHex(target.col, target.row, direction)))
            return true;
    return false;
}

// Step 2: a building target is a ground attack, and a troop standing on the ground there fights.
void ChooseTargetLayer(VRHCGame& game, Engagement& fight)
{
    CombatPairRecord& pair = game.combatPair;
    CombatSideRecord& attacker = pair.sides[0];
    if (!pair.IsBuildingSide(1)) {
        const WeaponRecord* weapon = SideWeapon(game, pair.sides[1]);
        fight.targetLayer = weapon ? weapon->layer : AL_GROUND;
        return;
    }
    fight.targetLayer = AL_GROUND;
    fight.groundAttack = true;
    int col = pair.sides[1].col;
    int row = pair.sides[1].row;
    if (game.IsTerritoryOfPactPartner(attacker.country, col, row))
        game.BreakNonAggressionPact(attacker.country, game.GetCell(col, row)->territoryOwner - 1);
    TroopRef occupant{};
    if (!game.GetOccupant(col, row, AL_GROUND, occupant))
        return;
    const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || weapon->layer != AL_GROUND)
        return;
    if (!game.GetRuleOption(RO_FRIENDLY_FIRE) && IsAlliedOrOwn(game, occupant.country, attacker.country))
        return;
    int armament = attacker.armamentSlot;
    pair.SetDefender(game, occupant.code, occupant.slot);
    pair.ChooseWeapons(game);
    pair.sides[0].armamentSlot = static_cast<int16_t>(armament);
    pair.ComputeHitRates(game);
}

// Step 3: a person defending at this machine may choose its answer or decline.
void AskDefenderAnswer(VRHCGame& game)
{
    CombatPairRecord& pair = game.combatPair;
    CombatSideRecord& defender = pair.sides[1];
    MapWindowServices& map = *game.services.mainWindow->GetMapWindow();
    if (!IsRemoteMatch(game) && game.settings.selArms && pair.HasUnit(1) && defender.armamentSlot >= 0 &&
        game.IsPlayerCountry(defender.country)) {
        int answer = map.RunAttackConfirm(pair, pair.sides[0].movedFirst, ACM_COUNTER_ATTACK);
        defender.armamentSlot = static_cast<int16_t>(answer >= 0 && answer < WEAPON_SLOTS ? answer : -1);
    }
    pair.ComputeHitRates(game);
    BringMainWindowToFront(game);
}

// Step 4: a long shot may stray onto a neighbour of the target.
void RollMisfire(VRHCGame& game, Engagement& fight)
{
    CombatPairRecord& pair = game.combatPair;
    CombatSideRecord& attacker = pair.sides[0];
    CombatSideRecord& defender = pair.sides[1];
    TroopRecord* shooter = pair.HasUnit(0) ? game.GetTroop(attacker.code, attacker.slot) : nullptr;
    if (!game.GetRuleOption(RO_MISFIRE) || fight.distance <= 1 || !shooter)
        return;
    HexPoint target{defender.col, defender.row};
    bool torpedo = AttackerArmamentType(game, pair) == AT_TORPEDO;
    if (torpedo && !HasNavigableNeighbour(game, target))
        return;
    if (shooter->combatCounter != 0) {
        --shooter->combatCounter;
        return;
    }
    int chance = MISFIRE_CHANCE[std::clamp(shooter->GetRank(), 0, RANK_COUNT - 1)];
    {
        RandomDrawCaller caller(game.randomPool, draw_caller::MISFIRE);
        if (game.GetRandom(0, chance - 1) != 0)
            return;
    }
    fight.misfire = true;
    defender.isTarget = 0;
    int viewer = game.turn.state.viewpointCountry;
    fight.hiddenMisfire = viewer >= 0 && viewer < COUNTRY_COUNT &&
                          !game.IsTroopVisibleTo(viewer, attacker.code, attacker.slot) &&
                          (pair.IsBuildingSide(1) || !pair.HasUnit(1) ||
                           !game.IsTroopVisibleTo(viewer, defender.code, defender.slot));
    shooter->combatCounter = static_cast<uint8_t>(chance / 2);
    int start;
    {
        RandomDrawCaller caller(game.randomPool, draw_caller::MISFIRE_DIRECTION);
        start = game.GetRandom(0, HEX_DIRECTIONS - 1);
    }
    fight.firstTargetCode = defender.code;
    fight.firstTargetSlot = defender.slot;
    for (int i = 0; i < HEX_DIRECTIONS; ++i) {
        HexPoint next = game.GetNeighbourHex(target.col, target.row, (start + i) % HEX_DIRECTIONS);
        if (!game.IsOnMap(next.col, next.row) || game.GetEffectiveTerrainId(next.col, next.row) == 0 ||
            (torpedo && !IsNavigable(game, next)))
            continue;
        TroopRef occupant{};
        const TroopRecord* troop = game.GetOccupant(next.col, next.row, fight.targetLayer, occupant)
                                       ? game.GetTroop(occupant.code, occupant.slot)
                                       : nullptr;
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        if (troop && weapon && weapon->layer == fight.targetLayer &&
            !(occupant.code == fight.firstTargetCode && occupant.slot == fight.firstTargetSlot)) {
            pair.SetDefender(game, occupant.code, occupant.slot);
            pair.ComputeHitRates(game);
        } else if (!troop && pair.IsBuildingSide(1)) {
            defender.slot = static_cast<int16_t>(PackHexWord(next));
            defender.col = next.col;
            defender.row = next.row;
        } else {
            pair.SetDefender(game, -1, 0);
            defender.col = next.col;
            defender.row = next.row;
        }
        break;
    }
    defender.armamentSlot = -1;
    pair.ComputeHitRates(game);
}

// Step 5: each side with a unit may score critical hits, the better the higher its rank.
void RollCriticalHits(VRHCGame& game)
{
    if (!game.GetRuleOption(RO_CRITICAL_HIT))
        return;
    for (int side = 0; side < 2; ++side) {
        const CombatSideRecord& record = game.combatPair.sides[side];
        if (!game.combatPair.HasUnit(side))
            continue;
        RandomDrawCaller caller(game.randomPool, draw_caller::CRITICAL[side]);
        int roll = game.GetRandom(0, 99);
        if (roll < (GetTroopRank(game, record.code, record.slot) + 1) * CRITICAL_PER_RANK)
            game.combat.criticalHit[side] = 1;
    }
}

int GainExperience(const VRHCGame& game, int experience, int gain)
{
    if (game.IsCampaignGame())
        gain = ScaleExperienceGain(game, gain);
    return std::min(experience + gain, MAX_EXPERIENCE);
}

// Step 9: both sides learn from the members they destroyed, more against a higher rank.
void GainFightExperience(VRHCGame& game, const Engagement& fight)
{
    CombatPairRecord& pair = game.combatPair;
    if (!game.GetRuleOption(RO_EXPERIENCE) || !pair.HasUnit(1))
        return;
    CombatSideRecord& attacker = pair.sides[0];
    CombatSideRecord& defender = pair.sides[1];
    int rankA = GetExperienceRank(attacker.experience);
    int rankD = GetExperienceRank(defender.experience);
    if (!fight.groundAttack) {
        int killed = pair.CountMembersBefore(1) - pair.CountMembersAfter(1);
        int gain = ((pair.CountMembersAfter(1) == 0 ? 5 : 0) + (std::max(rankD - rankA, 0) + 1) * killed + 5) * 10;
        attacker.experienceAfter = static_cast<int16_t>(GainExperience(game, attacker.experienceAfter, gain));
    }
    int killed = pair.CountMembersBefore(0) - pair.CountMembersAfter(0);
    int gain = ((pair.CountMembersAfter(0) == 0 ? 5 : 0) + (std::max(rankA - rankD, 0) + 1) * killed + 5) * 10;
    defender.experienceAfter = static_cast<int16_t>(GainExperience(game, defender.experienceAfter, gain));
}

void RecordFightHistory(VRHCGame& game, const Engagement& fight)
{
    const CombatPairRecord& pair = game.combatPair;
    if (!pair.HasUnit(0) || !game.history)
        return;
    if (pair.selfDestruct)
        game.history->AddSelfDestruct(game, pair);
    else if (pair.HasUnit(1))
        game.history->AddCombat(game, pair, 0, fight.misfire ? 1 : 0);
    else
        game.history->AddGroundAttack(game, pair, fight.misfire ? 1 : 0);
}

// Step 11: a long shot at a hex clears part of a land mine field there (and around it for a blast).
void ClearMinesByShot(VRHCGame& game, const Engagement& fight)
{
    const CombatPairRecord& pair = game.combatPair;
    const CombatSideRecord& attacker = pair.sides[0];
    if (!game.GetRuleOption(RO_INDIRECT_HEX_TARGET) || fight.distance <= 1 || attacker.code < 0 ||
        attacker.code >= COUNTRY_COUNT)
        return;
    HexPoint target{pair.sides[1].col, pair.sides[1].row};
    std::vector<HexPoint> hexes;
    if (AttackerArmamentFlags(game, pair) & AF_MEGA)
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction)
            hexes.push_back(game.GetNeighbourHex(target.col, target.row, direction));
    hexes.push_back(target);
    // The clearing is the acting troop's, as its command's other records are.
    const int acting = game.command.actingCountry;
    const bool actingCountryKnows = acting >= 0 && acting < COUNTRY_COUNT;
    RandomDrawCaller caller(game.randomPool, draw_caller::MINES);
    for (HexPoint hex : hexes) {
        MapCellRecord* cell = game.IsOnMap(hex.col, hex.row) ? game.GetCell(hex.col, hex.row) : nullptr;
        if (!cell || cell->mineKind != MINE_LAND || cell->mineCount == 0)
            continue;
        bool known = actingCountryKnows && (cell->mineKnownBy & (1 << acting)) != 0;
        cell->ConsumeCounter();
        if (known && cell->mineKind == MINE_NONE && game.history)
            game.history->AddMineRemoval(game, acting, game.command.actingSlot, hex.col, hex.row, 1);
    }
}

// Step 18: the result goes into both troops with their level changes; a destroyed defender leaves the map.
void SettleSides(VRHCGame& game, const Engagement& fight)
{
    CombatPairRecord& pair = game.combatPair;
    for (int side = 0; side < 2; ++side) {
        CombatSideRecord& record = pair.sides[side];
        if (!pair.HasUnit(side))
            continue;
        if (side == 0 && pair.selfDestruct)
            for (int i = 0; i < COMBAT_MEMBERS; ++i)
                record.membersAfter[i] = 0;
        pair.ApplyResultToTroop(game, side);
        game.ShowLevelChange(record.code, record.slot, record.col, record.row, record.experience,
                             record.experienceAfter, false);
        if (pair.CountMembersAfter(side) != 0)
            continue;
        if (side == 0) {
            game.victory.destroyer = static_cast<uint8_t>(pair.sides[1].country);
            continue;
        }
        if (IsActingTroop(game, record.code, record.slot))
            continue;
        int country = record.country;
        RemoveFromMap(game, record.code, record.slot, false);
        if (fight.misfire && country >= 0 && country < COUNTRY_COUNT && IsAlliedOrOwn(game, pair.sides[0].country, country))
            game.combat.alliedLossMask = static_cast<uint16_t>(game.combat.alliedLossMask | 1 << country);
    }
}

// Step 19: a deliberate attack on an ally or a pact partner ends the alliance or the pact.
void ApplyDiplomacy(VRHCGame& game, const Engagement& fight)
{
    const CombatPairRecord& pair = game.combatPair;
    if (!pair.HasUnit(1) || fight.misfire || fight.groundAttack || game.turn.state.phase == FASE_MISSILE)
        return;
    int attacker = pair.sides[0].country;
    int defender = pair.sides[1].country;
    if (defender == CIVILIAN_COUNTRY || attacker == defender)
        return;
    if (game.IsAllied(attacker, defender))
        game.BreakAllAlliances(attacker);
    else if (game.HasNonAggressionPact(attacker, defender))
        game.BreakNonAggressionPact(attacker, defender);
}

// Step 20: a stop or close asked for during the fight is carried out now.
void ActOnDeferredRequests(VRHCGame& game)
{
    MainWindowServices& main = *game.services.mainWindow;
    if (game.combat.deferredAbort && game.turnPlay.delegated) {
        // A stop during a delegated turn hands the rest of the turn back to the person.
        game.turnPlay.delegated = 0;
        main.PostRequest(UM_MAIN_HIDE_AI_PROGRESS, 0, 0);
    } else if (game.combat.deferredAbort) {
        game.RequestAbort();
        main.NotifyAiProgressFight();
    }
    if (game.combat.deferredClose)
        main.PostRequest(UM_MAIN_CLOSE, 0, 0);
}

} // namespace

bool IsActingTroop(const VRHCGame& game, int code, int slot)
{
    return code == game.command.actingCountry && slot == game.command.actingSlot;
}

void RemoveFromMap(VRHCGame& game, int code, int slot, bool keep)
{
    const TroopRecord* troop = game.GetTroop(code, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (troop && weapon && game.IsOccupantOnLayer(troop->col, troop->row, weapon->layer, code, slot))
        game.SetOccupant(troop->col, troop->row, weapon->layer, 0, 0);
    game.RemoveTroop(code, slot, keep);
}

void VRHCGame::ResolveCombat()
{
    CombatPairRecord& pair = combatPair;
    combat.running = 1;
    combat.deferredAbort = combat.deferredClose = 0;
    combat.criticalHit[0] = combat.criticalHit[1] = 0;
    combat.firstStrike = 0;
    combat.hits[0] = combat.hits[1] = 0;
    for (int side = 0; side < 2; ++side)
        if (pair.HasUnit(side))
            pair.SnapshotMembers(*this, side);

    Engagement fight;
    fight.distance = HexDistance({pair.sides[0].col, pair.sides[0].row}, {pair.sides[1].col, pair.sides[1].row});
    ChooseTargetLayer(*this, fight);
    AskDefenderAnswer(*this);
    RollMisfire(*this, fight);
    RollCriticalHits(*this);

    // Step 6: a stray shot onto a friend does no harm unless friendly fire is on.
    bool harmless = fight.misfire && !GetRuleOption(RO_FRIENDLY_FIRE) && pair.HasUnit(1) &&
                    IsAlliedOrOwn(*this, pair.sides[0].country, pair.sides[1].country);
    if (!harmless && pair.HasUnit(1))
        combat.hits[0] = RollHits(0, combat.criticalHit[0] != 0);

    const WeaponRecord* attackerWeapon = SideWeapon(*this, pair.sides[0]);
    fight.blast = (fight.distance > 1 || (attackerWeapon && attackerWeapon->weaponType == WT_WARHEAD)) &&
                  (AttackerArmamentFlags(*this, pair) & AF_MEGA);
    if (fight.blast)
        StrikeBlastVictims(*this, fight);

    // Step 8: the defender answers; under first strike only its survivors fire.
    if (pair.HasUnit(1) && !pair.selfDestruct && pair.sides[1].attackValue > 0) {
        if (GetRuleOption(RO_FIRST_STRIKE) && fight.distance > 1) {
            combat.firstStrike = 1;
            pair.UpdateMemberCount(1);
        }
        combat.hits[1] = RollHits(1, combat.criticalHit[1] != 0);
    }

    GainFightExperience(*this, fight);
    RecordFightHistory(*this, fight);
    ClearMinesByShot(*this, fight);
    ShowAndSettleFight(*this, fight);
    SettleSides(*this, fight);
    ApplyDiplomacy(*this, fight);
    combat.running = 0;
    ActOnDeferredRequests(*this);
}
