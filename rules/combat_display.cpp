// Showing a fight: who sees it, the map effects, the combat animation or panel, and the write-back of
// the blast victims that the display leaves to the end.
#include "clash_view_units.h"
#include "combat_display.h"
#include "combat_internal.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "names.h"
#include "thread.h"
#include <algorithm>

namespace {

// Shows a fight whose results are already known and writes the blast losses into the troops.
// ShowAndSettleFight leads: it decides whether to show the fight, takes a boarded defender off its
// carrier, runs the display for the current viewpoint, settles the victims still open and boards
// the defender again. The two sides are read from game.combatPair, while the Engagement carries
// the victims and the carrier's place from step to step. A victim's handled flag keeps the map
// animation and the later settlement from both applying its losses.
constexpr int EVENT_MISFIRE = 5;        // the event notice "誤射が発生しました。"
// The turn thread notices the end of the display, or a stop request, up to about this long after
// it happens.
constexpr DWORD FIGHT_POLL_MS = 100;

// FillSide points a record here until it finds an animation record, so record.unit is never null.
const ClashViewUnitRecord zeroUnitRecord{};

// What one country sees of the fight. revealedByBlastOnly marks a target that counts as seen just
// because the local player's troops were hit by the blast; the map effects then run but the fight
// view stays closed.
struct FightView {
    int viewer = -1;
    bool attackerSeen = false;
    bool targetSeen = false;
    bool revealedByBlastOnly = false;
};

MapWindowServices& MapWindow(const VRHCGame& game)
{
    return *game.services.mainWindow->GetMapWindow();
}

bool IsMainWindowHidden(const VRHCGame& game)
{
    // A missing window handle counts as not hidden, so it does not by itself suppress the fight.
    HWND window = game.services.mainWindow->GetOwnerWindow();
    return window && (!IsWindowVisible(window) || IsIconic(window));
}



// Step 12: a fight is shown to everyone with FightOfAll, else only where a person here takes part.
bool IsFightShown(const VRHCGame& game, const Engagement& fight)
{
    const CombatPairRecord& pair = game.combatPair;
    // Against a building or an empty hex side 1 has no unit, so without fightOfAll the attacker's
    // country alone decides.
    bool concerned = game.settings.fightOfAll || game.IsPlayerCountry(pair.sides[0].country) ||
                     (pair.HasUnit(1) && game.IsPlayerCountry(pair.sides[1].country));
    return concerned && !IsMainWindowHidden(game) && !fight.hiddenMisfire;
}

bool IsSideSeen(const VRHCGame& game, int side, int viewer)
{
    const CombatPairRecord& pair = game.combatPair;
    const CombatSideRecord& record = pair.sides[side];
    // A side without a unit has nothing to spot and counts as seen. Otherwise allies of the
    // attacker see the target, and anyone else must have spotted the troop at the hex stored in
    // the pair.
    if (!pair.HasUnit(side))
        return true;
    if (record.isTarget && game.IsAllied(viewer, pair.sides[0].country))
        return true;
    return game.IsTroopSpottedAt(viewer, record.code, record.slot, record.col, record.row);
}

FightView ViewOf(const VRHCGame& game, const Engagement& fight, int viewer)
{
    const CombatPairRecord& pair = game.combatPair;
    FightView view;
    view.viewer = viewer;
    view.attackerSeen = IsSideSeen(game, 0, viewer);
    // A building is judged by the ground troop on its hex: with none there it counts as seen,
    // otherwise that troop must be spotted by the viewer.
    if (pair.IsBuildingSide(1)) {
        TroopRef occupant{};
        view.targetSeen = !game.GetOccupant(pair.sides[1].col, pair.sides[1].row, AL_GROUND, occupant) ||
                          game.IsTroopSpottedAt(viewer, occupant.code, occupant.slot, pair.sides[1].col,
                                                pair.sides[1].row);
    } else {
        view.targetSeen = IsSideSeen(game, 1, viewer);
    }
    // In a remote match, an unseen attack on a hex without a unit would otherwise pass unnoticed
    // by a player whose own troops it hits, so one victim of the local country is enough to reveal
    // the target.
    if (!view.attackerSeen && !pair.HasUnit(1) && IsRemoteMatch(game)) {
        int local = game.GetLocalPlayerCountry();
        view.targetSeen = std::any_of(fight.victims.begin(), fight.victims.end(),
                                      [&](const BlastVictim& victim) { return victim.code == local; });
        view.revealedByBlastOnly = view.targetSeen;
    }
    return view;
}

// Fills the record for one displayed side with the data of sourceSide; the two differ when the
// attacker is repeated for a target without a unit. The shown flag affects the country field
// alone: weapon, names, members and strengths are filled in either way.
void FillSide(const VRHCGame& game, int side, int sourceSide, bool shown, FightSideRecord& record)
{
    const CombatPairRecord& pair = game.combatPair;
    const CombatSideRecord& source = pair.sides[sourceSide];
    record = {};
    const TroopRecord* troop = pair.HasUnit(sourceSide) ? game.GetTroop(source.code, source.slot) : nullptr;
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    record.country = shown ? source.country : HIDDEN_FIGHT_SIDE;
    record.weaponSlot = -1;
    record.unit = &zeroUnitRecord;
    if (weapon) {
        record.weaponType = weapon->GetWeaponTypeWithForm(true);
        record.weaponId = weapon->id;
        record.layer = weapon->layer;
        record.weaponName = weapon->name;
        record.troopName = troop->name;
        record.weaponTypeName = GetWeaponTypeName(weapon->weaponType);
        // An armament slot outside the weapon's table leaves weaponSlot at -1 and the armament
        // unset, instead of indexing past the end.
        if (source.armamentSlot >= 0 && source.armamentSlot < WEAPON_SLOTS) {
            record.weaponSlot = source.armamentSlot;
            record.armament = &weapon->GetSlot(source.armamentSlot);
        }
        // A weapon the animation has no record for fights with a zeroed one.
        ClashViewUnitRecord* unit = game.clashViewUnits ? game.clashViewUnits->GetRecord(weapon->id) : nullptr;
        if (unit)
            record.unit = unit;
    }
    record.terrainId = game.GetEffectiveTerrainId(source.col, source.row);
    record.membersBefore = pair.CountMembersBefore(sourceSide);
    record.membersAfter = pair.CountMembersAfter(sourceSide);
    record.strengthBefore = pair.StrengthBefore(game, sourceSide);
    record.strengthAfter = pair.StrengthAfter(game, sourceSide);
    // Criticals and hits belong to the real side. When the attacker is repeated as side 1, they
    // keep their cleared values rather than being reported twice.
    if (side == sourceSide) {
        record.critical = game.combat.criticalHit[side];
        record.hits = game.combat.hits[side];
    }
    record.firstStrike = game.combat.firstStrike;
    record.night = game.IsNightTurn() ? 1 : 0;
}

void ShowFightRecords(VRHCGame& game, const Engagement& fight, const FightView& view)
{
    // One fight is shown at a time; the records outlive a wait that a stop request cut short.
    static FightSideRecord records[2];
    FillFightRecords(game, fight, view.attackerSeen, view.targetSeen, records);
    // The turn thread hands the records to the main window by a message and waits, while any other
    // caller runs the combat host directly.
    if (game.command.onTurnThread)
        PlayFightFromTurnThread(game, records);
    else
        game.services.combatDisplay->RunCombatHost(records);
}

void ExplodeAt(MapWindowServices& map, bool seen, int col, int row)
{
    if (seen)
        map.AnimateExplosionAtHex(col, row, 1, 0);
}

// With MapOnBombAnim: the blast, the explosions, and the blast victims settled and removed here.
void AnimateOnMap(VRHCGame& game, Engagement& fight, const FightView& view, MapWindowServices& map)
{
    const CombatPairRecord& pair = game.combatPair;
    const CombatSideRecord& attacker = pair.sides[0];
    const CombatSideRecord& defender = pair.sides[1];
    if (fight.blast)
        map.AnimateAreaEffect(defender.col, defender.row);
    map.RedrawHex(defender.col, defender.row);
    for (const BlastVictim& victim : fight.victims)
        if (const TroopRecord* troop = game.GetTroop(victim.code, victim.slot))
            map.RedrawHex(troop->col, troop->row);
    // A self-destructing attacker explodes even if the member count after the fight is not zero.
    if (pair.HasUnit(0) && (pair.CountMembersAfter(0) == 0 || pair.selfDestruct))
        ExplodeAt(map, view.attackerSeen, attacker.col, attacker.row);
    if (pair.HasUnit(1) && pair.CountMembersAfter(1) == 0)
        ExplodeAt(map, view.targetSeen, defender.col, defender.row);
    if (fight.misfire && !fight.blast)
        map.AnimateShotAtHex(defender.col, defender.row, 0, 0);
    for (BlastVictim& victim : fight.victims) {
        TroopRecord* troop = game.GetTroop(victim.code, victim.slot);
        if (!troop)
            continue;
        // Position and sighting are taken before the removal, because the explosion below still
        // needs them once the troop is gone.
        int col = troop->col;
        int row = troop->row;
        bool seen = game.IsTroopSpottedAt(view.viewer, victim.code, victim.slot, col, row);
        // Clamping guards the byte array: a result of -3 would be stored as 0 instead of wrapping
        // to 253.
        for (int i = 0; i < COMBAT_MEMBERS; ++i)
            troop->members[i] = static_cast<uint8_t>(std::clamp<int>(victim.membersAfter[i], 0, 255));
        map.RedrawHex(col, row);
        if (victim.destroyed) {
            RemoveFromMap(game, victim.code, victim.slot, false);
            ExplodeAt(map, seen, col, row);
        }
        victim.handled = true;
    }
}

// Step 14: what the viewer sees of the fight.
void Display(VRHCGame& game, Engagement& fight, int viewer)
{
    const CombatPairRecord& pair = game.combatPair;
    FightView view = ViewOf(game, fight, viewer);
    // When neither side is seen nothing is drawn, and the victims stay unhandled for
    // SettleBlastVictims.
    if (!view.attackerSeen && !view.targetSeen)
        return;
    const EnvironmentSettings& settings = game.settings;
    MapWindowServices& map = MapWindow(game);
    const CombatSideRecord& attacker = pair.sides[0];
    const CombatSideRecord& defender = pair.sides[1];
    if (settings.mapOnBombAnim || settings.movingFight) {
        // An unseen end is replaced by NO_HEX_COORDINATE, so the effect does not reveal where that
        // side stands. A misfire drops the target end even when the target is seen.
        int fromCol = view.attackerSeen ? attacker.col : NO_HEX_COORDINATE;
        int fromRow = view.attackerSeen ? attacker.row : NO_HEX_COORDINATE;
        bool toSeen = view.targetSeen && !fight.misfire;
        map.AnimateTwoHexEffect(fromCol, fromRow, toSeen ? defender.col : NO_HEX_COORDINATE,
                                 toSeen ? defender.row : NO_HEX_COORDINATE);
    }
    if (fight.misfire && settings.showSwerve)
        game.services.mainWindow->RunEventNotice(EVENT_MISFIRE, attacker.country, 0);
    // The fight view needs a ground attack or a unit on the target side. FightOnReal then chooses
    // between the full animation and the simple panel.
    if (settings.showFight && (fight.groundAttack || pair.HasUnit(1)) && !view.revealedByBlastOnly) {
        if (settings.fightOnReal)
            ShowFightRecords(game, fight, view);
        else
            game.services.combatDisplay->RunSimpleCombatPanel();
    }
    // Comes after the fight view because it already changes the troops, writing the victims' new
    // members and taking destroyed ones off the map.
    if (map.IsPresent() && settings.mapOnBombAnim)
        AnimateOnMap(game, fight, view, map);
}

// Step 13: a boarded defender leaves its carrier while blast victims are removed, so that removing a
// destroyed carrier does not take it along.
void TakeDefenderOffCarrier(VRHCGame& game, Engagement& fight)
{
    const CombatSideRecord& defender = game.combatPair.sides[1];
    TroopRecord* troop = game.combatPair.HasUnit(1) ? game.GetTroop(defender.code, defender.slot) : nullptr;
    // Without blast victims no carrier can be removed by the settling steps, so the defender may
    // stay on board.
    if (!troop || fight.victims.empty() || !troop->HasFlag(TF_BOARDED) || troop->carrierSlot == 0)
        return;
    // Both carrier fields are stored one higher than the index, so carrierSlot 5 means slot 4. A
    // carrierCountry of 0 means the carrier belongs to the defender's own country.
    int carrierCode = troop->carrierCountry != 0 ? troop->carrierCountry - 1 : defender.country;
    TroopRecord* carrier = game.GetTroop(carrierCode, troop->carrierSlot - 1);
    if (!carrier)
        return;
    for (int entry = 0; entry < CARRIED_ENTRIES; ++entry) {
        int country = carrierCode;
        // Slot numbers repeat between countries, so the country must match too. The carried slot
        // is compared with one added: defender slot 4 matches the value 5.
        if (carrier->GetCarriedTroop(entry, country) == defender.slot + 1 && country == defender.country) {
            carrier->ClearCarriedTroop(entry);
            troop->flags = static_cast<uint16_t>(troop->flags & ~TF_BOARDED);
            // Keeps the exact place on the carrier, so that PutDefenderBack can restore the same
            // entry.
            fight.carrierCode = carrierCode;
            fight.carrierSlot = troop->carrierSlot - 1;
            fight.carrierEntry = entry;
            return;
        }
    }
}

// Step 16: the defender boards again when its carrier survived.
void PutDefenderBack(VRHCGame& game, const Engagement& fight)
{
    const CombatSideRecord& defender = game.combatPair.sides[1];
    // A negative carrierEntry means nobody was taken off, so there is nothing to restore.
    TroopRecord* carrier = fight.carrierEntry >= 0 ? game.GetTroop(fight.carrierCode, fight.carrierSlot) : nullptr;
    TroopRecord* troop = game.GetTroop(defender.code, defender.slot);
    // Either troop may have been destroyed meanwhile. If the carrier is gone, the surviving
    // defender stays unboarded.
    if (!carrier || !carrier->IsUsed() || !troop || !troop->IsUsed())
        return;
    // Civilian troops are entered through their own setter, since the plain one receives a slot
    // without any country.
    if (defender.country == CIVILIAN_COUNTRY)
        carrier->SetCarriedCivilianTroop(fight.carrierEntry, defender.slot);
    else
        carrier->SetCarriedTroop(fight.carrierEntry, defender.slot);
    troop->flags |= TF_BOARDED;
}

// Step 15: blast victims the display left alone are settled now.
void SettleBlastVictims(VRHCGame& game, Engagement& fight)
{
    for (BlastVictim& victim : fight.victims) {
        if (victim.handled)
            continue;
        TroopRecord* troop = game.GetTroop(victim.code, victim.slot);
        if (!troop)
            continue;
        if (victim.destroyed) {
            // The last argument tells whether the victim is the acting troop; the removal in
            // AnimateOnMap passes false there.
            RemoveFromMap(game, victim.code, victim.slot, IsActingTroop(game, victim.code, victim.slot));
        } else {
            for (int i = 0; i < COMBAT_MEMBERS; ++i)
                troop->members[i] = static_cast<uint8_t>(std::clamp<int>(victim.membersAfter[i], 0, 255));
        }
        victim.handled = true;
    }
}

} // namespace

