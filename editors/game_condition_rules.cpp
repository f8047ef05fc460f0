// The game-conditions dialog's alliance, pact and value checks.
#include "game_condition_rules.h"
#include "game.h"
#include "names.h"
#include "rule_option.h"
#include <cstdio>

// These rules decide who may be allied and whether a country's values can be accepted; they hold
// no state of their own. The mask functions change or read the caller's AllianceMasks and keep one
// invariant: members of a group all carry the same mask, so one member's mask describes the whole
// group. The checks read the game and return a message for the first failure or an empty string,
// so their order decides what the player sees. CollectUserWeapons stands apart and writes its
// result back to the game.
int CountBits(unsigned value)
{
    int count = 0;
    for (; value; value &= value - 1)
        ++count;
    return count;
}

// Example with three participants: 0 and 1 are allied (mask 0x03) and box 2 is checked on panel 0.
// The union 0x07 has three bits, so country 1 leaves with mask 0x02, and 0 and 2 both get 0x05.
void ApplyAllianceClick(AllianceMasks& masks, int o, int k, bool checked, int participantsAtOpening)
{
    if (o < 0 || o > 7 || k < 0 || k > 7 || o == k)
        return;
    if (checked) {
        uint8_t group = static_cast<uint8_t>(masks.mask[o] | masks.mask[k]);
        // With two participants the union is just o and k, so the loop finds nobody to remove and
        // the pair is still joined.
        if (CountBits(group) >= participantsAtOpening) {
            for (int leaving = 0; leaving < 8; ++leaving)
                if ((group & (1u << leaving)) && leaving != o && leaving != k) {
                    masks.mask[leaving] = static_cast<uint8_t>(1u << leaving);
                    group = static_cast<uint8_t>(group & ~(1u << leaving));
                    break;
                }
        }
        // The merged mask goes to every member, not only o and k, or the other members would keep
        // an outdated group.
        for (int member = 0; member < 8; ++member)
            if (group & (1u << member))
                masks.mask[member] = group;
        return;
    }
    // Clearing k=2 on panel 0 with mask 0x07 leaves 0x03 for countries 0 and 1, and 0x04 for
    // country 2.
    const uint8_t remaining = static_cast<uint8_t>(masks.mask[o] & ~(1u << k));
    masks.mask[k] = static_cast<uint8_t>(1u << k);
    for (int member = 0; member < 8; ++member)
        if (remaining & (1u << member))
            masks.mask[member] = remaining;
}

void BreakFullAlliance(AllianceMasks& masks, uint8_t participating)
{
    // This exit also guarantees that the search below finds a set bit before it reaches 8.
    if (CountBits(participating) <= 1)
        return;
    int first = 0;
    while (first < 8 && !(participating & (1u << first)))
        ++first;
    // Only participating bits count, because a mask may still name a country that is out of play.
    if (CountBits(masks.mask[first] & participating) < CountBits(participating))
        return;
    masks.mask[first] = static_cast<uint8_t>(1u << first);
    for (int other = 0; other < 8; ++other)
        if (other != first)
            masks.mask[other] = static_cast<uint8_t>(masks.mask[other] & ~(1u << first));
}

bool IsPactPossible(const AllianceMasks& masks, uint8_t participating, int a, int b)
{
    if (a == b || a < 0 || a > 7 || b < 0 || b > 7)
        return false;
    if (!(participating & (1u << a)) || !(participating & (1u << b)))
        return false;
    // Testing a's mask alone is enough as long as both members of an alliance carry each other's
    // bit.
    return !(masks.mask[a] & (1u << b));
}

