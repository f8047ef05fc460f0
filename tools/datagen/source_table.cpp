// The data set's source tables.
#include "source_table.h"
#include <fstream>
#include <sstream>

namespace {

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Empty fields are kept, so column positions hold: "a,,b" gives three fields and "a," gives two.
// There is no quoting, so a field can never contain a comma.
std::vector<std::string> SplitFields(const std::string& line)
{
    // UTF-8 never uses the comma byte inside a character, so a plain split is exact.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

} // namespace

SourceTable::SourceTable(const std::string& path) : path(path)
{
    // Opened as binary, so line ends arrive unchanged and the loop removes the CR itself.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw DataError(path + ": cannot be read");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::istringstream lines(bytes.str());
    std::string line;
    // Skipped lines are counted too, so the number in a message is the line's place in the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A # starts a comment only as the first character that is not blank; further along it is
        // data.
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        SourceRow row;
        row.line = number;
        row.text = SplitFields(line);
        // Converting every field on reading keeps text and cp932 the same length, so one column
        // index serves both.
        for (const std::string& field : row.text) {
            std::string converted;
            if (!Utf8ToCodePage932(field, converted))
                Fail(row, "\"" + field + "\" is not UTF-8 text that code page 932 can hold");
            row.cp932.push_back(converted);
        }
        rows.push_back(std::move(row));
    }
}

void SourceTable::Fail(const SourceRow& row, const std::string& message) const
{
    throw DataError(path + ":" + std::to_string(row.line) + ": " + message);
}

void SourceTable::Fail(const std::string& message) const
{
    throw DataError(path + ": " + message);
}

void SourceTable::RequireColumns(const SourceRow& row, size_t count) const
{
    if (row.text.size() != count)
        Fail(row, std::to_string(row.text.size()) + " columns; the format has " + std::to_string(count));
}

long SourceTable::Number(const SourceRow& row, size_t column, long low, long high) const
{
    // at() throws std::out_of_range for a missing column, so callers check the row's column count
    // first.
    const std::string& field = row.text.at(column);
    size_t digits = !field.empty() && field[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and is refused. Nine digits at most keep std::stol within a 32-bit
    // long: 999999999 is below 2147483647.
    bool valid = field.size() > digits && field.size() - digits <= 9 &&
                 field.find_first_not_of("0123456789", digits) == std::string::npos;
    long value = valid ? std::stol(field) : 0;
    if (!valid || value < low || value > high)
        Fail(row, "column " + std::to_string(column) + ": \"" + field + "\" is not a number in " + std::to_string(low) +
                      ".." + std::to_string(high));
    return value;
}

// The limit applies to the converted bytes, while messages quote the UTF-8 text. The returned
// reference points into the row and lasts only as long as it does.
const std::string& SourceTable::Text(const SourceRow& row, size_t column, size_t maxBytes, bool allowEmpty) const
{
    const std::string& field = row.cp932.at(column);
    if (field.empty() && !allowEmpty)
        Fail(row, "column " + std::to_string(column) + " must not be empty");
    if (field.size() > maxBytes)
        Fail(row, "column " + std::to_string(column) + ": \"" + row.text[column] + "\" is longer than " +
                      std::to_string(maxBytes) + " bytes in code page 932");
    return field;
}
