// RoundActivity: the positions at the round's start against the end, and the history records since.
#include "round_activity.h"
#include "game.h"
#include "history.h"
#include "rule_terms.h"
#include <cstdio>
#include <string>

namespace {

// Reports a round by comparing two states of the game. The constructor notes every troop's hex and
// the length of the history; PrintAndRestart counts the differences against the game as it now
// stands, prints them and notes the new state, so each call covers the time since the one before.
// Moves and carriage come from the hexes, the other kinds from the new history records. The order
// of the kinds is also the order of ACTIVITY_NAMES and of the printed line.
enum ActivityKind { AK_MOVED, AK_PRODUCED, AK_CAPTURED, AK_ATTACKED, AK_SUPPLIED, AK_TRANSPORTED, AK_CARRIED, AK_COUNT };
const char* const ACTIVITY_NAMES[AK_COUNT] = {"moved",    "produced",    "captured", "attacked",
                                              "supplied", "transported", "carried"};

// A ground troop aboard a carrier: its moves while aboard, or into or out of the carrier, are carriage.
bool IsCarriedGroundTroop(const VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    return troop.HasFlag(TF_BOARDED) && weapon && weapon->layer == AL_GROUND;
}

// The activity a history record counts as, or -1 for a kind the summary leaves out.
int KindOfRecord(int kind)
{
    switch (kind) {
    case HK_PRODUCED:
        return AK_PRODUCED;
    case HK_OCCUPY:
        return AK_CAPTURED;
    case HK_COMBAT:
    case HK_GROUND_ATTACK:
    case HK_MISSILE:
        return AK_ATTACKED;
    case HK_SUPPLY:
    case HK_REFILL:
        return AK_SUPPLIED;
    case HK_TRANSPORT:
        return AK_TRANSPORTED;
    default:
        return -1;
    }
}

} // namespace

RoundActivity::RoundActivity(const VRHCGame& game)
{
    historySeen = game.history ? game.history->GetCount() : 0;
    TakePositions(game);
}

void RoundActivity::TakePositions(const VRHCGame& game)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        positions[country].clear();
        aboard[country].clear();
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            // An unused slot gets NO_HEX instead of being skipped, so that the index in both lists
            // stays the slot number.
            positions[country].push_back(troop && troop->IsUsed() ? HexPoint{troop->col, troop->row} : NO_HEX);
            aboard[country].push_back(troop && troop->IsUsed() && IsCarriedGroundTroop(game, *troop));
        }
    }
}

void RoundActivity::PrintAndRestart(const VRHCGame& game)
{
    int counts[AK_COUNT][COUNTRY_COUNT] = {};
    // Slots added since the last snapshot have no earlier hex and are passed over. Only start and
    // end are compared: a troop back on its first hex has not moved.
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        for (int slot = 0; slot < game.GetTroopCount(country) && slot < static_cast<int>(positions[country].size());
             ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            const HexPoint before = positions[country][static_cast<size_t>(slot)];
            if (troop && troop->IsUsed() && !before.IsNone() && !(before == HexPoint{troop->col, troop->row})) {
                ++counts[AK_MOVED][country];
                // Carried troops are counted as moved too: "moved 5" with "carried 2" means three
                // moved by themselves. The earlier state is needed for a troop that has left its
                // carrier since.
                if (aboard[country][static_cast<size_t>(slot)] || IsCarriedGroundTroop(game, *troop))
                    ++counts[AK_CARRIED][country];
            }
        }
    const int total = game.history ? game.history->GetCount() : 0;
    // With 40 records seen and 46 now, records 40 to 45 are counted.
    for (int index = historySeen; index < total; ++index) {
        HistoryRecord record{};
        if (!game.history->GetRecord(index, record))
            continue;
        const int kind = KindOfRecord(record.kind);
        if (kind >= 0 && record.country0 < COUNTRY_COUNT)
            ++counts[kind][record.country0];
    }
    historySeen = total;
    std::string line = "  actions:";
    for (int kind = 0; kind < AK_COUNT; ++kind) {
        line += std::string(kind ? ", " : " ") + ACTIVITY_NAMES[kind];
        // A country out of play prints "-", so the position in the list stays the country number.
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            line += IsCountryActive(game.countryTables.countries[country]) ? " " + std::to_string(counts[kind][country]) : " -";
    }
    printf("%s\n", line.c_str());
    fflush(stdout);
    TakePositions(game);
}
