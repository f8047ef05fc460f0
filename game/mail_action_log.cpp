// VRHCMailActionLog: the round slots, the appenders, pending diplomacy and the log's file blocks.
#include "mail_action_log.h"
#include "action_check.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Keeps a mail match's actions in 16 round slots, each with a growing record buffer and a path
// buffer beside it. The Log methods build a record, append it to the write slot and put any hexes
// or name bytes behind the slot's earlier pairs. A record stores only its pair count, so records
// and pairs must be consumed in the same order. Diplomacy records also enter two pending lists,
// which ApplyPending empties country by country. The file methods store slots and pending lists as
// counted blocks, and the readers check each record.
void Trace(int kind, int slot, int count, int capacity)
{
    char line[64];
    snprintf(line, sizeof line, "%d.%d  %d.%d\n", kind, slot, count, capacity);
    OutputDebugStringA(line);
}

// Zeroes the whole record first, so fields a caller leaves unset, zero1 and zero15 included, reach
// the file as 0.
MailActionRecord MakeRecord(uint8_t code, RandomStamp stamp)
{
    MailActionRecord record{};
    record.code = code;
    record.randomCell = stamp.cell;
    record.randomOrderRow = stamp.orderRow;
    return record;
}

void WriteInt(qfCFile& file, int32_t value)
{
    file.Write(&value, sizeof value);
}

// A stored count of items of itemSize bytes; a negative one or one whose data pass 2^31 - 1 bytes
// marks the block as damaged.
int32_t ReadCount(qfCFile& file, size_t itemSize)
{
    int32_t count = 0;
    ReadExactly(file, &count, sizeof count);
    // A negative count becomes a huge unsigned value here, but the test below rejects it by its
    // sign first. For 24-byte records, a 240-byte file admits a count of at most 10.
    uint64_t bytes = static_cast<uint64_t>(count) * itemSize;
    // Never more than the stream holds: a damaged count must not make the reader reserve gigabytes.
    if (count < 0 || bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) || bytes > file.GetSize())
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    return count;
}

// The caller's list is replaced only after every record has passed, so a throw leaves it as it
// was.
void ReadRecordList(qfCFile& file, std::vector<MailActionRecord>& list, uint8_t code)
{
    int32_t count = ReadCount(file, sizeof(MailActionRecord));
    std::vector<MailActionRecord> read;
    // Grown while reading: a damaged count must not reserve memory that the file does not hold.
    for (int32_t i = 0; i < count; ++i) {
        MailActionRecord record;
        ReadExactly(file, &record, sizeof record);
        // The code test keeps a proposal out of the answers and an answer out of the proposals.
        if (record.code != code || CheckActionRecord(record, ActionSource::Mail, nullptr))
            throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
        read.push_back(record);
    }
    list = std::move(read);
}

}  // namespace

VRHCMailActionLog::VRHCMailActionLog()
{
    // A vector's size serves as the capacity, so the elements exist from the start and the counts,
    // still 0, tell how many are in use.
    for (RoundSlot& slot : slots) {
        slot.path.assign(INITIAL_PAIRS, PathPair{});
        slot.records.assign(INITIAL_RECORDS, MailActionRecord{});
    }
}

void VRHCMailActionLog::StartRound()
{
    // Rotates right by one: slot 0 becomes slot 1, and slot 15, the oldest, lands at 0, where it
    // is cleared and its grown buffers are reused.
    std::rotate(slots.rbegin(), slots.rbegin() + 1, slots.rend());
    ClearSlot(0);
    ++roundCount;
}

bool VRHCMailActionLog::SetReadSlot(uint16_t roundNumber)
{
    // Signed, so that a round still to come gives a negative slot. With roundCount 20, round 20 is
    // slot 0 and round 5 is slot 15, while rounds 21 (-1) and 4 (16) are refused.
    int slot = static_cast<int>(roundCount) - roundNumber;
    if (slot < 0 || slot >= ROUND_SLOTS)
        return false;
    readSlot = static_cast<uint16_t>(slot);
    return true;
}

void VRHCMailActionLog::StepBackReadSlot()
{
    // A lower slot is a newer round; at slot 0 there is none newer, so the call does nothing.
    if (readSlot > 0)
        --readSlot;
}

// Leaves the slots' contents alone; ClearAll empties those.
void VRHCMailActionLog::ResetCursors()
{
    roundCount = 0;
    readSlot = 0;
}