std::string ValidateConditionCountries(const VRHCGame& game, const int* list, int count)
{
    const bool productionLimitRule = game.GetRuleOption(RO_PRODUCTION_LIMIT) != 0;
    // The start values lie on the passing side of the later tests, so an empty list or one with
    // only countries out of play raises no limit message.
    int smallestTroops = 1000;
    int largestTroops = 0;
    int smallestProduction = 999;
    int shortCountry = -1;
    int shortTroops = 0;
    for (int i = 0; i < count; ++i) {
        const int c = list[i];
        if (c < 0 || c > 7)
            continue;
        const CountryRecord& country = game.countryTables.countries[c];
        if (country.control == CC_OUT_OF_PLAY)
            continue;
        // This check returns from inside the loop, so a wrong share total in any listed country is
        // reported before every limit problem.
        if (!game.program.simpleMode &&
            country.compositionShares[0] + country.compositionShares[1] + country.compositionShares[2] != 100)
            return "生産割合の設定で空陸海の合計が100になるよう設定してください。";
        smallestTroops = country.troopLimit < smallestTroops ? country.troopLimit : smallestTroops;
        largestTroops = country.troopLimit > largestTroops ? country.troopLimit : largestTroops;
        const int inUse = game.CountActiveTroops(c);
        // Only the first country with too low a limit is kept. A limit of 50 with 60 active troops
        // stores 60, which the message then gives as the minimum.
        if (shortCountry < 0 && country.troopLimit < inUse) {
            shortCountry = c;
            shortTroops = inUse;
        }
        // With the rule off the value stays at 999, so the zero test further down cannot fail.
        if (productionLimitRule && country.productionLimit < smallestProduction)
            smallestProduction = country.productionLimit;
    }
    // From here all eight countries are read, not just the listed ones, since an alliance can
    // point at a country outside the list.
    for (int c = 0; c < 8; ++c) {
        const CountryRecord& country = game.countryTables.countries[c];
        if (country.control == CC_OUT_OF_PLAY)
            continue;
        for (int k = 0; k < 8; ++k)
            if ((country.allianceMask & (1u << k)) && game.countryTables.countries[k].control == CC_OUT_OF_PLAY)
                return "不参戦の陣営と同盟を結んでいます。";
    }
    // The range test comes before the shortage test, so a limit of 0 gets the range message even
    // when troops exist.
    if (largestTroops > 999 || smallestTroops == 0)
        return "部隊数制限には1～999までを指定してください。";
    if (shortCountry >= 0) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "%sは初期部隊、増援部隊で%d部隊保有しています。%d以上の部隊数を設定してください。",
                      GetSideColorName(shortCountry), shortTroops, shortTroops);
        return text;
    }
    if (smallestProduction == 0)
        return "生産数制限には1～999までを指定してください。";
    for (int c = 0; c < 8; ++c) {
        const CountryRecord& country = game.countryTables.countries[c];
        if (country.control != CC_OUT_OF_PLAY && country.status == CS_ALIVE &&
            static_cast<uint32_t>(country.fundsCap) < country.funds)
            return "軍資金上限には資金より大きい金額を設定してください。";
    }
    return {};
}

std::string CheckEnemyExists(const VRHCGame& game)
{
    int last = -1;
    unsigned participating = 0;
    for (int c = 0; c < 8; ++c)
        if (game.countryTables.countries[c].control != CC_OUT_OF_PLAY) {
            last = c;
            participating |= 1u << c;
        }
    if (last < 0)
        return {};
    // One participant is enough to test, because a group that covers everyone has the same mask in
    // each member. Participants 0, 2 and 5 give 0x25; a mask of 0x25 for country 5 fails, while
    // 0x24 leaves country 0 as an enemy. A lone participant fails too.
    const unsigned group = game.countryTables.countries[last].allianceMask | (1u << last);
    if ((group & participating) == participating)
        return "敵対国が存在していません。";
    return {};
}

// The half cycle matters only with dayNight set. A limit of 30 with a half cycle of 40 gives the
// last message.
std::string CheckTurnLimits(int turnLimit, bool dayNight, int halfCycle)
{
    if (turnLimit <= 0)
        return "ターン制限には1～999までを指定してください。";
    if (dayNight && halfCycle <= 0)
        return "昼夜ターン数を設定してください。";
    if (dayNight && halfCycle > turnLimit)
        return "昼夜ターン数に最大ターン数以上の値が設定されています。";
    return {};
}

void CollectUserWeapons(VRHCGame& game, int country, std::vector<int>& list)
{
    const ProductionTypeRecord* own = game.GetCountryProductionType(country);
    if (!own)
        return;
    // The edits go into a copy, and the game's record changes only in the final call.
    ProductionTypeRecord copy = *own;
    for (int id = WEAPON_USER_FIRST; id < 15000; ++id) {
        if (!copy.HasWeapon(id))
            continue;
        int replacement = game.FindIdenticalUserWeapon(id);
        // Zero means that no identical weapon was found here, and below that no copy could be
        // made. In that second case the weapon's bit is still cleared and nothing is appended.
        if (replacement == 0)
            replacement = game.CopyWeaponToCarriedRange(id, false);
        if (replacement != 0) {
            copy.SetWeapon(replacement, true);
            // A found weapon is appended just like a new copy, with no test for an id already in
            // the list.
            list.push_back(replacement);
        }
        copy.SetWeapon(id, false);
    }
    game.SetCountryProductionType(country, copy);
}
