// Availability and targets of the hex actions, and the destroy-target searches.
#include "hex_actions.h"
#include "combat_values.h"
#include "game.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_weapon.h"

namespace {

// Answers whether a troop may destroy, repair, reinforce, jam or lay a bridge from a given hex,
// and gathers the hexes where it may do so. CanDo first makes sure that the troop exists, which
// also proves that there is a game, and then, except for jamming, tests the hex and asks a list
// method whether it finds anything. Destroying has a second route: when engineering work finds no
// target, a search over the hexes in weapon range puts each one it visits to CanDestroyAt. The
// list methods append to the caller's vector and return only the number they added.
constexpr int TK_LAST_OPEN = 11;        // kinds above it are buildings
constexpr int BRIDGE_ROUNDS = 3;
constexpr int NO_KIND = -1;

// Structures that span a river or a valley: they are worked on from a neighbouring hex only.
bool IsSpanningKind(int kind)
{
    return kind == TK_TEMPORARY_BRIDGE || kind == TK_BRIDGE || kind == TK_DAM || kind == TK_TUNNEL;
}

// A hex without a terrain record gives NO_KIND, which counts neither as a spanning structure nor
// as a building.
int KindAt(const VRHCGame& game, HexPoint hex)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(hex.col, hex.row);
    return terrain ? terrain->kind : NO_KIND;
}

// The result -1 means that there is no record, while 0 is a record with nothing left. Callers rely
// on the difference: destroying needs more than 0, repairing accepts 0 as well.
int StructureDurability(const VRHCGame& game, HexPoint hex, int kind)
{
    // Read only: the record is found the same way as for a change.
    const uint8_t* durability = FindStructureDurability(const_cast<VRHCGame&>(game), hex, kind);
    return durability ? *durability : -1;
}

int AppendedSince(const std::vector<HexPoint>& out, size_t before)
{
    return static_cast<int>(out.size() - before);
}

} // namespace

// The pointer leads into the camp or bridge record itself, so a write through it changes the map.
// Kinds other than these two give null even where a building stands on the hex.
uint8_t* FindStructureDurability(VRHCGame& game, HexPoint hex, int kind)
{
    if (kind == TK_FIELD_CAMP) {
        int index = game.FindCampAt(hex.col, hex.row);
        return index >= 0 ? &game.map.camps[static_cast<size_t>(index)].durability : nullptr;
    }
    if (kind == TK_TEMPORARY_BRIDGE) {
        int index = game.FindBridgeAt(hex.col, hex.row);
        return index >= 0 ? &game.map.bridges[static_cast<size_t>(index)].durability : nullptr;
    }
    return nullptr;
}

// ---- the common base ----

VRHCHexAction::VRHCHexAction(int countryCode, int slot)
    : countryCode(countryCode), slot(slot), plainCountry(OwnerOfCode(countryCode)), actionGame(GetGame())
{
}

// The game comes in as a reference, so actionGame is set from the start; the other constructor
// takes whatever GetGame returns, which is why the getters test it for null. A missile code such
// as 103 gives plainCountry 3.
VRHCHexAction::VRHCHexAction(VRHCGame& game, int countryCode, int slot)
    : countryCode(countryCode), slot(slot), plainCountry(OwnerOfCode(countryCode)), actionGame(&game)
{
}

bool VRHCHexAction::CanDo(int, int, bool) const
{
    return false;
}

bool VRHCHexAction::Check(int col, int row, bool moved) const
{
    return CanDo(col, row, moved);
}

void VRHCHexAction::Do(int, int)
{
}

const TroopRecord* VRHCHexAction::GetTroop() const
{
    const VRHCGame* game = actionGame;
    return game ? game->GetTroop(countryCode, slot) : nullptr;
}

const WeaponRecord* VRHCHexAction::GetWeapon() const
{
    const VRHCGame* game = actionGame;
    return game ? LookupTroopAndWeapon(*game, countryCode, slot).weapon : nullptr;
}

bool VRHCHexAction::HasCapability(int flags) const
{
    const WeaponRecord* weapon = GetWeapon();
    return weapon && (weapon->capabilityFlags & flags) != 0;
}

// Uses actionGame without a null test, so call it only after GetTroop has returned a troop.
bool VRHCHexAction::IsBlockedAt(int col, int row) const
{
    return actionGame->IsHexBlockedFor(countryCode, slot, col, row);
}

// ---- destroy ----

