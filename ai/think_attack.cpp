// VRHCThinkAction: the attack choice (whom, from where, with what) and its execution.
#include "think_action.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "combat_pair.h"
#include "combat_values.h"
#include "command_availability.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include "rule_option.h"
#include "think_terms.h"
#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr int ATTACK_CLASSES = 8;           // target classes 0..7 the choice ranges over
constexpr int ARMAMENT_SELF_DESTRUCT = 12;   // 自爆
constexpr int ARMAMENT_TORPEDO = 5;          // 魚雷
constexpr int SELF_DESTRUCT_BASE = 100;      // an armament of 100 + k: self-destruct with slot k
constexpr int FLAG_AFTER_MOVE = 0x80;
constexpr int FLAG_ATTACK = 0x08;
constexpr int FLAG_COUNTER = 0x10;
constexpr int FLAG_POINT_TARGET = 0x04;
constexpr int MOVE_TYPE_SHIP = 17;
// Starting value for the best score; a candidate must exceed it, so an exchange at or below it is
// not chosen even when nothing else is on offer.
constexpr int64_t NO_SCORE = -100000;

// Missile tables are addressed by country + 100, so 103 and 3 both give country 3.
int CountryOfCode(int code)
{
    return code >= 100 ? code - 100 : code;
}

} // namespace

// Weighs one exchange of fire by choosing the best armament for each side and estimating the
// damage both ways. The return value is the difference in damage, while stats carries the same
// figures multiplied by price for the score. Both outputs are reset first, so they do not keep
// values from an earlier call.
int VRHCThinkAction::EstimateExchange(int targetCountry, int targetSlot, int distance, bool moving, int& armament,
                                      AttackStatsRecord& stats)
{
    stats = AttackStatsRecord{};
    const TroopRecord* own = Troop();
    const TroopRecord* target = game.GetTroop(targetCountry, targetSlot);
    const WeaponRecord* ownWeapon = Weapon();
    const WeaponRecord* targetWeapon = target ? game.GetWeapon(target->weaponId) : nullptr;
    armament = -1;
    if (!own || !ownWeapon || !targetWeapon)
        return -10;
    // The moving flag narrows the choice to what may be fired after a move, so the same target can
    // get a different armament in the two cases.
    armament = SelectBestArmament(game, country, slot, -1, distance, targetCountry, targetSlot, -1, -1,
                                  moving ? FLAG_AFTER_MOVE | FLAG_ATTACK : FLAG_ATTACK, 0, false, nullptr, nullptr);
    // The answer is chosen with the roles swapped but at the same distance. A target with nothing
    // to reply with gives -1, and the damage taken is then 0.
    int counter = SelectBestArmament(game, targetCountry, targetSlot, -1, distance, country, slot, -1, -1, FLAG_COUNTER, 0,
                                     false, nullptr, nullptr);
    int dealt = armament >= 0 ? EstimateExpectedDamage(game, country, slot, targetCountry, targetSlot, target->col,
                                                       target->row, armament)
                              : 0;
    // Damage taken is estimated at the troop's present hex even for an attack after a move, as
    // EvaluateGeneral calls this before it has looked for a firing hex.
    int taken = counter >= 0 ? EstimateExpectedDamage(game, targetCountry, targetSlot, country, slot, own->col, own->row,
                                                      counter)
                             : 0;
    stats.damageTaken = taken;
    // Widened before the multiplication, so the product is formed in 64 bits.
    stats.ownPriceTaken = static_cast<int64_t>(ownWeapon->price) * taken;
    stats.damageDealt = dealt;
    stats.targetPriceDealt = static_cast<int64_t>(targetWeapon->price) * dealt;
    // A real exchange can also come to -10, so callers test armament to learn whether an attack is
    // possible.
    return armament < 0 ? -10 : dealt - taken;
}

