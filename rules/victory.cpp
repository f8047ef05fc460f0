// Game object: the victory check after a command, the fall of a defeated country's capitals, the
// elimination of a country and the small tests they share.
#include "game.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "building_fall.h"
#include <algorithm>
#include <vector>

namespace {

// A bit mask, to be tested with &, as modeBits can hold other bits beside it.
constexpr uint8_t VICTORY_MODE_ALL_REQUIRED = 0x02;

// Guards the indexing of the country tables. It also rejects -1, which this code uses for nobody.
bool IsCountryCode(int code)
{
    return code >= 0 && code < COUNTRY_COUNT;
}

// A country code as a stored owner: country + 1, or none for anything that is no country.
uint8_t OwnerOf(int country)
{
    // Country 2 becomes 3, and -1 becomes 0, the value of a building without an owner.
    return IsCountryCode(country) ? static_cast<uint8_t>(country + 1) : 0;
}

// A terrain id without a record counts as no capital.
bool IsCapitalTerrain(const VRHCGame& game, int terrainId)
{
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    return terrain && terrain->kind == TK_CAPITAL;
}

// Marks of one country's conditions in the check.
enum ConditionMark : uint8_t {
    // Has to be 0, because the table of marks is zero-initialised and relies on that meaning
    // unset.
    CM_UNSET = 0,
    CM_REQUIRED = 1,   // required and not met
    CM_MET = 2,
};

// CK_COUNT is the width of a country's row of marks, so new kinds belong before it.
enum ConditionKind { CK_BUILDING, CK_TROOP, CK_TRANSPORT, CK_COUNT };

// The announcements of one check: shown only while notices are asked for and the main window is
// shown, and the victory of only the first winner.
class Announcer {
public:
    Announcer(VRHCGame& game, bool enabled) : game(game), enabled(enabled) {}

    // With notices disabled the first test ends the call, and the main window pointer is then not
    // touched at all. Whether the window is shown is asked anew for each announcement.
    void Announce(int country, int kind)
    {
        MainWindowServices* mainWindow = game.services.mainWindow;
        if (!enabled || !mainWindow->IsShownNormally())
            return;
        mainWindow->GetMapWindow()->RunGameOverNotice(country, kind);
    }
    bool IsEnabled() const { return enabled; }
    // Called after the first victory notice of the conditions, which silences everything announced
    // later in the same check.
    void Disable() { enabled = false; }

private:
    VRHCGame& game;
    bool enabled;
};

} // namespace

bool VRHCGame::HasIntactCapital(int country) const
{
    return std::any_of(map.buildings.begin(), map.buildings.end(), [&](const BuildingRecord& building) {
        // The test for a nonzero owner matters: OwnerOf turns an invalid country into 0, which
        // would otherwise match every ownerless capital.
        return building.owner == OwnerOf(country) && building.owner != 0 && building.IsIntact() &&
               IsCapitalTerrain(*this, building.terrainId);
    });
}

// Status 1 outside production counts as in play. Unused slots and troops still being produced are
// left out.
int VRHCGame::CountTroopsInPlay(int country) const
{
    int count = 0;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        count += troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) ? 1 : 0;
    }
    return count;
}

// Counts the used slots that CountTroopsInPlay leaves out. The two add up to the used slots and
// not to GetTroopCount, as an unused slot appears in neither, and CheckVictory depends on that
// difference.
int VRHCGame::CountTroopsNotInPlay(int country) const
{
    int count = 0;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        count += troop && troop->IsUsed() && (troop->GetStatus() != 1 || troop->HasFlag(TF_IN_PRODUCTION)) ? 1 : 0;
    }
    return count;
}

// End states 1 to 99 mean won; a loss is stored as the winner's state plus 100 and so falls
// outside. Allies may share a winning state, so the current country is asked first and the lowest
// code comes after it. Returns -1 when nobody has won.
int VRHCGame::FindWinner() const
{
    auto won = [this](int country) {
        return IsCountryCode(country) && countryTables.countries[country].endState >= 1 && countryTables.countries[country].endState <= 99;
    };
    if (won(turn.state.currentCountry))
        return turn.state.currentCountry;
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (won(country))
            return country;
    return -1;
}

// Ends the game with 4 only if persons take part and none of them is alive. A game without any
// person is left running.
void VRHCGame::MarkNoLivePlayer()
{
    bool anyPerson = false;
    bool personAlive = false;
    for (const CountryRecord& record : countryTables.countries) {
        if (record.control != CC_PERSON)
            continue;
        anyPerson = true;
        personAlive = personAlive || record.status == CS_ALIVE;
    }
    if (anyPerson && !personAlive)
        turn.state.gameOver = 4;
}

