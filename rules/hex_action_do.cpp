// Carrying out the hex actions: destroying, repairing and reinforcing structures, jamming, and laying
// a temporary bridge, with their history, notices and diplomacy.
#include "foreground.h"
#include "game.h"
#include "hex_actions.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "searches.h"
#include <algorithm>
#include <cstring>

namespace {

// Applies the results of engineering and bombing work on a hex: structures lose or gain
// durability, troops are jammed, and temporary bridges are laid or torn down. Each Do looks up the
// acting troop by country code and slot, returns without effect when it is missing, changes the
// records, and then settles experience, rounds and history as its action needs. Map cells,
// building and bridge records, garrisons and the supply-line flag are shared state, so the steps
// are ordered to read old values before overwriting them. Owners and garrison countries are stored
// as index plus one, with 0 for none.
constexpr int TERRAIN_ID_RUINED_CAPITAL = 32;
constexpr int TERRAIN_ID_CLEARED_CAMP = 8;
constexpr int BRIDGE_ROUNDS = 3;
constexpr int WORK_TROOP_REPAIR_PER_MEMBER = 10;
constexpr int WORK_TROOP_REINFORCE_PER_MEMBER = 5;
// Passed as the attacker when a troop dies along with the structure it was in or on;
// DamageGarrison passes the real attacking country instead.
constexpr int NO_ATTACKER = 8;

// What a temporary bridge keeps of the hex it covers, in its record's bytes after the durability.
enum BridgeKeptByte {
    // VRHCBridgeAction writes these bytes and VRHCDestroyAction reads them back when the bridge
    // falls, so both must use the same positions or the hex returns with mixed-up terrain.
    BKB_TERRAIN = 0,
    BKB_VARIANT = 1,
    BKB_OVERLAY = 2,
};

// When one of these kinds is destroyed, the ground troop on the hex dies with it; for other
// buildings only the garrison and waiting enemies are dealt with.
bool IsSpanningKind(int kind)
{
    return kind == TK_BRIDGE || kind == TK_DAM || kind == TK_TUNNEL;
}

int KindOfTerrain(const VRHCGame& game, int terrainId)
{
    // An unknown terrain id gives -1, so callers can compare the result with a kind without a null
    // check of their own.
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    return terrain ? terrain->kind : -1;
}

// Experience for the work done, and its rank change shown without waiting.
void GainWorkExperience(VRHCGame& game, int code, int slot)
{
    TroopRecord* troop = game.GetTroop(code, slot);
    // The actor can lose all its members to its own work when KillGroundTroopAt clears them, and
    // such a troop earns nothing.
    if (!troop || troop->GetMemberCount() == 0)
        return;
    // The old value has to be read before the gain, because the level change is shown from the
    // pair of before and after.
    int before = troop->experience;
    troop->GainExperienceByMembers();
    game.ShowLevelChange(code, slot, troop->col, troop->row, before, troop->experience, false);
}

// The explosion, the notice and, for a destroyed structure, the sound and the last explosion.
template <typename Notice>
void ShowStructureChange(VRHCGame& game, bool shown, int col, int row, bool destroyed, Notice notice)
{
    if (!shown)
        return;
    MainWindowServices* mainWindow = game.services.mainWindow;
    MapWindowServices* map = mainWindow->GetMapWindow();
    if (game.settings.mapOnBombAnim)
        map->AnimateExplosionAtHex(col, row, 0, 0);
    // The caller supplies the notice as a callable, so buildings, which pass whole records, and
    // camps or bridges, which pass a kind and two durabilities, share one sequence of effects.
    if (game.settings.showBuildDialog)
        notice(*map);
    if (game.command.onTurnThread)
        BringMainWindowToFront(game);
    if (destroyed) {
        if (game.settings.playSe)
            mainWindow->PlaySoundEffect(SE_DESTRUCTION);
        if (game.settings.mapOnBombAnim)
            map->AnimateExplosionAtHex(col, row, 0, 1);
    }
}

// The ground troop standing on a structure that fell under it dies; the actor itself only loses its
// members, and the end of its command removes it.
void KillGroundTroopAt(VRHCGame& game, int actorCode, int actorSlot, int col, int row)
{
    TroopRef occupant{};
    if (!game.GetOccupant(col, row, AL_GROUND, occupant))
        return;
    TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    // The weapon's layer is checked as well as the occupied slot, so a troop whose weapon is not
    // of the ground layer survives.
    if (!weapon || weapon->layer != AL_GROUND)
        return;
    // The destroy action still holds a pointer to the acting troop and goes on to use it, so its
    // record must stay in place here; zeroed members are enough for the later experience steps to
    // skip it.
    if (occupant.code == actorCode && occupant.slot == actorSlot) {
        memset(troop->members, 0, sizeof troop->members);
        return;
    }
    troop->SetMembers(occupant.code, nullptr, NO_ATTACKER);
    game.RemoveTroop(occupant.code, occupant.slot, false);
    // The map's occupant entry is cleared along with the troop, or the hex would go on naming a
    // removed slot.
    game.SetOccupant(col, row, AL_GROUND, 0, 0);
}

// Each garrisoned troop keeps the share of its strength that the building kept: members are filled in
// order from that share, so the troop's total is exactly the share.
void DamageGarrison(VRHCGame& game, BuildingRecord& building, int durabilityAfter, int durabilityBefore,
                    int attacker)
{
    for (GarrisonSlot& entry : building.garrison) {
        int country = entry.country - 1;
        TroopRecord* troop = entry.country ? game.GetTroop(country, entry.slot) : nullptr;
        if (!troop)
            continue;
        // The multiplication comes first so that integer division loses less: a strength of 95 in
        // a building that drops from 30 to 20 gives 95 * 20 / 30 = 63. A building that had no
        // durability before leaves a share of 0.
        int share = durabilityBefore > 0 ? troop->GetTotalStrength() * durabilityAfter / durabilityBefore : 0;
        // A share that rounds down to 0 removes the troop and empties its garrison slot; entry is
        // a reference, so the reset reaches the building record.
        if (share == 0) {
            game.RemoveTroop(country, entry.slot, false);
            entry = {};
            continue;
        }
        int16_t values[TROOP_MEMBERS];
        // With members of 30, 30 and 35 and a share of 63, the new values are 30, 30 and 3, and
        // members after that get 0. The last members in order take the loss.
        int left = share;
        for (int member = 0; member < TROOP_MEMBERS; ++member) {
            int strength = troop->members[member];
            values[member] = static_cast<int16_t>(std::min(strength, left));
            left -= values[member];
        }
        troop->SetMembers(country, values, attacker);
    }
}

void DestroyGarrison(VRHCGame& game, BuildingRecord& building)
{
    for (GarrisonSlot& entry : building.garrison) {
        int country = entry.country - 1;
        // The slot is emptied even if its troop record cannot be found, so no garrison entry
        // outlives the building.
        if (TroopRecord* troop = entry.country ? game.GetTroop(country, entry.slot) : nullptr) {
            troop->SetMembers(country, nullptr, NO_ATTACKER);
            game.RemoveTroop(country, entry.slot, false);
        }
        entry = {};
    }
}

void RemoveWaitingEnemies(VRHCGame& game, int actor, int col, int row)
{
    for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
        TroopRef waiting{};
        // The alliance is tested by country, but removal uses the code and slot, which identify
        // the troop record. Layers without a waiting troop and troops allied to the actor are
        // passed over.
        if (!game.GetPendingOccupant(col, row, layer, waiting) || game.IsAllied(actor, waiting.country))
            continue;
        game.RemoveTroop(waiting.code, waiting.slot, false);
        game.ClearPendingOccupant(col, row, layer);
    }
}

