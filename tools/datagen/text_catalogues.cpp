// The text master data: column rules of land.dat, warm.dat and weapon.dat, the simple-mode selection and
// the anthem list. The loaders store an unknown name as 0 and cut long texts, so a slip in a source
// would load silently as something else: every column is checked here instead.
#include "text_catalogues.h"
#include "atomic_write.h"
#include "names.h"
#include "source_table.h"
#include <windows.h>
#include <map>
#include <set>
#include <vector>

namespace {

// Any accepts whatever the field holds; each other kind has its own test in CheckColumn.
enum class Column { Any, Number, Text, Name, Flag, Hangar, Boarding, Landing };

// Which limits count depends on kind; the others are ignored. Left at its defaults, a rule asks
// for a number in 0..255.
struct ColumnRule {
    Column kind = Column::Number;
    long low = 0, high = 255;   // Number
    size_t maxBytes = 0;        // Text
    bool required = false;      // Text
    int first = 0, count = 0;   // Name: a range of the name table
};

// The upper limit comes first because the lower one is nearly always 0: Number(3) allows 0..3.
ColumnRule Number(long high, long low = 0) { return {Column::Number, low, high}; }
ColumnRule Text(size_t maxBytes, bool required) { return {Column::Text, 0, 0, maxBytes, required}; }
// first is an index into nameTable, and count is how many entries from there are allowed.
ColumnRule Name(int first, int count) { return {Column::Name, 0, 0, 0, false, first, count}; }
ColumnRule Kind(Column kind) { return {kind}; }

constexpr long WORD = 0xFFFF;
constexpr int LAND_COLUMNS = 108;
constexpr int ARMAMENT_COLUMNS = 25;
constexpr int WEAPON_COLUMNS = 138;
constexpr int TERRAIN_ID_LIMIT = 56;       // the terrain class tables of the rules have 56 entries
constexpr int MOVE_TYPE_COLUMNS = 26;      // move types 0..25 have cost columns; 26 (なし) has none
constexpr long BUILTIN_WEAPON_LIMIT = 4999;

// Every column starts as a number in 0..255 and the lines below replace the exceptions. Indexes
// are 0-based columns, so a column added to the format shifts all those after it.
std::vector<ColumnRule> LandRules()
{
    std::vector<ColumnRule> rules(LAND_COLUMNS, Number(255));
    rules[0] = Text(13, true);
    rules[2] = Name(NT_TERRAIN_KIND, TERRAIN_KIND_COUNT);
    for (int i = 58; i < 88; ++i)
        rules[i] = Kind(Column::Flag);
    for (int i = 95; i < 98; ++i)
        rules[i] = Number(WORD);
    for (int i = 98; i < LAND_COLUMNS; ++i)
        rules[i] = Kind(Column::Flag);
    return rules;
}

std::vector<ColumnRule> ArmamentRules()
{
    std::vector<ColumnRule> rules(ARMAMENT_COLUMNS, Number(255));
    rules[0] = Text(17, true);
    rules[1] = Text(9, false);
    rules[14] = Name(NT_ARMAMENT_TYPE, ARMAMENT_TYPE_COUNT);
    rules[15] = Number(WORD);
    for (int i = 16; i < 23; ++i)
        rules[i] = Kind(Column::Flag);
    // The upper limit is that of a weapon id. Whether such a weapon exists is checked later, once
    // the catalogues are loaded, by CheckWeaponReferences.
    rules[23] = Number(BUILTIN_WEAPON_LIMIT);
    return rules;
}

// Columns not named below keep the 0..255 rule. The repeated groups are written as a start plus a
// stride, which has to match the column layout exactly.
std::vector<ColumnRule> WeaponRules()
{
    std::vector<ColumnRule> rules(WEAPON_COLUMNS, Number(255));
    rules[0] = Number(BUILTIN_WEAPON_LIMIT);
    rules[1] = Text(33, true);
    rules[2] = Kind(Column::Flag);
    rules[3] = Name(NT_LAYER, LAYER_COUNT);
    // Allows only the move types that have cost columns, so なし is refused for a weapon.
    rules[4] = Name(NT_MOVE_TYPE, MOVE_TYPE_COLUMNS);
    rules[5] = Name(NT_WEAPON_TYPE, WEAPON_TYPE_COUNT);
    rules[6] = rules[10] = Kind(Column::Any);
    for (int i = 15; i < 24; ++i)
        rules[i] = Kind(Column::Flag);
    // SourceTable::Number takes at most nine digits, so the largest value that actually passes is
    // 999999999.
    rules[37] = Number(0x7FFFFFFF);
    // Covers the even columns 38 to 52; the odd ones between them stay numbers in 0..255.
    for (int i = 38; i < 54; i += 2)
        rules[i] = Kind(Column::Hangar);
    rules[54] = Kind(Column::Boarding);
    rules[55] = Kind(Column::Landing);
    for (int i = 56; i < 63; ++i)
        rules[i] = Number(WORD);
    for (int i = 63; i < 72; ++i)
        rules[i] = Kind(Column::Flag);
    rules[72] = Number(3);                  // initial pack 0..3
    rules[73] = Number(BUILTIN_WEAPON_LIMIT);
    // Each slot has four columns: slot 0 takes 74..77 and slot 4 takes 90..93. The third of them,
    // 76 for slot 0, keeps the 0..255 rule.
    for (int slot = 0; slot < 5; ++slot) {
        rules[74 + 4 * slot] = Text(17, false);
        rules[75 + 4 * slot] = Text(9, false);
        rules[77 + 4 * slot] = Kind(Column::Any);
    }
    // Each pack has nine columns starting at 94, and only the last is a word: 102, 111, 120 and
    // 129. The next group then begins at 130.
    for (int pack = 0; pack < 4; ++pack)
        rules[94 + 9 * pack + 8] = Number(WORD);
    for (int i = 130; i < WEAPON_COLUMNS; ++i)
        rules[i] = Number(WORD);
    return rules;
}

bool IsNameInRange(const std::string& text, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        if (text == nameTable[first + i])
            return true;
    }
    return false;
}

