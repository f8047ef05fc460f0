// The actions of a mail match, kept per round so that the opponents can replay them.
#pragma once
#include "references.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class qfCFile;
class VRHCGame;

#pragma pack(push, 1)
struct MailActionRecord {
    uint8_t code;           // MailActionCode
    uint8_t zero1;
    uint16_t subject;
    uint8_t small0;         // unit commands: the command hex's column
    uint8_t small1;         // and row
    int32_t value0;
    int32_t value1;
    uint8_t pathPairs;
    uint8_t zero15;
    int32_t randomCell;     // random-pool position at which the action started
    int32_t randomOrderRow;
};

// One hex of a recorded path: the low bytes of its coordinates.
struct PathPair {
    uint8_t col;
    uint8_t row;
};
#pragma pack(pop)
static_assert(sizeof(MailActionRecord) == 24);
static_assert(offsetof(MailActionRecord, subject) == 2);
static_assert(offsetof(MailActionRecord, small0) == 4);
static_assert(offsetof(MailActionRecord, value0) == 6);
static_assert(offsetof(MailActionRecord, value1) == 10);
static_assert(offsetof(MailActionRecord, pathPairs) == 14);
static_assert(offsetof(MailActionRecord, randomCell) == 16);
static_assert(offsetof(MailActionRecord, randomOrderRow) == 20);
static_assert(sizeof(PathPair) == 2);

// Action codes of the mail log and of network actions; 0..23 are the unit commands (CommandCode).
enum MailActionCode : uint8_t {
    MA_LAST_COMMAND = 23,
    MA_PHASE_END = 24,
    MA_PRODUCE = 25,
    MA_PRODUCE_IN_BUILDING = 26,
    MA_REPLENISH = 27,
    MA_REPAIR = 28,
    MA_REPAIR_FLAGGED = 29,
    MA_DISBAND_FROM_LIST = 30,
    MA_SURRENDER = 31,
    MA_AUTO_SUPPLY = 32,
    MA_TROOP_NAME = 33,
    MA_DIPLOMACY = 34,
    MA_ALLIANCE_CHANGE = 35,
    MA_TURN_ORDER = 36,
    MA_MISSILE_LAUNCH = 37,
    MA_CODE_COUNT = 38,
};

// A random-pool position: what a replay sets the pool to so that it draws as the sender did.
struct RandomStamp {
    int32_t cell = 0;
    int32_t orderRow = 0;
};

// The longest path one record describes: its pair count is one byte.
inline constexpr int MAX_RECORD_PATH = 255;
// Pairs that carry a troop's name: bytes 1..34 of the troop record, two per pair.
inline constexpr int TROOP_NAME_PAIRS = 17;

class VRHCMailActionLog {
public:
    static constexpr int ROUND_SLOTS = 16;
    static constexpr int INITIAL_RECORDS = 1100;
    static constexpr int RECORD_GROWTH = 1000;
    static constexpr int INITIAL_PAIRS = 10000;
    static constexpr int PAIR_GROWTH = 10000;

    // A slot's records or pairs as the replays see them: capacity, count and the first element.
    template <typename T>
    struct BufferView {
        int32_t capacity;
        int32_t count;
        const T* items;
    };

    VRHCMailActionLog();
    VRHCMailActionLog(const VRHCMailActionLog&) = delete;
    VRHCMailActionLog& operator=(const VRHCMailActionLog&) = delete;

    // Rounds and reading. Slot s holds the round numbered round count - s.
    void StartRound();
    // Read slot = round count - n; false (read slot unchanged) when that is no slot of the log.
    bool SetReadSlot(uint16_t roundNumber);
    void StepBackReadSlot();
    void ResetCursors();
    int GetRoundCount() const { return roundCount; }
    int GetReadSlot() const { return readSlot; }
    BufferView<MailActionRecord> GetReadSlotRecords() const;
    BufferView<PathPair> GetReadSlotPath() const;
    // The read slot's next pair, or null when its path is used up.
    const PathPair* NextReadPathPair();
    void ClearSlot(int slot);
    void ClearAll();

    // Appending, always to slot 0 (the round being played).
    void AppendRecord(const MailActionRecord& record);
    int AppendPath(const std::vector<HexPoint>& path);   // the number of pairs appended
    void GrowRecords(int slot);
    void GrowPath(int slot);
    // Paths longer than MAX_RECORD_PATH are cut there, so that the record's count and its pairs agree.
    void LogAction(const std::vector<HexPoint>& path, uint16_t subject, uint8_t code, uint8_t small0, uint8_t small1,
                   int32_t value0, int32_t value1, RandomStamp commandStart);
    void LogPhaseEnd(RandomStamp now);
    void LogReplenish(int slot, uint8_t flag, int amount, RandomStamp now);
    void LogRepair(int slot, uint8_t flag, int amount, int variant, RandomStamp now);
    void LogProduceTroop(uint16_t weaponId, uint8_t col, uint8_t row, uint16_t armamentPack, int slot, uint16_t members);
    void LogProduceInBuilding(uint16_t weaponId, uint8_t col, uint8_t row, uint16_t armamentPack, int slot,
                              uint16_t members);
    // The 34 name bytes (bytes 1..34 of the troop record).
    void LogTroopName(int slot, const char (&name)[34]);
    void LogDiplomacy(uint8_t kind, uint8_t proposer, uint8_t addressee);
    void LogAllianceAnswer(uint8_t kind, uint8_t proposer, uint8_t other, uint8_t accepted);

    // Pending diplomacy: what waits for the country's turn is applied to the game and leaves the lists.
    void ApplyPending(VRHCGame& game, int country);
    void ClearPending();
    const std::vector<MailActionRecord>& GetPendingProposals() const { return pendingProposals; }
    const std::vector<MailActionRecord>& GetPendingAnswers() const { return pendingAnswers; }

    // Files; stream failures throw qfCFileError. A damaged block (a count out of range, records whose pair
    // counts ask for more pairs than stored, a record that fails the action check) throws qfCFileError
    // FE_READ and leaves the log empty.
    void Write(qfCFile& file) const;
    void Read(qfCFile& file);
    void WritePending(qfCFile& file) const;
    void ReadPending(qfCFile& file);

private:
    struct RoundSlot {
        int32_t pathCount = 0;
        int32_t pathReadIndex = 0;
        int32_t recordCount = 0;
        std::vector<PathPair> path;              // its size is the capacity
        std::vector<MailActionRecord> records;   // its size is the capacity
    };
    void ReadSlots(qfCFile& file);

    uint16_t roundCount = 0;
    uint16_t writeSlot = 0;
    uint16_t readSlot = 0;
    std::array<RoundSlot, ROUND_SLOTS> slots;
    std::vector<MailActionRecord> pendingProposals;   // code 34
    std::vector<MailActionRecord> pendingAnswers;     // code 35
};