void SetTerrainWithVariant(VRHCGame& game, int col, int row, int terrainId)
{
    MapCellRecord* cell = game.GetCell(col, row);
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    cell->terrainId = static_cast<uint8_t>(terrainId);
    // The variant has to follow the terrain id, since the old one belonged to the terrain just
    // replaced. An unknown id leaves the variant as it was.
    if (terrain)
        cell->variant = terrain->picture;
}

} // namespace

bool VRHCHexAction::ShouldShowBuildNotice(int) const
{
    // The destroy action uses this result to gate the explosion and the sound too, so turning the
    // build dialog off or having the main window not shown normally skips all of them.
    const VRHCGame* game = actionGame;
    return game->settings.showBuildDialog && game->services.mainWindow->IsShownNormally();
}

// ---- destroy ----

void VRHCDestroyAction::Do(int target1, int target2)
{
    VRHCGame* game = actionGame;
    HexPoint hex = UnpackHexLong(target1);
    TroopRecord* troop = game->GetTroop(countryCode, slot);
    // The target is checked again at execution, so an order that no longer applies to the hex
    // changes nothing and costs no round.
    if (!troop || !CanDestroyAt(hex.col, hex.row))
        return;
    // The slot comes from a command or a peer: anything but an armament slot is engineering work.
    int armamentSlot = target2 >= 0 && target2 < WEAPON_SLOTS ? target2 : -1;
    int value = troop->GetBombingValue(armamentSlot);
    bool missile = countryCode >= MISSILE_CODE_BASE;
    // A missile is itself the shot and spends no ammunition here, and engineering work with slot
    // -1 has no armament to draw from. The count stops at 0.
    auto useRound = [&] {
        if (!missile && armamentSlot >= 0 && troop->ammunition[armamentSlot] > 0)
            --troop->ammunition[armamentSlot];
    };
    bool shown = ShouldShowBuildNotice(plainCountry);
    MapCellRecord* cell = game->GetCell(hex.col, hex.row);

    if (BuildingRecord* building = game->GetBuildingAt(hex.col, hex.row)) {
        // Both copies are taken up front because the later steps need the old owner, terrain and
        // intact state after the live record has changed.
        BuildingRecord before = *building;
        BuildingRecord after = before;
        // The comparison comes before the subtraction so the byte cannot wrap: 30 hit by 12 leaves
        // 18, and 30 hit by 45 leaves 0.
        after.durability = static_cast<uint8_t>(before.durability < value ? 0 : before.durability - value);
        if (game->history)
            game->history->AddBuildingDestroyed(*game, countryCode, slot, after.durability, before.durability,
                                                before.owner, before.terrainId);
        ShowStructureChange(*game, shown, hex.col, hex.row, after.durability == 0, [&](MapWindowServices& map) {
            map.RunBuildingNotice(BNK_CHANGED, after, before);
        });
        *building = after;

        int owner = before.owner - 1;
        if (before.owner != 0) {
            // Under the missile phase rule a missile's hit on an owned building breaks no treaty
            // at this point.
            if (!(missile && game->GetRuleOption(RO_MISSILE_PHASE))) {
                // The owner test keeps a country that hits its own building from ending its
                // alliances. An allied owner is handled here first, so the pact branch is left for
                // countries that are not allied.
                if (game->IsAllied(owner, plainCountry) && owner != plainCountry)
                    game->BreakAllAlliances(plainCountry);
                else if (!game->IsAllied(owner, plainCountry) && game->HasNonAggressionPact(plainCountry, owner))
                    game->BreakNonAggressionPact(plainCountry, owner);
            }
        } else if (game->IsTerritoryOfPactPartner(plainCountry, hex.col, hex.row)) {
            // An unowned building still counts as an attack on the land it stands on, so the pact
            // with the holder of the territory ends.
            game->BreakNonAggressionPact(plainCountry, cell->territoryOwner - 1);
        }
        useRound();
        GainWorkExperience(*game, countryCode, slot);

        // A building that still stands only passes its loss on to the garrison; everything below
        // is for one that has reached 0.
        if (after.durability > 0) {
            DamageGarrison(*game, *building, after.durability, before.durability, plainCountry);
            return;
        }
        game->refresh.supplyLinesDirty = 1;
        building->destroyed = 1;
        int kind = KindOfTerrain(*game, before.terrainId);
        // The copy tells whether the building was intact before this hit, as the live record is
        // already marked destroyed. Hitting a wreck again therefore does not record the lost
        // income twice.
        if (before.IsIntact()) {
            game->RecordBuildingIncomeLost(before.owner, before.terrainId);
            if (IsSpanningKind(kind))
                KillGroundTroopAt(*game, countryCode, slot, hex.col, hex.row);
        }
        DestroyGarrison(*game, *building);
        RemoveWaitingEnemies(*game, plainCountry, hex.col, hex.row);
        // A capital is left out because its owner is settled below together with its change of
        // terrain; handling it here too would record two owner changes.
        if (game->GetRuleOption(RO_DESTROYED_BUILDING_OWNER) && kind != TK_CAPITAL) {
            building->owner = 0;
            game->RecordBuildingOwnerChange(0, before.terrainId, before.owner, before.IsIntact(), -1);
        }
        int place = game->GetPlaceNameAt(hex.col, hex.row);
        // Place numbers start at 1 with 0 or less for none, so place 5 reads placeNames[4]. Losing
        // a target place asks for the victory conditions to be checked again.
        if (place > 0 && place <= PLACE_NAME_SLOTS && game->map.placeNames[place - 1].targetFlag)
            game->victory.recheckFlags |= VRF_TARGET;
        if (kind == TK_CAPITAL) {
            game->victory.recheckFlags |= VRF_CAPITAL;
            const TerrainRecord* ruined = game->GetTerrain(TERRAIN_ID_RUINED_CAPITAL);
            // The map cell and the building record each hold the terrain id, and both must change
            // to the ruin or they would disagree about the hex.
            SetTerrainWithVariant(*game, hex.col, hex.row, TERRAIN_ID_RUINED_CAPITAL);
            building->terrainId = TERRAIN_ID_RUINED_CAPITAL;
            if (ruined) {
                building->occupationPoints = std::min(building->occupationPoints, ruined->occupationPoints);
                building->durability = std::min(building->durability, ruined->durability);
            }
            // With the capture rule the ruin has no owner; otherwise it goes to the attacker, so
            // country 2 is stored as 3.
            int newOwner = game->GetRuleOption(RO_CAPITAL_CAPTURE_BUILDINGS) ? 0 : plainCountry + 1;
            building->owner = static_cast<uint8_t>(newOwner);
            game->RecordBuildingOwnerChange(newOwner, TERRAIN_ID_RUINED_CAPITAL, before.owner, before.IsIntact(),
                                            before.terrainId);
        }
        return;
    }

    const TerrainRecord* terrain = game->GetEffectiveTerrain(hex.col, hex.row);
    int kind = terrain ? terrain->kind : -1;
    if (kind == TK_FIELD_CAMP || kind == TK_TEMPORARY_BRIDGE) {
        uint8_t* durability = FindStructureDurability(*game, hex, kind);
        int before = durability ? *durability : 0;
        // Without a durability record both values are 0, which counts as destroyed and lets the
        // clean-up below run.
        int after = durability ? std::max(before - value, 0) : 0;
        if (durability)
            *durability = static_cast<uint8_t>(after);
        bool destroyed = after == 0;
        if (game->history)
            game->history->AddBuildingDestroyed(*game, countryCode, slot, after, before, 0,
                                                game->GetEffectiveTerrainId(hex.col, hex.row));
        useRound();
        ShowStructureChange(*game, shown, hex.col, hex.row, destroyed, [&](MapWindowServices& map) {
            map.RunBuildingNoticeByIndex(BNK_CHANGED, kind, after, before);
        });
        // The experience is remembered here because either branch below may raise it, and a single
        // call at the end shows the change. RemoveCampAt grants it for a destroyed camp, so that
        // branch must not grant it again.
        int experienceBefore = troop->experience;
        if (kind == TK_FIELD_CAMP && destroyed) {
            RemoveCampAt(hex.col, hex.row);
        } else {
            if (kind == TK_TEMPORARY_BRIDGE && destroyed) {
                int index = game->FindBridgeAt(hex.col, hex.row);
                if (index >= 0) {
                    // The record is copied, not referenced, because RemoveBridge takes it out of
                    // the list while its kept bytes restore the hex.
                    const BridgeRecord bridge = game->map.bridges[static_cast<size_t>(index)];
                    game->refresh.supplyLinesDirty = 1;
                    cell->terrainId = bridge.reserved9[BKB_TERRAIN];
                    cell->variant = bridge.reserved9[BKB_VARIANT];
                    cell->overlay = bridge.reserved9[BKB_OVERLAY];
                    game->RemoveBridge(hex.col, hex.row);
                    cell->roadMask = 0;
                }
                KillGroundTroopAt(*game, countryCode, slot, hex.col, hex.row);
            }
            // The actor may have been standing on the bridge it destroyed and have no members left
            // by now.
            if (troop->GetMemberCount() > 0)
                troop->GainExperienceByMembers();
        }
        game->ShowLevelChange(countryCode, slot, troop->col, troop->row, experienceBefore, troop->experience, false);
        return;
    }

    // With no building, camp or temporary bridge, the only thing left to destroy is a road;
    // without one, the action ends with no round spent.
    if (!cell->HasRoad())
        return;
    game->refresh.supplyLinesDirty = 1;
    cell->roadMask = 0;
    if (shown) {
        if (game->settings.playSe)
            game->services.mainWindow->PlaySoundEffect(SE_DESTRUCTION);
        if (game->settings.mapOnBombAnim)
            game->services.mainWindow->GetMapWindow()->AnimateExplosionAtHex(hex.col, hex.row, 0, 1);
    }
    // The road is already cut, so the move cost is that of the bare hex. A cost of 0 means the
    // ground troop could not be there without the road, and it dies.
    if (cell->HasOverlay()) {
        TroopRef occupant{};
        const TroopRecord* standing =
            game->GetOccupant(hex.col, hex.row, AL_GROUND, occupant) ? game->GetTroop(occupant.code, occupant.slot) : nullptr;
        const WeaponRecord* weapon = standing ? game->GetWeapon(standing->weaponId) : nullptr;
        if (weapon && game->GetMoveCost(hex.col, hex.row, weapon->moveType) == 0)
            KillGroundTroopAt(*game, countryCode, slot, hex.col, hex.row);
    }
    GainWorkExperience(*game, countryCode, slot);
    if (cell->mineKind == 1 && !cell->TestTerrainFlag0())
        cell->ClearCounters();
    useRound();
}

