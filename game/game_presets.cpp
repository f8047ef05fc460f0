// Game object: rule presets, composition presets and the anthem list.
#include "atomic_write.h"
#include "byte_buffer.h"
#include "catalogue_columns.h"
#include "file.h"
#include "error.h"
#include "game.h"
#include "message_box.h"
#include "names.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One key of a key file: a text (name, date, time) or a number stored as a byte.
struct KeyTarget {
    const char* key;
    // ReadKeyFile tests this pointer first, so a target that leaves it null must supply number.
    std::string* text;
    uint8_t* number;
};

// Reads every "key=value" line of a key file; the first key that the line starts with, followed by
// "=", takes the value. Lines without a known key are ignored.
void ReadKeyFile(const char* path, const std::vector<KeyTarget>& keys)
{
    ByteBuffer buffer;
    buffer.LoadFile(path);
    char line[1024];
    while (!buffer.AtEnd()) {
        buffer.ReadLine(line, sizeof line);
        // Targets whose key never appears keep their value, so callers set defaults beforehand. If
        // a key appears on several lines, the last one wins.
        for (const KeyTarget& target : keys) {
            size_t length = strlen(target.key);
            // Checking for "=" right after the key keeps a key from matching a longer one that
            // begins the same: "Air" does not take the line "Air2=5".
            if (strncmp(line, target.key, length) != 0 || line[length] != '=')
                continue;
            const char* value = line + length + 1;
            if (target.text)
                *target.text = value;
            else
                *target.number = static_cast<uint8_t>(ParseColumnNumber(value));
            break;
        }
    }
}

// "Name=", "Date=", "Time=" lines, then one "key=number" line per number key; lines end in CR LF.
std::string FormatKeyFile(const PresetHeader& header, const char* const* headerKeys,
                          const std::vector<std::pair<const char*, int>>& numbers)
{
    std::string text;
    // This order must match HeaderKeys, which ties three consecutive name table entries to name,
    // date and time; otherwise a saved file would load into the wrong fields.
    const std::string* values[3] = {&header.name, &header.date, &header.time};
    for (int i = 0; i < 3; ++i)
        text += std::string(headerKeys[i]) + "=" + *values[i] + "\r\n";
    for (const auto& [key, value] : numbers)
        text += std::string(key) + "=" + std::to_string(value) + "\r\n";
    return text;
}

std::vector<KeyTarget> HeaderKeys(PresetHeader& header, int first)
{
    // The targets point into header, so it must stay in place until ReadKeyFile has run.
    return {{nameTable[first], &header.name, nullptr},
            {nameTable[first + 1], &header.date, nullptr},
            {nameTable[first + 2], &header.time, nullptr}};
}

// The three shares add up to 100: a shortfall goes to land; an excess comes from sea, then land.
void BalanceShares(CompositionPresetRecord& preset)
{
    // The sums are done in int because three byte shares can add up to more than a byte holds.
    int air = preset.airShare;
    int land = preset.landShare;
    int sum = air + land + preset.seaShare;
    if (sum < 100) {
        // Shares of air 50, land 20 and sea 10 lack 20, so land becomes 40. A preset with all
        // shares at 0 becomes 100 land.
        preset.landShare = static_cast<uint8_t>(land + 100 - sum);
    } else if (sum > 100) {
        // Sea gives way first: 60, 30, 40 becomes 60, 30, 10. Only when air and land alone pass
        // 100 is land cut as well: 80, 50, 10 becomes 80, 20, 0. Air is capped at 100, so land
        // cannot go negative.
        if (air + land > 100) {
            air = std::min(air, 100);
            land = 100 - air;
        }
        preset.airShare = static_cast<uint8_t>(air);
        preset.landShare = static_cast<uint8_t>(land);
        preset.seaShare = static_cast<uint8_t>(100 - air - land);
    }
}

std::string CompositionPresetFile(int number)
{
    char name[32];
    // User files are numbered from 0 again: the number USER_COMPOSITION_FIRST itself gives
    // prousr00.dat.
    if (number >= USER_COMPOSITION_FIRST)
        snprintf(name, sizeof name, "prousr%02d.dat", number - USER_COMPOSITION_FIRST);
    else
        snprintf(name, sizeof name, "prodef%02d.dat", number);
    std::string path;
    VRHCGame::BuildDataPath(path, name, DF_PRODUCT);
    return path;
}

