// The action history of the game in play: one 96-byte record per event, in the order they happened.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include "references.h"

class qfCFile;
class VRHCGame;
struct CombatPairRecord;

// The kinds of history records; the history window keeps one filter bit per kind, so the numbers are fixed.
enum HistoryKind : uint8_t {
    HK_PRODUCED = 0,
    HK_RESTORE = 1,
    HK_TRANSFORM = 2,
    HK_OCCUPY = 3,
    HK_SUPPLY = 4,
    HK_REFILL = 5,
    HK_EXCHANGE = 6,
    HK_MERGE = 7,
    HK_SPLIT = 8,
    HK_CAMP_BUILT = 9,
    HK_BRIDGE_BUILT = 10,
    HK_SELF_DESTRUCT = 11,
    HK_DESTROY = 12,
    HK_JAMMING = 13,
    HK_COMBAT = 14,
    HK_MISFIRE = 15,
    HK_MINE_SWEPT = 16,
    HK_DISBAND = 17,
    HK_SEA_MINE = 18,
    HK_MISSILE = 19,
    HK_LAND_MINE = 20,
    HK_CRASH = 21,
    HK_FUEL_EMPTY = 22,
    HK_PROD_START = 23,   // written by nothing; stored histories may hold it
    HK_REINFORCEMENT = 24,
    HK_REPAIR = 25,
    HK_ROAD = 26,
    HK_REINFORCE = 27,
    HK_GROUND_ATTACK = 28,
    HK_MINE_REMOVED = 29,
    HK_MISFIRE_GROUND = 30,
    HK_TRANSPORT = 31,
    HISTORY_KIND_COUNT = 32,
};

inline constexpr int HISTORY_BUILDING_PARTY = 8;   // the country byte of a building that launched a missile
inline constexpr int HISTORY_NAME_BYTES = 34;

#pragma pack(push, 1)
struct HistoryRecord {
    uint8_t kind;
    uint8_t zero1;
    uint16_t turn;
    uint16_t formFlag;           // combat kinds: 1 = arrow form, 0 = versus form
    uint8_t col;
    uint8_t row;
    uint8_t country0;
    uint8_t zero9;
    uint16_t weapon0;            // missile from a building: terrain id, owner + 1
    uint8_t country1;            // or a per-kind small value
    uint8_t zero13;
    uint16_t weapon1;            // or a per-kind value; building kinds: terrain id, owner + 1
    uint32_t value;
    uint8_t involvedCountries;
    char name0[HISTORY_NAME_BYTES];
    char name1[HISTORY_NAME_BYTES];   // or the target hex as "%3d,%3d"
    uint8_t viewers0;
    uint8_t viewers1;
    uint8_t reserved91;
    uint32_t value2;

    int ValueHigh() const { return HighWord(static_cast<int32_t>(value)); }
    int ValueLow() const { return LowWord(static_cast<int32_t>(value)); }
    int Value2High() const { return HighWord(static_cast<int32_t>(value2)); }
    int Value2Low() const { return LowWord(static_cast<int32_t>(value2)); }
    // Building and target kinds keep the terrain id and owner + 1 in the two bytes of weapon1.
    int TargetTerrain() const { return LowByte(weapon1); }
    int TargetOwner() const { return HighByte(weapon1); }
    void SetTarget(int terrainId, int ownerPlusOne) { weapon1 = PackBytePair(terrainId, ownerPlusOne); }
};
#pragma pack(pop)
static_assert(sizeof(HistoryRecord) == 96);
static_assert(offsetof(HistoryRecord, turn) == 2);
static_assert(offsetof(HistoryRecord, formFlag) == 4);
static_assert(offsetof(HistoryRecord, col) == 6);
static_assert(offsetof(HistoryRecord, country0) == 8);
static_assert(offsetof(HistoryRecord, weapon0) == 10);
static_assert(offsetof(HistoryRecord, country1) == 12);
static_assert(offsetof(HistoryRecord, weapon1) == 14);
static_assert(offsetof(HistoryRecord, value) == 16);
static_assert(offsetof(HistoryRecord, involvedCountries) == 20);
static_assert(offsetof(HistoryRecord, name0) == 21);
static_assert(offsetof(HistoryRecord, name1) == 55);
static_assert(offsetof(HistoryRecord, viewers0) == 89);
static_assert(offsetof(HistoryRecord, value2) == 92);

// The game's one history. The rules append on whichever thread runs them (the turn thread for the
// phases and the computer) while the windows read on the interface thread, so every access takes the
// store's lock and readers get copies, never pointers into an array that growth may move.
class HistoryStore {
public:
    static constexpr int32_t GROWTH = 1000;
    static constexpr int32_t RECORD_SIZE = static_cast<int32_t>(sizeof(HistoryRecord));
    // The most records a history file may describe: their bytes stay below 2^31.
    static constexpr int32_t MAX_RECORDS = 0x7FFFFFFF / RECORD_SIZE;