void VRHCDestroyAction::RemoveCampAt(int col, int row)
{
    VRHCGame* game = actionGame;
    const TerrainRecord* terrain = game->GetEffectiveTerrain(col, row);
    // The camp's terrain, the actor's experience and the camp record go together, while a road on
    // the hex is cut even if no camp is found. The experience change is not shown here; the
    // destroy action does that.
    if (terrain && terrain->kind == TK_FIELD_CAMP) {
        SetTerrainWithVariant(*game, col, row, TERRAIN_ID_CLEARED_CAMP);
        if (TroopRecord* troop = game->GetTroop(countryCode, slot))
            troop->GainExperienceByMembers();
        game->RemoveCamp(col, row);
    }
    if (MapCellRecord* cell = game->GetCell(col, row); cell && cell->HasRoad()) {
        cell->roadMask = 0;
        game->refresh.supplyLinesDirty = 1;
    }
}

// ---- repair and reinforce ----

namespace {

// Work troops raise a structure by their members; others by their strength steps.
int WorkAmount(const VRHCGame& game, const TroopRecord& troop, int perMember)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    // Eight engineers repair 8 * 10 = 80 points or reinforce 8 * 5 = 40. For other troops
    // perMember has no effect.
    if (weapon && weapon->weaponType == WT_ENGINEERS)
        return troop.GetMemberCount() * perMember;
    return troop.GetStrengthSteps();
}

} // namespace

