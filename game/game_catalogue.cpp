// Game object: the terrain, armament and weapon catalogues, their readers and lookups.
#include "byte_buffer.h"
#include "catalogue_columns.h"
#include "file.h"
#include "game.h"
#include "message_box.h"
#include "names.h"
#include <algorithm>
#include <cstring>

namespace {

// The id tables hold 16-bit indices.
constexpr size_t MAX_VECTOR_RECORDS = 0xFFFF;
// Built-in armament ids are row positions counted from 1, so the largest id is also the largest
// number of rows the file may fill.
constexpr int BUILTIN_ARMAMENT_LIMIT = ARMAMENT_CARRIED_FIRST - 1;                  // ids 1..19999
constexpr int USER_ARMAMENT_LIMIT = ARMAMENT_ID_LIMIT - ARMAMENT_USER_FIRST;         // ids 40000..59999

// Special terrain index, the kind whose last row it names, and its value when no row has the kind.
struct SpecialTerrainKind {
    // Counted from 1; the value is stored at number - 1 in the special terrain table.
    int number;
    int kind;
    int start;
    // When false, an index for which the file has no row keeps the value it held before the load,
    // and start is not used.
    bool reset;
};
// A start of 0 falls back to the first terrain row. The -1 of number 2 is outside the terrain ids,
// so looking it up gives null until a row of kind 13 is found.
const SpecialTerrainKind specialTerrainKinds[] = {
    {1, 9, 0, true},   {2, 13, -1, true}, {3, 7, 0, true},  {4, 8, 0, true},   {5, 20, 0, true},
    {6, 4, 0, true},   {7, 1, 0, true},   {8, 2, 0, true},  {9, 3, 0, true},   {10, 6, 0, true},
    {13, 5, 0, false}, {14, 23, 0, false},
};
constexpr int SPECIAL_BRIDGE = 5;
// Unlike the other numbers, this one holds the picture number of the bridge terrain, not a terrain
// index.
constexpr int SPECIAL_BRIDGE_PICTURE = 15;


// Columns count from 0, and the grouped ones are read with a fixed stride: two columns for a
// hangar (mask, capacity), four for a weapon slot and nine for an armament pack. Changing a
// group's size moves every group behind it.
constexpr int WEAPON_COLUMN_FLAGS = 15;
constexpr int WEAPON_COLUMN_HANGARS = 38;
constexpr int WEAPON_COLUMN_AVOIDANCE = 56;
constexpr int WEAPON_COLUMN_SUPPLY = 63;
constexpr int WEAPON_COLUMN_SLOTS = 74;
constexpr int WEAPON_COLUMN_PACKS = 94;
constexpr int WEAPON_COLUMN_PICTURE = 130;

// A hangar column: a hangar class name, "なし", or eight digits "0"/"1" from bit 7 down.
uint8_t ParseHangarColumn(const char* text)
{
    // A mask of 0 means the text is no class name, so it is read as digits next. "なし" holds no
    // digit 1 and therefore stays 0.
    int mask = ParseHangarClassName(text);
    if (mask)
        return static_cast<uint8_t>(mask);
    // The first character is the highest bit, and a short text leaves the low bits clear: "101"
    // gives 0x80 | 0x20 = 0xA0.
    for (int i = 0; i < 8 && text[i]; ++i) {
        if (text[i] == '1')
            mask |= 0x80 >> i;
    }
    return static_cast<uint8_t>(mask);
}

// A boarding-type column: "なし" or one of the eight boarding classes (0x80 down to 0x01).
uint8_t ParseBoardingColumn(const char* text)
{
    // The position in the name table gives the bit: the first class is 0x80, the fourth (i = 3) is
    // 0x10. The text must match the whole name.
    for (int i = 0; i < 8; ++i) {
        if (strcmp(text, nameTable[NT_BOARDING_CLASS + i]) == 0)
            return static_cast<uint8_t>(0x80 >> i);
    }
    // "なし" and an unknown name both end here as no boarding class.
    return 0;
}

// Keeps only the low bits of the value, with no range check: as uint8_t, 300 becomes 44 and -1
// becomes 255. A column that needs a limit must be tested before it is narrowed.
template <typename T>
T Narrow(int value)
{
    return static_cast<T>(value);
}

// Builds one terrain from columns 0 to 107. The record holds no id, since its position in the file
// becomes the id.
TerrainRecord ReadTerrainRow(const CsvFields& row)
{
    TerrainRecord terrain{};
    auto number = [&row](int column) { return ParseColumnNumber(row[static_cast<size_t>(column)]); };
    auto flag = [&row](int column) { return IsFlagColumnSet(row[static_cast<size_t>(column)]); };
    CopyTextField(terrain.name, sizeof terrain.name, row[0]);
    terrain.listOrder = Narrow<uint8_t>(number(1));
    terrain.kind = Narrow<uint8_t>(FindNameInRange(row[2], NT_TERRAIN_KIND, TERRAIN_KIND_COUNT));
    for (int i = 0; i < TERRAIN_MOVE_TYPES; ++i) {
        terrain.moveCost[i] = Narrow<uint8_t>(number(3 + i));
        terrain.avoidance[i] = Narrow<uint8_t>(number(29 + i));
    }
    terrain.durability = Narrow<uint8_t>(number(55));
    terrain.reinforcedDurability = Narrow<uint8_t>(number(56));
    terrain.occupationPoints = Narrow<uint8_t>(number(57));
    uint16_t* masks[5] = {&terrain.refuelMask, &terrain.rearmMask, &terrain.replenishMask, &terrain.repairMask,
                          &terrain.productionMask};
    // Five masks of six flags fill columns 58 to 87, in the order of the pointers above. For
    // example, group 2 with base class 3 reads column 58 + 12 + 3 = 73 and sets bit 3 (0x08) of
    // replenishMask.
    for (int group = 0; group < 5; ++group) {
        for (int baseClass = 0; baseClass < 6; ++baseClass) {
            if (flag(58 + group * 6 + baseClass))
                *masks[group] = static_cast<uint16_t>(*masks[group] | 1 << baseClass);
        }
    }
    for (int layer = 0; layer < 6; ++layer)
        terrain.sight[layer] = Narrow<uint8_t>(number(88 + layer));
    terrain.housingCapacity = Narrow<uint8_t>(number(94));
    terrain.income = Narrow<uint16_t>(number(95));
    terrain.panelPicture = Narrow<uint16_t>(number(96));
    terrain.picture = Narrow<uint16_t>(number(97));
    // Columns 98 to 105 become bits 0 to 7 of flags; the two columns after them go to extraFlags.
    for (int bit = 0; bit < 8; ++bit) {
        if (flag(98 + bit))
            terrain.flags = static_cast<uint8_t>(terrain.flags | 1 << bit);
    }
    for (int bit = 0; bit < 2; ++bit) {
        if (flag(106 + bit))
            terrain.extraFlags = static_cast<uint8_t>(terrain.extraFlags | 1 << bit);
    }
    return terrain;
}

// The row carries no id. LoadArmaments derives it from the number of rows accepted so far, so
// inserting a row in the file shifts the ids of all later ones.
ArmamentRecord ReadArmamentRow(const CsvFields& row)
{
    ArmamentRecord armament{};
    auto number = [&row](int column) { return ParseColumnNumber(row[static_cast<size_t>(column)]); };
    CopyTextField(armament.name, sizeof armament.name, row[0]);
    CopyTextField(armament.subName, sizeof armament.subName, row[1]);
    armament.range = Narrow<uint8_t>(number(2));
    armament.firePower = Narrow<uint8_t>(number(3));
    // Columns 4 to 12 follow the file's order of target classes, and the table turns each into the
    // class index used in the record.
    for (int i = 0; i < 9; ++i)
        armament.hitRate[armamentHitColumnClass[i]] = Narrow<uint8_t>(number(4 + i));
    armament.bombingPower = Narrow<uint8_t>(number(13));
    armament.type = Narrow<uint8_t>(FindNameInRange(row[14], NT_ARMAMENT_TYPE, ARMAMENT_TYPE_COUNT));
    armament.supplyPrice = Narrow<uint16_t>(number(15));
    // The bits are not in column order: column 16 + i sets whatever bit armamentFlagBits gives for
    // i.
    for (int i = 0; i < 7; ++i) {
        if (IsFlagColumnSet(row[static_cast<size_t>(16 + i)]))
            armament.flags = static_cast<uint16_t>(armament.flags | armamentFlagBits[i]);
    }
    armament.missileWeaponId = Narrow<uint16_t>(number(23));
    armament.launchInterval = Narrow<uint8_t>(number(24));
    return armament;
}

// Every column of a weapon row but the id, the catalogue number and the slots' armament ids.
void ReadWeaponColumns(const CsvFields& row, bool user, WeaponRecord& weapon)
{
    // Bits are only ever added to the flag fields below, so the caller must pass a zeroed record
    // with its id already set. Columns 6, 10 and 66 to 71 are not read.
    auto number = [&row](int column) { return ParseColumnNumber(row[static_cast<size_t>(column)]); };
    auto flag = [&row](int column) { return IsFlagColumnSet(row[static_cast<size_t>(column)]); };
    auto present = [&row](int column) { return row.size() > static_cast<size_t>(column); };
    CopyTextField(weapon.name, sizeof weapon.name, row[1]);
    weapon.available = flag(2) ? 1 : 0;
    weapon.layer = Narrow<uint8_t>(FindNameInRange(row[3], NT_LAYER, LAYER_COUNT));
    weapon.moveType = Narrow<uint8_t>(FindNameInRange(row[4], NT_MOVE_TYPE, TERRAIN_MOVE_TYPES));
    weapon.weaponType = Narrow<uint8_t>(FindNameInRange(row[5], NT_WEAPON_TYPE, WEAPON_TYPE_COUNT));
    weapon.unitSize = Narrow<uint8_t>(number(7));
    weapon.memberDurability = Narrow<uint8_t>(number(8));
    weapon.productionTurns = Narrow<uint8_t>(number(9));
    weapon.stealthRank = Narrow<uint8_t>(number(11));
    weapon.concealmentRank = Narrow<uint8_t>(number(12));
    weapon.underwaterConcealmentRank = Narrow<uint8_t>(number(13));
    weapon.ecmRank = Narrow<uint8_t>(number(14));
    for (int i = 0; i < 9; ++i) {
        if (flag(WEAPON_COLUMN_FLAGS + i))
            weapon.capabilityFlags = static_cast<uint16_t>(weapon.capabilityFlags | weaponFlagBits[i]);
    }
    weapon.nightAbility = Narrow<uint8_t>(number(24));
    for (int layer = 0; layer < 6; ++layer) {
        weapon.search[layer] = Narrow<uint8_t>(number(25 + layer));
        weapon.intercept[layer] = Narrow<uint8_t>(number(31 + layer));
    }
    weapon.price = number(37);
    // Mask and capacity alternate from column 38 on: hangar 3 takes its mask from column 44 and
    // its capacity from column 45.
    for (int i = 0; i < 8; ++i) {
        weapon.hangarMask[i] = ParseHangarColumn(row[static_cast<size_t>(WEAPON_COLUMN_HANGARS + 2 * i)]);
        weapon.hangarCapacity[i] = Narrow<uint8_t>(number(WEAPON_COLUMN_HANGARS + 2 * i + 1));
    }
    weapon.boardingClass = ParseBoardingColumn(row[54]);
    // This flag comes from a text column of its own and is added to those set from columns 15 to
    // 23.
    if (strcmp(row[55], "揚陸艦") == 0)
        weapon.capabilityFlags = static_cast<uint16_t>(weapon.capabilityFlags | WCF_LANDING);
    for (int i = 0; i < 7; ++i)
        weapon.avoidance[weaponAvoidanceColumnClass[i]] = Narrow<uint16_t>(number(WEAPON_COLUMN_AVOIDANCE + i));
    for (int i = 0; i < 3; ++i) {
        if (flag(WEAPON_COLUMN_SUPPLY + i))
            weapon.supplyFlags = static_cast<uint16_t>(weapon.supplyFlags | weaponSupplyBits[i]);
    }
    weapon.initialPack = Narrow<uint8_t>(number(72));
    // A built-in file holds the plain target id; the user file already holds the stored id + 1. A
    // column that names no weapon id gives no form.
    int form = number(73);
    // The stored value is the target id + 1, so that 0 can mean no form. A built-in 120 is stored
    // as 121, while a user file's 121 stays as it is. For this reason the user test accepts
    // WEAPON_ID_LIMIT itself, and a built-in row cannot name weapon 0 as its target.
    if (user)
        weapon.transformForm = Narrow<uint16_t>(form >= 0 && form <= WEAPON_ID_LIMIT ? form : 0);
    else
        weapon.transformForm = Narrow<uint16_t>(form > 0 && form < WEAPON_ID_LIMIT ? form + 1 : 0);
    // Only the names and the attack count are taken here; the fourth column of each slot is
    // skipped. ResolveSlotArmaments later finds the armament id from the two names.
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        WeaponSlotRecord& record = weapon.slots[slot];
        int column = WEAPON_COLUMN_SLOTS + 4 * slot;
        CopyTextField(record.name, sizeof record.name, row[static_cast<size_t>(column)]);
        CopyTextField(record.subName, sizeof record.subName, row[static_cast<size_t>(column + 1)]);
        record.attackCount = Narrow<uint8_t>(number(column + 2));
    }
    // Pack 1 starts at column 94 + 9 = 103, so its two move values are in columns 108 and 109, its
    // ECM avoidance in 110 and its fuel in 111.
    for (int pack = 0; pack < ARMAMENT_PACKS; ++pack) {
        ArmamentPackRecord& record = weapon.packs[pack];
        int column = WEAPON_COLUMN_PACKS + 9 * pack;
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot)
            record.ammunition[slot] = Narrow<uint8_t>(number(column + slot));
        record.normalMove = Narrow<uint8_t>(number(column + 5));
        record.fastMove = Narrow<uint8_t>(number(column + 6));
        record.ecmAvoidance = Narrow<uint8_t>(number(column + 7));
        record.fuel = Narrow<uint16_t>(number(column + 8));
    }
    weapon.pictureId = Narrow<uint16_t>(number(WEAPON_COLUMN_PICTURE));
    weapon.moveSound = Narrow<uint16_t>(number(131));
    weapon.typeIcon32 = Narrow<uint16_t>(number(132));
    weapon.typeIcon16 = Narrow<uint16_t>(number(133));
    weapon.miniIcon32 = Narrow<uint16_t>(number(134));
    // Older rows end after column 134: the 48-pixel and 16-pixel icons repeat the others.
    weapon.typeIcon48 = Narrow<uint16_t>(number(present(135) ? 135 : 132));
    weapon.miniIcon16 = Narrow<uint16_t>(number(present(136) ? 136 : 133));
    weapon.miniIcon48 = Narrow<uint16_t>(number(present(137) ? 137 : 134));
    // A built-in weapon uses its own id as description number, which is why the id must be set
    // before this call.
    weapon.descriptionId = Narrow<uint16_t>(user ? number(138) : weapon.id);
}

