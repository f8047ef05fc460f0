// Missiles: a launch by a troop (the fire command) or by a launching building, one flight step in the
// missile phase, and the impact on the target hex.
#include "game.h"
#include "command_availability.h"
#include "foreground.h"
#include "hex_actions.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "rule_option.h"
#include "walk_steps.h"
#include <cstring>

namespace {

// Creates missiles, flies them and strikes their target hexes. A troop's fire command and a
// building's launch both build a record and store it in the country's missile table. Without
// RO_MISSILE_PHASE the impact follows at once; otherwise the record waits for StepMissile, which
// moves it and resolves the impact on arrival. A stored missile is handled as a troop whose
// country code is MISSILE_CODE_BASE plus the country. The acting country and slot in command are
// shared with the flight code, so launchers set them again after an immediate impact.
constexpr int EN_MISSILE_IN_PACT_TERRITORY = 14;
constexpr uint16_t MISSILE_FLAGS = 0xC001;   // acted, off the map until the missile phase, in flight
constexpr uint16_t MISSILE_OFF_MAP = 0x4000;

// A missile of the weapon at (col, row) heading for the target: status 1, members as given at the
// weapon's full strength, its initial pack with that pack's ammunition and fuel.
TroopRecord BuildMissile(const VRHCGame& game, const WeaponRecord& weapon, int members, HexPoint at, HexPoint target)
{
    TroopRecord missile;
    memset(&missile, 0, sizeof missile);
    missile.SetStatus(1);
    CopyTextField(missile.name, sizeof missile.name, weapon.name);
    missile.weaponId = weapon.id;
    // The clamp keeps the loop below inside the members array; members past the count stay 0 from
    // the memset.
    members = std::clamp(members, 0, TROOP_MEMBERS);
    for (int member = 0; member < members; ++member)
        missile.members[member] = weapon.memberDurability;
    missile.memberLimit = static_cast<uint8_t>(members);
    missile.col = static_cast<uint8_t>(at.col);
    missile.row = static_cast<uint8_t>(at.row);
    // A pack number out of range falls back to pack 0, as it indexes the weapon's packs below.
    missile.armamentPack = weapon.initialPack < ARMAMENT_PACKS ? weapon.initialPack : 0;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot)
        missile.ammunition[slot] = weapon.packs[missile.armamentPack].ammunition[slot];
    missile.fuel = weapon.packs[missile.armamentPack].fuel;
    missile.flags = MISSILE_FLAGS;
    // Without a missile phase the missile is on the map from the start: 0xC001 becomes 0x8001.
    if (!game.GetRuleOption(RO_MISSILE_PHASE))
        missile.flags &= static_cast<uint16_t>(~MISSILE_OFF_MAP);
    // StepMissile and ResolveMissileImpact read their target from these two fields.
    missile.target[0] = static_cast<uint16_t>(target.col);
    missile.target[1] = static_cast<uint16_t>(target.row);
    return missile;
}

// The first unused record of the country's missile list, else one past its count; -1 when all 1000
// are used (the command check refuses a launch before that).
int StoreMissile(VRHCGame& game, int country, const TroopRecord& missile)
{
    if (country < 0 || country >= COUNTRY_COUNT || !game.troopTables.missiles[country].records)
        return -1;
    TroopTable& table = game.troopTables.missiles[country];
    int count = std::clamp(table.count, 0, TROOP_SLOTS);
    int slot = 0;
    while (slot < count && table.records[slot].IsUsed())
        ++slot;
    if (slot >= TROOP_SLOTS)
        return -1;
    // The count grows only when no gap below it was free, so other missiles keep their slots.
    if (slot == count)
        table.count = count + 1;
    table.records[slot] = missile;
    game.GetTroop(MISSILE_CODE_BASE + country, slot)->SetExperience(0, true);
    return slot;
}

bool PublishesActions(const VRHCGame& game)
{
    // A mail game counts only while the game is running; a network game counts regardless.
    return (game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame();
}

} // namespace

