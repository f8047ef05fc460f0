// The shooting think actions (attack, emplacement, missile launch) and the home reserve's hold.
#include "think_fire_actions.h"
#include "ai_search_engineering.h"
#include "ai_search_nested.h"
#include "ai_search_stops.h"
#include "command_availability.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include "rule_option.h"
#include "target_searches.h"
#include "think_engine.h"
#include "think_shared_actions.h"
#include "think_orders.h"
#include <vector>

namespace {

// Turns the computer's shooting decisions for a troop into commands, and keeps reserve troops
// close to their home hex. A planning method returns whether there is something to do and leaves
// its choice in the action's fields; Execute then reads those fields, so it relies on a successful
// plan on the same object. Emplacement also spans several turns: its site, building and last
// active turn live in the troop's standing order, which planning reads back and updates.
constexpr uint16_t NO_BUILDING = 0xFFFF;
constexpr int IDLE_TURNS = 8;              // an emplaced troop with nothing to shoot packs up after these
constexpr int EMPLACE_CLEARANCE = 4;       // no allied troop of the emplaced form this near a site
constexpr int WT_ANTI_SHIP_MISSILE = 32;   // 対艦ﾐｻｲﾙ車両: its site must see deep water

// The normal move of the weapon's standard pack.
int StandardMove(const WeaponRecord& weapon)
{
    // A pack number outside the table falls back to pack 0. The emplacement code compares this
    // value between a weapon and its transform form to tell the mobile one from the emplaced one.
    return weapon.packs[weapon.initialPack < ARMAMENT_PACKS ? weapon.initialPack : 0].normalMove;
}

} // namespace

// ---- 11: attack ----

bool VRHCThinkAttackAction::PlanB()
{
    // EvaluateAttack fills every field of choice, and Execute passes the same fields on unchanged.
    found = EvaluateAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row, choice.armament) ? 1 : 0;
    return found != 0;
}

int VRHCThinkAttackAction::Execute()
{
    ExecuteAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row, choice.armament);
    return 0;
}

// ---- 24: emplacement ----

bool VRHCThinkEmplaceAction::PlanA()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    // This is a copy, so a change to it reaches the troop only through WriteThinkOrder.
    ThinkOrder order = ReadThinkOrder(*troop);
    const WeaponRecord* form = weapon->GetTransformForm();
    // A troop whose other form is the mobile one already stands emplaced.
    if (order.kind != TOK_EMPLACEMENT && form && StandardMove(*form) > StandardMove(*weapon)) {
        // The troop adopts the hex it stands on as its site. NO_BUILDING skips the ownership test
        // below, the current turn in b starts the idle count, and c names the form it already has.
        order = {TOK_EMPLACEMENT, troop->col, troop->row, NO_BUILDING, game.turn.state.turn, weapon->id};
        WriteThinkOrder(*troop, order);
    }
    if (order.kind != TOK_EMPLACEMENT)
        return false;
    // The field holds the building index plus one, as owner holds the country plus one. Once the
    // building has changed hands the site is given up.
    if (order.a != NO_BUILDING) {
        const BuildingRecord* building = game.GetBuilding(order.a - 1);
        if (!building || building->owner != country + 1)
            return false;
    }
    // A nonzero b means the troop is set up on its site, and it holds the turn of its last
    // activity.
    if (order.b != 0)
        return PlanSetUp(*troop, *weapon);
    // While the troop does not yet have the form named in c, it is still on its way. The site is
    // tested again on each plan, because another allied troop of that form may have settled within
    // 4 hexes since it was chosen.
    if (troop->weaponId != order.c) {
        if (!reach.scoped || !reach.scoped->CanStopAt(order.col, order.row))
            return false;
        VRHCAlliedWeaponTroopSearch neighbours(country, order.c, false);
        neighbours.Run(order.col, order.row, EMPLACE_CLEARANCE);
        return !neighbours.troopFound;
    }
    // The troop has its emplaced form but b is still 0, so this is the first plan after the
    // transform. Stamping the turn sends later plans to PlanSetUp; mode keeps its default, so
    // Execute only holds the position this time.
    order.b = game.turn.state.turn;
    WriteThinkOrder(*troop, order);
    return true;
}