// The stored id of a weapon row, or -1 when it falls outside the id range of its file.
int WeaponRowId(const CsvFields& row, bool user)
{
    int id = ParseColumnNumber(row[0]);
    if (!user)
        return id >= 0 && id < WEAPON_CARRIED_FIRST ? id : -1;
    // A user row numbered in the carried range is moved up into the user range by the distance
    // between the two: the first carried id becomes the first user id. Rows already in the user
    // range keep their number.
    if (id >= WEAPON_CARRIED_FIRST && id < WEAPON_USER_FIRST)
        id += WEAPON_USER_FIRST - WEAPON_CARRIED_FIRST;
    return id >= WEAPON_USER_FIRST && id < WEAPON_ID_LIMIT ? id : -1;
}

// Negative ids come out as built-in; FindById rejects them before it uses the range.
int CatalogueRangeOfWeapon(int id)
{
    return id >= WEAPON_USER_FIRST ? CR_USER : id >= WEAPON_CARRIED_FIRST ? CR_CARRIED : CR_BUILTIN;
}

int CatalogueRangeOfArmament(int id)
{
    return id >= ARMAMENT_USER_FIRST ? CR_USER : id >= ARMAMENT_CARRIED_FIRST ? CR_CARRIED : CR_BUILTIN;
}