// Turns each capital of the country into a large city and hands it to a new owner.
// EliminateCountry must come after it, because that method reads its heir from the owner of the
// home hex, which this one may just have changed.
void VRHCGame::DisposeCapitals(int country)
{
    if (!IsCountryCode(country))
        return;
    for (size_t index = 0; index < map.buildings.size(); ++index) {
        BuildingRecord& building = map.buildings[index];
        if (building.owner != country + 1 || !IsCapitalTerrain(*this, building.terrainId))
            continue;
        // TurnIntoLargeCity works on the building itself, and the ownership record below takes the
        // terrain both from before and after the change.
        int oldTerrain = building.terrainId;
        TurnIntoLargeCity(*this, building);

        // Anything that is no country (a building acting, no destroyer, no current country) takes nothing.
        int newOwnerCountry = -1;
        // In the missile phase the capital goes to the owner of the acting code. In the action and
        // production phases it goes to the current country, if that is active; when the falling
        // country is itself the current one, the recorded destroyer takes it instead.
        switch (turn.state.phase) {
        case FASE_MISSILE:
            newOwnerCountry = OwnerOfCode(command.actingCountry);
            break;
        case FASE_ACTION:
        case FASE_PRODUCT:
            if (turn.state.currentCountry == country)
                newOwnerCountry = victory.destroyer;
            else if (IsCountryCode(turn.state.currentCountry) && IsCountryActive(countryTables.countries[turn.state.currentCountry]))
                newOwnerCountry = turn.state.currentCountry;
            break;
        default:
            break;
        }
        // Under this rule nobody inherits, so the choice above is discarded and the city ends up
        // ownerless.
        if (GetRuleOption(RO_CAPITAL_CAPTURE_BUILDINGS))
            newOwnerCountry = -1;
        uint8_t newOwner = OwnerOf(newOwnerCountry);
        RecordBuildingOwnerChange(newOwner, building.terrainId, country + 1, building.IsIntact(), oldTerrain);
        building.owner = newOwner;
        RemoveGarrisonAndArrivals(*this, static_cast<int>(index), false, -1);
    }
}

// Passes the remaining buildings to an heir, takes troops and missiles off the map and empties
// their tables. It sets only the status; the end state is left to the callers, which store it
// before calling.
void VRHCGame::EliminateCountry(int country)
{
    if (!IsCountryCode(country))
        return;
    ClearJammingBy(country);

    int heir = -1;
    if (!GetRuleOption(RO_CAPITAL_CAPTURE_BUILDINGS)) {
        HexPoint home = GetHomeHex(country);
        const BuildingRecord* homeBuilding = IsOnMap(home.col, home.row) ? GetBuildingAt(home.col, home.row) : nullptr;
        // The heir is whoever now holds the home building. An ownerless one gives 0 - 1 = -1 and
        // so no heir, while a home hex without a building falls back to the current country.
        heir = homeBuilding ? homeBuilding->owner - 1 : turn.state.currentCountry;
        if (heir == country || !IsCountryCode(heir))
            heir = -1;   // none chosen yet, or the country itself: nobody inherits
    }
    uint8_t heirOwner = OwnerOf(heir);
    for (size_t index = 0; index < map.buildings.size(); ++index) {
        BuildingRecord& building = map.buildings[index];
        if (building.owner != country + 1)
            continue;
        building.owner = heirOwner;
        RecordBuildingOwnerChange(heirOwner, building.terrainId, country + 1, building.IsIntact(), -1);
        // Sight from the building is marked only when there is an heir to see with it.
        if (heirOwner != 0)
            MarkBuildingSight(static_cast<int>(index));
        RemoveGarrisonAndArrivals(*this, static_cast<int>(index), true, -1);
    }

    // Its troops, then its missiles in flight, leave the map and their tables.
    for (int code : {country, MISSILE_CODE_BASE + country}) {
        TroopTable& table = code == country ? troopTables.troops[country] : troopTables.missiles[country];
        // The table may have no records, and the count is capped so a wrong value cannot read past
        // the array.
        for (int slot = 0; table.records && slot < std::min(table.count, TROOP_SLOTS); ++slot) {
            TroopRecord& troop = table.records[slot];
            // Other records need no work on the map; the fill below wipes them with the rest.
            if (troop.GetStatus() != 1)
                continue;
            const WeaponRecord* weapon = GetWeapon(troop.weaponId);
            int layer = weapon ? weapon->layer : 0;
            TroopRef pending{};
            bool isTroop = code == country;
            // A troop can be tied to its hex in three ways: as occupant, in a garrison, or as a
            // pending occupant while in production. Each is undone only where the entry names this
            // code and slot, so another unit on the hex keeps its place. Missiles are looked up
            // under their own code and can only be occupants.
            if (IsOccupantOnLayer(troop.col, troop.row, layer, code, slot)) {
                SetOccupant(troop.col, troop.row, layer, 0, 0);
            } else if (isTroop && troop.HasFlag(TF_HOUSED)) {
                if (BuildingRecord* building = GetBuildingAt(troop.col, troop.row))
                    building->RemoveFromGarrison(country, slot);
            } else if (isTroop && troop.HasFlag(TF_IN_PRODUCTION) &&
                       GetPendingOccupant(troop.col, troop.row, layer, pending) && pending.code == country &&
                       pending.slot == slot) {
                SetOccupantOrPending(troop.col, troop.row, layer, 0, 0);
            }
        }
        table.count = 0;
        // Clears all slots, not only those below the old count, so nothing stale reappears when
        // the table grows again.
        if (table.records)
            std::fill(table.records.get(), table.records.get() + TROOP_SLOTS, TroopRecord{});
    }
    countryTables.countries[country].status = CS_ELIMINATED;
}

