// Columns of the comma-separated master data: reading numbers, flags and names, writing rows.
#pragma once
#include "catalogue_records.h"
#include "text.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

class ByteBuffer;

// Column orders shared by the readers and writers of warm.dat and weapon.dat.
// Target class of each hit-rate column 4..12 of warm.dat.
inline constexpr int armamentHitColumnClass[9] = {0, 1, 2, 3, 6, 4, 5, 7, 8};
// Flag bit of each flag column 16..22 of warm.dat.
inline constexpr uint16_t armamentFlagBits[7] = {AF_DIRECT,     AF_INDIRECT,     AF_MEGA,      AF_ON_ATTACK,
                                                 AF_ON_DEFENCE, AF_ECM_AFFECTED, AF_AFTER_MOVE};
// Capability bit of each flag column 15..23 of weapon.dat.
inline constexpr uint16_t weaponFlagBits[9] = {WCF_INTERNAL,   WCF_CAPTURE,     WCF_ENGINEER,
                                               WCF_CONSTRUCTION,   WCF_AIRBORNE,    WCF_PRODUCIBLE,
                                               WCF_HARD_ARMOUR, WCF_MINE_CLEARING, WCF_MINESWEEPING};
// Target class of each evasion column 56..62 of weapon.dat.
inline constexpr int weaponAvoidanceColumnClass[7] = {0, 1, 2, 3, 6, 4, 5};
// Supply bit of each column 63..65 of weapon.dat.
inline constexpr uint16_t weaponSupplyBits[3] = {WSF_TANKER, WSF_SUPPLY_VEHICLE, WSF_SUPPLY_SHIP};

// A decimal number by the run-time atoi rules: blanks, a sign, digits up to the first other byte.
int ParseColumnNumber(const char* text);
// A flag column is set only by the exact text "○".
bool IsFlagColumnSet(const char* text);
// The text of a fixed field: up to its first zero or its full size.
std::string FieldText(const char* field, size_t size);
// A fixed field (not necessarily terminated) equals text.
bool FieldEquals(const char* field, size_t size, const char* text);
// Entry first + index of the name table; empty for an index outside [0, count).
const char* NameInRange(int first, int count, int index);

// Calls row for every line of the buffer whose first field is not empty.
void ForEachCatalogueRow(ByteBuffer& buffer, const std::function<void(const CsvFields&)>& row);

// Builds one row: every field is followed by a comma except the last; the row ends in CR LF.
class CsvRowWriter {
public:
    explicit CsvRowWriter(std::string& out) : out(out) {}
    CsvRowWriter& Number(long long value);
    CsvRowWriter& Text(const char* text);
    CsvRowWriter& Field(const char* field, size_t size) { return Text(FieldText(field, size).c_str()); }
    CsvRowWriter& Flag(bool on) { return Text(on ? "○" : "×"); }
    void EndRow();

private:
    std::string& out;
};

// The master-data loaders' fatal branch: the warning box, then a qfCError (code 0, no caption).
[[noreturn]] void FailMissingMasterFile(const char* warning);
// One warning for the rows of a file that were not stored because their ids fall outside the tables.
void ReportRefusedRows(const char* fileName, int count);

// Armament slots whose names matched no armament, gathered over a whole file or block so that a
// damaged one gives one box: one slot is named in the weapon's own box; more are counted, the first
// few named.
class MissingArmamentReport {
public:
    static constexpr int NAMED_SLOTS = 5;

    void Add(const WeaponRecord& weapon, const WeaponSlotRecord& slot);
    int GetCount() const { return count; }
    void Show(HWND owner) const;   // nothing when no slot is missing

private:
    int count = 0;
    std::string firstCaption;             // the weapon of the first slot
    std::vector<std::string> named;       // "weapon: name sub" of the first slots
    std::string firstSlot;                // "name sub" of the first slot
};
