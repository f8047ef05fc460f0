// The mail action log: round slots, growth, paths, the file blocks and the refusal of damaged blocks.
#include "error.h"
#include "file.h"
#include "mail_action_log.h"
#include "memory_file.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Lets the log write itself to a real file in a temporary folder and returns the bytes. With
// pending set, the block is the one holding the open proposals and answers; otherwise it is the
// block of rounds.
std::string WriteBlock(const VRHCMailActionLog& log, bool pending)
{
    TempDir dir;
    {
        // The inner braces end the file object's life before the folder is read below, so the
        // block is complete by then.
        qfCFile file(dir.File("log.bin").c_str(), FM_CREATE);
        if (pending)
            log.WritePending(file);
        else
            log.Write(file);
    }
    return dir.Read("log.bin");
}

// The FileErrorCode of what reading the block throws, or -1 when it reads.
int ReadBlock(VRHCMailActionLog& log, const std::string& bytes, bool pending)
{
    VRHCMemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Only a file error becomes a return value. Any other exception leaves this function and fails
    // the test that called it.
    try {
        if (pending)
            log.ReadPending(file);
        else
            log.Read(file);
    } catch (qfCFileError* error) {
        // The error arrives as a pointer this handler must delete, so the code is taken out first.
        int code = error->GetCode();
        delete error;
        return code;
    }
    return -1;
}

// Logs a command in which only the slot and the path vary. The fixed stamp's 11 is what a test
// below expects back as randomCell.
void LogMove(VRHCMailActionLog& log, uint16_t slot, std::vector<HexPoint> path)
{
    log.LogAction(path, slot, 0, 3, 4, 7, 8, RandomStamp{11, 5});
}

TEST(MailActionLog, SeventeenRoundsDropTheFirstAndTheReadSlotCountsBack)
{
    auto log = std::make_unique<VRHCMailActionLog>();
    // Gives round 0 a record to lose. Without it, the empty counts checked below would hold even
    // if a reused slot kept its old contents.
    log->LogPhaseEnd(RandomStamp{42, 1});
    for (int i = 0; i < 17; ++i)
        log->StartRound();
    EXPECT_EQ(log->GetRoundCount(), 17);
    for (int round = 17; round >= 2; --round) {   // every slot, including the one that held round 0's records
        ASSERT_TRUE(log->SetReadSlot(static_cast<uint16_t>(round)));
        EXPECT_EQ(log->GetReadSlotRecords().count, 0) << round;
    }
    ASSERT_TRUE(log->SetReadSlot(15));
    // The read slot is the distance back from the current round: 17 - 15 = 2. Stepping back lowers
    // it by one, which moves to the next later round, here 16.
    EXPECT_EQ(log->GetReadSlot(), 2);
    log->StepBackReadSlot();
    EXPECT_EQ(log->GetReadSlot(), 1);

    // The oldest round a slot holds is round count - 15; an older one or a later one is no slot.
    struct Case {
        int round;
        bool accepted;
    } cases[] = {{17, true}, {2, true}, {1, false}, {18, false}};
    for (const Case& c : cases) {
        // Puts the read slot at 17 - 16 = 1 before each case, so a refused round can be seen to
        // leave it unchanged. Accepted rounds give 0 for round 17 and 15 for round 2.
        ASSERT_TRUE(log->SetReadSlot(16));
        EXPECT_EQ(log->SetReadSlot(static_cast<uint16_t>(c.round)), c.accepted) << c.round;
        EXPECT_EQ(log->GetReadSlot(), c.accepted ? 17 - c.round : 1) << c.round;
    }
}

TEST(MailActionLog, BuffersGrowAndKeepWhatTheyHold)
{
    auto log = std::make_unique<VRHCMailActionLog>();
    // The remainders keep the troop slot below 1000 and the pool cell below 4096, the limits the
    // block reader enforces. The running number itself goes into value1, so each record can be
    // recognised after the buffer has grown.
    for (int i = 0; i < 1101; ++i)
        log->LogReplenish(i % 1000, 1, i, RandomStamp{i % 4096, 0});
    auto records = log->GetReadSlotRecords();
    EXPECT_EQ(records.capacity, 2100);
    ASSERT_EQ(records.count, 1101);
    // Samples the first record and the last two, which shows both that growth kept the old
    // contents and that the newest record landed in its place.
    for (int i : {0, 1099, 1100})
        EXPECT_EQ(+records.items[i].value1, i);

    std::vector<HexPoint> longPath(9999, HexPoint{1, 2});
    LogMove(*log, 1, {longPath.begin(), longPath.begin() + 255});
    LogMove(*log, 2, {longPath.begin(), longPath.begin() + 255});
    EXPECT_EQ(log->GetReadSlotPath().count, 510);
    // A path appended directly is not cut at 255 pairs as a command's path is: 510 + 9999 = 10509
    // pairs, which takes the buffer to 20000.
    log->AppendPath(longPath);
    EXPECT_EQ(log->GetReadSlotPath().capacity, 20000);
    EXPECT_EQ(log->GetReadSlotPath().count, 10509);
}