    HistoryStore() = default;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    int GetCount() const;
    int GetCapacity() const;
    // Copies record index (0-based); false for an index outside the records in use.
    bool GetRecord(int index, HistoryRecord& out) const;
    void Clear();   // the records' memory stays for the next game

    // Copies the record behind the last one, growing by 1000 first when full; the new count. A store at
    // its limit keeps what it holds and returns the count unchanged.
    int Append(const HistoryRecord& record);

    // Size (96), count, then the records. Write failures throw qfCFileError.
    void Save(qfCFile& file) const;
    // Replaces the contents with the file's history; a damaged or short file throws qfCFileError and
    // leaves the store empty.
    void Load(qfCFile& file);

    // Fills party (0 or 1) from troop (country, slot); country 100 + c is c's missile list. With
    // col = -1 the viewers are those that see the troop now, else those that spot it at (col, row).
    static void FillParty(const VRHCGame& game, HistoryRecord& record, int party, int country, int slot, int col,
                          int row);

    // The adders: one zero-initialised record each, filled and appended.
    void AddProductionDone(const VRHCGame& game, int country, int slot);
    void AddReinforcement(const VRHCGame& game, int country, int slot);
    void AddBuildingDestroyed(const VRHCGame& game, int country, int slot, int newDurability, int oldDurability,
                              int ownerPlusOne, int terrainId);
    void AddBuildingRestore(const VRHCGame& game, int country, int slot, int newDurability, int oldDurability,
                            int fullDurability, int ownerPlusOne, int terrainId);
    void AddBuildingReinforce(const VRHCGame& game, int country, int slot, int newDurability, int oldDurability,
                              int fullDurability, int ownerPlusOne, int terrainId);
    void AddPackExchange(const VRHCGame& game, int country, int slot, int newPack, int oldPack);
    void AddCampBuilt(const VRHCGame& game, int country, int slot);
    void AddBridgeBuilt(const VRHCGame& game, int country, int slot);
    void AddRoadBuilt(const VRHCGame& game, int country, int slot, int startCol, int startRow);
    void AddMerge(const VRHCGame& game, int country, int slot, int membersLeft);      // -1 = failed
    void AddTroopSplit(const VRHCGame& game, int country, int slot, int membersLeft); // -1 = failed
    void AddTransform(const VRHCGame& game, int country, int slot, int newWeaponId);
    void AddSupply(const VRHCGame& game, int country, int slot, int done);
    void AddRefill(const VRHCGame& game, int country, int slot, int membersBefore);
    void AddRepair(const VRHCGame& game, int country, int slot, int strengthBefore);
    void AddDisband(const VRHCGame& game, int country, int slot);
    void AddJamming(const VRHCGame& game, int country, int slot);
    void AddOccupation(const VRHCGame& game, int country, int slot, int newPoints, int oldPoints, int ownerPlusOne,
                       int terrainId);
    void AddCombat(const VRHCGame& game, const CombatPairRecord& pair, int arrow, int misfire);
    void AddGroundAttack(const VRHCGame& game, const CombatPairRecord& pair, int misfire);
    void AddSelfDestruct(const VRHCGame& game, const CombatPairRecord& pair);
    // country 8: index is a building.
    void AddMissileLaunch(const VRHCGame& game, int country, int index, int targetCol, int targetRow,
                          int armamentSlot);
    void AddCrash(const VRHCGame& game, int country, int slot);
    void AddFuelEmpty(const VRHCGame& game, int country, int slot);
    void AddMineRemoval(const VRHCGame& game, int country, int slot, int mineCol, int mineRow, int found);
    void AddMineSweep(const VRHCGame& game, int country, int slot, int mineCol, int mineRow, int found);
    void AddLandMineHit(const VRHCGame& game, int country, int slot, int mineCol, int mineRow, int membersBefore,
                        int membersAfter, int strengthBefore, int strengthAfter);
    void AddSeaMineHit(const VRHCGame& game, int country, int slot, int mineCol, int mineRow, int membersBefore,
                       int membersAfter, int strengthBefore, int strengthAfter);
    void AddTransportDone(const VRHCGame& game, int carrierCountry, int carrierSlot, int troopCountry, int troopSlot,
                          int members, int col, int row);

private:
    void Grow();   // lock held

    mutable std::mutex lock;
    std::unique_ptr<HistoryRecord[]> records;   // null while nothing was ever stored
    int32_t count = 0;
    int32_t capacity = 0;                       // 0 or a multiple of 1000
};

// The text of a record for the game's viewpoint country (formatted line, without a line end). Countries
// and terrains outside the game's ranges print as "?".
void FormatHistoryLine(const VRHCGame& game, const HistoryRecord& record, std::string& out);
void FormatHistoryParty(const VRHCGame& game, const HistoryRecord& record, int party, std::string& out);
void FormatHistoryBuilding(const VRHCGame& game, const HistoryRecord& record, int terrainId, int ownerPlusOne,
                           std::string& out);
