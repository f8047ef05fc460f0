// The country table of the country information window drawn into a device context: the row captions
// and one column per country in play. The result window's summary page draws its compact form.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class VRHCGame;

// The lower block's base y (countries 4..7); the upper block's is 0.
int CountryInfoLowerBase(bool simpleMode, bool compact);
// The x of country i's 122-pixel column.
inline int CountryInfoColumnX(int country)
{
    return 107 + 124 * (country % 4);
}

// What country i's column shows. hideOthers: the window's form, where without open information only
// the viewpoint country's figures are shown.
struct CountryInfoCells {
    std::string name;
    std::string player;
    std::string status;
    bool statusGrey = false;
    std::string funds;
    std::string income;
    std::string buildings;
    std::string troops;
    std::string productionType;
    std::string anthem;
    std::vector<int> allies;   // the countries whose marks the ally row shows, in country order
    std::vector<int> pacts;    // and the pact row
    int pactsBesideAllies = 0;   // the pact partners that are not also allies: the pact row is centred for them
};
CountryInfoCells ComputeCountryInfoCells(VRHCGame& game, int country, bool hideOthers);

// The twelve captions in black (eleven in simple mode; the anthem row not in the compact form).
void DrawCountryInfoLabels(HDC dc, VRHCGame& game, bool compact);
// The columns of the countries in play in white; with a clean bitmap each cell is first restored
// from it.
void DrawCountryInfoColumns(HDC dc, VRHCGame& game, HBITMAP clean, bool hideOthers, bool compact);