bool IsHangarText(const std::string& text)
{
    // なし needs its own test, because a parse result of 0 does not tell it from an unknown name.
    if (ParseHangarClassName(text.c_str()) != 0 || text == "なし")
        return true;
    // Otherwise exactly eight binary digits are needed: "00100000" passes, "0010" does not.
    return text.size() == 8 && text.find_first_not_of("01") == std::string::npos;
}

void CheckColumn(const SourceTable& table, const SourceRow& row, size_t column, const ColumnRule& rule)
{
    // Tests use the code page 932 bytes the program will read, while the message shows the field
    // as written in the source.
    const std::string& field = row.cp932[column];
    auto fail = [&](const char* what) {
        table.Fail(row, "column " + std::to_string(column) + ": \"" + row.text[column] + "\" is not " + what);
    };
    switch (rule.kind) {
    case Column::Any:
        break;
    case Column::Number:
        table.Number(row, column, rule.low, rule.high);
        break;
    case Column::Text:
        table.Text(row, column, rule.maxBytes, !rule.required);
        break;
    case Column::Name:
        if (!IsNameInRange(field, rule.first, rule.count))
            fail("a name of its list");
        break;
    case Column::Flag:
        if (field != "○" && field != "×")
            fail("○ or ×");
        break;
    case Column::Hangar:
        if (!IsHangarText(field))
            fail("a hangar class, なし or eight digits 0/1");
        break;
    case Column::Boarding:
        if (field != "なし" && !IsNameInRange(field, NT_BOARDING_CLASS, 8))
            fail("a boarding class or なし");
        break;
    case Column::Landing:
        if (field != "揚陸艦" && field != "なし")
            fail("揚陸艦 or なし");
        break;
    }
}

void CheckRow(const SourceTable& table, const SourceRow& row, const std::vector<ColumnRule>& rules)
{
    // Comes first because CheckColumn indexes the row without a bounds check.
    table.RequireColumns(row, rules.size());
    for (size_t column = 0; column < rules.size(); ++column)
        CheckColumn(table, row, column, rules[column]);
}

// A row as the program reads it: the code page 932 fields joined by commas, ended by CR LF.
std::string CatalogueRow(const SourceRow& row)
{
    std::string line;
    for (size_t i = 0; i < row.cp932.size(); ++i)
        line += (i ? "," : "") + row.cp932[i];
    return line + "\r\n";
}

void WriteOut(const std::string& path, const std::string& bytes)
{
    if (!WriteFileReplacing(path.c_str(), bytes.data(), bytes.size()))
        throw DataError(path + ": cannot be written");
}

