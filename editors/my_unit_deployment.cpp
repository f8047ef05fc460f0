// The my-unit deployment at a production hex, apart from its window.
#include "my_unit_deployment.h"
#include "building.h"
#include "game.h"
#include "troop.h"
#include "troop_ordering.h"
#include <algorithm>
#include <string>

namespace {

// Lists the stored roster entries for one hex and the current country, orders them by column and
// puts chosen ones on the map for funds. A line packs the entry number in its low 16 bits and the
// unfit mark in the top bit, so the mark moves with the line when lines are sorted or reversed.
// The constructor works out the layer masks before it marks the lines; a successful Place works
// them out again and marks lines that no longer fit. Close comes last and saves the roster if
// something was placed.
constexpr int RULE_HOUSING = 6;

std::string NameOf(const char* text, size_t size)
{
    return std::string(text, std::find(text, text + size, '\0'));
}

// A move cost of 0 closes the terrain to that move type. The type is checked against the table
// size before it indexes the costs, and missing terrain counts as closed.
bool IsPassable(const VRHCGame& game, int col, int row, const WeaponRecord& weapon)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    return terrain && weapon.moveType < TERRAIN_MOVE_TYPES && terrain->moveCost[weapon.moveType] != 0;
}

} // namespace

MyUnitDeployment::MyUnitDeployment(VRHCGame& game, int col, int row)
    : game(game), col(col), row(row), country(game.turn.state.currentCountry)
{
    ComputeLayers();
    for (int entry = 0; entry < game.GetMyUnitCapacity(); ++entry) {
        const MyUnitRecord* unit = game.GetMyUnit(entry);
        // Entry 5 is kept as 5 when it fits and as 0x80000005 when it does not.
        if (unit && unit->state == 1)
            lines.push_back(static_cast<uint32_t>(entry) | (Fits(entry) ? 0 : MY_UNIT_LINE_UNFIT));
    }
    // No column is -1, so the call below sorts instead of reversing.
    pushed = -1;
    OrderBy(0);
}

void MyUnitDeployment::ComputeLayers()
{
    allowedLayers = game.GetProductionLayers(col, row, country, 1);
    capitalLayers = game.IsNextToOwnCapital(country, col, row) ? game.GetFreeGroundLayerMask(col, row) : 0;
}

bool MyUnitDeployment::Fits(int entry)
{
    return game.CanPlaceMyUnitAt(entry, col, row, allowedLayers, capitalLayers);
}

int MyUnitDeployment::StoredCount() const
{
    int count = 0;
    for (int entry = 0; entry < game.GetMyUnitCapacity(); ++entry) {
        const MyUnitRecord* unit = game.GetMyUnit(entry);
        count += unit && unit->state == 1;
    }
    return count;
}

bool MyUnitDeployment::IsStored(int position) const
{
    if (position < 0 || position >= static_cast<int>(lines.size()))
        return false;
    const MyUnitRecord* unit = game.GetMyUnit(EntryOf(lines[static_cast<size_t>(position)]));
    return unit && unit->state == 1;
}

bool MyUnitDeployment::CanPlace(int position) const
{
    if (position < 0 || position >= static_cast<int>(lines.size()))
        return false;
    const uint32_t line = lines[static_cast<size_t>(position)];
    return !(line & MY_UNIT_LINE_UNFIT) && game.CanAffordMyUnit(country, EntryOf(line));
}

// Multiplied before dividing: a value of 300 at a rate of 150 costs 450.
int64_t MyUnitDeployment::PriceOf(int entry) const
{
    const MyUnitRecord* unit = game.GetMyUnit(entry);
    const CountryRecord* record = game.GetCountry(country);
    return unit && record ? record->marketRate * unit->GetValue() / 100 : 0;
}

// Freed entries sort last, and two of them compare equal. Columns 2 and 3 are decided by the names
// alone; the others fall back to lastField on a tie, and column 0 has no key of its own, so
// lastField decides it outright.
bool MyUnitDeployment::Less(int column, int a, int b) const
{
    const MyUnitRecord* left = game.GetMyUnit(a);
    const MyUnitRecord* right = game.GetMyUnit(b);
    const bool leftStored = left && left->state == 1;
    const bool rightStored = right && right->state == 1;
    if (leftStored != rightStored)
        return leftStored;
    if (!leftStored)
        return false;
    const WeaponRecord* leftWeapon = game.GetWeapon(left->weaponId);
    const WeaponRecord* rightWeapon = game.GetWeapon(right->weaponId);
    int64_t l = 0;
    int64_t r = 0;
    switch (column) {
    case 1:
        l = leftWeapon ? leftWeapon->weaponType : 0;
        r = rightWeapon ? rightWeapon->weaponType : 0;
        break;
    case 2:
        return lstrcmpA(NameOf(left->name, sizeof left->name).c_str(), NameOf(right->name, sizeof right->name).c_str()) < 0;
    case 3:
        return lstrcmpA(leftWeapon ? NameOf(leftWeapon->name, sizeof leftWeapon->name).c_str() : "",
                        rightWeapon ? NameOf(rightWeapon->name, sizeof rightWeapon->name).c_str() : "") < 0;
    case 4: l = left->GetMemberCount(); r = right->GetMemberCount(); break;
    case 5: l = GetExperienceRank(left->experience); r = GetExperienceRank(right->experience); break;
    case 6: l = left->fuel; r = right->fuel; break;
    case 7: l = left->GetValue(); r = right->GetValue(); break;
    default: break;
    }
    if (l != r)
        return l < r;
    return left->lastField < right->lastField;
}

