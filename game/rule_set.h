// The rules of a game: a preset number and the values of the 51 rule options.
#pragma once
#include <cstdint>

inline constexpr int RULE_OPTIONS = 51;
inline constexpr int RULE_PRESET_CUSTOM = 200;

#pragma pack(push, 1)
struct RuleSetRecord {
    uint8_t presetNumber;             // 200 = custom rules
    uint8_t options[RULE_OPTIONS];    // option n is byte n + 1 of the record
};
#pragma pack(pop)

static_assert(sizeof(RuleSetRecord) == 52);
