// Game object: access to the troop tables, the rules and the relations between countries.
#include "game.h"
#include "interface_graphics.h"

namespace {

// Gives bounds-checked access to troops, rules, countries, alliances, fonts and interface
// pictures. An index outside its range yields null, 0 or false instead of a read beyond the table,
// so callers test pointers before use. Troop codes are sorted by TroopId into country troops and
// missiles, which live in separate tables.
bool IsTroopSlot(int slot)
{
    return slot >= 0 && slot < TROOP_SLOTS;
}

} // namespace

// Shares the const version's checks; casting const away is allowed because this object is itself
// not const.
TroopRecord* VRHCGame::GetTroop(int code, int slot)
{
    return const_cast<TroopRecord*>(static_cast<const VRHCGame*>(this)->GetTroop(code, slot));
}

const TroopRecord* VRHCGame::GetTroop(int code, int slot) const
{
    // The slot is checked against the table's capacity, not its count, so a slot past the count
    // still returns a record.
    if (!IsTroopSlot(slot))
        return nullptr;
    TroopId id{code, slot};
    const TroopTable* table = nullptr;
    if (id.IsCountryTroop())
        table = &troopTables.troops[code];
    else if (id.IsMissile())
        table = &troopTables.missiles[id.Country()];
    if (!table || !table->records)
        return nullptr;
    return &table->records[slot];
}

int VRHCGame::GetTroopCount(int code) const
{
    TroopId id{code, 0};
    if (id.IsCountryTroop())
        return troopTables.troops[code].count;
    if (id.IsMissile())
        return troopTables.missiles[id.Country()].count;
    return 0;
}

const TroopRecord* VRHCGame::GetCampaignPoolTroop(int index) const
{
    if (!campaign.pool || index < 0 || index >= TROOP_SLOTS)
        return nullptr;
    return &campaign.pool[index];
}

const LostTroopRecord* VRHCGame::GetLostTroop(int country, int index) const
{
    if (country < 0 || country >= COUNTRY_COUNT || index < 0 || index >= LOST_TROOP_ENTRIES ||
        !troopTables.lostTroops[country])
        return nullptr;
    return &troopTables.lostTroops[country][index];
}

int VRHCGame::GetRuleOption(int option) const
{
    if (option < 0 || option >= RULE_OPTIONS)
        return 0;
    return rules.options[option];
}

CountryRecord* VRHCGame::GetCountry(int country)
{
    return country >= 0 && country < COUNTRY_COUNT ? &countryTables.countries[country] : nullptr;
}

bool VRHCGame::IsAllied(int a, int b) const
{
    if (a == b)
        return true;
    if (a < 0 || a >= COUNTRY_COUNT || b < 0 || b >= COUNTRY_COUNT)
        return false;
    // Shifting binds tighter than &, so this picks bit b: mask 6 with b = 2 gives 1. Only a's mask
    // is read, so the answer is mutual only if both masks agree.
    return (countryTables.countries[a].allianceMask >> b & 1) != 0;
}

int VRHCGame::GetAllianceMask(int country) const
{
    return country >= 0 && country < COUNTRY_COUNT ? countryTables.countries[country].allianceMask : 0;
}

HFONT VRHCGame::GetFont(int index) const
{
    return index >= 0 && index < GAME_FONT_COUNT ? services.graphics->GetFont(index) : nullptr;
}

qfCBitmap* VRHCGame::GetInterfaceBitmap(int slot) const
{
    return slot >= 0 && slot < INTERFACE_BITMAP_COUNT ? services.graphics->GetBitmap(slot) : nullptr;
}