// Gives 0 when a friendly troop stands next to the target and 1 otherwise, also for a missing
// target. EvaluateGeneral prefers the lower value.
int VRHCThinkAction::IsTargetIsolated(int targetCountry, int targetSlot)
{
    const TroopRecord* target = game.GetTroop(targetCountry, targetSlot);
    if (!target)
        return 1;
    return game.HasFriendlyNeighbour(target->col, target->row, country) ? 0 : 1;
}

// Checks the way to the hex against the visible enemies in play and returns false at the first one
// that could fire on it. Because some threats are accepted by a random draw, two calls for the
// same hex can differ.
bool VRHCThinkAction::IsSafeFromInterception(int col, int row)
{
    if (!game.GetRuleOption(RO_INTERCEPTION))
        return true;
    const TroopRecord* own = Troop();
    const WeaponRecord* ownWeapon = Weapon();
    if (!own || !ownWeapon)
        return true;
    std::vector<HexPoint> path;
    // A troop already on the map that does not move has no way to check. One that is not on the
    // map would appear on this hex, so the hex itself becomes the path.
    if (col == own->col && row == own->row) {
        if (own->IsOnMap())
            return true;
        path.push_back({col, row});
    } else if (reach.free) {
        reach.free->BuildPath(col, row, path, own->GetMovePoints());
    }
    // With no path there is nothing to test, and the answer is true.
    if (path.empty())
        return true;
    const int ownClass = ownWeapon->GetTargetClassForIcon();
    const int ownMembers = own->GetMemberCount();
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        const CountryRecord& record = game.countryTables.countries[other];
        if (record.control == CC_OUT_OF_PLAY || record.status != CS_ALIVE || !game.IsEnemy(country, other))
            continue;
        const TroopTable& table = game.troopTables.troops[other];
        for (int i = 0; i < table.count; ++i) {
            const TroopRecord& enemy = table.records[i];
            // Enemies the country cannot see are passed over, so the decision does not rest on
            // knowledge it lacks.
            if (!IsTroopActive(enemy) || !enemy.IsOnMap() || !game.IsTroopVisibleTo(country, other, i))
                continue;
            int nearest = INT32_MAX;
            int farthest = 0;
            for (HexPoint hex : path) {
                int distance = HexDistance(hex, {enemy.col, enemy.row});
                nearest = std::min(nearest, distance);
                farthest = std::max(farthest, distance);
            }
            bool threat;
            // When the path comes next to the enemy, range 1 is tested, and range 2 as well if
            // some path hex lies further off. Distances 3, 2, 1 thus test 1 and 2, while 5, 4, 3
            // test 3 alone. This catches weapons that reach distance 2 but not an adjacent hex.
            if (nearest < 2)
                threat = game.CanReachTargetClass(other, i, 1, ownWeapon->layer, ownClass) ||
                         (farthest > 1 && game.CanReachTargetClass(other, i, 2, ownWeapon->layer, ownClass));
            else
                threat = game.CanReachTargetClass(other, i, nearest, ownWeapon->layer, ownClass);
            if (!threat)
                continue;
            const WeaponRecord* enemyWeapon = game.GetWeapon(enemy.weaponId);
            // A weaker low-flying or ground threat is braved half the time.
            if (enemyWeapon && enemyWeapon->layer < AL_SEA && enemy.GetMemberCount() < ownMembers &&
                game.GetRandom(0, 1) == 0)
                continue;
            return false;
        }
    }
    return true;
}