// The record of an id through its id table and the vector of its range; null when it has none.
template <typename Record>
const Record* FindById(const std::vector<Record> (&vectors)[3], const std::vector<uint16_t>& index, int id, int range)
{
    if (id < 0 || static_cast<size_t>(id) >= index.size())
        return nullptr;
    // The table stores position + 1, so 0 marks an id without a record and 1 means the first
    // element. The size test also turns away a position past the end of the vector.
    size_t position = index[static_cast<size_t>(id)];
    const std::vector<Record>& vector = vectors[range];
    if (position == 0 || position > vector.size())
        return nullptr;
    // The pointer goes into the vector itself and is invalid once that vector is cleared or has
    // grown beyond its capacity.
    return &vector[position - 1];
}

// Both parts must agree, as armaments may share a name and differ only in the sub-name.
bool ArmamentMatches(const ArmamentRecord& armament, const char* name, const char* subName)
{
    return FieldEquals(armament.name, sizeof armament.name, name) &&
           FieldEquals(armament.subName, sizeof armament.subName, subName);
}

// Reads a catalogue file whole; false when it is missing. A missing file with a warning is fatal.
bool LoadCatalogueFile(const char* fileName, int kind, const char* missingWarning, ByteBuffer& buffer)
{
    // When the file is missing, the buffer is left as the caller passed it.
    std::string path;
    VRHCGame::BuildDataPath(path, fileName, kind);
    if (!FileExists(path.c_str())) {
        if (missingWarning)
            FailMissingMasterFile(missingWarning);
        return false;
    }
    buffer.LoadFile(path.c_str());
    return true;
}

