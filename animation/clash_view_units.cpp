// ClashViewUnitTable: records by weapon id, and the two unit data files.
#include "clash_view_units.h"
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include <cstring>

namespace {

// Keeps one animation record per weapon id in three lists by id range, with an index giving each
// id's place in its list. Load fills the table from the built-in file, adds blank records for
// catalogue weapons that have none, and then reads the user's file; SaveUserRecords writes the
// user list back. StoreRecord and RemoveRecord are where lists and index change together, and both
// can move records in memory, so a pointer from GetRecord should not be kept across them.
const char currentSignature[] = "CLASHVIEWDATA2  ";
constexpr unsigned SIGNATURE_BYTES = 16;
constexpr unsigned OLD_RECORD_BYTES = 72;

#pragma pack(push, 1)
struct OldEffectEntry {
    uint16_t effectType;
    uint16_t unread;
    int32_t x;
    int32_t y;
};
// Mirrors the bytes on disk, so the packing and field order must stay: 4 + 1 + 3 + 5 × 12 + 4 =
// 72.
struct OldClashViewUnitRecord {
    uint8_t unread0[4];
    uint8_t kind;
    uint8_t unread5[3];
    OldEffectEntry effects[5];
    int32_t pictureNumber;   // its low 16 bits are the weapon id
};
#pragma pack(pop)
static_assert(sizeof(OldClashViewUnitRecord) == OLD_RECORD_BYTES);

ClashViewUnitRecord ConvertOldRecord(const OldClashViewUnitRecord& old)
{
    ClashViewUnitRecord record{};
    // The picture number itself is kept whole: 65541 gives weapon id 5 and picture number 65541.
    record.weaponId = static_cast<uint16_t>(old.pictureNumber & 0xFFFF);
    record.kind = old.kind;
    for (int i = 0; i < 5; ++i)
        record.effects[i] = {old.effects[i].effectType, old.effects[i].x, old.effects[i].y};
    record.pictureNumber = old.pictureNumber;
    return record;
}

} // namespace

// An index of 0 means the id has no record, so the table starts empty.
ClashViewUnitTable::ClashViewUnitTable() : index(ID_LIMIT, 0)
{
}

ClashViewUnitRecord* ClashViewUnitTable::GetRecord(int weaponId)
{
    if (weaponId < 0 || weaponId >= ID_LIMIT || index[weaponId] == 0)
        return nullptr;
    // Id 10003 with index 2 is lists[2][1].
    return &lists[RangeOf(weaponId)][index[weaponId] - 1u];
}

ClashViewUnitRecord* ClashViewUnitTable::CopyRecord(int weaponId, ClashViewUnitRecord* out)
{
    ClashViewUnitRecord* record = GetRecord(weaponId);
    if (out) {
        if (record) {
            *out = *record;
        } else {
            *out = ClashViewUnitRecord{};
            out->weaponId = static_cast<decltype(out->weaponId)>(weaponId);
        }
    }
    return record;
}

void ClashViewUnitTable::StoreRecord(const ClashViewUnitRecord& record)
{
    int weaponId = record.weaponId;
    if (weaponId >= ID_LIMIT)
        return;
    if (ClashViewUnitRecord* stored = GetRecord(weaponId)) {
        *stored = record;
        return;
    }
    std::vector<ClashViewUnitRecord>& list = lists[RangeOf(weaponId)];
    list.push_back(record);
    // The size after the push is the new record's 1-based position. A range holds at most 5000
    // ids, so it fits 16 bits.
    index[weaponId] = static_cast<uint16_t>(list.size());
}