// Looks through the stop hexes within the move, the targets beside them and the self-destruct
// slots, and takes the first combination that destroys more value than the troop is worth. It does
// not look for the best one.
bool VRHCThinkAction::EvaluateSelfDestruct(AttackChoice& choice)
{
    const TroopRecord* own = Troop();
    const WeaponRecord* weapon = Weapon();
    std::vector<int> slots;
    if (!own || !weapon || !reach.scoped || !own->CollectSelfDestructSlots(slots))
        return false;
    // The price of one member times the members left: what the troop gives up.
    const int64_t ownValue = static_cast<int64_t>(own->GetMemberCount()) * weapon->price;
    const int movePoints = own->GetMovePoints();
    VRHCReachableHexSearch hexes(*reach.scoped);
    hexes.maxCost = movePoints;
    hexes.Run(own->col, own->row, movePoints);
    for (int i = 0; i < hexes.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = hexes.GetHits()[i];
        if (!reach.scoped->CanStopAt(hit.col, hit.row))
            continue;
        std::vector<TroopRef> targets;
        game.CollectAdjacentTargets(targets, country, slot, hit.col, hit.row, true);
        for (const TroopRef& target : targets) {
            const TroopRecord* troop = game.GetTroop(target.code, target.slot);
            const WeaponRecord* targetWeapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
            if (!targetWeapon)
                continue;
            for (int k : slots) {
                CombatPairRecord pair{};
                pair.SetAttacker(game, country, slot, hit.col, hit.row, 1);
                pair.SetDefender(game, target.code, target.slot);
                // Side 0 is given the slot under test and side 1 none, so the estimate holds no
                // armament for the defender.
                pair.sides[0].armamentSlot = static_cast<int16_t>(k);
                pair.sides[1].armamentSlot = -1;
                pair.ComputeHitRates(game);
                int hits = 0;
                int damage = EstimateSideDamage(game, 0, pair, &hits);
                if (hits <= 0)
                    continue;
                // A hit too weak to dent a member (damage per hit 0) destroys nothing.
                int perHit = damage / hits;
                // This also keeps zero out of the division below.
                if (perHit <= 0)
                    continue;
                // Hits needed per member, rounded up: durability 10 at 4 per hit gives (10 + 3) /
                // 4 = 3. With 7 hits that makes 7 / 3 = 2 kills.
                int needed = std::max(1, (targetWeapon->memberDurability + perHit - 1) / perHit);
                // Capped at the members the target has, so surplus hits do not add value.
                int64_t kills = std::min(hits / needed, troop->GetMemberCount());
                // The comparison is strict, so an even trade is not made.
                if (ownValue < kills * targetWeapon->price) {
                    choice = {target.code, target.slot, hit.col, hit.row, SELF_DESTRUCT_BASE + k};
                    return true;
                }
            }
        }
    }
    return false;
}

// The bonus for a capture-capable target that threatens a building: standing on one it may take,
// or with such a building within its move.
int VRHCThinkAction::BuildingThreatBonus(int targetCode, const TroopRecord& target, const WeaponRecord& weapon)
{
    // Only a target that can capture earns a bonus. EvaluateGeneral multiplies it by 100, so the
    // values 200, 100 and 50 add 20000, 10000 and 5000 to the score.
    if (!(weapon.capabilityFlags & WCF_CAPTURE))
        return 0;
    const int targetCountry = CountryOfCode(targetCode);
    // Hostility is judged from the target's side, so a building of a third country at war with the
    // target counts too.
    auto hostileToTarget = [&](const BuildingRecord& building) {
        return building.owner != 0 && game.IsEnemy(targetCountry, building.owner - 1);
    };
    if (const BuildingRecord* building = game.GetBuildingAt(target.col, target.row)) {
        // An unowned building counts when the target stands on it, but not in the search of the
        // surroundings below.
        if (building->owner == 0 || hostileToTarget(*building)) {
            const TerrainRecord* terrain = game.GetTerrain(building->terrainId);
            return terrain && terrain->kind == TK_CAPITAL ? 200 : 100;
        }
    }
    const int reachOfTarget = target.GetMovePoints();
    for (const BuildingRecord& building : game.map.buildings) {
        // Compares plain hex distance with move points and ignores terrain costs, so it can count
        // a building the target would not reach in one move.
        if (hostileToTarget(building) &&
            HexDistance({building.col, building.row}, {target.col, target.row}) <= reachOfTarget)
            return 50;
    }
    return 0;
}