void MyUnitDeployment::OrderBy(int column)
{
    if (column < 0 || column >= MY_UNIT_DEPLOY_COLUMNS)
        return;
    // Reversing keeps pushed, so a third push brings the ascending order back; in between, freed
    // entries stand first.
    if (column == pushed) {
        std::reverse(lines.begin(), lines.end());
        return;
    }
    pushed = column;
    // Marked lines turn negative as int32_t but keep their bits; EntryOf drops the mark before
    // comparing.
    std::vector<int32_t> ids(lines.begin(), lines.end());
    SelectionSortIds(ids, [this, column](const int32_t* a, const int32_t* b) {
        return Less(column, EntryOf(static_cast<uint32_t>(*a)), EntryOf(static_cast<uint32_t>(*b)));
    });
    lines.assign(ids.begin(), ids.end());
}

MyUnitPlaceResult MyUnitDeployment::Place(int position)
{
    if (position < 0 || position >= static_cast<int>(lines.size()))
        return MyUnitPlaceResult::NOTHING;
    const uint32_t line = lines[static_cast<size_t>(position)];
    if (line & MY_UNIT_LINE_UNFIT)
        return MyUnitPlaceResult::NOTHING;
    const int entry = EntryOf(line);
    // Taken before DeployMyUnit, so the charge does not depend on what that does to the entry.
    const int64_t price = PriceOf(entry);
    if (!game.CanAffordMyUnit(country, entry))
        return MyUnitPlaceResult::NO_FUNDS;
    const MyUnitRecord* unit = game.GetMyUnit(entry);
    const WeaponRecord* weapon = unit && unit->state == 1 ? game.GetWeapon(unit->weaponId) : nullptr;
    if (!weapon || weapon->GetLayer() < 0 || weapon->GetLayer() >= 6)
        return MyUnitPlaceResult::NOTHING;
    const int bit = 1 << weapon->GetLayer();
    const bool passable = IsPassable(game, col, row, *weapon);
    bool onMap = false;
    bool intoBuilding = false;
    if (allowedLayers & bit) {
        // Under this rule an allowed layer leads into a building or nowhere, with no terrain test;
        // otherwise the unit stands on the hex if the terrain lets it.
        if (game.GetRuleOption(RULE_HOUSING)) {
            const BuildingRecord* building = game.GetBuildingAt(col, row);
            intoBuilding = building && building->CanHouseTroop(country, GetWeaponDomainClass(*weapon));
        } else {
            onMap = passable;
        }
    }
    // Second chance beside the capital: layer 2 gives bit 4, which allowedLayers of 3 refuses and
    // capitalLayers of 4 accepts.
    if (!onMap && !intoBuilding && (capitalLayers & bit) && passable)
        onMap = true;
    if (!onMap && !intoBuilding)
        return MyUnitPlaceResult::NOTHING;
    if (game.DeployMyUnit(entry, col, row, intoBuilding) < 0)
        return MyUnitPlaceResult::NOTHING;
    game.SpendFunds(country, price);
    placed = true;
    ComputeLayers();
    if (!game.HasTroopRoom(country, 1) || lines.empty())
        return MyUnitPlaceResult::FINISHED;
    bool anyFits = false;
    // The loop does not stop at the first fit, because the remaining lines need their marks
    // brought up to date. Marks are set here but never removed.
    for (uint32_t& other : lines) {
        if (other & MY_UNIT_LINE_UNFIT)
            continue;
        if (Fits(EntryOf(other)))
            anyFits = true;
        else
            other |= MY_UNIT_LINE_UNFIT;
    }
    return anyFits ? MyUnitPlaceResult::PLACED : MyUnitPlaceResult::FINISHED;
}

int MyUnitDeployment::Close()
{
    // A failed save leaves the result at 1; callers learn of it through SaveFailed.
    saveFailed = placed && !game.SaveMyUnits();
    return placed ? 1 : 0;
}

std::vector<int> MyUnitDeployment::ShownEntries() const
{
    std::vector<int> entries;
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsStored(static_cast<int>(i)))
            entries.push_back(EntryOf(lines[i]));
    return entries;
}