void VRHCRepairAction::Do(int target1, int target2)
{
    VRHCGame* game = actionGame;
    TroopRecord* troop = game->GetTroop(countryCode, slot);
    if (!troop || !game->IsOnMap(target1, target2))
        return;
    // The targets here are a plain column and row, unlike the packed hexes that the destroy and
    // bridge actions receive.
    HexPoint hex{target1, target2};
    int amount = WorkAmount(*game, *troop, WORK_TROOP_REPAIR_PER_MEMBER);
    bool shown = ShouldShowBuildNotice(plainCountry);
    if (BuildingRecord* building = game->GetBuildingAt(hex.col, hex.row)) {
        const TerrainRecord* terrain = game->GetTerrain(building->terrainId);
        int full = terrain ? terrain->durability : 0;
        BuildingRecord before = *building;
        // The sum is made as an int and capped before it is cut to a byte, so 200 + 80 against a
        // full value of 250 stores 250 and not 24.
        building->durability = static_cast<uint8_t>(std::min(before.durability + amount, full));
        if (game->history)
            game->history->AddBuildingRestore(*game, countryCode, slot, building->durability, before.durability, full,
                                              building->owner, building->terrainId);
        if (shown) {
            game->services.mainWindow->GetMapWindow()->RunBuildingNotice(BNK_REPAIRED, *building, before);
            if (game->command.onTurnThread)
                BringMainWindowToFront(*game);
        }
        // A wreck works again only at full durability: with 100 as full, raising it from 0 to 80
        // leaves it destroyed, and the next repair that reaches 100 brings back its income and
        // supply.
        if (building->durability == full && !building->IsIntact()) {
            building->destroyed = 0;
            game->refresh.supplyLinesDirty = 1;
            game->RecordBuildingIncomeRestored(building->owner, building->terrainId);
        }
    } else {
        const TerrainRecord* terrain = game->GetEffectiveTerrain(hex.col, hex.row);
        int kind = terrain ? terrain->kind : -1;
        if (kind == TK_FIELD_CAMP || kind == TK_TEMPORARY_BRIDGE) {
            uint8_t* durability = FindStructureDurability(*game, hex, kind);
            int before = durability ? *durability : 0;
            int after = durability ? std::min(before + amount, static_cast<int>(terrain->durability)) : 0;
            if (durability)
                *durability = static_cast<uint8_t>(after);
            if (game->history)
                game->history->AddBuildingRestore(*game, countryCode, slot, after, before, terrain->durability, 0,
                                                  game->GetEffectiveTerrainId(hex.col, hex.row));
            if (shown)
                game->services.mainWindow->GetMapWindow()->RunBuildingNoticeByIndex(BNK_REPAIRED, kind, after, before);
        }
    }
    GainWorkExperience(*game, countryCode, slot);
}