bool VRHCDestroyAction::CanDestroyAt(int col, int row) const
{
    const VRHCGame* game = actionGame;
    if (!game || !game->IsOnMap(col, row))
        return false;
    // A building settles the answer alone: the camp, bridge and road tests below are reached only
    // on a hex without one.
    if (const BuildingRecord* building = game->GetBuildingAt(col, row)) {
        // Owners are stored as country + 1 with 0 for nobody, so a building of country 3 has owner
        // 4 and is refused to country 3 itself.
        if (building->durability == 0 || building->owner == plainCountry + 1)
            return false;
        // The test for owner 0 must come first, or an unowned building would be looked up as
        // country -1.
        if (building->owner != 0 && !game->GetRuleOption(RO_ATTACK_ALLIES) && game->IsAllied(plainCountry, building->owner - 1))
            return false;
        const TerrainRecord* terrain = game->GetTerrain(building->terrainId);
        // A capital falls only under its own rule option; a building whose terrain record is not
        // found is not held back by this test.
        return !(terrain && terrain->kind == TK_CAPITAL && !game->GetRuleOption(RO_CAPITAL_DESTRUCTION));
    }
    HexPoint hex{col, row};
    return StructureDurability(*game, hex, TK_FIELD_CAMP) > 0 || StructureDurability(*game, hex, TK_TEMPORARY_BRIDGE) > 0 ||
           game->GetCell(col, row)->HasRoad();
}

int VRHCDestroyAction::ListTargets(std::vector<HexPoint>& out, int col, int row) const
{
    const VRHCGame* game = actionGame;
    size_t before = out.size();
    // A weapon implies a game, so this test also covers the uses of game below.
    if (!GetWeapon())
        return 0;
    if (game->GetRuleOption(RO_BOMBING) && HasCapability(WCF_ENGINEER | WCF_CONSTRUCTION)) {
        ForNeighboursAndSelf(*game, col, row, [&](HexPoint hex, int direction) {
        bool self = direction == HEX_DIRECTIONS;
            // The inequality picks opposite kinds for the two places: on the troop's own hex (self
            // true) only structures that do not span, on a neighbour (self false) only those that
            // do. A bridge next to the troop qualifies, the same bridge under it does not.
            if (IsSpanningKind(KindAt(*game, hex)) != self && CanDestroyAt(hex.col, hex.row))
                out.push_back(hex);
        });
    }
    // Work troops may clear a field camp they stand on, whatever is left of it.
    if (HasCapability(WCF_CONSTRUCTION) && KindAt(*game, {col, row}) == TK_FIELD_CAMP)
        out.push_back({col, row});
    return AppendedSince(out, before);
}

bool VRHCDestroyAction::CanDo(int col, int row, bool moved) const
{
    const TroopRecord* troop = GetTroop();
    if (!troop || IsBlockedAt(col, row))
        return false;
    std::vector<HexPoint> targets;
    // Engineering work is tried first and needs no usable armament, so moved has no influence on
    // it. The vector is only scratch space; the count is what matters.
    if (ListTargets(targets, col, row) > 0)
        return true;
    // The bombing route needs the rule option, a troop able to fight and at least one usable
    // armament. After a move only armaments with AF_AFTER_MOVE count, and the search gets the same
    // restriction.
    if (!actionGame->GetRuleOption(RO_BOMBING) || !troop->CanFight() ||
        FindFirstUsableArmament(*actionGame, countryCode, slot, moved ? AF_AFTER_MOVE : 0, 0) < 0)
        return false;
    VRHCDestroyTargetSearch search(*actionGame, countryCode, slot, col, row, moved);
    return search.Run() > 0;
}

// ---- repair and reinforce ----

int VRHCRepairAction::ListTargets(std::vector<HexPoint>& out, int col, int row) const
{
    const VRHCGame* game = actionGame;
    size_t before = out.size();
    if (!HasCapability(WCF_ENGINEER | WCF_CONSTRUCTION))
        return 0;
    bool engineer = HasCapability(WCF_ENGINEER);
    ForNeighboursAndSelf(*game, col, row, [&](HexPoint hex, int direction) {
        bool self = direction == HEX_DIRECTIONS;
        int kind = KindAt(*game, hex);
        bool damaged = false;
        if (kind > TK_LAST_OPEN) {
            const BuildingRecord* building = game->GetBuildingAt(hex.col, hex.row);
            // Unowned buildings may be repaired too; testing owner 0 first keeps -1 out of the
            // alliance lookup.
            damaged = building && (building->owner == 0 || game->IsAllied(plainCountry, building->owner - 1)) &&
                      building->IsBelowDurability();
        } else if (kind == TK_FIELD_CAMP || kind == TK_TEMPORARY_BRIDGE) {
            int durability = StructureDurability(*game, hex, kind);
            // The terrain can be used without a null test because kind was read from that same
            // record and is a camp or a temporary bridge here.
            damaged = durability >= 0 && durability < game->GetEffectiveTerrain(hex.col, hex.row)->durability;
        }
        // Combat engineers repair the spanning structures next to them; work troops anything nearby.
        bool placeFits = self ? !IsSpanningKind(kind) : !engineer || IsSpanningKind(kind);
        if (damaged && placeFits)
            out.push_back(hex);
    });
    return AppendedSince(out, before);
}