// The first three entries at NT_COMPOSITION_KEY are the header keys, so the share keys start at
// the fourth.
constexpr int COMPOSITION_SHARE_KEYS = NT_COMPOSITION_KEY + 3;   // 航空部隊, 陸上部隊, 海上部隊

} // namespace

void VRHCGame::LoadRulePresets()
{
    // Simple mode fills only preset 0, from simple.rul, and leaves the other presets untouched.
    int count = program.simpleMode ? 1 : RULE_PRESET_COUNT;
    for (int n = 0; n < count; ++n) {
        RulePresetRecord& preset = catalogue.rulePresets[static_cast<size_t>(n)];
        // Resetting and numbering come before the file check, so a missing file leaves a blank
        // preset that still knows its number. SaveRulePreset builds the file name from that
        // number.
        preset = RulePresetRecord{};
        preset.rules.presetNumber = static_cast<uint8_t>(n);
        char name[32];
        snprintf(name, sizeof name, "class%d.rul", n);
        std::string path;
        BuildDataPath(path, program.simpleMode ? "simple.rul" : name, DF_RULE);
        if (!FileExists(path.c_str()))
            continue;
        std::vector<KeyTarget> keys = HeaderKeys(preset, NT_RULE_KEY);
        // Option keys follow the three header keys in the name table, so option 0 is at
        // NT_RULE_KEY + 3. SaveRulePreset uses the same offset.
        for (int option = 0; option < RULE_OPTIONS; ++option)
            keys.push_back({nameTable[NT_RULE_KEY + 3 + option], nullptr, &preset.rules.options[option]});
        ReadKeyFile(path.c_str(), keys);
    }
}

bool VRHCGame::SaveRulePreset(int index) const
{
    if (index < 0 || index >= RULE_PRESET_COUNT)
        return false;
    const RulePresetRecord& preset = catalogue.rulePresets[static_cast<size_t>(index)];
    char name[32];
    // The number in the record, not index, selects the class file: a record stored at index 2 with
    // presetNumber 1 is written to class1.rul.
    snprintf(name, sizeof name, "class%d.rul", preset.rules.presetNumber);
    if (program.simpleMode) {
        // Simple mode edits only the preset it read from simple.rul; the class files are normal mode's.
        if (index != 0)
            return false;
        strcpy(name, "simple.rul");
    }
    std::vector<std::pair<const char*, int>> numbers;
    for (int option = 0; option < RULE_OPTIONS; ++option)
        numbers.emplace_back(nameTable[NT_RULE_KEY + 3 + option], preset.rules.options[option]);
    std::string text = FormatKeyFile(preset, &nameTable[NT_RULE_KEY], numbers);
    std::string path;
    BuildDataPath(path, name, DF_RULE);
    return WriteFileReplacing(path.c_str(), text.data(), text.size());
}

void VRHCGame::StoreRulePreset(int index, const RulePresetRecord& preset)
{
    // Changes only the copy in memory, and ignores an index out of range; SaveRulePreset writes it
    // to disk.
    if (index >= 0 && index < RULE_PRESET_COUNT)
        catalogue.rulePresets[static_cast<size_t>(index)] = preset;
}

void VRHCGame::LoadCompositionPresets()
{
    for (int i = 0; i < COMPOSITION_PRESET_COUNT; ++i) {
        CompositionPresetRecord& preset = catalogue.compositionPresets[static_cast<size_t>(i)];
        preset = CompositionPresetRecord{};
        // Built-in presets are numbered by their position. The first one after them gets
        // USER_COMPOSITION_FIRST, so a preset's number is not always its index.
        preset.number = static_cast<uint8_t>(i < BUILTIN_COMPOSITION_PRESETS
                                                 ? i
                                                 : USER_COMPOSITION_FIRST + i - BUILTIN_COMPOSITION_PRESETS);
        std::string path = CompositionPresetFile(preset.number);
        if (FileExists(path.c_str())) {
            std::vector<KeyTarget> keys = HeaderKeys(preset, NT_COMPOSITION_KEY);
            keys.push_back({nameTable[COMPOSITION_SHARE_KEYS], nullptr, &preset.airShare});
            keys.push_back({nameTable[COMPOSITION_SHARE_KEYS + 1], nullptr, &preset.landShare});
            keys.push_back({nameTable[COMPOSITION_SHARE_KEYS + 2], nullptr, &preset.seaShare});
            ReadKeyFile(path.c_str(), keys);
        }
        // Runs even when no file was found, so each loaded preset has shares that add up to 100.
        BalanceShares(preset);
    }
}

