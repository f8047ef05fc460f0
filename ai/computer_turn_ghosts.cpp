// VRHCComputerTurn: the developer's consistency report of troops, garrisons and hex occupants.
#include "computer_turn.h"
#include "think_terms.h"
#include "game.h"
#include "main_window_services.h"
#include "message_box.h"
#include "rule_option.h"
#include "text.h"
#include <cstdio>
#include <vector>

namespace {

// Cross-checks the records that say where a troop is: the troop's own record, the building
// garrisons, the hex occupants and the links between carriers and cargo. CollectGhostTroopReport
// walks the troop tables first, passing each troop to CheckTroop and from there to CheckOccupant,
// then the garrisons, then the hexes, so a link broken on one side only is still found from the
// other. Each disagreement appends one line to a shared text, and an empty text means that none
// was found. The checks only read the game. CheckGhostTroops shows the text in a message box,
// while other callers can take it as a string.
const char* NameOf(const VRHCGame& game, int country)
{
    // A damaged record can carry a country outside the table, and its report line still has to be
    // written.
    return country >= 0 && country < COUNTRY_COUNT ? game.countryTables.countries[country].name : "?";
}

// A troop standing on the map must be its hex's occupant on its layer (or its pending occupant while
// it waits in production).
void CheckOccupant(const VRHCGame& game, std::string& text, int code, int slot, const TroopRecord& troop,
                   const WeaponRecord& weapon, bool pending)
{
    // The layer comes from the weapon, because a hex keeps separate occupants per layer.
    TroopRef occupant{};
    bool found = pending ? game.GetPendingOccupant(troop.col, troop.row, weapon.layer, occupant)
                         : game.GetOccupant(troop.col, troop.row, weapon.layer, occupant);
    int country = OwnerOfCode(code);
    // Nobody on the hex and somebody else on the hex are reported differently. Slots count from 0
    // but are printed from 1, so slot 4 appears as No.5.
    if (!found) {
        AppendFormat(text, pending ? "%s国 No.%d %s (%d,%d) 生産部隊が消失!!\n" : "%s国 No.%d %s (%d,%d) 幽霊部隊!!\n",
                   NameOf(game, country), slot + 1, troop.name, troop.col, troop.row);
    } else if (occupant.code != code || occupant.slot != slot) {
        AppendFormat(text,
                   pending ? "%s国 No.%d %s (%d,%d) 生産幽霊部隊(他の生産部隊がいる,%d,%d)!!\n"
                           : "%s国 No.%d %s (%d,%d) 幽霊部隊(他の部隊がいる,%d,%d)!!\n",
                   NameOf(game, country), slot + 1, troop.name, troop.col, troop.row, occupant.code, occupant.slot + 1);
    }
}

void CheckTroop(const VRHCGame& game, std::string& text, int code, int slot)
{
    // The slot must be below GetTroopCount(code), as in the loops of CollectGhostTroopReport,
    // because the record is used without a null test.
    const TroopRecord& troop = *game.GetTroop(code, slot);
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    if (!weapon || !IsTroopInPlay(troop))
        return;
    const int country = OwnerOfCode(code);
    // A troop in production is compared with the pending occupants only, and only while RO_HOUSING
    // is off. The housing and cargo checks below do not apply to it.
    if (troop.HasFlag(TF_IN_PRODUCTION)) {
        if (!game.GetRuleOption(RO_HOUSING))
            CheckOccupant(game, text, code, slot, troop, *weapon, true);
        return;
    }
    // A troop flagged off the map has no hex to compare, but its housing and carrier links are
    // still checked.
    if (!troop.HasFlag(TF_OFF_MAP))
        CheckOccupant(game, text, code, slot, troop, *weapon, false);
    // The links below are kept by country and slot. A missile has its own code, so its slot would
    // be mistaken for that of an ordinary troop.
    if (code >= MISSILE_CODE_BASE)
        return;
    if (troop.HasFlag(TF_HOUSED)) {
        const BuildingRecord* building = game.GetBuildingAt(troop.col, troop.row);
        // Owners are stored plus 1 with 0 for nobody, so 0 is sorted out before the subtraction
        // would turn it into country -1.
        if (!building || building->owner == 0 || !game.IsAllied(country, building->owner - 1))
            AppendFormat(text, "%s国 No.%d %s (%d,%d) 中立敵対建物に収納中!!\n", NameOf(game, country), slot + 1,
                       troop.name, troop.col, troop.row);
    }
    if (troop.HasFlag(TF_CARRYING)) {
        for (int entry = 0; entry < CARRIED_ENTRIES; ++entry) {
            // Starts as the carrier's own country and is handed to GetCarriedTroop, since cargo
            // may belong to another country.
            int cargoCountry = country;
            int cargo = troop.GetCarriedTroop(entry, cargoCountry) - 1;
            // Entries are stored plus 1, so an empty entry of 0 has become -1.
            if (cargo < 0)
                continue;
            const TroopRecord* carried = game.GetTroop(cargoCountry, cargo);
            // The cargo must point back at this carrier, also plus 1: a carrier of country 2 in
            // slot 4 needs carrierCountry 3 and carrierSlot 5.
            if (!carried || carried->carrierCountry != country + 1 || carried->carrierSlot != slot + 1)
                AppendFormat(text, "%s国 No.%d %s 実際には搭載されていない部隊 (%d %s)\n", NameOf(game, country),
                           slot + 1, troop.name, cargo + 1, carried ? carried->name : "");
        }
    }
    if (troop.HasFlag(TF_BOARDED)) {
        // The same link seen from the cargo. The loop above cannot find a troop that claims a
        // carrier which does not list it.
        const TroopRecord* carrier = game.GetTroop(troop.carrierCountry - 1, troop.carrierSlot - 1);
        bool listed = carrier && carrier->CarriesTroop(country, slot, true);
        if (!listed)
            AppendFormat(text, "%s国 No.%d %s 搭乗しているが搭載されていない部隊 (%d %s)\n", NameOf(game, country),
                       slot + 1, troop.name, troop.carrierSlot, carrier ? carrier->name : "");
    }
}

} // namespace