bool VRHCRepairAction::CanDo(int col, int row, bool) const
{
    std::vector<HexPoint> targets;
    // The order matters: GetTroop proves that actionGame is set before IsBlockedAt and ListTargets
    // use it.
    return GetTroop() && !IsBlockedAt(col, row) && ListTargets(targets, col, row) > 0;
}

int VRHCReinforceAction::ListTargets(std::vector<HexPoint>& out, int col, int row) const
{
    const VRHCGame* game = actionGame;
    const TroopRecord* troop = GetTroop();
    size_t before = out.size();
    // The capability test comes first because it fails without a weapon, and so without a troop,
    // before troop is used.
    if (!HasCapability(WCF_CONSTRUCTION) || troop->GetEngineeringAmmo() < 1)
        return 0;
    // Reinforcing starts where repair ends. With a normal durability of 100 and a reinforced one
    // of 150, values from 100 to 149 qualify; 99 must be repaired first and 150 is already the
    // maximum.
    auto reinforceable = [](int durability, const TerrainRecord* terrain) {
        return terrain && durability >= terrain->durability && durability < terrain->reinforcedDurability;
    };
    ForNeighboursAndSelf(*game, col, row, [&](HexPoint hex, int) {
        bool take = false;
        if (const BuildingRecord* building = game->GetBuildingAt(hex.col, hex.row)) {
            // Unlike repair, reinforcing leaves out unowned buildings.
            take = building->owner != 0 && game->IsAllied(plainCountry, building->owner - 1) &&
                   reinforceable(building->durability, game->GetTerrain(building->terrainId));
        } else {
            // Kinds other than camp and temporary bridge give -1 here and are dropped before the
            // terrain is compared.
            int durability = StructureDurability(*game, hex, KindAt(*game, hex));
            take = durability >= 0 && reinforceable(durability, game->GetEffectiveTerrain(hex.col, hex.row));
        }
        if (take)
            out.push_back(hex);
    });
    return AppendedSince(out, before);
}

bool VRHCReinforceAction::CanDo(int col, int row, bool) const
{
    std::vector<HexPoint> targets;
    return GetTroop() && actionGame->GetRuleOption(RO_REINFORCE) && !IsBlockedAt(col, row) &&
           ListTargets(targets, col, row) > 0;
}

// ---- jam ----

bool VRHCJamAction::CanDo(int, int, bool) const
{
    const TroopRecord* troop = GetTroop();
    return troop && actionGame->GetRuleOption(RO_SEARCH) && troop->FindEcmSlot() != -1;
}

// ---- bridge ----

bool VRHCBridgeAction::CanBridgeHex(int col, int row) const
{
    const VRHCGame* game = actionGame;
    const TerrainRecord* terrain = game ? game->GetEffectiveTerrain(col, row) : nullptr;
    const TerrainRecord* bridge = game ? game->GetTerrain(TERRAIN_ID_BRIDGE) : nullptr;
    if (!terrain || !bridge || !(terrain->flags & TERRAIN_BRIDGE_SITE))
        return false;
    std::vector<TroopRef> troops;
    game->GetHexTroops(col, row, troops);
    // Every troop already on the hex must be able to stand on the finished bridge. The move type
    // is checked against the table size before it is used as an index, and a move cost of 0 means
    // that the bridge cannot be entered. An empty hex passes.
    for (const TroopRef& ref : troops) {
        const WeaponRecord* weapon = LookupTroopAndWeapon(*game, ref.code, ref.slot).weapon;
        if (!weapon || weapon->moveType >= TERRAIN_MOVE_TYPES || bridge->moveCost[weapon->moveType] == 0)
            return false;
    }
    return true;
}

