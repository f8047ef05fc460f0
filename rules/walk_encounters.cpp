// What a walking troop meets on a hex: mines, interceptors, zones of control and ambushers.
#include "game.h"
#include "foreground.h"
#include "combat_internal.h"
#include "combat_values.h"
#include "command_availability.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "target_searches.h"
#include "walk_steps.h"

namespace {

constexpr int INTERCEPTOR_SEARCH_RADIUS = 99;
constexpr int AMBUSH_ARMAMENT_FLAGS = 9;
constexpr int CIVILIAN_TERRITORY = 9;   // territory owner byte of the civilians
constexpr int EN_INTERCEPTED = 7;
constexpr int MINE_EXPLOSION_SOUND = 12;

// Only the ground and sea layers have a mine kind; troops on other layers pass over mines.
int MineKindForLayer(int layer)
{
    switch (layer) {
    case AL_GROUND: return MINE_LAND;
    case AL_SEA: return MINE_SEA;
    default: return MINE_NONE;
    }
}

} // namespace

bool VRHCGame::IsMineHexFor(int col, int row, int country, int slot) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    const MapCellRecord* cell = GetCell(col, row);
    int kind = weapon ? MineKindForLayer(weapon->layer) : MINE_NONE;
    // MINE_NONE is ruled out first, since otherwise a troop on a layer without mines would match
    // each hex that holds none.
    return cell && kind != MINE_NONE && cell->mineKind == kind;
}

// Hits at most the given number of living members, then records the losses and uses up one mine.
// The earlier counts are taken first because the history entry needs both sides of the change.
void VRHCGame::ApplyMineDamage(int col, int row, int country, int slot, int hits)
{
    TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    MapCellRecord* cell = GetCell(col, row);
    if (!weapon || !cell)
        return;
    int kind = cell->mineKind;
    int membersBefore = troop->GetMemberCount();
    int strengthBefore = troop->GetTotalStrength();
    int16_t members[TROOP_MEMBERS] = {};
    for (int i = 0; i < TROOP_MEMBERS; ++i)
        members[i] = troop->members[i];
    int hit = 0;
    // The last members of the unit are hit first.
    for (int i = std::min<int>(troop->GetUnitSize(*weapon), TROOP_MEMBERS) - 1; i >= 0 && hit < hits; --i) {
        if (members[i] <= 0)
            continue;
        // Strength stops at 0, and a member counts as hit whatever the roll takes from it.
        members[i] = static_cast<int16_t>(std::max(0, members[i] - GetRandom(0, weapon->memberDurability)));
        ++hit;
    }
    // The losses are worked out on a copy and applied in a single call.
    troop->SetMembers(country, members, CIVILIAN_COUNTRY);
    int strengthAfter = troop->GetTotalStrength();
    if (settings.mapOnBombAnim) {
        MapWindowServices& map = *services.mainWindow->GetMapWindow();
        map.AnimateExplosionAtHex(col, row, MINE_EXPLOSION_SOUND, 0);
        if (strengthAfter == 0)
            map.AnimateExplosionAtHex(col, row, MINE_EXPLOSION_SOUND, 1);
    }
    if (history) {
        if (kind == MINE_LAND)
            history->AddLandMineHit(*this, country, slot, col, row, membersBefore, troop->GetMemberCount(),
                                    strengthBefore, strengthAfter);
        else
            history->AddSeaMineHit(*this, country, slot, col, row, membersBefore, troop->GetMemberCount(),
                                   strengthBefore, strengthAfter);
    }
    // The last mine clears the hex, along with who knew of it. Otherwise one is taken off and the
    // country that hit it learns of the rest: a count of 3 becomes 2, and country 2 sets the bit
    // of value 4.
    if (cell->mineCount < 2) {
        cell->mineKind = MINE_NONE;
        cell->mineCount = 0;
        cell->mineKnownBy = 0;
    } else {
        --cell->mineCount;
        if (country >= 0 && country < COUNTRY_COUNT)
            cell->mineKnownBy = static_cast<uint8_t>(cell->mineKnownBy | 1 << country);
    }
}

