// Parsing the text form of maps, scenarios and campaigns into the records the writers store.
#include "map_text.h"
#include "country.h"
#include "map_cell.h"
#include "text.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

// One line cut into its words; the text of a key runs from its first word to the end of the line.
struct Line {
    // Counted from 1 in the source text, blank and comment lines included, so that messages point
    // at the right place. It stays 0 in the empty Line used when there is no input.
    int number = 0;
    std::vector<std::string> words;
    std::string rest;   // everything after the first word, trimmed
};

// A text of blanks alone gives an empty string. The carriage return counts as a blank, so files
// with Windows line ends parse the same way.
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Drops blank lines and lines that begin with '#', but still counts them. A '#' further along a
// line is ordinary text.
std::vector<Line> SplitLines(const std::string& text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A UTF-8 byte order mark would otherwise stick to the first word, and a first line such
        // as [map] would no longer begin with '['.
        if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            raw.erase(0, 3);
        std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        Line line;
        line.number = number;
        std::istringstream words(trimmed);
        std::string word;
        while (words >> word)
            line.words.push_back(word);
        // The rest is cut from the line and not joined from the words, so runs of spaces inside a
        // text survive: "name Red  Army" keeps both spaces.
        size_t space = trimmed.find_first_of(" \t");
        line.rest = space == std::string::npos ? std::string() : Trim(trimmed.substr(space));
        lines.push_back(line);
    }
    return lines;
}

// "\n" in a text is a line break, "\\" a backslash.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 1 < text.size() && (text[index + 1] == 'n' || text[index + 1] == '\\')) {
            // A line break becomes two bytes, CR and LF, and both count against the size of the
            // field. A backslash before any other character is kept as it is.
            out += text[index + 1] == 'n' ? "\r\n" : "\\";
            ++index;
        } else {
            out += text[index];
        }
    }
    return out;
}

// A setter for a field of a packed record, which no reference may be bound to.
#define INTO(field) [&](long long value) { field = static_cast<decltype(field)>(value); }

// Checks and converts the values of one line. The helpers return false once they have written the
// error, so calls can be chained with && and the first failure's message is the one the caller
// sees.
class Parser {
public:
    explicit Parser(std::string& error) : error(error) {}

    // The result is false in every case, which lets callers report and leave in one return
    // statement.
    bool Fail(const Line& line, const std::string& what)
    {
        error = "line " + std::to_string(line.number) + ": " + what;
        return false;
    }

    // Reads the word at index, where 0 is the key itself, and accepts low and high themselves.
    // Base 0 takes decimal, 0x for hexadecimal and a leading 0 for octal, so 010 means 8.
    bool Number(const Line& line, size_t index, long long low, long long high, long long& value)
    {
        if (index >= line.words.size())
            return Fail(line, "'" + line.words[0] + "' needs more values");
        const std::string& word = line.words[index];
        char* end = nullptr;
        value = strtoll(word.c_str(), &end, 0);
        // The parse must end at the end of the word: "12x" stops at 'x' and is refused instead of
        // being read as 12.
        if (word.empty() || *end != '\0')
            return Fail(line, "'" + word + "' is not a number");
        // A number too large for long long comes back as the type's limit, so it fails here as
        // well, as no caller allows a range that wide.
        if (value < low || value > high)
            return Fail(line, "'" + word + "' is outside " + std::to_string(low) + ".." + std::to_string(high));
        return true;
    }

    // Into a byte or an aligned field; a packed record's wider fields go through INTO.
    template <typename Field>
    bool Set(const Line& line, size_t index, long long low, long long high, Field& field)
    {
        // The value goes through a local, so the field keeps its old content when the check fails.
        // The cast does not check anything: the caller's range must suit the field.
        long long value = 0;
        if (!Number(line, index, low, high, value))
            return false;
        field = static_cast<Field>(value);
        return true;
    }
    // Same checks as Set, but the value is handed to a callable, which runs only after they have
    // passed.
    template <typename Assign>
    bool SetWith(const Line& line, size_t index, long long low, long long high, Assign assign)
    {
        long long value = 0;
        if (!Number(line, index, low, high, value))
            return false;
        assign(value);
        return true;
    }

    // A country number 0..7, or '-' for none: stored as country + 1.
    bool Owner(const Line& line, const std::string& word, uint8_t& field)
    {
        if (word == "-") {
            field = 0;
            return true;
        }
        if (word.size() != 1 || word[0] < '0' || word[0] > '7')
            return Fail(line, "'" + word + "' is not a country 0..7 or -");
        // Country 3 is stored as 4, which leaves 0 free to mean no country.
        field = static_cast<uint8_t>(word[0] - '0' + 1);
        return true;
    }

