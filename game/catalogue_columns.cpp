// Column readers and the row writer of the master data.
#include "catalogue_columns.h"
#include "byte_buffer.h"
#include "error.h"
#include "message_box.h"
#include "names.h"
#include <climits>
#include <cstdlib>
#include <cstring>

// Turns text columns of the master data into values and values back into rows, and reports what
// went wrong while loading. Loaders pass a row callback to the line loop and convert its fields
// with the small readers; the row writer does the reverse through chained calls closed by EndRow.
// Missing armaments are gathered over a whole load and shown together at the end.
int ParseColumnNumber(const char* text)
{
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool IsFlagColumnSet(const char* text)
{
    // The comparison is by bytes, so a blank beside the mark leaves the flag off.
    return strcmp(text, "○") == 0;
}

std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

bool FieldEquals(const char* field, size_t size, const char* text)
{
    size_t length = strnlen(field, size);
    // Comparing lengths first keeps memcmp inside both texts, even for a field filled to its last
    // byte without a zero.
    return strlen(text) == length && memcmp(field, text, length) == 0;
}

const char* NameInRange(int first, int count, int index)
{
    return index >= 0 && index < count ? nameTable[first + index] : "";
}

void ForEachCatalogueRow(ByteBuffer& buffer, const std::function<void(const CsvFields&)>& row)
{
    char line[1024];
    // The same line and fields serve every row, so a callback must copy whatever it wants to keep.
    CsvFields fields;
    while (!buffer.AtEnd()) {
        buffer.ReadLine(line, sizeof line);
        SplitCsvLine(line, fields);
        if (fields[0][0] == '\0')
            continue;
        row(fields);
    }
}

CsvRowWriter& CsvRowWriter::Number(long long value)
{
    out += std::to_string(value);
    out += ',';
    return *this;
}

CsvRowWriter& CsvRowWriter::Text(const char* text)
{
    out += text;
    out += ',';
    return *this;
}

void CsvRowWriter::EndRow()
{
    // Just one comma goes, so an empty last column survives: 5 and an empty text give "5,," and
    // then "5,".
    if (!out.empty() && out.back() == ',')
        out.pop_back();
    out += "\r\n";
}

void FailMissingMasterFile(const char* warning)
{
    ShowMessageBox(nullptr, warning, "警告", MB_OK | MB_ICONERROR);
    throw new qfCError(0, static_cast<const char*>(nullptr));
}

void ReportRefusedRows(const char* fileName, int count)
{
    if (count <= 0)
        return;
    std::string text = fileName;
    text += " の ";
    text += std::to_string(count);
    text += " 行は番号が範囲外のため読み込みませんでした。";
    ShowMessageBox(nullptr, text.c_str(), "警告", MB_OK | MB_ICONWARNING);
}

void MissingArmamentReport::Add(const WeaponRecord& weapon, const WeaponSlotRecord& slot)
{
    std::string slotText = FieldText(slot.name, sizeof slot.name) + " " + FieldText(slot.subName, sizeof slot.subName);
    std::string weaponName = FieldText(weapon.name, sizeof weapon.name);
    if (count == 0) {
        firstCaption = weaponName;
        firstSlot = slotText;
    }
    // Counting goes on after the list is full: with 7 missing slots, 5 are named and the box adds
    // that 2 more exist.
    if (count < NAMED_SLOTS)
        named.push_back(weaponName + ": " + slotText);
    ++count;
}

void MissingArmamentReport::Show(HWND owner) const
{
    if (count == 0)
        return;
    if (count == 1) {
        std::string text = "一致する武装がみつかりませんでした。\n" + firstSlot;
        ShowMessageBox(owner, text.c_str(), firstCaption.c_str(), MB_OK);
        return;
    }
    std::string text = "一致する武装がみつかりませんでした (" + std::to_string(count) + " か所)。";
    for (const std::string& line : named)
        text += "\n" + line;
    if (count > NAMED_SLOTS)
        text += "\nほか " + std::to_string(count - NAMED_SLOTS) + " か所";
    ShowMessageBox(owner, text.c_str(), "警告", MB_OK | MB_ICONWARNING);
}