// An enemy zone alone is not enough: some country in the zone mask, neither the owner nor its
// ally, must also spot the troop on this hex.
bool VRHCGame::IsInterceptedAt(int col, int row, int country, int slot) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || !interceptGrid || !IsInEnemyInterceptZone(country, slot, col, row))
        return false;
    // No interception is reported on a hex where another troop already stands on the same layer.
    if (IsOtherOccupantOnLayer(col, row, weapon->layer, country, slot))
        return false;
    int index = weapon->layer;
    // Missiles use zone entries of their own, 6 for layer 0 and 7 for the others.
    if (country >= MISSILE_CODE_BASE)
        index = weapon->layer != 0 ? 7 : 6;
    int owner = OwnerOfCode(country);
    int mask = interceptGrid->GetZoneMask(col, row, index);
    for (int viewer = 0; viewer < COUNTRY_COUNT; ++viewer) {
        // The mask holds one bit per country, so a value of 5 means that only countries 0 and 2
        // are considered.
        if ((mask >> viewer & 1) == 0 || viewer == owner || IsAllied(viewer, owner))
            continue;
        if (IsTroopSpottedAt(viewer, country, slot, col, row))
            return true;
    }
    return false;
}

// Searches from the position in the troop's record, so the caller must set that first, as
// WalkThroughInterception does. The code comes from the country whose turn it is and the phase,
// not from the acting country.
bool VRHCGame::FindInterceptors(int slot, std::vector<int32_t>& out) const
{
    out.clear();
    int country = turn.state.currentCountry;
    int code = turn.state.phase == FASE_MISSILE ? MISSILE_CODE_BASE + country : country;
    const TroopRecord* troop = GetTroop(code, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return false;
    VRHCInterceptorSearch search(const_cast<VRHCGame&>(*this), country, weapon->GetTargetClass(), weapon->layer);
    search.Run(troop->col, troop->row, INTERCEPTOR_SEARCH_RADIUS);
    const HexHitArray& hits = search.GetHits();
    // The extra value is the packed id of the firing troop, which FightInterceptors unpacks.
    for (int i = 0; i < hits.GetCount(); ++i)
        out.push_back(hits[i].extra);
    return !out.empty();
}

// Lets the interceptors fire in list order until the target has no members left. Each shot borrows
// combatPair and gives it back, because an attack under way may still need its own pair.
void VRHCGame::FightInterceptors(int country, int slot, int commandCode, const std::vector<int32_t>& list)
{
    const TroopRecord* moving = GetTroop(country, slot);
    const WeaponRecord* weapon = moving ? GetWeapon(moving->weaponId) : nullptr;
    if (!weapon)
        return;
    MapWindowServices& map = *services.mainWindow->GetMapWindow();
    for (int32_t entry : list) {
        TroopId interceptor = UnpackTroopId(entry);
        const TroopRecord* shooter = GetTroop(interceptor.code, interceptor.slot);
        if (!shooter)
            continue;
        CombatPairRecord saved = combatPair;
        CombatPairRecord pair{};
        pair.SetAttacker(*this, interceptor.code, interceptor.slot, shooter->col, shooter->row, 0);
        pair.SetDefender(*this, country, slot);
        pair.ChooseWeapons(*this);
        // An interceptor without a usable weapon is passed over before combatPair is touched, and
        // it is not entered as having fired.
        if (pair.sides[0].armamentSlot < 0)
            continue;
        // The moving troop does not fire back.
        pair.sides[1].armamentSlot = -1;
        // The rates are computed after the return fire is taken out, so they reflect a one-sided
        // shot.
        pair.ComputeHitRates(*this);
        combatPair = pair;
        bool fires = true;
        // Nobody is asked without a map window, and the hit rates stand as computed.
        if (settings.askIntercept && !IsRemoteMatch(*this) && map.IsPresent() &&
            countryTables.countries[OwnerOfCode(interceptor.code)].control == CC_PERSON) {
            // The dialog works on combatPair itself, so the rates are computed again once the shot
            // is confirmed.
            fires = map.RunAttackConfirm(combatPair, 0, ACM_INTERCEPT) == 1;
            if (fires)
                combatPair.ComputeHitRates(*this);
            BringMainWindowToFront(*this);
        }
        if (fires) {
            if (command.onTurnThread)
                if (MapCellRecord* cell = GetCell(moving->col, moving->row))
                    cell->flags = static_cast<uint8_t>(cell->flags | 1 << weapon->layer);
            if (IsPlayerCountry(OwnerOfCode(country)))
                ShowEventNotice(*this, EN_INTERCEPTED, country, slot);
            ResolveCombat();
        }
        // The interceptor is entered even if the person declined the shot.
        AddInterceptorFired(interceptor.code, interceptor.slot);
        // If the interceptor is also the defender of the saved attack, the fight may have changed
        // the troops, so the saved rates are computed again before the pair is restored.
        if (commandCode == CMD_ATTACK && moving->GetMemberCount() > 0 && saved.sides[1].code == interceptor.code &&
            saved.sides[1].slot == interceptor.slot)
            saved.ComputeHitRates(*this);
        combatPair = saved;
        if (moving->GetMemberCount() == 0)
            break;
    }
}

// The list is built for the code that FindInterceptors derives from the turn, so country has to be
// that same code.
void VRHCGame::InterceptTroop(int country, int slot, int commandCode)
{
    std::vector<int32_t> interceptors;
    if (FindInterceptors(slot, interceptors))
        FightInterceptors(country, slot, commandCode, interceptors);
}

// A single enemy troop on the hex or next to it is enough to end the walk. Without the rule option
// each hex is free.
bool VRHCGame::IsFreeOfEnemyZoc(int col, int row, int) const
{
    if (!GetRuleOption(RO_ZOC))
        return true;
    const TroopRecord* moving = GetTroop(command.actingCountry, command.actingSlot);
    const WeaponRecord* weapon = moving ? GetWeapon(moving->weaponId) : nullptr;
    int targetClass = weapon ? weapon->GetTargetClass() : 0;
    std::vector<TroopRef> troops;
    // The loop runs one past the last direction, and that extra pass checks the hex itself.
    for (int direction = 0; direction <= HEX_DIRECTIONS; ++direction) {
        HexPoint hex = direction < HEX_DIRECTIONS ? GetNeighbourHex(col, row, direction) : HexPoint{col, row};
        troops.clear();
        GetHexTroops(hex.col, hex.row, troops);
        for (const TroopRef& ref : troops) {
            if (ref.code >= MISSILE_CODE_BASE || ref.code == command.actingCountry || IsAllied(ref.code, command.actingCountry))
                continue;
            const TroopRecord* enemy = GetTroop(ref.code, ref.slot);
            // Under the second option an enemy counts only if it can attack the mover's class.
            if (enemy && (!GetRuleOption(RO_ZOC_NEEDS_WEAPON) || enemy->CanAttackClass(targetClass)))
                return false;
        }
    }
    return true;
}

namespace {

// Territory that does not let a pact partner's hidden troop ambush: nobody's, the civilians', or that
// of an ally of country.
bool IsNeutralOrAlliedTerritory(const VRHCGame& game, int col, int row, int country)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    int owner = cell ? cell->territoryOwner : 0;
    // The owner is stored plus one, and its range is checked before it is turned into a country
    // for the alliance test.
    return owner == 0 || owner == CIVILIAN_TERRITORY || (owner <= COUNTRY_COUNT && game.IsAllied(owner - 1, country));
}

} // namespace