void VRHCReinforceAction::Do(int target1, int target2)
{
    VRHCGame* game = actionGame;
    TroopRecord* troop = game->GetTroop(countryCode, slot);
    if (!troop || !game->IsOnMap(target1, target2))
        return;
    HexPoint hex{target1, target2};
    int amount = WorkAmount(*game, *troop, WORK_TROOP_REINFORCE_PER_MEMBER);
    bool shown = ShouldShowBuildNotice(plainCountry);
    if (BuildingRecord* building = game->GetBuildingAt(hex.col, hex.row)) {
        const TerrainRecord* terrain = game->GetTerrain(building->terrainId);
        // Reinforcement follows the same steps as repair but is capped by reinforcedDurability,
        // and an unknown terrain gives a cap of 0.
        int maximum = terrain ? terrain->reinforcedDurability : 0;
        BuildingRecord before = *building;
        building->durability = static_cast<uint8_t>(std::min(before.durability + amount, maximum));
        if (game->history)
            game->history->AddBuildingReinforce(*game, countryCode, slot, building->durability, before.durability,
                                                maximum, building->owner, building->terrainId);
        if (shown) {
            game->services.mainWindow->GetMapWindow()->RunBuildingNotice(BNK_REINFORCED, *building, before);
            if (game->command.onTurnThread)
                BringMainWindowToFront(*game);
        }
    } else {
        const TerrainRecord* terrain = game->GetEffectiveTerrain(hex.col, hex.row);
        int kind = terrain ? terrain->kind : -1;
        // Leaving here skips the experience and the engineering round, so an order on a hex with
        // nothing to reinforce costs nothing.
        if (kind != TK_FIELD_CAMP && kind != TK_TEMPORARY_BRIDGE)
            return;
        uint8_t* durability = FindStructureDurability(*game, hex, kind);
        int before = durability ? *durability : 0;
        int after = durability ? std::min(before + amount, static_cast<int>(terrain->reinforcedDurability)) : 0;
        if (durability)
            *durability = static_cast<uint8_t>(after);
        if (game->history)
            game->history->AddBuildingReinforce(*game, countryCode, slot, after, before, terrain->reinforcedDurability,
                                                0, game->GetEffectiveTerrainId(hex.col, hex.row));
        if (shown)
            game->services.mainWindow->GetMapWindow()->RunBuildingNoticeByIndex(BNK_REINFORCED, kind, after, before);
    }
    GainWorkExperience(*game, countryCode, slot);
    troop->ConsumeEngineeringAmmo(1);
}