    // Reads every word from first onwards as a bit number: "road 0 2 5" gives 1 + 4 + 32 = 37. No
    // numbers give 0, and a repeated number changes nothing. Bits above 7 would not fit the byte,
    // so limit must not exceed 8.
    bool Mask(const Line& line, size_t first, int limit, uint8_t& field)
    {
        // Starting from 0 makes a repeated key replace the earlier mask instead of adding to it.
        field = 0;
        for (size_t index = first; index < line.words.size(); ++index) {
            long long bit = 0;
            if (!Number(line, index, 0, limit - 1, bit))
                return false;
            field = static_cast<uint8_t>(field | 1 << bit);
        }
        return true;
    }

    // Takes the text from the line's rest, not from its words. Escapes are resolved before the
    // conversion, so the size check sees the bytes that are really stored.
    bool Text(const Line& line, char* field, size_t size)
    {
        std::string converted;
        if (!Utf8ToCodePage932(Unescape(line.rest), converted))
            return Fail(line, "the text is not UTF-8 that code page 932 can hold");
        // Size is the whole field, and one byte is kept for the closing zero: a field of 16 bytes
        // takes 15. The count is in code page 932 bytes, where a kanji takes two.
        if (converted.size() >= size)
            return Fail(line, "the text is longer than " + std::to_string(size - 1) + " bytes");
        // Clearing the whole field ends the text with a zero and removes the tail of a longer text
        // set by an earlier line.
        memset(field, 0, size);
        memcpy(field, converted.data(), converted.size());
        return true;
    }

    std::string& error;
};

// Fills a ScenarioImage line by line. A header line sets the section and its index values, and the
// key lines after it write into the record these select. Links between troops wait for Finish,
// when every section has been read.
struct MapParser : Parser {
    MapParser(ScenarioImage& image, const std::string& folder, std::string& error)
        : Parser(error), image(image), folder(folder)
    {
    }

    bool Run(const std::vector<Line>& lines);
    bool Section(const Line& line);
    bool Key(const Line& line);
    bool MapKey(const Line& line);
    bool TextsKey(const Line& line);
    bool RulesKey(const Line& line);
    bool CountryKey(const Line& line, CountrySetupRecord& country);
    bool GridRow(const Line& line, bool territory);
    bool HexKey(const Line& line, ScenarioHexRecord& hex);
    bool PlaceKey(const Line& line, PlaceNameRecord& place);
    bool TroopKey(const Line& line, TroopRecord& troop);
    bool PictureKey(const Line& line);
    bool Finish(const Line& last);
    // A width of 0 serves as the sign that no size was read, since the 'size' key accepts nothing
    // below 1.
    bool HaveSize(const Line& line)
    {
        return image.header.width != 0 || Fail(line, "'size' must come before the map's hexes");
    }
    // Hexes lie row by row: with a width of 20, column 3 of row 2 is entry 43. Nothing is checked
    // here, so callers must have a size and a position within it.
    ScenarioHexRecord& Hex(int col, int row) { return image.hexes[static_cast<size_t>(col + row * image.header.width)]; }

    ScenarioImage& image;
    std::string folder;
    std::string section;
    // What these hold depends on the section: column and row of a hex, list and slot of a troop,
    // or in the first entry alone a country, a place number counted from 1, or 0 and 1 for the two
    // pictures.
    int index[2] = {};
    // The row that the next line of a terrain or territory grid fills.
    int gridRow = 0;
    // An 'aboard' line kept for Finish, because its carrier may be described further down in the
    // text.
    struct Boarding {
        int line;
        int country;
        int slot;
        int carrier;
    };
    std::vector<Boarding> boardings;
    // Remembers where each troop was opened, so that a check made at the end can still name its
    // line.
    struct TroopSection {
        int line;
        int country;
        int slot;
    };
    std::vector<TroopSection> troopSections;
};

// Starts from a fresh image and stops at the first line that fails, which leaves the image partly
// filled.
bool MapParser::Run(const std::vector<Line>& lines)
{
    image = ScenarioImage{};
    // The default for a description without an 'income' line; MapKey overwrites it.
    image.header.buildingIncome = 1;
    for (const Line& line : lines) {
        // The first character alone decides: a line that begins with '[' is a header, and any
        // other is a key or a grid row of the current section.
        bool done = line.words[0][0] == '[' ? Section(line) : Key(line);
        if (!done)
            return false;
    }
    return Finish(lines.empty() ? Line{} : lines.back());
}