// Looks at the six neighbours in direction order and records the first ambusher found. It has to
// be an enemy the acting country cannot see, with an armament able to fire at this hex.
void VRHCGame::CheckAmbushAt(int col, int row)
{
    walk.ambush = 0;
    walk.splitAmbush = 0;
    int country = command.actingCountry;
    std::vector<TroopRef> troops;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint hex = GetNeighbourHex(col, row, direction);
        troops.clear();
        GetHexTroops(hex.col, hex.row, troops);
        for (const TroopRef& ref : troops) {
            if (ref.code >= MISSILE_CODE_BASE || ref.code == country || IsAllied(ref.code, country) ||
                IsTroopVisibleTo(country, ref.code, ref.slot))
                continue;
            // A pact partner holds its fire only if both hexes qualify: the mover's hex judged for
            // the mover, and the partner's hex judged for the partner.
            if (HasNonAggressionPact(country, ref.code) && IsNeutralOrAlliedTerritory(*this, col, row, country) &&
                IsNeutralOrAlliedTerritory(*this, hex.col, hex.row, ref.code))
                continue;
            // A negative result means that no armament can be used, so the hidden troop is no
            // threat and the search goes on.
            if (SelectBestArmament(*this, ref.code, ref.slot, hex.col, hex.row, country, command.actingSlot, col, row,
                                   AMBUSH_ARMAMENT_FLAGS, 0, false, nullptr, nullptr) < 0)
                continue;
            walk.ambush = 1;
            walk.ambushCountry = ref.code;
            walk.ambushSlot = ref.slot;
            return;
        }
    }
}