bool VRHCGame::SaveCompositionPreset(int number)
{
    const CompositionPresetRecord* preset = FindCompositionPreset(number);
    if (!preset)
        return false;
    // The shares are written as they stand in memory; balancing happens when the file is loaded
    // again.
    std::string text = FormatKeyFile(*preset, &nameTable[NT_COMPOSITION_KEY],
                                     {{nameTable[COMPOSITION_SHARE_KEYS], preset->airShare},
                                      {nameTable[COMPOSITION_SHARE_KEYS + 1], preset->landShare},
                                      {nameTable[COMPOSITION_SHARE_KEYS + 2], preset->seaShare}});
    std::string path = CompositionPresetFile(number);
    return WriteFileReplacing(path.c_str(), text.data(), text.size());
}

CompositionPresetRecord* VRHCGame::FindCompositionPreset(int number)
{
    // Searches by stored number because user presets are not numbered by position. The result
    // points into the catalogue, so edits through it change the loaded preset directly.
    for (CompositionPresetRecord& preset : catalogue.compositionPresets) {
        if (preset.number == number)
            return &preset;
    }
    return nullptr;
}

void VRHCGame::LoadAnthemList()
{
    // The two lists run in parallel, with one index naming both an anthem and its wave file, so
    // they are cleared and filled together.
    catalogue.anthemNames.clear();
    catalogue.anthemWaveFiles.clear();
    std::string path;
    BuildDataPath(path, "anthem.lst", DF_ROOT);
    if (!FileExists(path.c_str()))
        return;
    ByteBuffer buffer;
    try {
        buffer.LoadFile(path.c_str());
    } catch (qfCFileError* failure) {
        // Only the size failure is handled here; others go on to the caller with the exception
        // object intact. The handled one arrives as a pointer and has to be deleted.
        if (failure->GetCode() != FE_SIZE)
            throw;
        // The list only names the anthems: without it the countries play the default one.
        delete failure;
        ShowMessageBox(nullptr, "anthem.lst が大きすぎるため、国歌の一覧を読み込みませんでした。", "警告",
                       MB_OK | MB_ICONWARNING);
        return;
    }
    char line[1024];
    CsvFields fields;
    while (!buffer.AtEnd()) {
        buffer.ReadLine(line, sizeof line);
        // Lines without exactly two fields are skipped whole, which keeps both lists the same
        // length.
        if (SplitCsvLine(line, fields) != 2)
            continue;
        catalogue.anthemNames.push_back(fields[0]);
        // Lowercases the field in place, so it must run before the file name is copied into the
        // list below.
        ToLowerAscii(fields.fields[1]);
        catalogue.anthemWaveFiles.push_back(fields[1]);
    }
}

void VRHCGame::GetAnthemWaveFile(int index, std::string& out) const
{
    if (catalogue.anthemWaveFiles.empty()) {
        out = "Japan1.wav";
        return;
    }
    size_t last = catalogue.anthemWaveFiles.size() - 1;
    // The index is clamped to the list: with three files, -1 gives the first and 7 the third. The
    // empty list is handled above, as size() - 1 would wrap around.
    out = catalogue.anthemWaveFiles[index < 0 ? 0 : std::min(static_cast<size_t>(index), last)];
}

const char* VRHCGame::GetAiStanceName(int index)
{
    // The count 3 is passed along with the first table entry, so adding a stance name means
    // raising it too.
    return NameInRange(NT_AI_STANCE, 3, index);
}