// Checks the header's values and leaves them in index for the key lines that follow. For places
// and troops it also makes the record, so that Key can refer to it without a further check.
bool MapParser::Section(const Line& line)
{
    // Words are cut at blanks, so "[hex 3 4]" arrives as "[hex", "3" and "4]". Joining them again
    // lets the brackets be taken off both ends.
    std::string header = line.rest.empty() ? line.words[0] : line.words[0] + " " + line.rest;
    if (header.back() != ']')
        return Fail(line, "a section header ends in ']'");
    std::istringstream words(header.substr(1, header.size() - 2));
    words >> section;
    // Every header restarts the grid, so a second [terrain] section fills the map from the top row
    // again.
    gridRow = 0;
    // The values are put into a Line with the section name in the place of the key. Set can then
    // read them from word 1, and errors still carry the header's line number.
    Line values{line.number, {section}, ""};
    std::string word;
    while (words >> word)
        values.words.push_back(word);
    // The count must match exactly, so surplus values are refused too. The 1 added is the section
    // name.
    auto need = [&](size_t count) {
        return values.words.size() == count + 1 || Fail(line, "[" + section + "] takes " + std::to_string(count) + " values");
    };
    if (section == "map" || section == "texts" || section == "rules" || section == "terrain" || section == "territory")
        return need(0);
    if (section == "country")
        return need(1) && Set(values, 1, 0, SCENARIO_SETUP_COUNT - 1, index[0]);
    // The limits come from the map's size. HaveSize therefore stands before both Set calls, and &&
    // keeps them from running without it.
    if (section == "hex") {
        return need(2) && HaveSize(line) && Set(values, 1, 0, image.header.width - 1, index[0]) &&
               Set(values, 2, 0, image.header.height - 1, index[1]);
    }
    if (section == "place") {
        if (!need(1) || !Set(values, 1, 1, PLACE_NAME_SLOTS, index[0]))
            return false;
        // The list only grows, so places may come in any order. Place 5 as the first one makes
        // five entries, and the four before it stay default records until they are described.
        if (image.placeNames.size() < static_cast<size_t>(index[0]))
            image.placeNames.resize(static_cast<size_t>(index[0]));
        return true;
    }
    if (section == "troop") {
        if (!need(2) || !Set(values, 1, 0, SCENARIO_TROOP_LISTS - 1, index[0]) ||
            !Set(values, 2, 0, TROOP_SLOTS - 1, index[1]))
            return false;
        std::vector<TroopRecord>& list = image.troops[index[0]];
        // Slots count from 0, so slot 4 needs five entries.
        if (list.size() <= static_cast<size_t>(index[1]))
            list.resize(static_cast<size_t>(index[1]) + 1);
        TroopRecord& troop = list[static_cast<size_t>(index[1])];
        // Opening the same slot again starts its record over. Status 1 is the starting value,
        // which a 'status' line can replace.
        memset(&troop, 0, sizeof troop);
        troop.SetStatus(1);
        troopSections.push_back({line.number, index[0], index[1]});
        return true;
    }
    if (section == "picture") {
        if (!need(1))
            return false;
        if (values.words[1] != "briefing" && values.words[1] != "result")
            return Fail(line, "[picture] is 'briefing' or 'result'");
        index[0] = values.words[1] == "briefing" ? 0 : 1;
        return true;
    }
    return Fail(line, "unknown section [" + section + "]");
}

// The record is looked up anew for each line and no reference is kept between lines, so the growth
// of a list in Section cannot leave one dangling. Before the first header the section is empty and
// falls through to the error.
bool MapParser::Key(const Line& line)
{
    if (section == "map")
        return MapKey(line);
    if (section == "texts")
        return TextsKey(line);
    if (section == "rules")
        return RulesKey(line);
    if (section == "country")
        return CountryKey(line, image.countries[index[0]]);
    if (section == "terrain" || section == "territory")
        return GridRow(line, section == "territory");
    if (section == "hex")
        return HexKey(line, Hex(index[0], index[1]));
    // Places are numbered from 1 in the text and from 0 in the list.
    if (section == "place")
        return PlaceKey(line, image.placeNames[static_cast<size_t>(index[0] - 1)]);
    if (section == "troop")
        return TroopKey(line, image.troops[index[0]][static_cast<size_t>(index[1])]);
    if (section == "picture")
        return PictureKey(line);
    return Fail(line, "a key outside any section");
}