void VRHCGame::ResolveMissileImpact(int country, int slot)
{
    const int code = MISSILE_CODE_BASE + country;
    TroopRecord* missile = GetTroop(code, slot);
    const WeaponRecord* weapon = missile ? GetWeapon(missile->weaponId) : nullptr;
    if (!weapon)
        return;
    const HexPoint target{missile->target[0], missile->target[1]};
    // Asked before the fight: the fight itself breaks a pact over the territory it strikes, and the
    // notice must still tell both countries.
    const bool pactTerritory = IsTerritoryOfPactPartner(country, target.col, target.row);

    CombatPairRecord pair{};
    pair.SetAttackerInPlace(*this, code, slot);
    pair.SetDefender(*this, GROUND_POINT_TARGET, PackHexWord(target));
    // The order matters: both sides must be set before weapons are chosen, and the defender's slot
    // is cleared after the choice, which could otherwise set it again, but before the hit rates
    // are computed.
    pair.ChooseWeapons(*this);
    pair.sides[1].armamentSlot = -1;   // a hex cannot answer
    pair.ComputeHitRates(*this);
    if (pair.HasUnit(1))
        pair.sides[1].isTarget = 1;
    pair.selfDestruct = 0;
    combatPair = pair;
    ResolveCombatEntry();

    // Read from combatPair, which the fight worked on; the local pair is only the copy from before
    // it.
    int armamentSlot = combatPair.sides[0].armamentSlot;
    // The record is looked up again after the fight, and once more after the destroy action,
    // because either may have changed or removed the missile.
    missile = GetTroop(code, slot);
    if (GetRuleOption(RO_BOMBING) && missile && missile->IsUsed() && missile->GetBombingValue(armamentSlot) > 0) {
        VRHCDestroyAction destroy(*this, code, slot);
        if (destroy.CanDestroyAt(target.col, target.row))
            destroy.Do(PackHexLong(target), armamentSlot);
    }

    // The missile leaves the map.
    missile = GetTroop(code, slot);
    // Must come before the memset below, which wipes the position. The hex is emptied only if this
    // missile is the one holding it.
    if (missile && IsOccupantOnLayer(missile->col, missile->row, weapon->layer, code, slot))
        SetOccupant(missile->col, missile->row, weapon->layer, 0, 0);
    if (hexBitGrid)
        hexBitGrid->Set(target.col, target.row);
    // In the action phase the hex is redrawn here only with onTurnThread set; in other phases it
    // is redrawn either way.
    if (!(turn.state.phase == FASE_ACTION && !command.onTurnThread))
        RedrawHexOnMap(*this, target);
    if (missile)
        memset(missile, 0, sizeof *missile);

    if (pactTerritory) {
        // territoryOwner is stored one higher than the country index.
        int owner = GetCell(target.col, target.row)->territoryOwner - 1;
        BreakNonAggressionPact(country, owner);
        services.mainWindow->RunEventNotice(EN_MISSILE_IN_PACT_TERRITORY, country, owner);
        BringMainWindowToFront(*this);
    }
}

void VRHCGame::StepMissile(int country, int slot)
{
    const int code = MISSILE_CODE_BASE + country;
    TroopRecord* missile = GetTroop(code, slot);
    if (!missile || country < 0 || country >= COUNTRY_COUNT)
        return;
    const HexPoint target{missile->target[0], missile->target[1]};
    // MoveMissileTowards finds its missile through command's acting country and slot, not through
    // arguments, so this call must come first.
    BeginMissileFlight(country, slot);
    command.onTurnThread = 1;
    // Taken before the flight, which subtracts its own cost from the fuel.
    const int fuelBefore = missile->fuel;
    // True also when the missile stops next to its target, so one hex short still counts as a
    // strike.
    if (MoveMissileTowards(target.col, target.row))
        ResolveMissileImpact(country, slot);

    const WeaponRecord* weapon = GetWeapon(missile->weaponId);
    // After an impact the record has been zeroed, so the fuel rule is kept to missiles still in
    // use.
    if (missile->IsUsed() && weapon) {
        // Every step burns at least half (a quarter under the minimum-fuel rule) of its move.
        int pack = missile->armamentPack < ARMAMENT_PACKS ? missile->armamentPack : 0;
        // Example: with normalMove 10 and 12 fuel before the step, burn is 5 and left is 7. A
        // flight that cost 3 leaves 9, which is lowered to 7; one that cost 8 leaves 4, which
        // stays. Under the minimum-fuel rule burn is 2, left is 10, and the 9 stays too.
        int burn = weapon->packs[pack].normalMove >> (GetRuleOption(RO_MINIMUM_FUEL) ? 2 : 1);
        int left = std::max(0, fuelBefore - burn);
        if (left < missile->fuel) {
            missile->fuel = static_cast<uint16_t>(left);
            if (left == 0) {
                missile->SetStatus(0);
                if (IsOccupantOnLayer(missile->col, missile->row, weapon->layer, code, slot))
                    SetOccupant(missile->col, missile->row, weapon->layer, 0, 0);
            }
        }
    }
    command.onTurnThread = 0;
    if (missile->GetStatus() == 1 && !missile->HasFlag(TF_IN_PRODUCTION))
        missile->flags |= TF_ACTED;
    FinishMissileFlight();
}