// ---- jam ----

void VRHCJamAction::Do(int, int)
{
    VRHCGame* game = actionGame;
    TroopRecord* troop = game->GetTroop(countryCode, slot);
    const WeaponRecord* weapon = troop ? game->GetWeapon(troop->weaponId) : nullptr;
    int ecmSlot = troop ? troop->FindEcmSlot() : -1;
    // A troop without a jamming slot stops here, before the slot number is used as an index for
    // range and ammunition.
    if (!weapon || ecmSlot < 0 || ecmSlot >= WEAPON_SLOTS)
        return;
    VRHCEnemyTroopNearSearch search(*game, plainCountry);
    // Every layer is searched and all hits are collected, since jamming affects each enemy in
    // range; missiles and underwater troops are filtered out in the loop.
    search.layerMask = 0xFF;
    search.collectAll = 1;
    search.Run(troop->col, troop->row, weapon->GetSlotRange(ecmSlot));
    const HexHitArray& hits = search.GetHits();
    for (int index = 0; index < hits.GetCount(); ++index) {
        TroopId id = UnpackTroopId(hits[index].extra);
        if (id.IsMissile())
            continue;
        TroopRecord* target = game->GetTroop(id.code, id.slot);
        const WeaponRecord* targetWeapon = target ? game->GetWeapon(target->weaponId) : nullptr;
        // Each jamming country has its own bit, so country 3 sets 1 << 3 = 8. The OR keeps the
        // marks that other countries have already set on the target.
        if (targetWeapon && targetWeapon->layer != AL_UNDERWATER)
            target->jammedByMask = static_cast<uint8_t>(target->jammedByMask | 1 << plainCountry);
    }
    if (troop->ammunition[ecmSlot] > 0)
        --troop->ammunition[ecmSlot];
    GainWorkExperience(*game, countryCode, slot);
    // Sight and zones are recomputed after the whole loop, once the marks on all targets are in
    // place.
    game->RebuildEnemySight();
    game->RecomputeZones();
    if (game->history)
        game->history->AddJamming(*game, countryCode, slot);
}