bool MapParser::MapKey(const Line& line)
{
    MapHeaderRecord& header = image.header;
    const std::string& key = line.words[0];
    if (key == "version")
        return Set(line, 1, SCENARIO_VERSION_FIRST, SCENARIO_VERSION_CURRENT, image.version);
    if (key == "name")
        return Text(line, header.mapName, sizeof header.mapName);
    if (key == "comment")
        return Text(line, header.comment, sizeof header.comment);
    if (key == "size") {
        long long width = 0;
        long long height = 0;
        if (!Number(line, 1, 1, MAP_MAX_SIDE, width) || !Number(line, 2, 1, MAP_MAX_SIDE, height))
            return false;
        // Both sides are within their limit, but their product has a limit of its own. It is
        // computed in long long, so it cannot overflow before the test.
        if (width * height > MAP_MAX_HEXES)
            return Fail(line, "a map holds at most 65536 hexes");
        // A second size would discard the hexes already filled and change which entry a column and
        // row lead to.
        if (header.width != 0)
            return Fail(line, "the size is given twice");
        header.width = static_cast<uint16_t>(width);
        header.height = static_cast<uint16_t>(height);
        // Every hex exists from here on with default values, so a description needs to name only
        // those that differ.
        image.hexes.assign(static_cast<size_t>(width * height), ScenarioHexRecord{});
        return true;
    }
    if (key == "income")
        return Set(line, 1, 0, 1, header.buildingIncome);
    if (key == "day-night") {
        // The cycle is one number in the text but two bytes in the record: 300 is 0x012C and is
        // stored as low 44 and high 1.
        uint16_t cycle = 0;
        if (!Set(line, 1, 0, 0xFFFF, cycle))
            return false;
        header.dayNightCycleLow = static_cast<uint8_t>(cycle);
        header.dayNightCycleHigh = static_cast<uint8_t>(cycle >> 8);
        return true;
    }
    if (key == "night")
        return Set(line, 1, 0, 1, header.startAtNight);
    if (key == "difficulty")
        return Set(line, 1, 0, 255, header.difficulty);
    if (key == "turn-limit")
        return SetWith(line, 1, 0, 0xFFFF, INTO(header.turnLimit));
    return Fail(line, "unknown key '" + key + "' in [map]");
}

bool MapParser::TextsKey(const Line& line)
{
    const std::string& key = line.words[0];
    uint8_t* bytes = image.texts.bytes;
    if (key == "field") {
        int field = 0;
        if (!Set(line, 1, 0, ScenarioTextRecord::FIELD_COUNT - 1, field))
            return false;
        // The rest still begins with the field number, so a copy is cut behind it: "field 2 Hold
        // the bridge" stores "Hold the bridge". A field number without text stores an empty text.
        Line text = line;
        size_t space = line.rest.find_first_of(" \t");
        text.rest = space == std::string::npos ? std::string() : Trim(line.rest.substr(space));
        return Text(text, image.texts.Field(field), static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[field]));
    }
    if (key == "debriefing")
        return Set(line, 1, 0, 255, bytes[ScenarioTextRecord::DEBRIEFING_FLAG]);
    if (key == "briefing-layout")
        return Set(line, 1, 0, 255, bytes[ScenarioTextRecord::BRIEFING_LAYOUT]);
    if (key == "result-layout")
        return Set(line, 1, 0, 255, bytes[ScenarioTextRecord::RESULT_LAYOUT]);
    return Fail(line, "unknown key '" + key + "' in [texts]");
}

bool MapParser::RulesKey(const Line& line)
{
    const std::string& key = line.words[0];
    if (key == "preset")
        return Set(line, 1, 0, 255, image.rules.presetNumber);
    if (key == "option") {
        int option = 0;
        // && runs the range check on the option first; only then is it used to pick the entry for
        // the second value.
        return Set(line, 1, 0, RULE_OPTIONS - 1, option) && Set(line, 2, 0, 255, image.rules.options[option]);
    }
    return Fail(line, "unknown key '" + key + "' in [rules]");
}

