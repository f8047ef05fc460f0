// The actions of a mail match, kept per round so that the opponents can replay them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct MailActionRecord {
    uint8_t code;           // MailActionCode
    uint8_t zero1;
    uint16_t subject;
    uint8_t small0;
    uint8_t small1;
    int32_t value0;
    int32_t value1;
    uint8_t pathPairs;
    uint8_t zero15;
    int32_t randomCell;     // random-pool position at which the action started
    int32_t randomOrderRow;
};
#pragma pack(pop)
static_assert(sizeof(MailActionRecord) == 24);
static_assert(offsetof(MailActionRecord, value0) == 6);
static_assert(offsetof(MailActionRecord, pathPairs) == 14);
static_assert(offsetof(MailActionRecord, randomCell) == 16);

// Only what the game object's life needs so far: an empty log of 16 round slots and the two pending
// lists. Logging, writing, reading and replay come with the mail match itself.
class VRHCMailActionLog {
public:
    static constexpr int ROUND_SLOTS = 16;

    VRHCMailActionLog() = default;
    VRHCMailActionLog(const VRHCMailActionLog&) = delete;
    VRHCMailActionLog& operator=(const VRHCMailActionLog&) = delete;

    int GetRoundCount() const { return roundCount; }

private:
    struct RoundSlot {
        std::vector<uint8_t> path;                  // (col, row) byte pairs
        std::vector<MailActionRecord> actions;
    };
    uint16_t roundCount = 0;
    std::array<RoundSlot, ROUND_SLOTS> rounds;
    std::vector<MailActionRecord> pendingProposals;
    std::vector<MailActionRecord> pendingAnswers;
};
