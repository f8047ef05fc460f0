// Game object: relations, troop counts, place names and targets, scenario texts and pictures, the
// production and troop lists, and the troops of a loaded game measured against the weapon data.
#include "game.h"
#include "troop_visit.h"
#include "bitmap.h"
#include "error.h"
#include "thread.h"
#include "troop_ordering.h"
#include <algorithm>
#include <cstring>

namespace {

// Answers questions about the game's state and rebuilds the lists derived from it. The relation
// and count queries check the country number before indexing the tables, and walks over troops go
// through ForEachUsedTroop or a clamped slot count. BuildProductionList and BuildSortedTroopList
// refill vectors in the shared lists block, and SortProductionList then reorders what the former
// left there. The last group fits the troops of a game to the current weapon records and looks for
// a weapon with the same data as another, comparing records byte by byte.
bool IsCountry(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// The scenario's nine text fields, in record order; three layout bytes follow them.
const int scenarioTextFields[] = {24, 42, 4802, 62, 4802, 562, 902, 62, 4802};

// Two texts agree over the length of the shorter one.
bool SubNamesAgree(const char* a, const char* b, size_t size)
{
    // strnlen keeps the read inside fields without a terminator. "AB" agrees with "ABC", and an
    // empty text agrees with every other.
    size_t length = std::min(strnlen(a, size), strnlen(b, size));
    return memcmp(a, b, length) == 0;
}

} // namespace

// ---- relations and counts ----

bool VRHCGame::HasNonAggressionPact(int a, int b) const
{
    // The shift binds tighter than the &, so this tests bit b of a's mask: with mask 8, only
    // country 3 has a pact. b's own mask is not consulted, and a number out of range has no pact.
    return IsCountry(a) && IsCountry(b) && (countryTables.countries[a].pactMask >> b & 1) != 0;
}

// Whoever is neither ally nor pact partner is an enemy; there is no neutral result.
bool VRHCGame::IsEnemy(int a, int b) const
{
    return !IsAllied(a, b) && !HasNonAggressionPact(a, b);
}

int VRHCGame::CountActiveTroops(int country) const
{
    int count = 0;
    // The clamp keeps a stored count below zero or above TROOP_SLOTS from driving the loop past
    // the slots; a number that is no country counts as zero.
    int slots = IsCountry(country) ? std::clamp(GetTroopCount(country), 0, TROOP_SLOTS) : 0;
    for (int slot = 0; slot < slots; ++slot)
        count += GetTroop(country, slot)->IsUsed() ? 1 : 0;
    return count;
}

int VRHCGame::CountDeployedTroops(int country) const
{
    int count = 0;
    int slots = IsCountry(country) ? std::clamp(GetTroopCount(country), 0, TROOP_SLOTS) : 0;
    // Status 1 is a different test from the IsUsed of CountActiveTroops, so the two totals can
    // differ.
    for (int slot = 0; slot < slots; ++slot)
        count += GetTroop(country, slot)->GetStatus() == 1 ? 1 : 0;
    return count;
}

int VRHCGame::CountDeployedMembers(int country) const
{
    int members = 0;
    int slots = IsCountry(country) ? std::clamp(GetTroopCount(country), 0, TROOP_SLOTS) : 0;
    for (int slot = 0; slot < slots; ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        members += troop->GetStatus() == 1 ? troop->GetMemberCount() : 0;
    }
    return members;
}

// A number that is no country gets 200 slots; BuildSortedTroopList relies on this for its extra
// list at COUNTRY_COUNT.
int VRHCGame::GetTroopSlotCount(int country) const
{
    if (!IsCountry(country))
        return 200;
    return std::min<int>(countryTables.countries[country].troopLimit, TROOP_SLOTS);
}

bool VRHCGame::AreTroopWeaponsKnown() const
{
    // Stays true when no troop is in use; one troop with a missing or unavailable weapon makes it
    // false.
    bool known = true;
    ForEachUsedTroop(*this, [&](int, int, const TroopRecord& troop) {
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        if (!weapon || weapon->available == 0)
            known = false;
    });
    return known;
}

// ---- place names and targets ----

int VRHCGame::GetPlaceNameCount() const
{
    // Searching from the end gives the highest used index plus one, not the number of names: with
    // slots 0 and 4 used the result is 5.
    for (int index = PLACE_NAME_SLOTS - 1; index >= 0; --index) {
        if (IsPlaceNameUsed(index))
            return index + 1;
    }
    return 0;
}

void VRHCGame::ClearPlaceNames()
{
    // Zeroing the records frees the slots, because a slot counts as used when its name's first
    // byte is not zero.
    if (map.placeNames)
        memset(map.placeNames.get(), 0, PLACE_NAME_SLOTS * sizeof(PlaceNameRecord));
}

bool VRHCGame::IsPlaceNameUsed(int index) const
{
    return map.placeNames && index >= 0 && index < PLACE_NAME_SLOTS && map.placeNames[index].name[0] != '\0';
}

// Fills the lowest free slot and returns its index, or -1 when the table is full or absent. A
// place with an empty name leaves its slot counted as free, so the next call overwrites it.
int VRHCGame::AddPlaceName(const PlaceNameRecord& place)
{
    for (int index = 0; map.placeNames && index < PLACE_NAME_SLOTS; ++index) {
        if (!IsPlaceNameUsed(index)) {
            map.placeNames[index] = place;
            return index;
        }
    }
    return -1;
}

// Appends without clearing the vector or removing duplicates, so a hex that is both a flagged
// place and a flagged troop's position appears twice.
void VRHCGame::CollectTargetHexes(std::vector<HexPoint>& hexes) const
{
    for (int index = 0; index < PLACE_NAME_SLOTS; ++index) {
        if (IsPlaceNameUsed(index) && map.placeNames[index].targetFlag == 1)
            hexes.push_back({map.placeNames[index].col, map.placeNames[index].row});
    }
    // Adds where the troop stands; CollectTransportTargetHexes adds where its transport is headed
    // instead.
    ForEachUsedTroop(*this, [&](int, int, const TroopRecord& troop) {
        if (troop.conditionFlags & (TCF_CONDITION_A | TCF_TRANSPORT_TARGET | TCF_CONDITION_B))
            hexes.push_back({troop.col, troop.row});
    });
}

void VRHCGame::CollectTransportTargetHexes(std::vector<HexPoint>& hexes) const
{
    ForEachUsedTroop(*this, [&](int, int, const TroopRecord& troop) {
        if (troop.conditionFlags & TCF_TRANSPORT_TARGET)
            hexes.push_back({troop.transportTarget[0], troop.transportTarget[1]});
    });
}

// ---- scenario texts and pictures ----

void VRHCGame::CopyScenarioText(ScenarioTextRecord& out) const
{
    // Works on the copy, so the stored scenario stays unchanged. The last byte of each field
    // becomes its terminator: byte 23 for the first, byte 65 for the second.
    out = scenario.text;
    size_t offset = 0;
    for (int length : scenarioTextFields) {
        offset += static_cast<size_t>(length);
        out.bytes[offset - 1] = 0;
    }
}

// Looks at the first byte of each field, at offsets 0, 24, 66 and so on; one non-empty field is
// enough.
bool VRHCGame::HasScenarioText() const
{
    size_t offset = 0;
    for (int length : scenarioTextFields) {
        if (scenario.text.bytes[offset] != 0)
            return true;
        offset += static_cast<size_t>(length);
    }
    return false;
}

namespace {

// A picture of a scenario file is outside input: one that cannot be read counts as absent.
qfCBitmap* CreatePicture(const std::vector<uint8_t>& image)
{
    if (image.empty())
        return nullptr;
    auto bitmap = std::make_unique<qfCBitmap>();
    try {
        bitmap->CreateFromFileImage(image.data(), image.size(), QF_DEFAULT_KEY, QF_DEFAULT_KEY);
    } catch (qfCError* error) {
        // The error is thrown as a pointer, so the handler has to delete it.
        delete error;
        return nullptr;
    }
    // release passes ownership to the caller, who must delete the bitmap; an empty one is
    // destroyed here with the unique_ptr.
    return bitmap->IsEmpty() ? nullptr : bitmap.release();
}

} // namespace

qfCBitmap* VRHCGame::CreateBriefingImage() const
{
    return CreatePicture(scenario.pictures[0]);
}

qfCBitmap* VRHCGame::CreateResultImage() const
{
    return CreatePicture(scenario.pictures[1]);
}

bool VRHCGame::IsTurnThreadFinished() const
{
    // With no thread there is nothing to wait for, which counts as finished.
    return !turn.thread || turn.thread->IsFinished();
}

// ---- lists ----

void VRHCGame::BuildProductionList(int productionTypeNumber)
{
    // Cleared before the type is looked up, so an unknown type leaves an empty list rather than
    // the previous one.
    lists.production.clear();
    lists.productionType = productionTypeNumber;
    const ProductionTypeRecord* type = nullptr;
    int limit = WEAPON_ID_LIMIT;
    // Type 0 lists weapons of every production type. The lower limit applies here only; a specific
    // type can still offer user weapons during play.
    if (productionTypeNumber == 0) {
        if (turn.gameRunning)
            limit = WEAPON_USER_FIRST;   // user weapons are not offered during play
    } else {
        // The built-in types are numbered from 1, the user types from 150.
        type = GetProductionType(productionTypeNumber < USER_PRODUCTION_TYPE_FIRST ? productionTypeNumber - 1
                                                                                   : productionTypeNumber);
        // Number 1 looks up index 0, while 150 looks up index 150 unchanged.
        if (!type)
            return;
    }
    for (int id = 0; id < limit; ++id) {
        const WeaponRecord* weapon = GetWeapon(id);
        if (weapon && weapon->available == 1 && (!type || type->HasWeapon(id)) && weapon->weaponType != WT_WARHEAD &&
            !HasFasterTransformForm(*weapon))
            lists.production.push_back(id);
    }
}

// With reverse set, the present order is merely flipped and the key only stored, so the list must
// already have been sorted by that key.
void VRHCGame::SortProductionList(int key, bool reverse)
{
    lists.productionSortKey = key;
    if (reverse) {
        std::reverse(lists.production.begin(), lists.production.end());
        return;
    }
    if (key < 0 || key > 4)
        return;
    SelectionSortIds(lists.production, [this, key](const int32_t* a, const int32_t* b) {
        return CompareProductionListEntries(*this, key, a, b);
    });
}

void VRHCGame::BuildSortedTroopList(int country, int key, bool reverse)
{
    // COUNTRY_COUNT itself is accepted, so lists.troops needs one entry more than there are
    // countries.
    if (country < 0 || country > COUNTRY_COUNT)
        return;
    std::vector<int32_t>& list = lists.troops[country];
    list.clear();
    int slots = GetTroopSlotCount(country);
    // Every slot is listed, empty ones too; a key outside 0 to 9 leaves them in slot order.
    for (int slot = 0; slot < slots; ++slot)
        list.push_back(PackTroopId({country, slot}));
    if (key >= 0 && key <= 9) {
        SelectionSortIds(list, [this, key](const int32_t* a, const int32_t* b) {
            return CompareTroopListEntries(*this, key, a, b);
        });
    }
    if (!reverse)
        return;
    // Only the troops in play are reversed; empty and waiting slots stay behind them.
    size_t live = 0;
    // Counts the leading run of troops with status 1 and stops at the first other slot. With A, B,
    // C in play before two empty slots, the result is C, B, A and then the same two slots. The
    // count check comes before GetTroop because the list can hold slots beyond the country's troop
    // count.
    while (live < list.size()) {
        int slot = HighWord(list[live]);
        const TroopRecord* troop = slot < GetTroopCount(country) ? GetTroop(country, slot) : nullptr;
        if (!troop || troop->GetStatus() != 1)
            break;
        ++live;
    }
    std::reverse(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(live));
}

// ---- troops against the weapon data ----

void VRHCGame::RestoreTroopsToFull()
{
    ForEachUsedTroop(*this, [&](int, int, TroopRecord& troop) {
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        if (!weapon)
            return;
        int unitSize = std::min(troop.GetUnitSize(*weapon), TROOP_MEMBERS);
        // Members at zero stay at zero, and those beyond the unit size are removed. With a unit
        // size of 3 and durability 10, members 4, 0, 7, 5 become 10, 0, 10, 0.
        for (int member = 0; member < TROOP_MEMBERS; ++member) {
            if (member >= unitSize)
                troop.members[member] = 0;
            else if (troop.members[member] != 0)
                troop.members[member] = weapon->memberDurability;
        }
        troop.SelectArmamentPack(troop.armamentPack);
        // Must follow the loop, so that the limit counts the members that remain.
        troop.memberLimit = static_cast<uint8_t>(troop.GetMemberCount());
    });
}

// Only lowers values: unlike RestoreTroopsToFull, it never refills a troop.
void VRHCGame::ClampTroopsToWeaponData()
{
    ForEachUsedTroop(*this, [&](int, int, TroopRecord& troop) {
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        if (!weapon)
            return;
        // A weapon without a transformation form stands in for its own form, so the ammunition
        // maximum below needs no special case.
        const WeaponRecord* form = weapon->GetTransformForm();
        if (!form)
            form = weapon;
        int unitSize = std::min(troop.GetUnitSize(*weapon), TROOP_MEMBERS);
        for (int member = 0; member < TROOP_MEMBERS; ++member) {
            if (member >= unitSize)
                troop.members[member] = 0;
            else
                troop.members[member] = std::min(troop.members[member], weapon->memberDurability);
        }
        int pack = troop.armamentPack;
        // The pack indexes the weapon's tables, so an invalid one ends here with the members
        // already clamped but ammunition and fuel untouched.
        if (pack >= ARMAMENT_PACKS)
            return;
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
            // The larger load of the two forms is the cap: with 4 and 6, a stored 9 becomes 6 and
            // a stored 5 stays. Fuel is capped by the weapon's own pack alone.
            uint8_t most = std::max(weapon->packs[pack].ammunition[slot], form->packs[pack].ammunition[slot]);
            troop.ammunition[slot] = std::min(troop.ammunition[slot], most);
        }
        troop.fuel = static_cast<uint16_t>(std::min<int>(troop.fuel, weapon->packs[pack].fuel));
    });
}