void FillFightRecords(const VRHCGame& game, const Engagement&, bool attackerSeen, bool defenderSeen,
                      FightSideRecord (&records)[2])
{
    const CombatPairRecord& pair = game.combatPair;
    int viewer = game.turn.state.viewpointCountry;
    FillSide(game, 0, 0, attackerSeen, records[0]);
    if (!pair.HasUnit(1)) {
        FillSide(game, 1, 0, false, records[1]);   // a building or an empty hex: the attacker again, hidden
        return;
    }
    // The defender must pass two tests, the caller's sighting and visibility to the current
    // viewpoint, while the attacker's record relies on the sighting alone.
    bool visible = defenderSeen && game.IsTroopVisibleTo(viewer, pair.sides[1].code, pair.sides[1].slot);
    FillSide(game, 1, 1, visible, records[1]);
}

// Only the address of the records travels in the message, so the caller must keep the array alive
// even after this returns early; ShowFightRecords passes a static one for that reason.
void PlayFightFromTurnThread(VRHCGame& game, const FightSideRecord (&records)[2])
{
    MainWindowServices* main = game.services.mainWindow;
    // The main window sets the flag when the fight has been shown; it stays valid if the wait is cut short.
    static volatile LONG done;
    // Must precede the post: a value left from the previous fight would end the wait at once.
    InterlockedExchange(&done, 0);
    main->SetFightDoneFlag(&done);
    // If the message cannot be posted nobody will set the flag, so it is withdrawn and the wait
    // skipped.
    if (!main->PostRequest(UM_MAIN_PLAY_FIGHT, reinterpret_cast<WPARAM>(records), game.settings.playSe)) {
        main->SetFightDoneFlag(nullptr);
        return;
    }
    // Exchanging 0 for 0 reads the flag atomically without changing it.
    while (InterlockedCompareExchange(&done, 0, 0) == 0) {
        // A stop or released hand-offs must end the wait, or the turn thread could hang on a
        // window that no longer answers. The flag is withdrawn first.
        if (game.handOffs.IsReleased() || (game.turn.thread && game.turn.thread->IsStopRequested())) {
            main->SetFightDoneFlag(nullptr);
            return;
        }
        Sleep(FIGHT_POLL_MS);
    }
}

void ShowAndSettleFight(VRHCGame& game, Engagement& fight)
{
    int viewer = game.turn.state.viewpointCountry;
    fight.shown = IsFightShown(game, fight);
    // Runs for hidden fights too, because their blast victims are removed all the same.
    TakeDefenderOffCarrier(game, fight);
    if (fight.shown && viewer >= 0 && viewer < COUNTRY_COUNT)
        Display(game, fight, viewer);
    // Has to stand between taking the defender off and putting it back: only then is it known
    // whether the carrier survived.
    SettleBlastVictims(game, fight);
    PutDefenderBack(game, fight);
    // Step 17: the level changes of the surviving blast victims.
    for (const BlastVictim& victim : fight.victims)
        if (const TroopRecord* troop = game.GetTroop(victim.code, victim.slot))
            game.ShowLevelChange(victim.code, victim.slot, troop->col, troop->row, victim.experienceBefore,
                                 victim.experienceAfter, false);
}