void VRHCGame::ExecuteFire(int col, int row, int missileWeaponId, int armamentSlot)
{
    const int country = command.actingCountry;
    const int launcherSlot = command.actingSlot;
    TroopRecord* launcher = GetTroop(country, launcherSlot);
    const WeaponRecord* launcherWeapon = launcher ? GetWeapon(launcher->weaponId) : nullptr;
    const WeaponRecord* missileWeapon = GetWeapon(missileWeaponId);
    if (!launcherWeapon || !missileWeapon || !IsOnMap(col, row) || armamentSlot < 0 || armamentSlot >= WEAPON_SLOTS)
        return;
    const HexPoint at{launcher->col, launcher->row};
    int missileSlot = StoreMissile(*this, country,
                                   BuildMissile(*this, *missileWeapon, launcher->GetMemberCount(), at, {col, row}));
    // The missile is stored before the launcher pays anything, so a full table costs no
    // ammunition, delay or experience.
    if (missileSlot < 0)
        return;

    const ArmamentRecord* armament = GetArmament(launcherWeapon->slots[armamentSlot].armamentId);
    // A round is spent only if this slot's armament carries the fired missile and has ammunition
    // left; the launch goes on either way.
    if (armament && armament->missileWeaponId == missileWeaponId && launcher->ammunition[armamentSlot] > 0)
        --launcher->ammunition[armamentSlot];
    // Kept from before the gain, so ShowLevelChange can compare the ranks.
    int experienceBefore = launcher->experience;
    launcher->GainExperienceLarge();
    launcher->launchDelays[armamentSlot] = static_cast<uint8_t>(launcherWeapon->GetSlotLaunchInterval(armamentSlot));
    if (history)
        history->AddMissileLaunch(*this, country, launcherSlot, col, row, armamentSlot);

    if (!GetRuleOption(RO_MISSILE_PHASE)) {
        ResolveMissileImpact(country, missileSlot);
        command.actingCountry = country;
        command.actingSlot = launcherSlot;
    }

    ShowLevelChange(country, launcherSlot, at.col, at.row, experienceBefore, launcher->experience, false);
    launcher->flags |= TF_ACTED;
    if (launcher->HasFlag(TF_HOUSED)) {
        int index = GetBuildingIndexAt(at.col, at.row);
        if (index >= 0)
            map.buildings[static_cast<size_t>(index)].RemoveFromGarrison(country, launcherSlot);
        // Buildings are numbered from 1 here, so a hex without a building passes 0.
        launcher->LeaveBuilding(index + 1);
        MarkTroopSight(at.col, at.row, country, launcherSlot);
        if (hexBitGrid)
            hexBitGrid->SetAll();
    }
    // A launcher that was housed may find its hex taken on its layer; the other occupant then
    // keeps it.
    if (!IsOtherOccupantOnLayer(at.col, at.row, launcherWeapon->layer, country, launcherSlot))
        SetOccupant(at.col, at.row, launcherWeapon->layer, PackOccupantCode(country), launcherSlot);
}

void VRHCGame::LaunchMissileFromBuilding(int, int col, int row, int publish)
{
    // The building comes from command.actingSlot; the first two parameters are ignored.
    const int index = command.actingSlot;
    if (command.actingCountry != BUILDING_ACTOR || index < 0 || static_cast<size_t>(index) >= map.buildings.size() ||
        !IsOnMap(col, row))
        return;
    BuildingRecord& building = map.buildings[static_cast<size_t>(index)];
    // Owner and launch weapon are stored one higher than their index, so a building with owner 0
    // gives -1 and launches nothing.
    const int owner = building.owner - 1;
    const WeaponRecord* weapon = GetWeapon(building.GetLaunchWeaponId() - 1);
    if (!weapon || owner < 0 || owner >= COUNTRY_COUNT)
        return;
    // A building has no members to count, so the missile gets the weapon's unit size.
    int missileSlot = StoreMissile(*this, owner,
                                   BuildMissile(*this, *weapon, weapon->unitSize, {building.col, building.row}, {col, row}));
    if (missileSlot < 0)
        return;
    building.launchDelay = building.launchInterval;
    if (building.launchesLeft > 0)
        --building.launchesLeft;
    if (history)
        history->AddMissileLaunch(*this, HISTORY_BUILDING_PARTY, index, col, row, -1);
    if (!GetRuleOption(RO_MISSILE_PHASE))
        ResolveMissileImpact(owner, missileSlot);
    command.actingCountry = BUILDING_ACTOR;
    command.actingSlot = index;
    // Published only after the launch has taken effect here, and only if the caller passes 1.
    if (publish == 1 && PublishesActions(*this))
        PublishAction({}, index, MA_MISSILE_LAUNCH, col, row, 0, 0);
}