bool MapParser::CountryKey(const Line& line, CountrySetupRecord& country)
{
    const std::string& key = line.words[0];
    if (key == "name")
        return Text(line, country.name, sizeof country.name);
    if (key == "control") {
        static const std::map<std::string, int> controls = {{"none", 0}, {"person", 1}, {"computer", 2}};
        // Requires exactly one value; a missing or extra word ends in the same message as an
        // unknown one.
        auto found = line.words.size() == 2 ? controls.find(line.words[1]) : controls.end();
        if (found == controls.end())
            return Fail(line, "control is none, person or computer");
        country.control = static_cast<uint8_t>(found->second);
        return true;
    }
    if (key == "stance")
        return Set(line, 1, 0, 255, country.aiStance);
    if (key == "alliance")
        return Mask(line, 1, SCENARIO_SETUP_COUNT, country.allianceMask);
    if (key == "pact")
        return Mask(line, 1, SCENARIO_SETUP_COUNT, country.pactMask);
    if (key == "production")
        return Set(line, 1, 0, 255, country.productionType);
    if (key == "anthem")
        return Set(line, 1, 0, 255, country.anthem);
    if (key == "anthem-file")
        return Text(line, country.anthemFile, sizeof country.anthemFile);
    if (key == "troop-limit")
        return SetWith(line, 1, 0, TROOP_SLOTS, INTO(country.troopLimit));
    // Funds use the full unsigned 32-bit range, while the cap below ends at the signed maximum,
    // 2147483647.
    if (key == "funds")
        return SetWith(line, 1, 0, 0xFFFFFFFFLL, INTO(country.funds));
    if (key == "funds-cap")
        return SetWith(line, 1, 0, INT32_MAX, INTO(country.fundsCap));
    if (key == "victory") {
        // Takes five values in all: four go into the victory array and the fifth is the outcome at
        // the turn limit. A line with fewer fails at the first one missing.
        for (int part = 0; part < 4; ++part) {
            if (!Set(line, static_cast<size_t>(1 + part), 0, 255, country.victory[part]))
                return false;
        }
        return Set(line, 5, 0, 255, country.victoryTurnLimitOutcome);
    }
    if (key == "production-limit")
        return SetWith(line, 1, 0, 0xFFFF, INTO(country.productionLimit));
    if (key == "composition") {
        return Set(line, 1, 0, 255, country.compositionPreset) && Set(line, 2, 0, 100, country.compositionShares[0]) &&
               Set(line, 3, 0, 100, country.compositionShares[1]) && Set(line, 4, 0, 100, country.compositionShares[2]);
    }
    return Fail(line, "unknown key '" + key + "' in [country]");
}

// Grid lines carry no key, so word 0 is already the value of column 0. Both grids write into the
// same hex records, each to its own field.
bool MapParser::GridRow(const Line& line, bool territory)
{
    if (!HaveSize(line))
        return false;
    // Surplus rows are an error, but missing ones are not: hexes below the last row given keep the
    // values they had.
    if (gridRow >= image.header.height)
        return Fail(line, "more rows than the map's height");
    if (line.words.size() != image.header.width)
        return Fail(line, "a row holds " + std::to_string(image.header.width) + " values");
    for (int col = 0; col < image.header.width; ++col) {
        ScenarioHexRecord& hex = Hex(col, gridRow);
        bool done = territory ? Owner(line, line.words[static_cast<size_t>(col)], hex.territoryOwner)
                              : Set(line, static_cast<size_t>(col), 0, 255, hex.terrainId);
        if (!done)
            return false;
    }
    ++gridRow;
    return true;
}