bool VRHCThinkEmplaceAction::PlanSetUp(TroopRecord& troop, const WeaponRecord& weapon)
{
    ThinkOrder order = ReadThinkOrder(troop);
    const int pack = troop.armamentPack < ARMAMENT_PACKS ? troop.armamentPack : 0;
    // Finds the longest-ranged armament for which the current pack carries ammunition at all; -1
    // means there is none, and equal ranges keep the lower slot.
    int longest = -1;
    for (int k = 0; k < WEAPON_SLOTS; ++k) {
        if (weapon.HasArmament(k) && weapon.packs[pack].ammunition[k] > 0 &&
            (longest < 0 || weapon.GetSlotRange(k) > weapon.GetSlotRange(longest)))
            longest = k;
    }
    // Only this slot decides. Rounds left in a shorter-ranged slot do not keep the troop emplaced.
    if (longest >= 0 && troop.ammunition[longest] == 0) {
        transform = 1;   // pack up to be resupplied
        return true;
    }
    // An attack counts only if it is made from the hex the troop stands on, since an emplaced
    // troop must not leave its site to shoot.
    if (EvaluateAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row, choice.armament) &&
        choice.col == troop.col && choice.row == troop.row) {
        mode = 1;
        order.b = game.turn.state.turn;
        WriteThinkOrder(troop, order);
    } else if (game.turn.state.turn > order.b + IDLE_TURNS) {
        // With the last activity on turn 10 the troop waits through turn 18 and packs up on turn
        // 19.
        transform = 1;
    }
    // Waiting is a plan too: with neither transform nor mode 1 set, Execute holds the position.
    return true;
}

bool VRHCThinkEmplaceAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const WeaponRecord* form = weapon ? weapon->GetTransformForm() : nullptr;
    if (!troop || !form || !reach.scoped)
        return false;
    // If the other form moves at least as fast, the troop packs up first; only a troop with a
    // slower form goes on to look for a site.
    if (StandardMove(*form) >= StandardMove(*weapon)) {
        transform = 1;   // emplaced: pack up
        return true;
    }
    const HexPoint home = game.GetHomeHex(country);
    const int enemy = game.countryTables.countries[country].mainEnemy;
    const bool hasEnemy = enemy >= 0 && enemy < COUNTRY_COUNT;
    // The enemy's cost to the troop's own hex is the yardstick: buildings with a lower cost lie
    // closer to the enemy than the troop does.
    const int ownCost = hasEnemy ? game.GetHomeMoveCost(enemy, weapon->moveType, troop->col, troop->row) : 0;
    std::vector<int> nearer;
    std::vector<int> farther;
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        if (building.owner != country + 1)
            continue;
        // The home hex is left out unless the housing rule is on.
        if (building.col == home.col && building.row == home.row && !game.GetRuleOption(RO_HOUSING))
            continue;
        bool wantsWater = form->weaponType == WT_ANTI_SHIP_MISSILE;
        VRHCAlliedWeaponTroopSearch around(country, form->id, wantsWater);
        around.Run(building.col, building.row, EMPLACE_CLEARANCE);
        // A building is dropped if an allied troop of the same form is within 4 hexes, or if the
        // form needs water and none was found there.
        if (around.troopFound || (wantsWater && !around.terrainFound))
            continue;
        // Without a main enemy every kept building counts as facing it.
        bool facing = !hasEnemy ||
                      game.GetHomeMoveCost(enemy, weapon->moveType, building.col, building.row) < ownCost;
        (facing ? nearer : farther).push_back(index);
    }
    // Buildings farther from the enemy are used only when no nearer one is left.
    const std::vector<int>& list = nearer.empty() ? farther : nearer;
    int pick = -1;
    HexPoint site;
    if (!DrawSiteNearBuilding(*this, list, pick, site))
        return false;
    // Building index 4 is stored as 5, and PlanA subtracts the one again. The 0 in b marks the
    // troop as not yet set up, and c is the form it has to reach.
    WriteThinkOrder(*troop, {TOK_EMPLACEMENT, static_cast<uint16_t>(site.col), static_cast<uint16_t>(site.row),
                             static_cast<uint16_t>(pick + 1), 0, form->id});
    return true;
}

int VRHCThinkEmplaceAction::Execute()
{
    TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    ThinkOrder order = ReadThinkOrder(*troop);
    if (transform) {
        MoveAndAct(troop->col, troop->row, AP_TRANSFORM, 0, 0);
        // The troop is looked up again because the command may leave no troop in the slot.
        // Clearing the order lets a packed-up troop plan a new site.
        if ((troop = Troop()) != nullptr)
            ClearThinkOrder(*troop);
        return 0;
    }
    if (order.b != 0) {
        if (mode == 1) {
            ExecuteAttack(choice.targetCountry, choice.targetSlot, troop->col, troop->row, choice.armament);
        } else {
            HoldPosition(*this);
            game.StepThinkProgress();
        }
        return 0;
    }
    // The transform is ordered only from the site itself; until then each turn is a plain move
    // toward it.
    bool onSite = troop->col == order.col && troop->row == order.row;
    return MoveAndAct(order.col, order.row, onSite ? AP_TRANSFORM : AP_MOVE, 0, 0);
}