TEST(MailActionLog, ACommandKeepsItsPathAndACutPathStaysConsistent)
{
    auto log = std::make_unique<VRHCMailActionLog>();
    // Path coordinates are stored as single bytes, so the hex {300, 258} comes back as 300 - 256 =
    // 44 and 258 - 256 = 2.
    LogMove(*log, 9, {{1, 1}, {2, 1}, {3, 2}, {300, 258}, {5, 3}});
    // A command keeps at most 255 pairs. The 45 surplus ones must not be stored either, or reading
    // the next command's path would start on a leftover {7, 7}.
    std::vector<HexPoint> tooLong(300, HexPoint{7, 7});
    LogMove(*log, 10, tooLong);
    LogMove(*log, 11, {{8, 8}});

    auto records = log->GetReadSlotRecords();
    ASSERT_EQ(records.count, 3);
    EXPECT_EQ(records.items[0].pathPairs, 5);
    EXPECT_EQ(records.items[0].subject, 9);
    EXPECT_EQ(records.items[0].randomCell, 11);
    EXPECT_EQ(records.items[1].pathPairs, 255);
    const uint8_t expected[5][2] = {{1, 1}, {2, 1}, {3, 2}, {44, 2}, {5, 3}};
    for (const auto& hex : expected) {
        // Each call hands out one pair and moves on. The pairs of all records lie in one sequence,
        // so a reader has to take exactly pathPairs of them per record to stay in step.
        const PathPair* pair = log->NextReadPathPair();
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->col, hex[0]);
        EXPECT_EQ(pair->row, hex[1]);
    }
    for (int i = 0; i < 255; ++i)
        ASSERT_NE(log->NextReadPathPair(), nullptr);
    // The third record's pair follows the cut path directly, and nothing lies beyond it.
    const PathPair* last = log->NextReadPathPair();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->col, 8);
    EXPECT_EQ(log->NextReadPathPair(), nullptr);
}

TEST(MailActionLog, BlocksRoundTripByteForByte)
{
    auto empty = std::make_unique<VRHCMailActionLog>();
    // An empty log still writes all 16 slots: 2 bytes of round count, then a pair count and a
    // record count of 4 bytes each per slot, 2 + 16 * 8 = 130.
    EXPECT_EQ(WriteBlock(*empty, false).size(), 130u);

    auto log = std::make_unique<VRHCMailActionLog>();
    LogMove(*log, 3, {{1, 1}, {2, 2}});
    // Logged before the round starts, yet still expected in the pending block: starting a round
    // does not clear the pending lists.
    log->LogDiplomacy(1, 0, 2);
    log->StartRound();
    char name[34] = "第一戦車隊";
    log->LogTroopName(4, name);
    log->LogAllianceAnswer(1, 0, 2, 1);
    log->LogProduceTroop(3, 5, 6, 2, 17, 10);

    std::string block = WriteBlock(*log, false);
    std::string pending = WriteBlock(*log, true);
    // Two lists, each a 4-byte count followed by its 24-byte records, with one proposal and one
    // answer.
    EXPECT_EQ(pending.size(), 4u + 24 + 4 + 24);
    auto copy = std::make_unique<VRHCMailActionLog>();
    ASSERT_EQ(ReadBlock(*copy, block, false), -1);
    ASSERT_EQ(ReadBlock(*copy, pending, true), -1);
    EXPECT_EQ(copy->GetRoundCount(), 1);
    EXPECT_EQ(WriteBlock(*copy, false), block);
    EXPECT_EQ(WriteBlock(*copy, true), pending);
    const MailActionRecord& produced = copy->GetReadSlotRecords().items[2];
    EXPECT_EQ(produced.code, MA_PRODUCE);
    // The two values share one field: 2 in the upper 16 bits and 10 in the lower ones, 131082
    // together.
    EXPECT_EQ(+produced.value0, 2 << 16 | 10);
    EXPECT_EQ(+produced.value1, 17);
}

// Offsets into a log block holding one round-0 record with two pairs: the round count (2 bytes), the
// pair count (4), the pairs (4), the record count (4) and the record (24).
constexpr size_t PAIR_COUNT = 2;
constexpr size_t RECORD_COUNT = 10;
constexpr size_t RECORD = 14;

