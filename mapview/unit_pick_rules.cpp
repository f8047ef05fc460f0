// Which rows of the unit selection dialog may be chosen and which offer their cargo.
#include "game.h"
#include "map_commands.h"

namespace {

// Answers three questions about a row of the unit list: whether it may be chosen in a given mode,
// whether it offers a cargo list, and what that list holds. An entry packs a kind in its low word
// (a country code or a special code) and a slot or other value in its high word. The acting troop
// of the current command is kept out in carrier mode, both by HasPickArrow and by
// ListCargoEntries, so no arrow leads to a list emptied by that exclusion.
bool IsGrouped(const VRHCGame& game, int code, int slot)
{
    return code == ClickingCountry(game) && game.IsTroopInGroup(code, slot);
}

} // namespace

int GetPickStatusWidth(const VRHCGame& game)
{
    return game.GetRuleOption(45) ? 67 : 25;
}

bool IsPickEntryEnabled(const VRHCGame& game, int mode, int32_t entry)
{
    int kind = LowWord(entry);
    int value = HighWord(entry);
    // Missile codes count as troops here, so PK_GROUP has to cut them out again with its kind <
    // MISSILE_CODE_BASE test.
    bool troop = (kind >= 0 && kind <= 8) || (kind >= MISSILE_CODE_BASE && kind < MISSILE_CODE_BASE + COUNTRY_COUNT);
    switch (mode) {
    case PK_TARGET:
    case PK_REARM_SOURCE: return kind != PICK_HEADER;
    case PK_FOLLOW_TARGET: return kind == PICK_HEX || (kind >= 0 && kind < COUNTRY_COUNT && !IsGrouped(game, kind, value));
    case PK_SELECT:
        if (kind >= 0 && kind <= 8)
            return true;
        if (kind == PICK_BUILDING) {
            const BuildingRecord* building = const_cast<VRHCGame&>(game).GetBuilding(value);
            // A building's owner is stored as country + 1: clicking country 2 matches owner 3.
            return game.turn.state.phase == FASE_ACTION && building && building->owner == ClickingCountry(game) + 1 &&
                   building->IsIntact() && building->GetLaunchWeaponId() > 0 && building->launchesLeft > 0;
        }
        return false;
    case PK_GROUP: return troop && kind < MISSILE_CODE_BASE && !IsGrouped(game, kind, value);
    case PK_CARRIER: {
        // A troop cannot board itself, so the acting troop's own row stays disabled.
        if (!troop || (kind == game.command.actingCountry && value == game.command.actingSlot))
            return false;
        const TroopRecord* carrier = game.GetTroop(kind, value);
        return carrier && carrier->CanLoadTroopAnyHangar(game.command.actingCountry, game.command.actingSlot, kind, value);
    }
    default: return false;
    }
}

bool HasPickArrow(const VRHCGame& game, int mode, int32_t entry)
{
    int kind = LowWord(entry);
    int value = HighWord(entry);
    if (mode == PK_TARGET || mode == PK_GROUP || kind >= 8 || kind < 0 || kind != ClickingCountry(game))
        return false;
    const TroopRecord* troop = game.GetTroop(kind, value);
    if (!troop || !troop->HasFlag(TF_CARRYING))
        return false;
    // Outside carrier mode the carrying flag is enough. In carrier mode some cargo other than the
    // acting troop must be found.
    if (mode != PK_CARRIER)
        return true;
    for (int i = 0; i < 8; ++i) {
        int country = kind;   // a civilian entry names its own
        // Carried troops are numbered from 1: a result of 5 is slot 4, and 0, an empty place,
        // becomes -1.
        int slot = troop->GetCarriedTroop(i, country) - 1;
        if (slot >= 0 && !(slot == game.command.actingSlot && country == game.command.actingCountry))
            return true;
    }
    return false;
}

std::vector<int32_t> ListCargoEntries(const VRHCGame& game, int mode, int32_t entry)
{
    std::vector<int32_t> out;
    const TroopRecord* troop = game.GetTroop(LowWord(entry), HighWord(entry));
    // An entry without a troop record ends the loop at once and yields an empty list.
    for (int i = 0; troop && i < 8; ++i) {
        int country = LowWord(entry);   // a civilian entry names its own
        int slot = troop->GetCarriedTroop(i, country) - 1;
        if (slot < 0 || (mode == PK_CARRIER && country == game.command.actingCountry && slot == game.command.actingSlot))
            continue;
        out.push_back(MakePickEntry(country, slot));
    }
    return out;
}
