// The files written through the game object, so that their formats are the program's own: the catalogues
// are loaded with the program's readers first (a slot naming no armament shows a box there), then the
// production types, presets and colours are stored and saved with its writers.
#include "game_files.h"
#include "app.h"
#include "catalogue_columns.h"
#include "clash_view_unit_data.h"
#include "custom_colors.h"
#include "error.h"
#include "game.h"
#include "message_box.h"
#include "source_table.h"
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Presets are numbered 0..22 in rules.csv. Arrays sized RULE_PRESETS + 1 keep simple mode's preset
// at index 23, behind the numbered ones.
constexpr int RULE_PRESETS = 23;
constexpr int COMPOSITION_PRESETS = 4;

// The game object of the generator: its program folder is the output folder, its boxes are recorded.
class GeneratorGame {
public:
    // Puts this object's game behind theApp.game before anything is loaded, so code that reaches
    // the game through the global works on the same object as the calls made here.
    explicit GeneratorGame(const std::string& outFolder)
    {
        previous = theApp.game;
        theApp.game = &game;
        OverrideProgramFolder(outFolder);
        MessageBoxScript::Begin();
    }
    // Undoes the constructor's steps in reverse order. The body runs before the game member is
    // destroyed, so theApp.game is back on the previous object before this one goes away.
    ~GeneratorGame()
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
        theApp.game = previous;
    }
    // A copy would run the destructor a second time and restore the globals while the other object
    // still relies on them.
    GeneratorGame(const GeneratorGame&) = delete;
    GeneratorGame& operator=(const GeneratorGame&) = delete;

    // Runs a loader or writer; a box it shows or an error it throws becomes a DataError.
    template <typename Call>
    void Run(const std::string& what, Call call)
    {
        // Boxes recorded during an earlier call would otherwise be blamed on this one.
        MessageBoxScript::ClearTaken();
        try {
            // Only qfCError pointers are caught, so a DataError thrown inside the call passes
            // through with its own message.
            call();
        } catch (qfCError* error) {
            // The error arrives as a pointer this handler has to delete, so its caption is copied
            // out first.
            std::string caption = error->GetCaption();
            delete error;
            throw DataError(what + ": " + CodePage932ToUtf8(caption));
        }
        // A loader can report trouble in a box and still return normally, so a return without an
        // error is not yet success. Only the first box is quoted.
        std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        if (!boxes.empty())
            throw DataError(what + ": " + CodePage932ToUtf8(boxes[0].caption + " " + boxes[0].text));
    }

    VRHCGame game;

private:
    VRHCGameBase* previous = nullptr;
};

// Every weapon's transformation form and launched missiles are weapons of the same catalogue.
void CheckWeaponReferences(const VRHCGame& game, const char* fileName)
{
    for (const WeaponRecord& weapon : game.catalogue.weapons[CR_BUILTIN]) {
        std::string name = CodePage932ToUtf8(FieldText(weapon.name, sizeof weapon.name));
        // transformForm holds the weapon id plus one, which leaves 0 free for "no form": a stored
        // 121 looks up weapon 120.
        if (weapon.transformForm && !game.GetWeapon(weapon.transformForm - 1))
            throw DataError(std::string(fileName) + ": " + name + " changes into weapon " +
                            std::to_string(weapon.transformForm - 1) + ", which it does not hold");
        for (const WeaponSlotRecord& slot : weapon.slots) {
            // An empty slot has armament id 0. A slot whose armament is not found is passed over
            // here, since this check is only about weapon references.
            const ArmamentRecord* armament = slot.armamentId ? game.GetArmament(slot.armamentId) : nullptr;
            // Unlike transformForm this is the plain weapon id, so 0 means that nothing is
            // launched.
            if (armament && armament->missileWeaponId && !game.GetWeapon(armament->missileWeaponId))
                throw DataError(std::string(fileName) + ": " + name + " launches weapon " +
                                std::to_string(armament->missileWeaponId) + ", which it does not hold");
        }
    }
}