// Empties a catalogue vector and the id-table entries [first, end) that point into it.
template <typename Record>
void ClearCatalogueRange(std::vector<Record>& records, std::vector<uint16_t>& index, int first, int end)
{
    // Both must be emptied together: a position left in the table would make an old id name
    // whichever new record lands in that place.
    records.clear();
    std::fill(index.begin() + first, index.begin() + end, 0);
}

} // namespace

void VRHCGame::LoadTerrain()
{
    ByteBuffer buffer;
    LoadCatalogueFile("land.dat", DF_DATA, "地形データ land.dat が見つかりません", buffer);
    std::vector<TerrainRecord> rows;
    ForEachCatalogueRow(buffer, [&rows](const CsvFields& row) { rows.push_back(ReadTerrainRow(row)); });
    // The old rows are replaced in one step, which invalidates every terrain pointer handed out
    // before.
    catalogue.terrains = std::move(rows);

    // The start values must be set before the scan, or they would overwrite what it finds.
    for (const SpecialTerrainKind& special : specialTerrainKinds) {
        if (special.reset)
            catalogue.specialTerrainIndices[special.number - 1] = special.start;
    }
    // Later rows overwrite earlier ones: if rows 4 and 9 are both of kind 20, special index 5 ends
    // as 9.
    for (size_t id = 0; id < catalogue.terrains.size(); ++id) {
        for (const SpecialTerrainKind& special : specialTerrainKinds) {
            if (catalogue.terrains[id].kind == special.kind)
                catalogue.specialTerrainIndices[special.number - 1] = static_cast<int32_t>(id);
        }
    }
    // Needs the finished scan. Without a row of kind 20 the index is 0 and the picture of the
    // first terrain is taken; 0 is stored only if there are no terrains at all.
    const TerrainRecord* bridge = GetTerrain(catalogue.specialTerrainIndices[SPECIAL_BRIDGE - 1]);
    catalogue.specialTerrainIndices[SPECIAL_BRIDGE_PICTURE - 1] = bridge ? bridge->picture : 0;
}

