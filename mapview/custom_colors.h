// The 20 custom colours: hue angles for the overlays (entries 0..3) and the eight countries (4..11).
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct CustomColorRecord {
    int16_t angle;     // hue rotation in degrees of the blue base pictures
    int16_t value2;    // kept with the entry; the recolouring does not use it
    int16_t value3;
};
#pragma pack(pop)
static_assert(sizeof(CustomColorRecord) == 6);

class CustomColorTable {
public:
    static constexpr int ENTRIES = 20;
    static constexpr int DEFAULT_ROWS = 12;

    void Clear();
    // Reads cstmcl.dat from the folder (ending in a backslash); without the file the defaults.
    // A shorter file leaves the rest as it was. Read errors throw qfCFileError.
    void Load(const char* folder);
    // Replaces cstmcl.dat in the program folder; throws qfCFileError when that fails.
    void Save() const;

    static CustomColorRecord GetDefault(int index);   // rows 0..11; zero for any other index
    CustomColorRecord* GetEntry(int index);           // null outside 0..19
    void SetEntry(int index, const CustomColorRecord& entry);
    // Entry of country c: index c + 4.
    CustomColorRecord* GetCountryEntry(int country) { return GetEntry(country + 4); }

private:
    CustomColorRecord entries[ENTRIES] = {};
};
static_assert(sizeof(CustomColorTable) == 120);