// ---- bridge ----

void VRHCBridgeAction::Do(int target1, int target2)
{
    VRHCGame* game = actionGame;
    HexPoint site = UnpackHexLong(target1);
    HexPoint farSide = UnpackHexLong(target2);
    TroopRecord* troop = game->GetTroop(countryCode, slot);
    if (!troop || !game->IsOnMap(site.col, site.row) || !CanBridgeHex(site.col, site.row))
        return;
    MapCellRecord* cell = game->GetCell(site.col, site.row);
    const TerrainRecord* bridgeTerrain = game->GetTerrain(TERRAIN_ID_BRIDGE);
    BridgeRecord bridge{};
    bridge.col = site.col;
    bridge.row = site.row;
    bridge.durability = bridgeTerrain ? bridgeTerrain->durability : 0;
    // The hex's old look must be saved before the cell is overwritten just below, as the bridge
    // record is what the destroy action restores it from.
    bridge.reserved9[BKB_TERRAIN] = cell->terrainId;
    bridge.reserved9[BKB_VARIANT] = static_cast<uint8_t>(cell->variant & 0xFF);
    bridge.reserved9[BKB_OVERLAY] = static_cast<uint8_t>(cell->overlay & 0xFF);
    cell->terrainId = TERRAIN_ID_BRIDGE;
    cell->overlay = 0;

    // The entry is the side of the site facing the troop. It stays 0 if the troop is on none of
    // the neighbouring hexes.
    int entry = 0;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = game->GetNeighbourHex(site.col, site.row, direction);
        if (next.col == troop->col && next.row == troop->row) {
            entry = direction;
            break;
        }
    }
    // The exit starts as the side opposite the entry, and the loop then looks for the far side
    // there and one step to either side of it. With six directions and entry 5, the default is 2
    // and sides 1, 2 and 3 are tried; a far side elsewhere leaves the straight bridge.
    int exit = (entry + 3) % HEX_DIRECTIONS;
    for (int turn = 2; turn <= 4; ++turn) {
        int direction = (entry + turn) % HEX_DIRECTIONS;
        HexPoint next = game->GetNeighbourHex(site.col, site.row, direction);
        if (next.col == farSide.col && next.row == farSide.row) {
            exit = direction;
            break;
        }
    }
    // The pair of sides selects the picture, so the bridge is drawn joining the troop's hex to the
    // far side.
    cell->variant = BridgeLinkTable[entry][exit];

    // The record joins the list only when complete; from then on the bridge has a durability that
    // can be hit, repaired or reinforced.
    game->map.bridges.push_back(bridge);
    GainWorkExperience(*game, countryCode, slot);
    troop->ConsumeEngineeringAmmo(BRIDGE_ROUNDS);
    if (game->history)
        game->history->AddBridgeBuilt(*game, countryCode, slot);
    // A new crossing can open a route, so the supply lines are marked for recalculation.
    game->refresh.supplyLinesDirty = 1;
}