// Writes to the same records as the grids, so for terrain and territory the line that comes later
// in the text wins.
bool MapParser::HexKey(const Line& line, ScenarioHexRecord& hex)
{
    const std::string& key = line.words[0];
    if (key == "terrain")
        return Set(line, 1, 0, 255, hex.terrainId);
    // Bits 0 to 5 stand for the six directions of a hex.
    if (key == "road")
        return Mask(line, 1, 6, hex.roadMask);
    if (key == "overlay")
        return Set(line, 1, 0, 255, hex.overlay);
    if (key == "variant")
        return SetWith(line, 1, 0, 0xFFFF, INTO(hex.variant));
    if (key == "territory" || key == "building-owner") {
        if (line.words.size() != 2)
            return Fail(line, key + " takes a country 0..7 or -");
        // The conditional yields the chosen field itself and not a copy, so Owner writes into the
        // record.
        return Owner(line, line.words[1], key == "territory" ? hex.territoryOwner : hex.buildingOwner);
    }
    if (key == "missile")
        return SetWith(line, 1, 0, 0xFFFF, INTO(hex.buildingMissileId)) && Set(line, 2, 0, 255, hex.buildingLaunches);
    if (key == "interval")
        return Set(line, 1, 0, 255, hex.buildingInterval);
    if (key == "service-layers")
        return Set(line, 1, 0, 255, hex.buildingServiceLayers);
    if (key == "edges") {
        // All six directions must be given, in order. The limit of 15 is the largest value that
        // fits the four bits each direction has.
        for (int direction = 0; direction < 6; ++direction) {
            int kind = 0;
            if (!Set(line, static_cast<size_t>(1 + direction), 0, 15, kind))
                return false;
            SetPackedNibble(hex.edgeKinds, direction, kind);
        }
        return true;
    }
    if (key == "mines")
        return Set(line, 1, 0, 255, hex.mineKind) && Set(line, 2, 0, 255, hex.mineCount) &&
               Set(line, 3, 0, 255, hex.mineKnownBy);
    if (key == "deployment")
        return Set(line, 1, 0, 1, hex.flag0);
    if (key == "destroyed")
        return Set(line, 1, 0, 1, hex.flag1);
    if (key == "temporary-bridge")
        return Set(line, 1, 0, LINK_KINDS, hex.temporaryBridge);
    return Fail(line, "unknown key '" + key + "' in [hex]");
}

bool MapParser::PlaceKey(const Line& line, PlaceNameRecord& place)
{
    const std::string& key = line.words[0];
    if (key == "name")
        return Text(line, place.name, sizeof place.name);
    if (key == "at")
        return HaveSize(line) && Set(line, 1, 0, image.header.width - 1, place.col) &&
               Set(line, 2, 0, image.header.height - 1, place.row);
    if (key == "target")
        return Set(line, 1, 0, 1, place.targetFlag);
    return Fail(line, "unknown key '" + key + "' in [place]");
}

bool MapParser::TroopKey(const Line& line, TroopRecord& troop)
{
    const std::string& key = line.words[0];
    if (key == "weapon")
        return SetWith(line, 1, 0, 0xFFFF, INTO(troop.weaponId));
    if (key == "name")
        return Text(line, troop.name, sizeof troop.name);
    // The limits are the map's own width and height, so a position needs the 'size' line earlier
    // in the text.
    if (key == "at")
        return HaveSize(line) && Set(line, 1, 0, image.header.width - 1, troop.col) &&
               Set(line, 2, 0, image.header.height - 1, troop.row);
    if (key == "status") {
        int status = 0;
        if (!Set(line, 1, 0, 0xFFFF, status))
            return false;
        troop.SetStatus(status);
        return true;
    }
    if (key == "members") {
        // Members are stored as present; loading a map restores them to full strength. A used troop
        // needs at least one.
        int members = 0;
        if (!Set(line, 1, 0, TROOP_MEMBERS, members))
            return false;
        // "members 3" sets the first three entries to 1 and all others to 0, so a second 'members'
        // line can also lower the number.
        for (int member = 0; member < TROOP_MEMBERS; ++member)
            troop.members[member] = member < members ? 1 : 0;
        return true;
    }
    if (key == "pack")
        return Set(line, 1, 0, ARMAMENT_PACKS - 1, troop.armamentPack);
    // Replaces all flags at once, so a 'housed' line must come after it to keep its effect. The
    // boarding flags are added later, in Finish.
    if (key == "flags")
        return SetWith(line, 1, 0, 0xFFFF, INTO(troop.flags));
    if (key == "condition")
        return Set(line, 1, 0, 255, troop.conditionFlags);
    if (key == "transport-target")
        return HaveSize(line) && Set(line, 1, 0, image.header.width - 1, troop.transportTarget[0]) &&
               Set(line, 2, 0, image.header.height - 1, troop.transportTarget[1]);
    if (key == "aboard") {
        int carrier = 0;
        // There can be troop lists beyond those of the countries, and troops in them cannot board.
        if (index[0] >= COUNTRY_COUNT)
            return Fail(line, "only countries 0..7 board carriers");
        if (!Set(line, 1, 0, TROOP_SLOTS - 1, carrier))
            return false;
        // Only the slot number has been checked so far. Whether a troop is there and has room is
        // settled in Finish.
        boardings.push_back({line.number, index[0], index[1], carrier});
        return true;
    }
    if (key == "housed") {
        troop.flags |= TF_HOUSED;
        return true;
    }
    if (key == "production-turns")
        return Set(line, 1, 0, 255, troop.productionTurns);
    if (key == "experience")
        return SetWith(line, 1, 0, MAX_EXPERIENCE, INTO(troop.experience));
    return Fail(line, "unknown key '" + key + "' in [troop]");
}