// The view points into the slot's own buffer. Growing the slot can invalidate it, and StartRound
// moves the buffer to the next slot, so take a new view after either.
VRHCMailActionLog::BufferView<MailActionRecord> VRHCMailActionLog::GetReadSlotRecords() const
{
    const RoundSlot& slot = slots[readSlot];
    return {static_cast<int32_t>(slot.records.size()), slot.recordCount, slot.records.data()};
}

VRHCMailActionLog::BufferView<PathPair> VRHCMailActionLog::GetReadSlotPath() const
{
    const RoundSlot& slot = slots[readSlot];
    return {static_cast<int32_t>(slot.path.size()), slot.pathCount, slot.path.data()};
}

const PathPair* VRHCMailActionLog::NextReadPathPair()
{
    RoundSlot& slot = slots[readSlot];
    // The index belongs to the slot, so replay that leaves a slot and returns goes on where it
    // stopped.
    if (slot.pathReadIndex >= slot.pathCount)
        return nullptr;
    return &slot.path[static_cast<size_t>(slot.pathReadIndex++)];
}

void VRHCMailActionLog::ClearSlot(int slot)
{
    if (slot < 0 || slot >= ROUND_SLOTS)
        return;
    // Only the counters are reset. The buffers keep their size and old contents, so nothing at or
    // beyond a count may be taken as data.
    slots[slot].recordCount = 0;
    slots[slot].pathCount = 0;
    slots[slot].pathReadIndex = 0;
}

// roundCount and readSlot survive this; a full reset also needs ResetCursors, as in Read.
void VRHCMailActionLog::ClearAll()
{
    for (int slot = 0; slot < ROUND_SLOTS; ++slot)
        ClearSlot(slot);
    ClearPending();
}

// The slot index is not checked here, so it must be 0 to 15.
void VRHCMailActionLog::GrowRecords(int slot)
{
    slots[slot].records.resize(slots[slot].records.size() + RECORD_GROWTH, MailActionRecord{});
}

void VRHCMailActionLog::GrowPath(int slot)
{
    slots[slot].path.resize(slots[slot].path.size() + PAIR_GROWTH, PathPair{});
}

void VRHCMailActionLog::AppendRecord(const MailActionRecord& record)
{
    RoundSlot& slot = slots[writeSlot];
    Trace(1, writeSlot, slot.recordCount, static_cast<int>(slot.records.size()));
    // The slot reference stays valid through the growth, because only the buffer inside its vector
    // can move.
    if (slot.recordCount >= static_cast<int32_t>(slot.records.size()))
        GrowRecords(writeSlot);
    slot.records[static_cast<size_t>(slot.recordCount++)] = record;
}

int VRHCMailActionLog::AppendPath(const std::vector<HexPoint>& path)
{
    RoundSlot& slot = slots[writeSlot];
    Trace(2, writeSlot, slot.pathCount, static_cast<int>(slot.path.size()));
    // An exact fit grows too: 9990 pairs plus 10 reach 10000, so the buffer becomes 20000. It
    // loops because one step may not hold a long path.
    while (static_cast<size_t>(slot.pathCount) + path.size() >= slot.path.size())
        GrowPath(writeSlot);
    for (const HexPoint& hex : path)
        slot.path[static_cast<size_t>(slot.pathCount++)] = {static_cast<uint8_t>(hex.col & 255),
                                                             static_cast<uint8_t>(hex.row & 255)};
    return static_cast<int>(path.size());
}

void VRHCMailActionLog::LogAction(const std::vector<HexPoint>& path, uint16_t subject, uint8_t code, uint8_t small0,
                                  uint8_t small1, int32_t value0, int32_t value1, RandomStamp commandStart)
{
    // A path of 300 hexes keeps its first 255. Uncut, the one-byte count would wrap to 44 while
    // 300 pairs were appended, and later records would take the wrong pairs.
    std::vector<HexPoint> kept(path.begin(), path.begin() + std::min<size_t>(path.size(), MAX_RECORD_PATH));
    MailActionRecord record = MakeRecord(code, commandStart);
    record.subject = subject;
    record.small0 = small0;
    record.small1 = small1;
    record.value0 = value0;
    record.value1 = value1;
    record.pathPairs = static_cast<uint8_t>(kept.size());
    AppendRecord(record);
    if (!kept.empty())
        AppendPath(kept);
}

void VRHCMailActionLog::LogPhaseEnd(RandomStamp now)
{
    AppendRecord(MakeRecord(MA_PHASE_END, now));
}