// Sets the mode flag before loading and does not reset it, so what the caller saves next is saved
// under the mode of the catalogue it was built from. The armaments have to be loaded already,
// because the reference check looks them up.
void LoadWeapons(GeneratorGame& generator, bool simple)
{
    const char* fileName = simple ? "sweapon.dat" : "weapon.dat";
    generator.game.program.simpleMode = simple ? 1 : 0;
    generator.Run(fileName, [&] { generator.game.LoadWeapons(false); });
    CheckWeaponReferences(generator.game, fileName);
}

// One item of a production type's weapon list: an id or a range "a-b".
struct IdRange {
    // Both ends belong to the range; a single id has first equal to last.
    long first, last;
};

// Items are separated by blanks: "12-15 20" gives {12, 15} and {20, 20}. The ids need not exist
// here; BuildProductionTypes matches them against the catalogue.
std::vector<IdRange> ParseIdRanges(const SourceTable& table, const SourceRow& row, size_t column)
{
    std::vector<IdRange> ranges;
    std::istringstream items(row.text[column]);
    std::string item;
    while (items >> item) {
        // The search starts at the second character, so a leading minus stays a sign: "-5" is read
        // as the number -5 and refused below instead of being split.
        size_t dash = item.find('-', 1);
        char* end = nullptr;
        long first = std::strtol(item.c_str(), &end, 10);
        long last = first;
        // The dash divides a range only if the first number ended exactly there. In "12x-15" the
        // parse stops at the x, end stays on it and the item is refused.
        if (dash != std::string::npos && end == item.c_str() + dash)
            last = std::strtol(item.c_str() + dash + 1, &end, 10);
        // Refuses trailing characters, negative ids and reversed ranges such as "15-12". A number
        // too big for long is clamped by strtol to the largest long, which is over 4999 and so
        // refused too.
        if (*end != '\0' || first < 0 || last < first || last > 4999)
            table.Fail(row, "\"" + item + "\" is neither a weapon id nor a range a-b of them");
        ranges.push_back({first, last});
    }
    // A blank cell yields no items and ends up here.
    if (ranges.empty())
        table.Fail(row, "names no weapons");
    return ranges;
}

// Both conditions must hold, and available must be exactly 1; another nonzero value does not
// count.
bool IsProducible(const WeaponRecord& weapon)
{
    return weapon.available == 1 && (weapon.capabilityFlags & WCF_PRODUCIBLE) != 0;
}

// The production types of the loaded catalogue: every producible weapon the rows name. In normal mode
// every item must name one; simple mode's smaller catalogue may leave items empty, never a whole type.
std::vector<ProductionTypeRecord> BuildProductionTypes(const SourceTable& table, const VRHCGame& game, bool simple)
{
    // Collected apart from the catalogue, so the caller replaces the catalogue's list only after
    // every row has passed.
    std::vector<ProductionTypeRecord> types;
    for (const SourceRow& row : table.Rows()) {
        table.RequireColumns(row, 3);
        // With both limits set to the number of types built so far, column 0 has to count 0, 1, 2
        // and so on. A type's number is therefore its position in the list.
        table.Number(row, 0, static_cast<long>(types.size()), static_cast<long>(types.size()));
        // The record starts zeroed and the name may fill at most one byte less than its field, so
        // the copied name always ends with a zero byte.
        ProductionTypeRecord record{};
        const std::string& name = table.Text(row, 1, sizeof record.name - 1, false);
        memcpy(record.name, name.data(), name.size());
        bool any = false;
        for (const IdRange& range : ParseIdRanges(table, row, 2)) {
            // named belongs to one item, any to the whole row: normal mode judges each item, while
            // the check after the loop judges the row in both modes.
            bool named = false;
            for (const WeaponRecord& weapon : game.catalogue.weapons[CR_BUILTIN]) {
                // Ids in the range that are absent or not producible are skipped without a
                // message. If 103 is the only producible weapon in 100-110, the item sets just
                // that one.
                if (weapon.id >= range.first && weapon.id <= range.last && IsProducible(weapon)) {
                    record.SetWeapon(weapon.id, true);
                    named = true;
                }
            }
            if (!named && !simple)
                table.Fail(row, std::to_string(range.first) + "-" + std::to_string(range.last) +
                                    " names no producible weapon");
            any = any || named;
        }
        if (!any)
            table.Fail(row, std::string("leaves no weapon in ") + (simple ? "simple" : "normal") + " mode");
        types.push_back(record);
    }
    return types;
}