std::string VRHCComputerTurn::CollectGhostTroopReport() const
{
    // The leading :: is needed, because the member of the same name hides the free function here.
    return ::CollectGhostTroopReport(game);
}

std::string CollectGhostTroopReport(const VRHCGame& game)
{
    std::string text;
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        const CountryRecord& record = game.countryTables.countries[other];
        // Only the troop tables of living countries are walked. The garrison and hex passes below
        // have no such filter, so leftovers of a defeated country can still turn up there.
        if (record.control == CC_OUT_OF_PLAY || record.status != CS_ALIVE)
            continue;
        for (int slot = 0; slot < game.GetTroopCount(other); ++slot)
            CheckTroop(game, text, other, slot);
        for (int slot = 0; slot < game.GetTroopCount(MISSILE_CODE_BASE + other); ++slot)
            CheckTroop(game, text, MISSILE_CODE_BASE + other, slot);
    }
    for (const BuildingRecord& building : game.map.buildings) {
        for (int entry = 0; entry < GARRISON_SLOTS; ++entry) {
            const GarrisonSlot& held = building.garrison[entry];
            // The country is stored plus 1 with 0 for a free place, but the slot is stored as it
            // is.
            if (held.country == 0)
                continue;
            int owner = held.country - 1;
            const TroopRecord* troop = game.GetTroop(owner, held.slot);
            if (!troop || !IsTroopInPlay(*troop) || !troop->HasFlag(TF_HOUSED) || troop->col != building.col ||
                troop->row != building.row)
                AppendFormat(text, "(%d,%d)建物に 幽霊収納部隊 %s国 No.%d %s 実際の位置(%d,%d)\n", building.col,
                           building.row, NameOf(game, owner), held.slot + 1, troop ? troop->name : "",
                           troop ? troop->col : -1, troop ? troop->row : -1);
            // Comparing with later places only names a pair once. Three equal entries still give
            // three lines, two from the first and one from the second.
            for (int later = entry + 1; later < GARRISON_SLOTS; ++later)
                if (building.garrison[later].country == held.country && building.garrison[later].slot == held.slot)
                    AppendFormat(text, "(%d,%d)建物において同一部隊の収納情報あり %s国 No.%d %s\n", building.col,
                               building.row, NameOf(game, owner), held.slot + 1, troop ? troop->name : "");
        }
    }
    std::vector<TroopRef> occupants;
    for (int row = 0; row < game.GetMapHeight(); ++row)
        for (int col = 0; col < game.GetMapWidth(); ++col) {
            occupants.clear();
            game.GetHexTroops(col, row, occupants);
            for (const TroopRef& occupant : occupants) {
                // A slot past the end of its table counts as a ghost and is never fetched.
                const TroopRecord* troop = occupant.slot < game.GetTroopCount(occupant.code)
                                               ? game.GetTroop(occupant.code, occupant.slot)
                                               : nullptr;
                // Only existence and activity are tested here. Whether the troop's own position
                // agrees with the hex was tested from the troop's side by CheckOccupant.
                if (!troop || !IsTroopActive(*troop))
                    AppendFormat(text, "(%d,%d)座標の部隊情報に幽霊部隊あり %s国 No.%d\n", col, row,
                               NameOf(game, OwnerOfCode(occupant.code)), occupant.slot + 1);
            }
        }
    return text;
}

void VRHCComputerTurn::CheckGhostTroops()
{
    if (!IsDreamsComeSet())
        return;
    std::string text = CollectGhostTroopReport();
    // A consistent game stays silent.
    if (!text.empty())
        ShowMessageBox(game.services.mainWindow->GetOwnerWindow(), text.c_str(), "幽霊部隊発生！", MB_OK);
}