// Must run before LoadWeapons, which looks up slot armaments by name in these vectors. Weapons
// loaded earlier are not resolved again here.
void VRHCGame::LoadArmaments(bool user)
{
    const char* fileName = user ? "uwarm.dat" : "warm.dat";
    int first = user ? ARMAMENT_USER_FIRST : 1;
    int limit = user ? USER_ARMAMENT_LIMIT : BUILTIN_ARMAMENT_LIMIT;
    std::vector<ArmamentRecord>& vector = catalogue.armaments[user ? CR_USER : CR_BUILTIN];
    // Done before the file is looked for, so that a missing user file leaves an empty range and
    // not the previous records.
    ClearCatalogueRange(vector, catalogue.armamentIndex, user ? ARMAMENT_USER_FIRST : 0,
                        user ? ARMAMENT_ID_LIMIT : ARMAMENT_CARRIED_FIRST);
    ByteBuffer buffer;
    if (!LoadCatalogueFile(fileName, DF_ROOT, user ? nullptr : "兵装データ warm.dat が見つかりません", buffer))
        return;
    int refused = 0;
    ForEachCatalogueRow(buffer, [&](const CsvFields& row) {
        if (static_cast<int>(vector.size()) >= limit) {
            ++refused;
            return;
        }
        vector.push_back(ReadArmamentRow(row));
        uint16_t count = static_cast<uint16_t>(vector.size());
        // The count serves as table value and as id offset: the third built-in row gets id 1 + 3 -
        // 1 = 3, and the first user row gets ARMAMENT_USER_FIRST. Refused rows use up no id.
        catalogue.armamentIndex[static_cast<size_t>(first + count - 1)] = count;
    });
    ReportRefusedRows(fileName, refused);
}