// The table is read once and applied to each mode's catalogue in turn. Simple mode comes second,
// so its catalogue and flag are what remain in the game afterwards.
void WriteProductionTypes(GeneratorGame& generator, const std::string& sourceFolder)
{
    SourceTable table(sourceFolder + "producttypes.csv");
    for (bool simple : {false, true}) {
        LoadWeapons(generator, simple);
        // Has to follow LoadWeapons, because the types are built from the catalogue just loaded.
        generator.game.catalogue.productionTypes = BuildProductionTypes(table, generator.game, simple);
        generator.Run(simple ? "sproducttype.dat" : "producttype.dat", [&] {
            if (!generator.game.SaveBuiltinProductionTypes())
                throw DataError("the production types cannot be written");
        });
    }
}

// Name, date and time of a preset row, at columns 1..3.
void ReadPresetHeader(const SourceTable& table, const SourceRow& row, size_t nameBytes, PresetHeader& header)
{
    // Lengths are counted in code page 932 bytes, not characters: a limit of 12 holds twelve ASCII
    // letters but only six two-byte characters.
    header.name = table.Text(row, 1, nameBytes, false);
    header.date = table.Text(row, 2, 10, false);
    header.time = table.Text(row, 3, 8, false);
}

void WriteRulePresets(GeneratorGame& generator, const std::string& sourceFolder)
{
    SourceTable table(sourceFolder + "rules.csv");
    // All presets are gathered here and checked for gaps before the first one is stored, so a
    // fault in the table leaves no preset file half updated.
    RulePresetRecord presets[RULE_PRESETS + 1];   // the last one is simple mode's
    bool seen[RULE_PRESETS + 1] = {};
    for (const SourceRow& row : table.Rows()) {
        table.RequireColumns(row, 4 + RULE_OPTIONS);
        // The word "simple" selects index 23. Numbers are held to 0..22, so a numbered row cannot
        // land on that entry.
        int index = row.text[0] == "simple" ? RULE_PRESETS : static_cast<int>(table.Number(row, 0, 0, RULE_PRESETS - 1));
        if (seen[index])
            table.Fail(row, "the preset is given twice");
        seen[index] = true;
        RulePresetRecord& preset = presets[index];
        ReadPresetHeader(table, row, 12, preset);   // the rule editor takes names of 12 bytes
        // Simple mode's preset is stored in slot 0 of its own mode, so it carries number 0 and not
        // its array index.
        preset.rules.presetNumber = static_cast<uint8_t>(index == RULE_PRESETS ? 0 : index);
        for (int option = 0; option < RULE_OPTIONS; ++option)
            preset.rules.options[option] = static_cast<uint8_t>(table.Number(row, 4 + static_cast<size_t>(option), 0, 1));
    }
    // Rows may come in any order, so completeness can only be judged after the last one.
    for (int index = 0; index <= RULE_PRESETS; ++index) {
        if (!seen[index])
            table.Fail(index == RULE_PRESETS ? std::string("lacks the simple preset")
                                             : "lacks preset " + std::to_string(index));
    }
    generator.Run("rule presets", [&] {
        for (int index = 0; index <= RULE_PRESETS; ++index) {
            bool simple = index == RULE_PRESETS;
            // Normal preset 0 and the simple preset both use slot 0, and only this flag tells them
            // apart, so it has to be set before the store and the save. Index 5 gives mode 0 and
            // slot 5; index 23 gives mode 1 and slot 0.
            generator.game.program.simpleMode = simple ? 1 : 0;
            int slot = simple ? 0 : index;
            generator.game.StoreRulePreset(slot, presets[index]);
            if (!generator.game.SaveRulePreset(slot))
                throw DataError(std::string("rule preset ") + (simple ? "simple" : std::to_string(index)) +
                                " cannot be written");
        }
    });
}