void ClashViewUnitTable::RemoveRecord(int weaponId)
{
    if (!GetRecord(weaponId))
        return;
    int range = RangeOf(weaponId);
    uint16_t removed = index[weaponId];
    lists[range].erase(lists[range].begin() + (removed - 1));
    index[weaponId] = 0;
    // These bounds must agree with RangeOf, as positions in the other lists do not shift.
    int first = range == 0 ? 0 : range == 1 ? 5000 : 10000;
    int last = range == 0 ? 5000 : range == 1 ? 10000 : ID_LIMIT;
    // Erasing moved the later records down by one. If ids 10000, 10001 and 10002 have positions 1,
    // 2 and 3, removing 10001 turns the last into 2. Ids at 0 are never above removed and stay
    // empty.
    for (int id = first; id < last; ++id)
        if (index[id] > removed)
            --index[id];
}

// Nothing is cleared first: records already in the table stay unless a loaded one has the same id.
void ClashViewUnitTable::Load(const VRHCGame& game)
{
    std::string path;
    LoadBuiltInFile(BuildDataPath(path, "unitdata.dat", DF_CV).c_str());
    for (const WeaponRecord& weapon : game.catalogue.weapons[0]) {
        // Runs after the built-in file, so the records read from it are not replaced by blank
        // ones.
        if (weapon.id < ID_LIMIT && !GetRecord(weapon.id)) {
            ClashViewUnitRecord record{};
            record.weaponId = weapon.id;
            StoreRecord(record);
        }
    }
    if (!game.program.simpleMode)
        LoadUserFile(BuildDataPath(path, "uunitdata.dat", DF_CV).c_str());
}

// A file's records belong to one id range; a record outside it could not be found through the index
// (the index names a position in the list of the id's own range) and is skipped. A record repeating
// an id replaces the earlier one.
void ClashViewUnitTable::LoadBuiltInFile(const char* path)
{
    if (!FileExists(path))
        return;
    qfCFile file(path, FM_READ);
    unsigned size = file.GetSize();
    if (size <= SIGNATURE_BYTES)
        return;
    char signature[SIGNATURE_BYTES];
    ReadExactly(file, signature, SIGNATURE_BYTES);
    if (memcmp(signature, currentSignature, SIGNATURE_BYTES) == 0) {
        // The division drops an incomplete record at the end: 200 bytes give 184 / 58 = 3 records.
        unsigned count = (size - SIGNATURE_BYTES) / sizeof(ClashViewUnitRecord);
        for (unsigned i = 0; i < count; ++i) {
            ClashViewUnitRecord record;
            ReadExactly(file, &record, sizeof record);
            if (record.pictureNumber == 0)
                record.pictureNumber = record.weaponId;
            if (RangeOf(record.weaponId) == 0)
                StoreRecord(record);
        }
        return;
    }
    // The old form has no signature, so the 16 bytes already read belong to its first record and
    // must be read again.
    file.Seek(0, 0);
    unsigned count = size / OLD_RECORD_BYTES;
    for (unsigned i = 0; i < count; ++i) {
        OldClashViewUnitRecord old;
        ReadExactly(file, &old, sizeof old);
        ClashViewUnitRecord record = ConvertOldRecord(old);
        if (RangeOf(record.weaponId) == 0)
            StoreRecord(record);
    }
}

void ClashViewUnitTable::LoadUserFile(const char* path)
{
    if (!FileExists(path))
        return;
    qfCFile file(path, FM_READ);
    unsigned count = file.GetSize() / sizeof(ClashViewUnitRecord);
    for (unsigned i = 0; i < count; ++i) {
        ClashViewUnitRecord record;
        ReadExactly(file, &record, sizeof record);
        // RangeOf also gives 2 for ids of 15000 and above; StoreRecord drops those.
        if (RangeOf(record.weaponId) == 2)
            StoreRecord(record);
    }
}

// The file is the bare list in memory order without a signature, as LoadUserFile expects. An empty
// list asks for a file of zero bytes, which loads as no records.
void ClashViewUnitTable::SaveUserRecords() const
{
    std::string path;
    BuildDataPath(path, "uunitdata.dat", DF_CV);
    const std::vector<ClashViewUnitRecord>& user = lists[2];
    if (!WriteFileReplacing(path.c_str(), user.data(), user.size() * sizeof(ClashViewUnitRecord)))
        throw new qfCFileError(FE_WRITE, path.c_str());
}