bool MapParser::PictureKey(const Line& line)
{
    if (line.words[0] != "file")
        return Fail(line, "unknown key '" + line.words[0] + "' in [picture]");
    // The rest of the line is the file name, so it may contain spaces. It is taken relative to the
    // description's folder.
    std::ifstream in(folder + line.rest, std::ios::binary);
    if (!in)
        return Fail(line, "cannot read " + folder + line.rest);
    // The file's bytes are stored as they are, and a second 'file' line replaces the first
    // picture.
    image.pictures[index[0]].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Does the work that needs the whole text: it requires a size, links passengers to carriers in the
// order of their 'aboard' lines, then checks that used troops have members.
bool MapParser::Finish(const Line& last)
{
    if (image.header.width == 0)
        return Fail(last, "the map has no 'size'");
    for (const Boarding& boarding : boardings) {
        Line line{boarding.line, {"aboard"}, ""};
        std::vector<TroopRecord>& list = image.troops[boarding.country];
        // The slot is compared with the list's length before it is used as an index. A troop that
        // names itself as carrier is refused as well.
        if (static_cast<size_t>(boarding.carrier) >= list.size() || !list[static_cast<size_t>(boarding.carrier)].IsUsed() ||
            boarding.carrier == boarding.slot)
            return Fail(line, "no carrier in slot " + std::to_string(boarding.carrier));
        TroopRecord& carrier = list[static_cast<size_t>(boarding.carrier)];
        TroopRecord& passenger = list[static_cast<size_t>(boarding.slot)];
        int entry = 0;
        // An entry of 0 is free, so passengers take the carrier's places one after another until
        // all CARRIED_ENTRIES are used.
        while (entry < CARRIED_ENTRIES && carrier.carried[entry] != 0)
            ++entry;
        if (entry == CARRIED_ENTRIES)
            return Fail(line, "the carrier is full");
        carrier.SetCarriedTroop(entry, boarding.slot);
        carrier.flags |= TF_CARRYING;
        passenger.flags |= TF_BOARDED;
        // Both links are stored plus 1: a carrier in slot 5 of country 2 is written as 3 and 6.
        passenger.carrierCountry = static_cast<uint8_t>(boarding.country + 1);
        passenger.carrierSlot = static_cast<uint16_t>(boarding.carrier + 1);
        // A passenger stands where its carrier stands, whatever its own 'at' line said.
        passenger.col = carrier.col;
        passenger.row = carrier.row;
    }
    // The game restores only members that are present: a troop without any would start empty.
    for (const TroopSection& entry : troopSections) {
        const TroopRecord& troop = image.troops[entry.country][static_cast<size_t>(entry.slot)];
        // Checked only now because 'status' and 'members' may come in any order within a section.
        // Troops that are not in use may have no members.
        if (troop.IsUsed() && troop.GetMemberCount() == 0) {
            Line line{entry.line, {"troop"}, ""};
            return Fail(line, "[troop " + std::to_string(entry.country) + " " + std::to_string(entry.slot) +
                                  "] has no members: give 'members'");
        }
    }
    return true;
}

// Binary mode keeps every byte as it is, which matters because BuildMapFileImage also reads
// finished map files through this.
bool ReadTextFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Keeps the closing separator, so a file name can be appended directly. A path without a folder
// gives an empty string, and names then stay relative to the current directory.
std::string FolderOf(const std::string& path)
{
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

} // namespace

// The folder is put before picture names. When this returns false, out may hold the part that was
// read before the error.
bool ParseMapDescription(const std::string& text, const std::string& folder, ScenarioImage& out, std::string& error)
{
    MapParser parser(out, folder, error);
    return parser.Run(SplitLines(text));
}

// Only the first line that is neither blank nor a comment decides, so a campaign may begin with
// comments.
bool IsCampaignDescription(const std::string& text)
{
    std::vector<Line> lines = SplitLines(text);
    return !lines.empty() && lines[0].words[0] == "[campaign]";
}

// Builds the campaign record byte by byte from a zeroed block and collects the map paths in the
// order given. Keys may overlap in the record, and a later line then overwrites an earlier one.
bool ParseCampaignDescription(const std::string& text, CampaignDescription& out, std::string& error)
{
    Parser parser(error);
    out = CampaignDescription{};
    out.record.assign(CAMPAIGN_RECORD_SIZE, 0);
    std::vector<Line> lines = SplitLines(text);
    if (lines.empty() || lines[0].words[0] != "[campaign]")
        return parser.Fail(lines.empty() ? Line{} : lines[0], "a campaign description begins with [campaign]");
    for (size_t index = 1; index < lines.size(); ++index) {
        const Line& line = lines[index];
        const std::string& key = line.words[0];
        if (key == "map") {
            if (line.rest.empty())
                return parser.Fail(line, "'map' names a file");
            if (out.mapPaths.size() == CAMPAIGN_MAPS)
                return parser.Fail(line, "a campaign holds at most 50 maps");
            out.mapPaths.push_back(line.rest);
        } else if (key == "divisor") {
            // The divisor is the record's last byte. A negative one is stored in two's complement,
            // so -1 becomes 255.
            if (!parser.Set(line, 1, -128, 127, out.record.back()))
                return false;
        } else if (key == "byte") {
            long long offset = 0;
            if (!parser.Number(line, 1, 0, CAMPAIGN_RECORD_SIZE - 1, offset))
                return false;
            // Values go to consecutive bytes: "byte 10 1 2 3" fills offsets 10, 11 and 12. The end
            // of the record is tested before each write, since only the first offset was checked
            // above.
            for (size_t value = 2; value < line.words.size(); ++value) {
                if (offset >= CAMPAIGN_RECORD_SIZE)
                    return parser.Fail(line, "the bytes run past the campaign record");
                if (!parser.Set(line, value, 0, 255, out.record[static_cast<size_t>(offset++)]))
                    return false;
            }
        } else if (key == "text") {
            long long offset = 0;
            long long size = 0;
            // The offset is checked first because the largest size depends on it: the field must
            // end within the record. Size includes the closing zero, so a size of 1 takes only an
            // empty text.
            if (!parser.Number(line, 1, 0, CAMPAIGN_RECORD_SIZE - 1, offset) ||
                !parser.Number(line, 2, 1, CAMPAIGN_RECORD_SIZE - offset, size))
                return false;
            Line textLine = line;
            std::istringstream words(line.rest);
            std::string skipped;
            // Skips the offset and the size; what remains of the line is the text, with its inner
            // spaces kept.
            words >> skipped >> skipped;
            std::string rest;
            std::getline(words, rest);
            textLine.rest = Trim(rest);
            if (!parser.Text(textLine, reinterpret_cast<char*>(out.record.data() + offset), static_cast<size_t>(size)))
                return false;
        } else {
            return parser.Fail(line, "unknown key '" + key + "' in [campaign]");
        }
    }
    // The [campaign] line itself is in the list, so back() has an element even when nothing
    // follows it.
    if (out.mapPaths.empty())
        return parser.Fail(lines.back(), "a campaign needs at least one map");
    return true;
}

// A path ending in .txt, in upper or lower case, is parsed and written as a map image; the content
// of any other file is passed on unchanged. On failure out is not touched.
bool BuildMapFileImage(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    std::string bytes;
    if (!ReadTextFile(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    bool description = path.size() >= 4 && _stricmp(path.c_str() + path.size() - 4, ".txt") == 0;
    if (!description) {
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    ScenarioImage image;
    // Pictures are looked up beside this description, which may lie in another folder than the
    // campaign that names it.
    if (!ParseMapDescription(bytes, FolderOf(path), image, error)) {
        // Puts the file in front of the message, since a line number alone would not tell which of
        // a campaign's maps failed.
        error = path + ": " + error;
        return false;
    }
    out = WriteScenarioImage(image);
    return true;
}

// Turns each listed map into its image first and writes the campaign last, so a failing map leaves
// out unchanged.
bool BuildCampaignImage(const std::string& text, const std::string& folder, std::vector<uint8_t>& out,
                        std::string& error)
{
    CampaignDescription campaign;
    if (!ParseCampaignDescription(text, campaign, error))
        return false;
    std::vector<std::vector<uint8_t>> maps;
    for (const std::string& path : campaign.mapPaths) {
        // The empty entry is added first and filled in place, which keeps the images in the order
        // of the 'map' lines.
        maps.emplace_back();
        if (!BuildMapFileImage(folder + path, maps.back(), error))
            return false;
    }
    out = WriteCampaignImage(campaign.record, maps);
    return true;
}
