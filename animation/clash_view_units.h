// The combat animation's record of every weapon type: animation kind, picture and per-slot effects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class VRHCGame;

#pragma pack(push, 1)
struct ClashViewEffectEntry {
    uint16_t effectType;    // 0 none, 1..83
    int32_t x;              // where on the troop picture the effect starts
    int32_t y;
};

struct ClashViewUnitRecord {
    uint16_t weaponId;
    uint8_t kind;           // animation kind 0..37
    uint8_t singlePicture;
    ClashViewEffectEntry effects[5];
    int32_t pictureNumber;  // 0 in a file: the weapon id
};
#pragma pack(pop)

static_assert(sizeof(ClashViewEffectEntry) == 10);
static_assert(sizeof(ClashViewUnitRecord) == 58);
static_assert(offsetof(ClashViewUnitRecord, effects) == 4);
static_assert(offsetof(ClashViewUnitRecord, pictureNumber) == 54);

// Records of the built-in weapons (ids below 5000), of the weapons carried in a map or save
// (5000..9999) and of the user's weapons (10000..14999), each found through a 1-based index per id.
class ClashViewUnitTable {
public:
    static constexpr int ID_LIMIT = 15000;

    ClashViewUnitTable();
    ClashViewUnitTable(const ClashViewUnitTable&) = delete;
    ClashViewUnitTable& operator=(const ClashViewUnitTable&) = delete;

    // unitdata.dat (current or old form), a zero record for every built-in weapon still without one,
    // then, in normal mode, uunitdata.dat. Missing files add nothing; read errors throw qfCFileError.
    void Load(const VRHCGame& game);

    // The stored record of the weapon; null when the id has none.
    ClashViewUnitRecord* GetRecord(int weaponId);
    // Copies the weapon's record into out and returns the stored one; an id without a record copies a
    // record of zeros with that id and returns null.
    ClashViewUnitRecord* CopyRecord(int weaponId, ClashViewUnitRecord* out);
    // Stores under the record's weapon id (overwriting that id's record); ids of 15000 and above
    // cannot be indexed and are skipped.
    void StoreRecord(const ClashViewUnitRecord& record);
    void RemoveRecord(int weaponId);
    // Replaces uunitdata.dat with the user records; throws qfCFileError when that fails.
    void SaveUserRecords() const;

    const std::vector<ClashViewUnitRecord>& GetList(int weaponId) const { return lists[RangeOf(weaponId)]; }

private:
    static int RangeOf(int weaponId) { return weaponId >= 10000 ? 2 : weaponId >= 5000 ? 1 : 0; }
    void LoadBuiltInFile(const char* path);
    void LoadUserFile(const char* path);

    std::vector<ClashViewUnitRecord> lists[3];
    std::vector<uint16_t> index;   // per weapon id, 1-based position in the list of its range
};