namespace {

// C. The victory conditions of the countries in play.
void CheckConditions(VRHCGame& game, Announcer& announcer, int& reason, bool& eliminatedNow)
{
    // Marks each country's conditions as required or met and names the winners. The reason and the
    // elimination flag are references, because CheckVictory goes on to use both when it looks for
    // a last surviving alliance.
    auto inPlay = [&game](int country) { return IsCountryCode(country) && IsCountryActive(game.countryTables.countries[country]); };
    CountryRecord* countries = game.countryTables.countries;
    TurnStateRecord& turnState = game.turn.state;

    // 1. A transport condition that can no longer be met.
    if (game.victory.recheckFlags & VRF_TROOP_REMOVED) {
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            if (!inPlay(country) || countries[country].victory.transportPercent == 0 ||
                game.IsTransportConditionAchievable(country))
                continue;
            // The order counts: the end state is set and the capitals are disposed of while the
            // country is still in play, and the elimination comes last.
            countries[country].endState = ES_TRANSPORT_FAILED;
            game.DisposeCapitals(country);
            game.EliminateCountry(country);
            eliminatedNow = true;
            // Replaces any reason set earlier in the check, unlike the annihilations, which keep
            // the first one.
            reason = 3;
            announcer.Announce(country, GON_TRANSPORT_IMPOSSIBLE);
        }
    }

