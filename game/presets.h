// Rule presets and composition presets: named settings kept in small key files.
#pragma once
#include "rule_set.h"
#include <cstdint>
#include <string>

inline constexpr int RULE_PRESET_COUNT = 23;
inline constexpr int BUILTIN_COMPOSITION_PRESETS = 4;       // numbers 0..3
inline constexpr int USER_COMPOSITION_PRESETS = 20;         // numbers 100..119
inline constexpr int COMPOSITION_PRESET_COUNT = BUILTIN_COMPOSITION_PRESETS + USER_COMPOSITION_PRESETS;
inline constexpr int USER_COMPOSITION_FIRST = 100;

// The head of a preset: name, date and time as the editors last saved them.
struct PresetHeader {
    std::string name;
    std::string date;
    std::string time;
};

struct RulePresetRecord : PresetHeader {
    RuleSetRecord rules{};
};

struct CompositionPresetRecord : PresetHeader {
    uint8_t number = 0;
    uint8_t airShare = 0;
    uint8_t landShare = 0;
    uint8_t seaShare = 0;
};