void VRHCGame::LoadWeapons(bool user)
{
    const char* fileName = user ? "uweapon.dat" : program.simpleMode ? "sweapon.dat" : "weapon.dat";
    std::vector<WeaponRecord>& vector = catalogue.weapons[user ? CR_USER : CR_BUILTIN];
    ClearCatalogueRange(vector, catalogue.weaponIndex, user ? WEAPON_USER_FIRST : 0, user ? WEAPON_ID_LIMIT : WEAPON_CARRIED_FIRST);
    ByteBuffer buffer;
    if (!LoadCatalogueFile(fileName, DF_DATA, user ? nullptr : "兵器データ weapon.dat が見つかりません", buffer))
        return;
    int refused = 0;
    MissingArmamentReport missing;
    ForEachCatalogueRow(buffer, [&](const CsvFields& row) {
        int id = WeaponRowId(row, user);
        // The size limit keeps the position stored below within 16 bits.
        if (id < 0 || vector.size() >= MAX_VECTOR_RECORDS) {
            ++refused;
            return;
        }
        WeaponRecord weapon{};
        weapon.id = static_cast<uint16_t>(id);
        // A built-in weapon is numbered from 0 by its place among the accepted rows, which differs
        // from its id when the file has gaps.
        weapon.catalogueNumber = static_cast<uint16_t>(user ? id : static_cast<int>(vector.size()));
        ReadWeaponColumns(row, user, weapon);
        // Must follow the column reading, since the lookup uses the slot names.
        ResolveSlotArmaments(weapon, user, missing);
        vector.push_back(weapon);
        // If an id appears twice, both records stay in the vector, but the id then names the later
        // one.
        catalogue.weaponIndex[static_cast<size_t>(id)] = static_cast<uint16_t>(vector.size());
    });
    missing.Show(nullptr);
    ReportRefusedRows(fileName, refused);
}