int VRHCBridgeAction::ListBridgeSites(std::vector<HexPoint>& out, int col, int row) const
{
    const VRHCGame* game = actionGame;
    size_t before = out.size();
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint site = game->GetNeighbourHex(col, row, direction);
        // IsNone comes first so that a neighbour beyond the map edge never reaches the enemy and
        // terrain lookups.
        if (!site.IsNone() && !game->IsEnemyOnLayer(site.col, site.row, AL_GROUND, plainCountry) &&
            CanBridgeHex(site.col, site.row))
            out.push_back(site);
    }
    return AppendedSince(out, before);
}

bool VRHCBridgeAction::CanDo(int col, int row, bool) const
{
    const TroopRecord* troop = GetTroop();
    std::vector<HexPoint> sites;
    return troop && HasCapability(WCF_CONSTRUCTION) && troop->GetEngineeringAmmo() >= BRIDGE_ROUNDS &&
           !IsBlockedAt(col, row) && ListBridgeSites(sites, col, row) > 0;
}

int ListFarSideHexes(std::vector<HexPoint>& out, int fromCol, int fromRow, int col, int row)
{
    const VRHCGame* game = GetGame();
    size_t before = out.size();
    // An off-map from hex (-1, -1 for none) must not match the answer for a neighbour beyond the edge.
    if (!game || !game->IsOnMap(fromCol, fromRow))
        return 0;
    for (int entry = 0; entry < HEX_DIRECTIONS; ++entry) {
        if (!(game->GetNeighbourHex(col, row, entry) == HexPoint{fromCol, fromRow}))
            continue;
        // Turns 2 to 4 leave out the entry direction and the two beside it. With entry 5 the exits
        // are 1, 2 and 3, since the sum wraps at 6.
        for (int turn = 2; turn <= 4; ++turn) {
            HexPoint farSide = game->GetNeighbourHex(col, row, (entry + turn) % HEX_DIRECTIONS);
            if (!farSide.IsNone())
                out.push_back(farSide);
        }
        break;
    }
    return AppendedSince(out, before);
}

// ---- destroy-target searches ----

VRHCDestroyTargetSearch::VRHCDestroyTargetSearch(int country, int slot, int col, int row, bool onlyFlagged)
    : VRHCDestroyTargetSearch(*GetGame(), country, slot, col, row, onlyFlagged)
{
}

// Keeps the centre and the restriction for Run, which takes no arguments; nothing is searched yet.
VRHCDestroyTargetSearch::VRHCDestroyTargetSearch(VRHCGame& game, int country, int slot, int col, int row,
                                                 bool onlyFlagged)
    : VRHCHexSearch(&game), country(country), slot(slot), centreCol(col), centreRow(row),
      onlyFlagged(onlyFlagged ? 1 : 0)
{
}

// Takes the range from the troop's armaments as a whole; the base search then calls Visit for the
// hexes it reaches.
int VRHCDestroyTargetSearch::Run()
{
    int range = GetDestroyRange(*GetSearchGame(), country, slot, onlyFlagged != 0);
    if (range > 0)
        VRHCHexSearch::Run(centreCol, centreRow, range);
    return GetHits().GetCount();
}

void VRHCDestroyTargetSearch::Visit(int col, int row)
{
    if (VRHCDestroyAction(*GetSearchGame(), country, slot).CanDestroyAt(col, row))
        AppendHit(col, row, 0, 0);
}

VRHCArmamentDestroySearch::VRHCArmamentDestroySearch(int country, int slot, int armamentSlot, int col, int row,
                                                     bool onlyFlagged)
    : VRHCDestroyTargetSearch(country, slot, col, row, onlyFlagged), armamentSlot(armamentSlot)
{
}

int VRHCArmamentDestroySearch::Run()
{
    const VRHCGame* game = GetSearchGame();
    const WeaponRecord* weapon = game ? LookupTroopAndWeapon(*game, country, slot).weapon : nullptr;
    if (!weapon)
        return 0;
    // An armament without AF_DIRECT starts at ring 2, leaving out ring 0 (the centre) and ring 1
    // (its neighbours). This must be set before the base search runs.
    if (!(weapon->GetSlotArmamentFlags(armamentSlot) & AF_DIRECT))
        minimumRing = 2;
    VRHCHexSearch::Run(centreCol, centreRow, weapon->GetSlotRange(armamentSlot));
    return GetHits().GetCount();
}

// Uses the inherited test and sets stop as soon as there is a hit, so the result is the first
// match in visiting order.
void VRHCFirstDestroyTargetSearch::Visit(int col, int row)
{
    VRHCArmamentDestroySearch::Visit(col, row);
    if (GetHits().GetCount() > 0)
        stop = 1;
}