void WriteCompositionPresets(GeneratorGame& generator, const std::string& sourceFolder)
{
    SourceTable table(sourceFolder + "composition.csv");
    if (table.Rows().size() != COMPOSITION_PRESETS)
        table.Fail("must hold the " + std::to_string(COMPOSITION_PRESETS) + " built-in presets");
    // Row position, the number in column 0 and the index in the catalogue must all agree, so rows
    // cannot be reordered.
    for (int i = 0; i < COMPOSITION_PRESETS; ++i) {
        const SourceRow& row = table.Rows()[static_cast<size_t>(i)];
        table.RequireColumns(row, 7);
        table.Number(row, 0, i, i);
        // Rows are written straight into the catalogue, ahead of the check on their shares. A
        // fault still saves nothing, because saving starts only after the whole loop has passed.
        CompositionPresetRecord& preset = generator.game.catalogue.compositionPresets[static_cast<size_t>(i)];
        ReadPresetHeader(table, row, 33, preset);
        preset.number = static_cast<uint8_t>(i);
        preset.airShare = static_cast<uint8_t>(table.Number(row, 4, 0, 100));
        preset.landShare = static_cast<uint8_t>(table.Number(row, 5, 0, 100));
        preset.seaShare = static_cast<uint8_t>(table.Number(row, 6, 0, 100));
        // The bytes are added as int, so the sum cannot wrap: 40 + 35 + 25 passes, while three
        // times 100 is compared as 300.
        if (preset.airShare + preset.landShare + preset.seaShare != 100)
            table.Fail(row, "the three shares must add up to 100");
    }
    generator.Run("composition presets", [&] {
        for (int i = 0; i < COMPOSITION_PRESETS; ++i) {
            if (!generator.game.SaveCompositionPreset(i))
                throw DataError("composition preset " + std::to_string(i) + " cannot be written");
        }
    });
}

void WriteCustomColours(GeneratorGame& generator, const std::string& sourceFolder)
{
    SourceTable table(sourceFolder + "colors.csv");
    if (table.Rows().size() != CustomColorTable::ENTRIES)
        table.Fail("must hold the " + std::to_string(CustomColorTable::ENTRIES) + " colours");
    CustomColorTable colours;
    colours.Clear();
    for (int i = 0; i < CustomColorTable::ENTRIES; ++i) {
        const SourceRow& row = table.Rows()[static_cast<size_t>(i)];
        table.RequireColumns(row, 4);
        table.Number(row, 0, i, i);
        CustomColorRecord entry{};
        // Each range fits a 16-bit signed integer, so the casts in this row lose nothing.
        entry.angle = static_cast<int16_t>(table.Number(row, 1, 0, 359));
        entry.value2 = static_cast<int16_t>(table.Number(row, 2, -32768, 32767));
        entry.value3 = static_cast<int16_t>(table.Number(row, 3, -32768, 32767));
        colours.SetEntry(i, entry);
    }
    generator.Run("cstmcl.dat", [&] { colours.Save(); });
}

// A folder that already exists is accepted, so the tool can run again over its earlier output.
// CreateDirectoryA makes only the last level of a path, so the parent must exist.
void CreateFolder(const std::string& path)
{
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw DataError(path + ": the folder cannot be created");
}

} // namespace

// The order matters: the output subfolders come before the writers that use them, and armaments
// before the weapons that refer to them. The steps from the production types on each set the mode
// they need or take over the one left behind. The first DataError ends the run, and files written
// up to then stay.
void WriteGameFiles(const std::string& sourceFolder, const std::string& outFolder)
{
    CreateFolder(outFolder + "rule");
    CreateFolder(outFolder + "product");
    GeneratorGame generator(outFolder);
    generator.Run("land.dat", [&] { generator.game.LoadTerrain(); });
    generator.Run("warm.dat", [&] { generator.game.LoadArmaments(false); });
    WriteProductionTypes(generator, sourceFolder);
    CreateFolder(outFolder + "cv");
    // Loads both modes' weapon catalogues again, replacing the one WriteProductionTypes left in
    // the game.
    generator.Run("unitdata.dat", [&] { WriteClashViewUnits(generator.game); });
    WriteRulePresets(generator, sourceFolder);
    WriteCompositionPresets(generator, sourceFolder);
    WriteCustomColours(generator, sourceFolder);
}