void VRHCMailActionLog::LogReplenish(int slot, uint8_t flag, int amount, RandomStamp now)
{
    MailActionRecord record = MakeRecord(MA_REPLENISH, now);
    record.subject = static_cast<uint16_t>(slot);
    record.value0 = flag;
    record.value1 = amount;
    AppendRecord(record);
}

void VRHCMailActionLog::LogRepair(int slot, uint8_t flag, int amount, int variant, RandomStamp now)
{
    // Variant 1 alone selects the flagged code; other values are logged as MA_REPAIR.
    MailActionRecord record = MakeRecord(variant == 1 ? MA_REPAIR_FLAGGED : MA_REPAIR, now);
    record.subject = static_cast<uint16_t>(slot);
    record.value0 = flag;
    record.value1 = amount;
    AppendRecord(record);
}

namespace {
// Both production codes share this layout. subject holds the weapon id, so the slot goes into
// value1, and the random stamp stays zero.
MailActionRecord MakeProduction(uint8_t code, uint16_t weaponId, uint8_t col, uint8_t row, uint16_t pack, int slot,
                                uint16_t members)
{
    MailActionRecord record = MakeRecord(code, RandomStamp{});
    record.subject = weaponId;
    record.small0 = col;
    record.small1 = row;
    record.value0 = PackWordPair(members, pack);
    record.value1 = slot;
    return record;
}
}  // namespace

void VRHCMailActionLog::LogProduceTroop(uint16_t weaponId, uint8_t col, uint8_t row, uint16_t armamentPack, int slot,
                                        uint16_t members)
{
    AppendRecord(MakeProduction(MA_PRODUCE, weaponId, col, row, armamentPack, slot, members));
}

void VRHCMailActionLog::LogProduceInBuilding(uint16_t weaponId, uint8_t col, uint8_t row, uint16_t armamentPack,
                                             int slot, uint16_t members)
{
    AppendRecord(MakeProduction(MA_PRODUCE_IN_BUILDING, weaponId, col, row, armamentPack, slot, members));
}

// Sends the name through the path buffer: 34 bytes become 17 pairs, with name[0] and name[1] as
// the first pair's col and row. All 17 are appended however short the name is, to match pathPairs.
void VRHCMailActionLog::LogTroopName(int slot, const char (&name)[34])
{
    MailActionRecord record = MakeRecord(MA_TROOP_NAME, RandomStamp{});
    record.subject = static_cast<uint16_t>(slot);
    record.pathPairs = TROOP_NAME_PAIRS;
    AppendRecord(record);
    std::vector<HexPoint> pairs;
    for (int i = 0; i < TROOP_NAME_PAIRS; ++i)
        pairs.push_back({static_cast<uint8_t>(name[2 * i]), static_cast<uint8_t>(name[2 * i + 1])});
    AppendPath(pairs);
}

// Enters the proposal twice: in the round's log, and in the pending list until ApplyPending runs
// for the addressee.
void VRHCMailActionLog::LogDiplomacy(uint8_t kind, uint8_t proposer, uint8_t addressee)
{
    MailActionRecord record = MakeRecord(MA_DIPLOMACY, RandomStamp{});
    record.small0 = proposer;
    record.small1 = addressee;
    record.value0 = kind;
    AppendRecord(record);
    pendingProposals.push_back(record);
}

// Doubles the entry as LogDiplomacy does, but this one waits for the proposer's turn.
void VRHCMailActionLog::LogAllianceAnswer(uint8_t kind, uint8_t proposer, uint8_t other, uint8_t accepted)
{
    MailActionRecord record = MakeRecord(MA_ALLIANCE_CHANGE, RandomStamp{});
    record.small0 = proposer;
    record.small1 = other;
    record.value0 = kind;
    record.value1 = accepted;
    AppendRecord(record);
    pendingAnswers.push_back(record);
}

void VRHCMailActionLog::ApplyPending(VRHCGame& game, int country)
{
    // Taken out first: applying an answer may log again and so touch the lists.
    std::vector<MailActionRecord> proposals;
    std::vector<MailActionRecord> answers;
    auto take = [country](std::vector<MailActionRecord>& list, std::vector<MailActionRecord>& out, bool byAddressee) {
        // Moves this country's records to the tail, both groups keeping their logged order, so the
        // tail can be copied out and cut off. For addressees 2, 5, 2, 3 and country 2, the records
        // for 5 and 3 stay.
        auto keep = std::stable_partition(list.begin(), list.end(), [&](const MailActionRecord& record) {
            return (byAddressee ? record.small1 : record.small0) != country;
        });
        out.assign(keep, list.end());
        list.erase(keep, list.end());
    };
    // Proposals are matched by small1, the addressee, and answers by small0, the proposer.
    take(pendingProposals, proposals, true);
    take(pendingAnswers, answers, false);
    for (const MailActionRecord& record : proposals)
        game.QueueDiplomacyProposal(record.value0 != 0, record.small0, record.small1);
    for (const MailActionRecord& record : answers)
        game.ChangeAlliance(record.value0 != 0, record.small0, record.small1, record.value1 != 0, true);
}