std::string Catalogue(const SourceTable& table, const std::vector<ColumnRule>& rules)
{
    // The whole file is built in memory, so nothing is written unless every row passes.
    std::string bytes;
    for (const SourceRow& row : table.Rows()) {
        CheckRow(table, row, rules);
        bytes += CatalogueRow(row);
    }
    if (table.Rows().empty())
        table.Fail("holds no rows");
    return bytes;
}

// weapon.csv: the rows checked, the ids unique; returns the rows by id.
std::map<long, const SourceRow*> WeaponsById(const SourceTable& weapons)
{
    // The pointers refer to rows inside the table, so the map must not outlive it.
    std::map<long, const SourceRow*> byId;
    for (const SourceRow& row : weapons.Rows()) {
        long id = weapons.Number(row, 0, 0, BUILTIN_WEAPON_LIMIT);
        // emplace keeps the first entry and reports false when the id is already there.
        if (!byId.emplace(id, &row).second)
            weapons.Fail(row, "weapon id " + std::to_string(id) + " is used twice");
    }
    return byId;
}

// sweapon.csv: (id, name) rows choosing weapon.csv rows; the simple file keeps weapon.csv's order.
std::string SimpleWeapons(const SourceTable& selection, const SourceTable& weapons)
{
    std::map<long, const SourceRow*> byId = WeaponsById(weapons);
    std::set<long> chosen;
    for (const SourceRow& row : selection.Rows()) {
        selection.RequireColumns(row, 2);
        long id = selection.Number(row, 0, 0, BUILTIN_WEAPON_LIMIT);
        auto weapon = byId.find(id);
        if (weapon == byId.end())
            selection.Fail(row, "weapon " + std::to_string(id) + " is not in " + weapons.Path());
        // The name is repeated in the selection only as a cross-check: a mistyped id that hits
        // another weapon shows up as a differing name.
        if (weapon->second->text[1] != row.text[1])
            selection.Fail(row, "weapon " + std::to_string(id) + " is named \"" + weapon->second->text[1] + "\"");
        if (!chosen.insert(id).second)
            selection.Fail(row, "weapon " + std::to_string(id) + " is chosen twice");
    }
    std::string bytes;
    // Walking weapon.csv and not the chosen set gives its order: with rows 10, 30, 20 there and
    // 20, 10 selected, the result is 10, 20.
    for (const SourceRow& row : weapons.Rows()) {
        if (chosen.count(weapons.Number(row, 0, 0, BUILTIN_WEAPON_LIMIT)))
            bytes += CatalogueRow(row);
    }
    return bytes;
}

std::string AnthemList(const SourceTable& table)
{
    std::string bytes;
    for (const SourceRow& row : table.Rows()) {
        table.RequireColumns(row, 2);
        table.Text(row, 0, 200, false);
        // The name's length is checked in bytes before the row is copied, so an overlong path is
        // reported here.
        const std::string& wave = table.Text(row, 1, MAX_PATH, false);
        // The loader lower-cases the name; a source already in lower case keeps the bgm scan's paths equal.
        for (char c : wave) {
            if (c >= 'A' && c <= 'Z')
                table.Fail(row, "wave file names are written in lower case");
        }
        bytes += CatalogueRow(row);
    }
    return bytes;
}

} // namespace

// Each file is written as soon as its source passes, so a fault in a later table leaves the
// earlier files already replaced.
void WriteTextCatalogues(const std::string& sourceFolder, const std::string& outFolder)
{
    SourceTable land(sourceFolder + "land.csv");
    // A table of 56 rows fills ids 0..55 and is still accepted.
    if (land.Rows().size() > TERRAIN_ID_LIMIT)
        land.Fail("holds more than " + std::to_string(TERRAIN_ID_LIMIT) + " terrains; the rules' class tables end at id 55");
    WriteOut(outFolder + "land.dat", Catalogue(land, LandRules()));

    SourceTable armaments(sourceFolder + "warm.csv");
    WriteOut(outFolder + "warm.dat", Catalogue(armaments, ArmamentRules()));

    SourceTable weapons(sourceFolder + "weapon.csv");
    // Must come before SimpleWeapons, which reads the id and name columns of these rows and relies
    // on this check having confirmed their column count.
    WriteOut(outFolder + "weapon.dat", Catalogue(weapons, WeaponRules()));
    WriteOut(outFolder + "sweapon.dat", SimpleWeapons(SourceTable(sourceFolder + "sweapon.csv"), weapons));

    WriteOut(outFolder + "anthem.lst", AnthemList(SourceTable(sourceFolder + "anthem.csv")));
}