// ---- 39: missile launch ----

bool VRHCThinkMissileAction::PlanB()
{
    // One launch decision in three, drawn before anything else.
    if (game.GetRandom(0, 2) != 0)
        return false;
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    std::vector<int> slots;
    if (!troop || !weapon || !troop->CollectMissileSlots(true, slots, false) || slots.empty())
        return false;
    // A housed troop may launch only if no other troop is the occupant of its hex in its layer.
    if (troop->HasFlag(TF_HOUSED)) {
        TroopRef occupant{};
        if (game.GetOccupant(troop->col, troop->row, weapon->layer, occupant) &&
            !(occupant.code == country && occupant.slot == slot))
            return false;
    }
    // Slots are tried in the order collected, and the first with a target wins.
    for (int k : slots) {
        const int missile = weapon->GetSlotMissileWeaponId(k);
        VRHCMissileTargetSearch sites(country, missile, troop->col, troop->row, 1);
        sites.minimumRing = 2;
        sites.Run();
        bool picked = PickTarget(sites);
        // The crowded hexes are also tried when the first search had hits but the one drawn was
        // refused for a pact.
        if (!picked) {
            VRHCCrowdedHexSearch crowds(country, missile, troop->col, troop->row);
            crowds.minimumRing = 2;
            crowds.Run();
            picked = PickTarget(crowds);
        }
        if (picked) {
            missileSlot = k;
            missileWeaponId = missile;
            // Execute launches only in this mode.
            mode = 2;
            return true;
        }
    }
    return false;
}

bool VRHCThinkMissileAction::PickTarget(const VRHCHexSearch& search)
{
    const int count = search.GetHits().GetCount();
    if (count == 0)
        return false;
    // One hit is drawn at random, and a refused one is not redrawn from the same search.
    const HexSearchHit& hit = search.GetHits()[game.GetRandom(0, count - 1)];
    // A person's delegated turn keeps its pacts: no shot into a pact partner's land nor at a building
    // of a partner or an ally.
    if (delegated && !IsPactKeepingHit(game, country, hit.col, hit.row))
        return false;
    target = {hit.col, hit.row};
    return true;
}

int VRHCThinkMissileAction::Execute()
{
    TroopRecord* troop = Troop();
    if (!troop || mode != 2)
        return 0;
    game.BeginAiCommand(country, slot, reach.scoped);
    // The troop fires from its own hex. Slot and missile id share one argument: slot 2 with id 300
    // gives 131072 + 300 = 131372, so the id must fit in the lower 16 bits.
    game.MoveAndActForAI(troop->col, troop->row, CMD_FIRE, PackHexLong(target), missileSlot << 16 | missileWeaponId,
                         0);
    game.FinishAiCommand();
    game.StepThinkProgress();
    return 0;
}

// ---- 47: home reserve ----

bool VRHCThinkHomeReserveAction::PlanA()
{
    const TroopRecord* troop = Troop();
    return troop && troop->order.kind == TOK_HOME_RESERVE;
}

int VRHCThinkHomeReserveAction::Execute()
{
    const TroopRecord* troop = Troop();
    if (!troop || !reach.scoped)
        return 0;
    const HexPoint home = game.GetHomeHex(country);
    VRHCNearestFreeStopHexSearch search(country, slot, *reach.scoped);
    // Without stacking, a reserve troop on the home hex would block it, so the search starts at
    // ring 1. It starts at ring 2 while production beside the capital is still possible; with a
    // limit of 10 and 10 troops produced, ring 1 is enough.
    if (!game.GetRuleOption(RO_STACK)) {
        const CountryRecord& record = game.countryTables.countries[country];
        bool producesBesideCapital = game.GetRuleOption(RO_PRODUCTION) && game.GetRuleOption(RO_PRODUCTION_NEXT_TO_CAPITAL) &&
                                     (!game.GetRuleOption(RO_PRODUCTION_LIMIT) || record.troopsProduced < record.productionLimit);
        // Keep the hexes where new troops appear free.
        search.minimumRing = producesBesideCapital ? 2 : 1;
    }
    search.Run(home.col, home.row, troop->GetMovePoints());
    // With no free hex in reach the troop stays where it is and no command is given.
    if (search.best.IsNone())
        return 0;
    return MoveAndAct(search.best.col, search.best.row, AP_MOVE, 0, 0);
}