    // 2, 3. The marks: with mode bit 0x02 every condition set is required.
    uint8_t marks[COUNTRY_COUNT][CK_COUNT] = {};
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const VictoryConditionEntry& conditions = countries[country].victory;
        // Without the mode bit the marks stay unset, so a single met condition is enough to win.
        // With it, each condition in use starts as required and blocks the victory until it is
        // marked as met.
        if (!inPlay(country) || !(conditions.modeBits & VICTORY_MODE_ALL_REQUIRED))
            continue;
        if (conditions.building)
            marks[country][CK_BUILDING] = CM_REQUIRED;
        if (conditions.troop)
            marks[country][CK_TROOP] = CM_REQUIRED;
        if (conditions.transportPercent)
            marks[country][CK_TRANSPORT] = CM_REQUIRED;
    }

    // 4. Transport.
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (countries[country].victory.transportPercent && game.IsTransportConditionMet(country))
            marks[country][CK_TRANSPORT] = CM_MET;

    // 5. Buildings at the target places.
    int placeCount = std::min(game.GetPlaceNameCount(), PLACE_NAME_SLOTS);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        int condition = countries[country].victory.building;
        if (!inPlay(country) || condition == 0)
            continue;
        bool failed = false;
        // Places without the target flag or without a building are passed over. If none is left,
        // condition 1 has nothing to fail on and counts as met.
        for (int index = 0; index < placeCount && !failed; ++index) {
            const PlaceNameRecord& place = game.map.placeNames[static_cast<size_t>(index)];
            const BuildingRecord* building = place.targetFlag ? game.GetBuildingAt(place.col, place.row) : nullptr;
            if (!building)
                continue;
            // Condition 1 needs every target building in the hands of the country or an ally, and
            // an ownerless one fails it. Condition 2 needs just one target that the country holds
            // now but did not own at the start.
            if (condition == 1) {
                failed = building->owner == 0 || !game.IsAllied(building->owner - 1, country);
            } else if (condition == 2 && building->initialOwner != country + 1 && building->owner == country + 1) {
                marks[country][CK_BUILDING] = CM_MET;
                break;
            }
        }
        if (condition == 1 && !failed)
            marks[country][CK_BUILDING] = CM_MET;
    }

    // 6. Condition troops of the countries that are not allied.
    int remaining[COUNTRY_COUNT];
    // Counted once for all countries, because the comparison below would otherwise repeat the
    // count for every pair.
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        remaining[country] = game.CountConditionTroops(country);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        int condition = countries[country].victory.troop;
        if (!inPlay(country) || condition == 0)
            continue;
        bool failed = false;
        for (int other = 0; other < COUNTRY_COUNT; ++other) {
            if (game.IsAllied(country, other))
                continue;
            int initial = turnState.destroyTargets[other];
            // Condition 2 is met by a single loss: 5 targets at the start and 4 remaining are
            // enough.
            if (condition == 2 && remaining[other] < initial) {
                marks[country][CK_TROOP] = CM_MET;
                break;
            }
            // Condition 1 needs every country that is not allied and started with targets to have
            // none left. A country that started with none cannot block it.
            if (condition == 1 && initial != 0 && remaining[other] > 0) {
                failed = true;
                break;
            }
        }
        if (condition == 1 && !failed)
            marks[country][CK_TROOP] = CM_MET;
    }

    // 7. The winners, from the current country on; a country no longer in play never wins.
    int current = IsCountryCode(turnState.currentCountry) ? turnState.currentCountry : 0;
    for (int position = 0; position < COUNTRY_COUNT; ++position) {
        // Swaps country 0 with the current one: with country 3 to move the order is 3, 1, 2, 0, 4
        // and so on. Each country is visited once, and the current one gets the only victory
        // notice if several win.
        int country = position == 0 ? current : (position == current ? 0 : position);
        if (!inPlay(country))
            continue;
        const uint8_t* mark = marks[country];
        bool anyMet = std::count(mark, mark + CK_COUNT, CM_MET) > 0;
        bool anyMissing = std::count(mark, mark + CK_COUNT, CM_REQUIRED) > 0;
        // Winning takes at least one met condition and none still required, so a country with no
        // conditions at all does not win here.
        if (!anyMet || anyMissing)
            continue;
        turnState.gameOver = 3;
        countries[country].endState = ES_WON_BY_CONDITIONS;
        if (announcer.IsEnabled()) {
            announcer.Announce(country, GON_VICTORY);
            announcer.Disable();
        }
    }
}

} // namespace