void VRHCMailActionLog::ClearPending()
{
    pendingProposals.clear();
    pendingAnswers.clear();
}

void VRHCMailActionLog::Write(qfCFile& file) const
{
    // The round count comes first, then for slots 0 to 15 the pair count, pairs, record count and
    // records. Capacities and read positions are not stored. ReadSlots depends on this order.
    file.Write(&roundCount, sizeof roundCount);
    for (const RoundSlot& slot : slots) {
        WriteInt(file, slot.pathCount);
        if (slot.pathCount > 0)
            file.Write(slot.path.data(), static_cast<unsigned>(slot.pathCount) * sizeof(PathPair));
        WriteInt(file, slot.recordCount);
        if (slot.recordCount > 0)
            file.Write(slot.records.data(), static_cast<unsigned>(slot.recordCount) * sizeof(MailActionRecord));
    }
}

void VRHCMailActionLog::ReadSlots(qfCFile& file)
{
    for (int index = 0; index < ROUND_SLOTS; ++index) {
        RoundSlot& slot = slots[index];
        int32_t pairs = ReadCount(file, sizeof(PathPair));
        // Grows in whole steps until the count fits: 25000 pairs take a buffer of 10000 to 30000.
        // A buffer already large enough is kept.
        while (static_cast<size_t>(pairs) > slot.path.size())
            GrowPath(index);
        if (pairs > 0)
            ReadExactly(file, slot.path.data(), static_cast<unsigned>(pairs) * sizeof(PathPair));
        slot.pathCount = pairs;
        int32_t records = ReadCount(file, sizeof(MailActionRecord));
        while (static_cast<size_t>(records) > slot.records.size())
            GrowRecords(index);
        if (records > 0)
            ReadExactly(file, slot.records.data(), static_cast<unsigned>(records) * sizeof(MailActionRecord));
        slot.recordCount = records;
        // Every record takes its pairs from the slot's path in order: they must all be there.
        int64_t wanted = 0;
        for (int32_t i = 0; i < records; ++i) {
            const MailActionRecord& record = slot.records[static_cast<size_t>(i)];
            if (CheckActionRecord(record, ActionSource::Mail, nullptr))
                throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
            wanted += record.pathPairs;
        }
        // Spare pairs are accepted; only a shortage counts as damage.
        if (wanted > pairs)
            throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    }
}

void VRHCMailActionLog::Read(qfCFile& file)
{
    ClearPending();
    uint16_t storedRounds = 0;
    try {
        ReadExactly(file, &storedRounds, sizeof storedRounds);
        ReadSlots(file);
    } catch (qfCFileError*) {
        // Some slots may already be overwritten, so the whole log is emptied before the same
        // exception goes on to the caller.
        ClearAll();
        ResetCursors();
        throw;
    }
    // Set only once all slots are accepted, since slots are numbered from this count.
    roundCount = storedRounds;
    for (RoundSlot& slot : slots)
        slot.pathReadIndex = 0;
}

void VRHCMailActionLog::WritePending(qfCFile& file) const
{
    // Nothing stored names the lists, so ReadPending must read proposals first and answers second.
    for (const std::vector<MailActionRecord>* list : {&pendingProposals, &pendingAnswers}) {
        WriteInt(file, static_cast<int32_t>(list->size()));
        if (!list->empty())
            file.Write(list->data(), static_cast<unsigned>(list->size() * sizeof(MailActionRecord)));
    }
}

void VRHCMailActionLog::ReadPending(qfCFile& file)
{
    ClearPending();
    try {
        ReadRecordList(file, pendingProposals, MA_DIPLOMACY);
        ReadRecordList(file, pendingAnswers, MA_ALLIANCE_CHANGE);
    } catch (qfCFileError*) {
        // Proposals may have been accepted before the answers failed; both lists are emptied so
        // that no half-read pair remains.
        ClearPending();
        throw;
    }
}