const TerrainRecord* VRHCGame::GetTerrain(int id) const
{
    // Terrain ids are plain row positions from 0, without an id table in between.
    if (id < 0 || static_cast<size_t>(id) >= catalogue.terrains.size())
        return nullptr;
    return &catalogue.terrains[static_cast<size_t>(id)];
}

int VRHCGame::GetSpecialTerrainIndex(int number) const
{
    // The 0 for a number out of range is also a valid terrain index, so callers cannot tell the
    // two apart. Number 15 gives a picture number.
    if (number < 1 || number > 15)
        return 0;
    return catalogue.specialTerrainIndices[number - 1];
}

const ArmamentRecord* VRHCGame::GetArmament(int id) const
{
    return FindById(catalogue.armaments, catalogue.armamentIndex, id, CatalogueRangeOfArmament(id));
}

ArmamentRecord* VRHCGame::GetArmament(int id)
{
    // Casting const away is allowed because this overload is only called on a non-const game.
    return const_cast<ArmamentRecord*>(static_cast<const VRHCGame*>(this)->GetArmament(id));
}

const WeaponRecord* VRHCGame::GetWeapon(int id) const
{
    return FindById(catalogue.weapons, catalogue.weaponIndex, id, CatalogueRangeOfWeapon(id));
}

WeaponRecord* VRHCGame::GetWeapon(int id)
{
    return const_cast<WeaponRecord*>(static_cast<const VRHCGame*>(this)->GetWeapon(id));
}

void VRHCGame::ResolveSlotArmaments(WeaponRecord& weapon, bool searchUser, MissingArmamentReport& missing) const
{
    for (WeaponSlotRecord& slot : weapon.slots) {
        // An unnamed slot keeps the armament id it came with, which is 0 for rows read by
        // LoadWeapons.
        if (slot.name[0] == '\0')
            continue;
        // The name decides, and any id already in the record is overwritten. With searchUser
        // false, as for built-in and carried weapons, a name found only in the user file counts as
        // missing.
        slot.armamentId = static_cast<uint16_t>(FindArmamentId(slot.name, slot.subName, searchUser, 0));
        if (slot.armamentId == 0)
            missing.Add(weapon, slot);
    }
}

// The first match wins, in the order built-in, carried, user, so a built-in armament hides a user
// one with the same two names. excludedId leaves out one built-in or user id.
int VRHCGame::FindArmamentId(const char* name, const char* subName, bool searchUser, int excludedId) const
{
    const std::vector<ArmamentRecord>& builtIn = catalogue.armaments[CR_BUILTIN];
    for (size_t i = 0; i < builtIn.size(); ++i) {
        // Relies on LoadArmaments giving built-in ids without gaps from 1.
        int id = static_cast<int>(i) + 1;
        if (id != excludedId && ArmamentMatches(builtIn[i], name, subName))
            return id;
    }
    size_t carriedCount = catalogue.armaments[CR_CARRIED].size();
    for (size_t i = 0; i < carriedCount && ARMAMENT_CARRIED_FIRST + i < ARMAMENT_USER_FIRST; ++i) {
        int id = ARMAMENT_CARRIED_FIRST + static_cast<int>(i);
        const ArmamentRecord* armament = GetArmament(id);
        if (armament && ArmamentMatches(*armament, name, subName))
            return id;
    }
    if (searchUser) {
        // Walks the whole user range through the id table; ids without a record give null and are
        // passed over.
        for (int id = ARMAMENT_USER_FIRST; id < ARMAMENT_ID_LIMIT; ++id) {
            const ArmamentRecord* armament = id != excludedId ? GetArmament(id) : nullptr;
            if (armament && ArmamentMatches(*armament, name, subName))
                return id;
        }
    }
    // 0 is free to mean not found because armament ids start at 1.
    return 0;
}