// Looks for the cheapest hex to fire from, first under strict conditions and then under looser
// ones. The weight tells the caller which it got: 10 or 1, used as a factor on the score.
bool VRHCThinkAction::FindAttackHex(const TroopRecord& target, int range, int movePoints, HexPoint& hex, int& weight)
{
    if (!reach.free)
        return false;
    const WeaponRecord* weapon = Weapon();
    const bool interception = game.GetRuleOption(RO_INTERCEPTION) != 0;
    const int domain = weapon ? GetWeaponDomainClass(*weapon) : BC_GROUND;
    VRHCCheapestStopHexSearch guarded(*reach.free, 0);
    guarded.zonesAllowed = 1;
    guarded.secondGridMode = interception ? 1 : 0;
    // Ships and hovercraft also avoid terrain in the strict search; the second search drops that
    // along with the second grid.
    guarded.avoidTerrain = domain == BC_NAVAL || domain == BC_HOVERCRAFT ? 1 : 0;
    guarded.costLimit = movePoints;
    // Armaments with a range of 2 or more ask for a firing hex no nearer than ring 2, so range 3
    // looks at rings 2 and 3.
    guarded.minimumRing = range < 2 ? 0 : 2;
    guarded.Run(target.col, target.row, range);
    if (!guarded.best.IsNone()) {
        hex = guarded.best;
        weight = 10;
        return true;
    }
    VRHCCheapestStopHexSearch relaxed(*reach.free, 0);
    relaxed.zonesAllowed = 1;
    relaxed.costLimit = movePoints;
    relaxed.minimumRing = guarded.minimumRing;
    relaxed.Run(target.col, target.row, range);
    // As the second search ignores interception, its hex has to pass the path check instead.
    if (relaxed.best.IsNone() || !IsSafeFromInterception(relaxed.best.col, relaxed.best.row))
        return false;
    hex = relaxed.best;
    weight = 1;
    return true;
}

// The five outputs are written only on success; on false they keep the caller's values.
bool VRHCThinkAction::EvaluateAttack(int& targetCountry, int& targetSlot, int& col, int& row, int& armament)
{
    const TroopRecord* own = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!own || !weapon)
        return false;
    AttackChoice choice;
    // One armament of another type is enough to clear this, and the troop is then judged by the
    // general choice.
    bool selfDestructOnly = true;
    for (int k = 0; k < WEAPON_SLOTS; ++k) {
        if (weapon->HasArmament(k) && weapon->GetSlotArmamentType(k) != ARMAMENT_SELF_DESTRUCT)
            selfDestructOnly = false;
    }
    bool found = false;
    // The country's last troop in play does not blow itself up, nor does one that cannot act; both
    // go through the general choice.
    if (CanAct() && game.CountTroopsInPlay(country) > 1 && selfDestructOnly)
        found = EvaluateSelfDestruct(choice);
    else
        found = EvaluateGeneral(choice);
    if (found) {
        targetCountry = choice.targetCountry;
        targetSlot = choice.targetSlot;
        col = choice.col;
        row = choice.row;
        armament = choice.armament;
    }
    return found;
}