TEST(MailActionLog, DamagedBlocksAreRefusedAndLeaveTheLogEmpty)
{
    auto source = std::make_unique<VRHCMailActionLog>();
    // Three rounds make the source's count differ from the 1 of the log read into and from the 0
    // of an emptied one. The move is logged in the current round, whose slot comes first in the
    // block, so the offsets above reach it.
    for (int round = 0; round < 3; ++round)
        source->StartRound();
    LogMove(*source, 3, {{1, 1}, {2, 2}});
    const std::string good = WriteBlock(*source, false);
    // The log read into: a round of its own, which a refused block must not leave behind.
    auto previousLog = [] {
        auto log = std::make_unique<VRHCMailActionLog>();
        log->StartRound();
        LogMove(*log, 1, {{5, 5}});
        return log;
    };

    struct Case {
        const char* what;
        size_t offset;
        // Written over the good block with the low byte first, so {0xE8, 0x03} is 1000. An empty
        // list leaves the block as it was.
        std::vector<uint8_t> bytes;
        bool refused;
    } cases[] = {
        {"as written", 0, {}, false},
        {"negative pair count", PAIR_COUNT, {0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"pair count beyond the file", PAIR_COUNT, {0xFF, 0xFF, 0xFF, 0x0F}, true},
        {"record count beyond the file", RECORD_COUNT, {0x00, 0x00, 0x10, 0x00}, true},
        {"record asks for three of two pairs", RECORD + 14, {3}, true},
        {"record asks for both pairs", RECORD + 14, {2}, false},
        {"unknown code", RECORD, {38}, true},
        {"last code", RECORD, {37}, true},   // a missile launch has no path: its two pairs refuse it
        {"troop slot 1000", RECORD + 2, {0xE8, 0x03}, true},
        {"troop slot 999", RECORD + 2, {0xE7, 0x03}, false},
        {"pool cell 4096", RECORD + 16, {0x00, 0x10}, true},
        {"pool cell 4095", RECORD + 16, {0xFF, 0x0F}, false},
        {"order row 24", RECORD + 20, {24}, true},
        {"order row 23", RECORD + 20, {23}, false},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        // Overwriting keeps the block's length, so a refusal comes from the changed value and not
        // from missing bytes.
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        auto log = previousLog();
        EXPECT_EQ(ReadBlock(*log, bytes, false), c.refused ? FE_READ : -1) << c.what;
        EXPECT_EQ(log->GetRoundCount(), c.refused ? 0 : 3) << c.what;
        EXPECT_EQ(log->GetReadSlotRecords().count, c.refused ? 0 : 1) << c.what;
        EXPECT_EQ(log->GetReadSlotPath().count, c.refused ? 0 : 2) << c.what;
    }
    // Cut short before its round count ends, or in its first slot.
    for (size_t cut : {size_t{1}, PAIR_COUNT + 2}) {
        auto log = previousLog();
        // The cuts leave 1 byte, half of the round count, and 4 bytes, which end in the middle of
        // the first pair count.
        EXPECT_EQ(ReadBlock(*log, good.substr(0, cut), false), FE_READ) << cut;
        EXPECT_EQ(log->GetRoundCount(), 0) << cut;
        EXPECT_EQ(log->GetReadSlotRecords().count, 0) << cut;
        EXPECT_EQ(log->GetReadSlotPath().count, 0) << cut;
    }
}

TEST(MailActionLog, DamagedPendingBlocksAreRefused)
{
    auto source = std::make_unique<VRHCMailActionLog>();
    source->LogDiplomacy(1, 0, 2);
    source->LogAllianceAnswer(1, 0, 2, 1);
    const std::string good = WriteBlock(*source, true);
    struct Case {
        const char* what;
        size_t offset;
        // One byte is enough here. At offset 3 it is the top byte of the proposal count, where
        // 0xFF makes the number negative; at offset 0 a 1 repeats the count already there.
        uint8_t byte;
        bool refused;
    } cases[] = {
        {"as written", 0, 1, false},
        {"answer in the proposal list", 4, MA_ALLIANCE_CHANGE, true},
        {"addressee 8", 4 + 5, 8, true},
        {"addressee 7", 4 + 5, 7, false},
        {"negative proposal count", 3, 0xFF, true},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes[c.offset] = static_cast<char>(c.byte);
        auto log = std::make_unique<VRHCMailActionLog>();
        // The log starts with a proposal of its own. A refused block must leave none, and an
        // accepted one must replace it: the expected count is 1, not 2.
        log->LogDiplomacy(0, 1, 1);
        EXPECT_EQ(ReadBlock(*log, bytes, true), c.refused ? FE_READ : -1) << c.what;
        EXPECT_EQ(log->GetPendingProposals().size(), c.refused ? 0u : 1u) << c.what;
    }
}

}  // namespace