// Returns the lowest matching id from WEAPON_CARRIED_FIRST up to, but not including,
// WEAPON_USER_FIRST; 0 means no match.
int VRHCGame::FindIdenticalUserWeapon(int weaponId) const
{
    const WeaponRecord* weapon = GetWeapon(weaponId);
    if (!weapon)
        return 0;
    for (int id = WEAPON_CARRIED_FIRST; id < WEAPON_USER_FIRST; ++id) {
        const WeaponRecord* other = GetWeapon(id);
        if (!other || !IsSameWeaponData(weaponId, id))
            continue;
        // The transformation forms must carry the same data too.
        if (weapon->transformForm == 0 && other->transformForm == 0)
            return id;
        // transformForm holds the form's id plus one, with 0 for none, so 5 refers to weapon 4. If
        // just one of the two weapons has a form, they do not match.
        if (weapon->transformForm != 0 && other->transformForm != 0 &&
            IsSameWeaponData(weapon->transformForm - 1, other->transformForm - 1))
            return id;
    }
    return 0;
}

bool VRHCGame::IsSameWeaponData(int weaponId, int otherId) const
{
    const WeaponRecord* weapon = GetWeapon(weaponId);
    const WeaponRecord* other = GetWeapon(otherId);
    if (!weapon || !other)
        return false;
    // Ids, the form's id and the armaments' ids may differ; everything else must be equal.
    WeaponRecord copy = *weapon;
    // The fields allowed to differ are overwritten in the copy with the other's values, so the
    // byte comparison below sees only real differences. A new field in the record is therefore
    // compared unless it is also copied here.
    copy.catalogueNumber = other->catalogueNumber;
    copy.id = other->id;
    copy.transformForm = other->transformForm;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        WeaponSlotRecord& mine = copy.slots[slot];
        const WeaponSlotRecord& theirs = other->slots[slot];
        // Left alone when either side is empty, so a filled slot against an empty one still fails
        // the comparison.
        if (mine.armamentId == 0 || theirs.armamentId == 0)
            continue;
        mine.armamentId = theirs.armamentId;
        // Copying the full field also evens out a longer name's tail and the bytes after the
        // terminator, which memcmp would otherwise count as differences.
        if (SubNamesAgree(mine.subName, theirs.subName, sizeof mine.subName))
            memcpy(mine.subName, theirs.subName, sizeof mine.subName);
    }
    if (memcmp(&copy, other, sizeof copy) != 0)
        return false;
    // The armament ids were evened out above, so the armaments behind them are now compared by
    // content, apart from the sub-name's tail and the missile's weapon id.
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (weapon->slots[slot].armamentId == 0 || other->slots[slot].armamentId == 0)
            continue;
        const ArmamentRecord* armament = GetArmament(weapon->slots[slot].armamentId);
        const ArmamentRecord* otherArmament = GetArmament(other->slots[slot].armamentId);
        if (!armament || !otherArmament ||
            !SubNamesAgree(armament->subName, otherArmament->subName, sizeof armament->subName))
            return false;
        ArmamentRecord armamentCopy = *armament;
        memcpy(armamentCopy.subName, otherArmament->subName, sizeof armamentCopy.subName);
        armamentCopy.missileWeaponId = otherArmament->missileWeaponId;
        if (memcmp(&armamentCopy, otherArmament, sizeof armamentCopy) != 0)
            return false;
    }
    return true;
}