// Scores each visible target of a country in two ways, firing from the present hex and firing
// after a move, and keeps the best. The search ends with the first country and table that yield a
// candidate, so scores are not compared across countries.
bool VRHCThinkAction::EvaluateGeneral(AttackChoice& choice)
{
    const TroopRecord* own = Troop();
    const int movePoints = own->GetMovePoints();
    // By their use below, indirect holds the range for firing after a move and direct the range
    // from the present hex, both by target class.
    int indirect[ATTACK_CLASSES];
    int direct[ATTACK_CLASSES];
    for (int c = 0; c < ATTACK_CLASSES; ++c) {
        // From where it stands: armaments not fired after a move; after a move: those that are.
        indirect[c] = own->GetMaxRangeMoveAttack(c);
        direct[c] = own->GetMaxRangeNoMoveAttack(c);
    }
    int64_t best = NO_SCORE;
    // Isolation is 0 or 1, so a limit of 2 admits both until a choice is made.
    int isolationLimit = 2;
    bool found = false;
    const int ownCount = game.CountActiveTroops(country);
    const bool friendlyFire = game.GetRuleOption(RO_FRIENDLY_FIRE) != 0;
    // Under the friendly-fire rule a point-target armament is not fired beside an ally of ours.
    auto spoilsAlly = [&](int arm, const TroopRecord& target, int layer) {
        const WeaponRecord* weapon = Weapon();
        return friendlyFire && arm >= 0 && (weapon->GetSlotArmamentFlags(arm) & FLAG_POINT_TARGET) &&
               game.CountAlliedNeighboursOnLayer(target.col, target.row, country, layer) >= 1;
    };
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        if (game.countryTables.countries[other].control == CC_OUT_OF_PLAY || game.IsAllied(country, other))
            continue;
        // A delegated troop attacks declared enemies only; otherwise a country that is merely not
        // allied is a target too.
        if (delegated && !game.IsEnemy(country, other))
            continue;
        const int otherCount = game.CountActiveTroops(other);
        // Superior numbers make a losing exchange acceptable. With 20 troops against 6 the
        // threshold is -(20 / 6) = -3; with 10 against 6 it is -1, and with equal or fewer troops
        // 0.
        const int threshold = otherCount > 0 && otherCount < ownCount ? -(ownCount / otherCount) : 0;
        for (int code : {other, other + 100}) {
            const TroopTable& table = code < 100 ? game.troopTables.troops[other] : game.troopTables.missiles[other];
            for (int targetSlot = 0; targetSlot < table.count; ++targetSlot) {
                const TroopRecord& target = table.records[targetSlot];
                const WeaponRecord* targetWeapon = game.GetWeapon(target.weaponId);
                if (!targetWeapon || !IsTroopInPlay(target) || target.HasFlag(TF_IN_PRODUCTION) ||
                    !game.IsTroopVisibleTo(country, code, targetSlot) || !game.aiMapAnalysis ||
                    !game.aiMapAnalysis->IsHexInTargetScope(target.col, target.row))
                    continue;
                const int targetClass = targetWeapon->GetTargetClassForIcon();
                // The class indexes the two range arrays, so a value outside 0 to 7 has to be
                // dropped first.
                if (targetClass < 0 || targetClass >= ATTACK_CLASSES)
                    continue;
                const int distance = HexDistance({own->col, own->row}, {target.col, target.row});
                const int bonus = BuildingThreatBonus(code, target, *targetWeapon);
                const int isolated = IsTargetIsolated(code, targetSlot);
                AttackStatsRecord stats;
                int arm = -1;
                if (direct[targetClass] > 0 && direct[targetClass] >= distance && isolated <= isolationLimit) {
                    int exchange = EstimateExchange(code, targetSlot, distance, false, arm, stats);
                    // With a bonus of 50, 3 damage dealt at price 400 and 1 taken at price 300,
                    // this gives 5000 + 1200 - 300 = 5900.
                    int64_t score = 100LL * bonus + stats.targetPriceDealt - stats.ownPriceTaken;
                    // A bonus waives the exchange threshold, so a capturer threatening a building
                    // is attacked even at a loss.
                    bool stands = (bonus > 0 || exchange >= threshold) && arm >= 0 &&
                                  !spoilsAlly(arm, target, targetWeapon->layer);
                    if (stands && score > best) {
                        best = score;
                        // Once a target with a friendly neighbour is chosen the limit is 0, and
                        // those without one are passed over whatever their score.
                        isolationLimit = isolated;
                        choice = {code, targetSlot, own->col, own->row, arm};
                        found = true;
                        // A target just chosen from the present hex is not tried again with a
                        // move.
                        continue;
                    }
                }
                const int range = indirect[targetClass];
                // A cheap test by plain distance before the costly steps: range 2 and a move of 4
                // cannot serve distance 7.
                if (range <= 0 || range + movePoints < distance || isolated > isolationLimit)
                    continue;
                // Valued at the armament class's full range, as the firing hex is not known yet.
                int exchange = EstimateExchange(code, targetSlot, range, true, arm, stats);
                if (arm < 0 || (bonus == 0 && exchange < threshold) || spoilsAlly(arm, target, targetWeapon->layer))
                    continue;
                int64_t score = 100LL * bonus + stats.targetPriceDealt - stats.ownPriceTaken;
                // Spares the hex search when the highest weight could not win: against a best of
                // 600, a score of 50 reaches at most 500.
                if (10 * score <= best)
                    continue;
                HexPoint hex{-1, -1};
                int weight = 0;
                // The weight favours a hex from the strict search: score 50 there counts 500 and
                // beats a score of 400 from the looser one.
                if (!FindAttackHex(target, range, movePoints, hex, weight) || weight * score <= best)
                    continue;
                // A torpedo has to run through water, so its travel is computed from the firing
                // hex as a ship's, limited to the armament's range. A target in range but cut off
                // by land is dropped.
                if (Weapon()->GetSlotArmamentType(arm) == ARMAMENT_TORPEDO) {
                    std::unique_ptr<VRHCMoveRange> torpedo = VRHCMoveRange::ComputeTravel(
                        country, hex.col, hex.row, MOVE_TYPE_SHIP, AL_SEA, Weapon()->GetSlotRange(arm), true);
                    if (torpedo->GetReachCost(target.col, target.row, -1) < 0)
                        continue;
                }
                // The weighted value is stored, so later candidates of both kinds are measured
                // against it.
                best = weight * score;
                isolationLimit = isolated;
                choice = {code, targetSlot, hex.col, hex.row, arm};
                found = true;
            }
            // The first country, and its troops before its missiles, with any candidate decides.
            if (found)
                return true;
        }
    }
    return false;
}

