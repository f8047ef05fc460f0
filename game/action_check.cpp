// CheckActionRecord: one row of field rules per action code.
#include "action_check.h"
#include "country.h"
#include "game.h"
#include "random_pool.h"
#include "troop.h"

namespace {

// What a code's fields name; a record is refused when a named field is out of its range.
enum FieldRule : unsigned {
    SUBJECT_SLOT = 1u << 0,       // subject is a troop slot 0..999
    SUBJECT_WEAPON = 1u << 1,     // subject is a weapon id of the catalogue
    SUBJECT_BUILDING = 1u << 2,   // subject is a building index of the game
    HEX = 1u << 3,                // (small0, small1) is a hex of the map
    COUNTRIES = 1u << 4,          // small0 and small1 are countries 0..7
    NEW_TROOP = 1u << 5,          // value1 is a troop slot; value0 = PackWordPair(members, pack)
    AMOUNT = 1u << 6,             // value1 is a non-negative amount
    PATH = 1u << 7,               // the pairs are a path of map hexes
    NAME_PAIRS = 1u << 8,         // exactly 17 pairs of name bytes
    NO_PAIRS = 1u << 9,           // no pairs at all
    PLAY_ORDER = 1u << 10,        // the fields hold a play order: every country once
};

struct CodeRule {
    uint8_t firstCode;
    uint8_t lastCode;
    unsigned mailRules;
    unsigned networkRules;
};

constexpr CodeRule CODE_RULES[] = {
    {0, MA_LAST_COMMAND, SUBJECT_SLOT | HEX | PATH, SUBJECT_SLOT | HEX | PATH},
    {MA_PHASE_END, MA_PHASE_END, NO_PAIRS, NO_PAIRS},
    {MA_PRODUCE, MA_PRODUCE_IN_BUILDING, SUBJECT_WEAPON | HEX | NEW_TROOP | NO_PAIRS,
     SUBJECT_WEAPON | HEX | NEW_TROOP | NO_PAIRS},
    {MA_REPLENISH, MA_REPAIR_FLAGGED, SUBJECT_SLOT | AMOUNT | NO_PAIRS, SUBJECT_SLOT | AMOUNT | NO_PAIRS},
    {MA_DISBAND_FROM_LIST, MA_DISBAND_FROM_LIST, SUBJECT_SLOT | NO_PAIRS, SUBJECT_SLOT | NO_PAIRS},
    {MA_SURRENDER, MA_AUTO_SUPPLY, NO_PAIRS, NO_PAIRS},
    {MA_TROOP_NAME, MA_TROOP_NAME, SUBJECT_SLOT | NAME_PAIRS, SUBJECT_SLOT | NAME_PAIRS},
    // On the network a proposal carries the proposer's player id and names no country.
    {MA_DIPLOMACY, MA_DIPLOMACY, COUNTRIES | NO_PAIRS, NO_PAIRS},
    {MA_ALLIANCE_CHANGE, MA_ALLIANCE_CHANGE, COUNTRIES | NO_PAIRS, COUNTRIES | NO_PAIRS},
    {MA_TURN_ORDER, MA_TURN_ORDER, PLAY_ORDER | NO_PAIRS, PLAY_ORDER | NO_PAIRS},
    {MA_MISSILE_LAUNCH, MA_MISSILE_LAUNCH, SUBJECT_BUILDING | HEX | NO_PAIRS, SUBJECT_BUILDING | HEX | NO_PAIRS},
};

const CodeRule* FindRule(uint8_t code)
{
    for (const CodeRule& rule : CODE_RULES)
        if (code >= rule.firstCode && code <= rule.lastCode)
            return &rule;
    return nullptr;
}

bool IsSlot(int value)
{
    return value >= 0 && value < TROOP_SLOTS;
}

}  // namespace

void UnpackTurnOrder(const MailActionRecord& record, uint8_t (&order)[PLAY_ORDER_LENGTH])
{
    order[0] = static_cast<uint8_t>(record.subject & 0xFF);
    order[1] = static_cast<uint8_t>(record.subject >> 8);
    order[2] = record.small0;
    order[3] = record.small1;
    order[4] = static_cast<uint8_t>(record.value0 & 0xFF);
    order[5] = static_cast<uint8_t>((record.value0 >> 8) & 0xFF);
    order[6] = static_cast<uint8_t>(record.value1 & 0xFF);
    order[7] = static_cast<uint8_t>((record.value1 >> 8) & 0xFF);
}

bool IsValidRandomStamp(int32_t cell, int32_t orderRow)
{
    return cell >= 0 && cell < RandomPool::CELL_COUNT && orderRow >= 0 && orderRow < RandomPool::ORDER_ROWS;
}

const char* CheckActionRecord(const MailActionRecord& record, ActionSource source, const VRHCGame* game,
                              const PathPair* path)
{
    const CodeRule* rule = FindRule(record.code);
    if (!rule)
        return "unknown action code";
    unsigned rules = source == ActionSource::Mail ? rule->mailRules : rule->networkRules;
    if (!IsValidRandomStamp(record.randomCell, record.randomOrderRow))
        return "random-pool position out of range";
    if ((rules & SUBJECT_SLOT) && !IsSlot(record.subject))
        return "troop slot out of range";
    if ((rules & COUNTRIES) && (record.small0 >= COUNTRY_COUNT || record.small1 >= COUNTRY_COUNT))
        return "country out of range";
    if ((rules & NEW_TROOP) && (!IsSlot(record.value1) || HighWord(record.value0) >= ARMAMENT_PACKS ||
                                LowWord(record.value0) == 0))
        return "new troop's slot, pack or members out of range";
    if ((rules & AMOUNT) && record.value1 < 0)
        return "negative amount";
    if ((rules & NO_PAIRS) && record.pathPairs != 0)
        return "path given where the action has none";
    if ((rules & NAME_PAIRS) && record.pathPairs != TROOP_NAME_PAIRS)
        return "troop name of the wrong length";
    if (rules & PLAY_ORDER) {
        uint8_t order[PLAY_ORDER_LENGTH];
        UnpackTurnOrder(record, order);
        if (!IsPlayOrderPermutation(order))
            return "play order without every country once";
    }
    if (!game)
        return nullptr;
    if ((rules & SUBJECT_WEAPON) && !game->GetWeapon(record.subject))
        return "weapon id not in the catalogue";
    if ((rules & SUBJECT_BUILDING) && record.subject >= game->map.buildings.size())
        return "building index out of range";
    if ((rules & HEX) && !game->IsOnMap(record.small0, record.small1))
        return "hex off the map";
    if ((rules & PATH) && path)
        for (int i = 0; i < record.pathPairs; ++i)
            if (!game->IsOnMap(path[i].col, path[i].row))
                return "path hex off the map";
    return nullptr;
}