// Runs the checks in a fixed order: lost capitals, annihilation, conditions, deferred
// annihilation, spreading the result, last alliance. Each step relies on the status, end states
// and flags the earlier ones left behind, so they cannot be rearranged freely. The recheck flags
// choose which steps run, and they are only added to here, not cleared.
void VRHCGame::CheckVictory(bool showNotices)
{
    Announcer announcer(*this, showNotices);
    int reason = 0;
    bool eliminatedNow = false;
    auto inPlay = [this](int country) { return IsCountryCode(country) && IsCountryActive(countryTables.countries[country]); };
    // Disposes of the capitals before the elimination, as the heir depends on it. With keepReason
    // set, a reason found earlier in the check survives.
    auto eliminate = [&](int country, int endState, int reasonValue, bool keepReason) {
        DisposeCapitals(country);
        countryTables.countries[country].endState = static_cast<uint16_t>(endState);
        EliminateCountry(country);
        eliminatedNow = true;
        if (!keepReason || reason == 0)
            reason = reasonValue;
    };

    // A. Surrendered countries that hold no intact capital any more.
    if (victory.recheckFlags & VRF_CAPITAL) {
        bool any = false;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            // The shift binds tighter than &, so country 3 is tested against bit value 8 of the
            // mask.
            if (!inPlay(country) || !(turn.state.surrenderMask & 1 << country) || HasIntactCapital(country))
                continue;
            DisposeCapitals(country);
            countryTables.countries[country].endState = ES_LOST_CAPITAL_AFTER_SURRENDER;
            announcer.Announce(country, GON_CAPITAL_LOST);
            // The elimination takes troops off the map, so the annihilation step and the transport
            // condition have to be looked at within this same check.
            victory.recheckFlags |= VRF_TROOP_REMOVED;
            EliminateCountry(country);
            eliminatedNow = any = true;
        }
        if (any)
            reason = 1;
    }

    // B. Countries without a troop left; those whose last troops were just delivered wait for the
    // conditions.
    std::vector<int> deferred;
    if (victory.recheckFlags & VRF_TROOP_REMOVED) {
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            const CountryRecord& record = countryTables.countries[country];
            // A country whose membersAdded is 0 is exempt, however empty its table is.
            if (!inPlay(country) || record.membersAdded == 0 || CountTroopsInPlay(country) != 0)
                continue;
            // Exempt while every lost troop was lost in production, for instance 2 of 2.
            // DisbandTroop resets productionLosses to 0, which ends this exemption.
            if (record.productionLosses != 0 && record.productionLosses == record.troopsLost)
                continue;
            // Equal counts mean that every slot holds a troop that is not in play yet, so the
            // country may still receive them. An empty table compares 0 with 0 and is passed over
            // as well.
            if (GetTroopCount(country) == CountTroopsNotInPlay(country))
                continue;
            if (victory.deliveredThisMove[country] != 0) {
                // Delivering its last troops may be what fulfils the country's transport
                // condition, so it is not eliminated before the conditions have been checked.
                deferred.push_back(country);
            } else {
                announcer.Announce(country, GON_ANNIHILATED);
                eliminate(country, ES_ANNIHILATED, 2, true);
            }
            // Set for deferred countries too, not only for those eliminated at once.
            victory.recheckFlags |= VRF_TARGET;
        }
    }

    if (!program.simpleMode)
        CheckConditions(*this, announcer, reason, eliminatedNow);

    // D. The deferred countries, when nobody has won by now.
    if (turn.state.gameOver == 0) {
        for (int country : deferred) {
            // The condition check may have eliminated a deferred country already, and it must not
            // be eliminated twice.
            if (!inPlay(country))
                continue;
            announcer.Announce(country, GON_ANNIHILATED);
            eliminate(country, ES_ANNIHILATED, 2, true);
        }
    }

    // E. The winner's allies share its end state, every other country loses by it.
    if (turn.state.gameOver != 0) {
        int winner = -1;
        for (int country = 0; country < COUNTRY_COUNT && winner < 0; ++country)
            if (inPlay(country) && countryTables.countries[country].endState >= 1 && countryTables.countries[country].endState <= 99)
                winner = country;
        // Without a winner in play (the game was decided before this check) the end states stay.
        if (winner >= 0) {
            int won = countryTables.countries[winner].endState;
            for (int country = 0; country < COUNTRY_COUNT; ++country) {
                int endState = countryTables.countries[country].endState;
                // A winning state of 5 gives allies 5 and all others 105, which FindWinner no
                // longer takes for a win. Only open or plainly lost states are replaced, so a more
                // specific outcome stands.
                if (inPlay(country) && (endState == ES_OPEN || endState == ES_LOST))
                    countryTables.countries[country].endState = static_cast<uint16_t>(IsAllied(winner, country) ? won : won + 100);
            }
        }
    }

    // F. An elimination may leave one alliance alone on the map.
    if (eliminatedNow && turn.state.gameOver == 0) {
        // Every other country in play is compared with the first one found; a single country not
        // allied with it means the war goes on. With nobody left in play there is no enemy either,
        // and the game ends without a winner.
        int first = -1;
        for (int country = 0; country < COUNTRY_COUNT && first < 0; ++country)
            if (inPlay(country))
                first = country;
        bool enemyLeft = false;
        for (int country = first + 1; first >= 0 && country < COUNTRY_COUNT; ++country)
            if (inPlay(country) && !IsAllied(first, country))
                enemyLeft = true;
        if (enemyLeft) {
            bool anyPerson = false;
            bool personAlive = false;
            for (const CountryRecord& record : countryTables.countries)
                if (record.control == CC_PERSON) {
                    anyPerson = true;
                    personAlive = personAlive || record.status == CS_ALIVE;
                }
            // Enemies remain, so the game ends only when persons took part and none is alive. It
            // then carries the reason of the elimination.
            if (anyPerson && !personAlive)
                turn.state.gameOver = static_cast<uint8_t>(reason);
        } else {
            // All survivors belong to the one alliance that is left, so each of them is given the
            // win.
            for (int country = 0; country < COUNTRY_COUNT; ++country)
                if (inPlay(country))
                    countryTables.countries[country].endState = ES_WON_BY_ELIMINATION;
            turn.state.gameOver = static_cast<uint8_t>(reason);
        }
        // In this step the value 3 comes from a failed transport condition, and only then is a
        // victory announced here. FindWinner can return -1, since the game may have ended with
        // enemies still in play.
        if (turn.state.gameOver == 3) {
            int winner = FindWinner();
            if (winner >= 0)
                announcer.Announce(winner, GON_VICTORY);
        }
    }
}