// Values a hex as an aim point: 2 for a fitting enemy on it and 1 for each beside it, so a centre
// with three neighbours gives 5. Without a fitting enemy on the hex itself the result is 0,
// however many stand around it.
int VRHCThinkAction::CountAreaTargets(int col, int row, int classMask)
{
    auto counts = [&](int x, int y) {
        TroopRef occupant{};
        if (!game.GetOccupant(x, y, AL_GROUND, occupant) || !game.IsEnemy(country, CountryOfCode(occupant.code)) ||
            !game.IsTroopVisibleTo(country, occupant.code, occupant.slot))
            return false;
        const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        int targetClass = weapon ? weapon->GetTargetClassForIcon() : -1;
        // The bounds keep the shift within the width of the mask.
        return targetClass >= 0 && targetClass < 32 && (classMask >> targetClass & 1);
    };
    int count = 0;
    for (int direction = 0; direction < 6; ++direction) {
        HexPoint neighbour = game.GetNeighbourHex(col, row, direction);
        if (!neighbour.IsNone() && counts(neighbour.col, neighbour.row))
            ++count;
    }
    if (!counts(col, row))
        return 0;
    return count + 2;
}

// Tries to turn an attack on a troop into one aimed at the best hex on or around it. True means
// the command has already been carried out, so the caller must not issue its own.
bool VRHCThinkAction::TryGroundPointAttack(int targetCountry, int targetSlot, int col, int row, int armament)
{
    const WeaponRecord* weapon = Weapon();
    const TroopRecord* target = game.GetTroop(targetCountry, targetSlot);
    // Target codes above 8 are refused, which rules out the missile tables from 100 on. The
    // armament is checked here because it is used as a slot index below.
    if (!game.GetRuleOption(RO_INDIRECT_HEX_TARGET) || targetCountry > 8 || !weapon || !target || armament < 0 ||
        armament >= WEAPON_SLOTS)
        return false;
    int classMask = 0;
    for (int c = 0; c <= 8; ++c) {
        // A class joins the mask if this armament can hit it at all, so troops it cannot hurt do
        // not add to a hex's count.
        if (weapon->GetSlotHitRate(armament, c) > 0)
            classMask |= 1 << c;
    }
    if (!(weapon->GetSlotArmamentFlags(armament) & FLAG_POINT_TARGET))
        return false;
    const int range = weapon->GetSlotRange(armament);
    const bool friendlyFire = game.GetRuleOption(RO_FRIENDLY_FIRE) != 0;
    HexPoint best{-1, -1};
    int bestScore = 0;
    // The target's own hex goes first. As a later hex must score strictly more, it is kept on a
    // tie.
    std::vector<HexPoint> hexes{{target->col, target->row}};
    for (int direction = 0; direction < 6; ++direction) {
        HexPoint neighbour = game.GetNeighbourHex(target->col, target->row, direction);
        if (!neighbour.IsNone())
            hexes.push_back(neighbour);
    }
    for (HexPoint hex : hexes) {
        // Measured from the hex the troop will fire from, which need not be where it stands now.
        // Adjacent hexes are out, so the distance has to lie between 2 and the armament's range.
        int distance = HexDistance(hex, {col, row});
        if (!game.IsOpenTargetHex(country, hex.col, hex.row, false) || distance < 2 || distance > range)
            continue;
        if (friendlyFire && game.CountAlliedNeighboursOnLayer(hex.col, hex.row, country, AL_GROUND) > 0)
            continue;
        int score = CountAreaTargets(hex.col, hex.row, classMask);
        if (score > bestScore) {
            bestScore = score;
            best = hex;
        }
    }
    if (best.IsNone())
        return false;
    game.BeginAiCommand(country, slot, ChooseAttackRange(col, row));
    // An open hex is addressed by its packed position under the building target code. Otherwise
    // the command names the ground troop standing there.
    if (game.IsOpenTargetHex(country, best.col, best.row, true)) {
        game.MoveAndActForAI(col, row, CMD_ATTACK, PackTroopId({BUILDING_TARGET_CODE, PackHexWord(best)}), armament, 0);
    } else {
        TroopRef occupant{-1, -1, -1};
        game.GetOccupant(best.col, best.row, AL_GROUND, occupant);
        game.MoveAndActForAI(col, row, CMD_ATTACK, PackTroopId({occupant.code, occupant.slot}), armament, 0);
    }
    game.FinishAiCommand();
    game.StepThinkProgress();
    return true;
}

