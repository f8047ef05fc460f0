// The victory evaluation without a window: four percentages of the player country (turns left, funds
// kept, strength kept, buildings held), their levels and points, the score, and the figures' text.
#pragma once
#include <cstdint>
#include <string>

class VRHCGame;

// Outcomes of the result window.
enum ResultOutcome { RO_VICTORY = 0, RO_NEITHER = 1, RO_DEFEAT = 2 };

// 21 signed 32-bit slots; a 64-bit figure takes two (low, high).
struct EvaluationRecord {
    enum Slot {
        TURN_LIMIT = 0,
        TURNS_USED = 1,
        TURNS_LEFT = 2,
        TURN_PERCENT = 3,
        INCOME = 4,        // 64-bit
        SPENT = 6,         // 64-bit
        KEPT = 8,          // 64-bit
        FUNDS_PERCENT = 10,// 64-bit
        START_STRENGTH = 12,
        MEMBERS_LOST = 13, // shown, not scored
        STRENGTH = 14,
        STRENGTH_PERCENT = 15,
        BUILDINGS = 16,
        NOT_HELD = 17,
        HELD = 18,
        BUILDING_PERCENT = 19,
        SCORE = 20,
        SLOT_COUNT = 21,
    };
    int32_t slots[SLOT_COUNT] = {};

    int64_t Get64(int slot) const
    {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(slots[slot])) |
                                    static_cast<uint64_t>(static_cast<uint32_t>(slots[slot + 1])) << 32);
    }
    void Set64(int slot, int64_t value)
    {
        slots[slot] = static_cast<int32_t>(static_cast<uint32_t>(value));
        slots[slot + 1] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
    }
};

// The level 0..5 of a percentage: 0..39 level 0, then one level per ten up to 5 from 80. Below 0 is
// level 0 and above 109 level 5 (more kept than at the start still counts as everything kept).
int GetEvaluationLevel(int64_t percent);
// 0, 20, 40, 60, 80 or 100 points by the level of the percentage.
int GetEvaluationPoints(int64_t percent);

// Fills the record for the country and answers the score (0..100); -1 in every slot and as the
// answer when the outcome is not a victory. A divisor of 0 gives the percentage 0.
int ComputeEvaluation(const VRHCGame& game, int outcome, int country, EvaluationRecord& record);

// "%8d"; above 99999999 shows 99999999, a negative value "--------".
std::string FormatEvaluationNumber(int64_t value);