// The scoped range is preferred if it reaches the hex. FindAttackHex works on the free range, so
// its hex may lie outside the scoped one, and the command then needs the free range.
VRHCMoveRange* VRHCThinkAction::ChooseAttackRange(int col, int row)
{
    if (reach.scoped && reach.scoped->GetReachCost(col, row, -1) >= 0)
        return reach.scoped;
    return reach.free;
}

// True says that a choice was found and handed on, not that a command was issued, as the result of
// ExecuteAttack is dropped.
bool VRHCThinkAction::AttackIfWorthIt()
{
    AttackChoice choice;
    if (!EvaluateAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row, choice.armament))
        return false;
    ExecuteAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row, choice.armament);
    return true;
}

bool VRHCThinkAction::ExecuteAttack(int targetCountry, int targetSlot, int col, int row, int armament)
{
    const WeaponRecord* weapon = Weapon();
    // A move cost of 0 for the weapon's move type rules the firing hex out.
    if (!weapon || game.GetMoveCost(col, row, weapon->moveType) == 0)
        return false;
    int command = CMD_ATTACK;
    int second = armament;
    // Values from 100 up stand for self-destruction: 102 becomes that command with slot 2. Below
    // 100 the number is the slot itself, and the attack on a hex is tried first.
    if (armament < SELF_DESTRUCT_BASE) {
        if (TryGroundPointAttack(targetCountry, targetSlot, col, row, armament))
            return false;
    } else {
        // Asked again here because this method can be called with a choice made elsewhere.
        if (!CanAct())
            return false;
        command = CMD_SELF_DESTRUCT;
        second = armament - SELF_DESTRUCT_BASE;
    }
    game.BeginAiCommand(country, slot, ChooseAttackRange(col, row));
    game.MoveAndActForAI(col, row, command, PackTroopId({targetCountry, targetSlot}), second, 0);
    game.FinishAiCommand();
    game.StepThinkProgress();
    return false;
}
