// Game object: concluding and breaking alliances, with the garrisons and reports they change.
#include "game.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include <cstdio>

namespace {

bool IsCountryIndex(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// Country 3 gives 8; a country above 7 would be cut to 0 by the cast, so the masks hold countries
// 0 to 7.
uint8_t Bit(int country)
{
    return static_cast<uint8_t>(1u << country);
}

// A pattern with a single %s ignores the second name, and text beyond 255 bytes is cut off.
std::string Format(const char* pattern, const char* first, const char* second = "")
{
    char text[256];
    snprintf(text, sizeof text, pattern, first, second);
    return text;
}

}  // namespace

// A country counts only if it is both in play and alive, so dead countries inside or outside the
// mask never affect the answer.
bool VRHCGame::HasLivingCountryOutside(int mask) const
{
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (countryTables.countries[country].control != CC_OUT_OF_PLAY && countryTables.countries[country].status == CS_ALIVE &&
            !(mask & Bit(country)))
            return true;
    return false;
}

void ApplyAllianceMasks(VRHCGame& game, bool conclude, int a, int b)
{
    CountryRecord* countries = game.countryTables.countries;
    if (!conclude) {
        // Only A leaves: its bit goes from every mask and its own mask shrinks to itself, while
        // its former partners stay allied with each other.
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            countries[country].allianceMask &= static_cast<uint8_t>(~Bit(a));
        countries[a].allianceMask = Bit(a);
        return;
    }
    // The new alliance may not take in every living country: then B's side takes A, or A's takes B.
    uint8_t maskA = countries[a].allianceMask | Bit(a);
    uint8_t maskB = countries[b].allianceMask | Bit(b);
    uint8_t joined = maskA | maskB;
    if (!game.HasLivingCountryOutside(joined)) {
        // With 0 to 3 alive, A = 0 (mask 0011) and B = 2 (mask 1100) would join as 1111, so this
        // gives 1101 and country 1 stays outside. If that also covers everyone living, A's side
        // takes B without a further test.
        joined = maskB | Bit(a);
        if (!game.HasLivingCountryOutside(joined))
            joined = maskA | Bit(b);
    }
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (country == a || country == b)
            continue;
        uint8_t& mask = countries[country].allianceMask;
        if (!(mask & (Bit(a) | Bit(b))))
            continue;
        // Members of the new alliance share one mask; a partner left behind drops them from its
        // own. In the example above country 3 gets 1101 and country 1 goes from 0011 to 0010.
        mask = (joined & Bit(country)) ? joined : static_cast<uint8_t>(mask & ~joined);
    }
    countries[a].allianceMask = joined;
    countries[b].allianceMask = joined;
}

void RemoveUnwelcomeGarrisons(VRHCGame& game)
{
    for (BuildingRecord& building : game.map.buildings) {
        if (building.owner == 0)
            continue;
        // Owner and garrison country are stored one higher than the index, with 0 meaning none.
        int owner = building.owner - 1;
        for (GarrisonSlot& entry : building.garrison) {
            int country = entry.country - 1;
            if (entry.country == 0 || game.IsAllied(country, owner))
                continue;
            // The troop goes first because its slot number is read from the entry cleared next.
            game.RemoveTroop(country, entry.slot, false);
            entry = GarrisonSlot{};
        }
    }
}

void VRHCGame::ChangeAlliance(bool conclude, int a, int b, bool accepted, bool skipApply)
{
    // Both countries come from peers and mail files.
    if (!IsCountryIndex(a) || !IsCountryIndex(b))
        return;
    int local = GetLocalPlayerCountry();
    // The turn is noted under the other country's index before acceptance is checked, so a refused
    // proposal counts too.
    if (a == local)
        turn.state.lastAllianceChange[b] = turn.state.turn;
    else if (b == local)
        turn.state.lastAllianceChange[a] = turn.state.turn;

    if (accepted && !skipApply) {
        ApplyAllianceMasks(*this, conclude, a, b);
        // This follows the mask change so that garrisons are judged by the new alliances.
        RemoveUnwelcomeGarrisons(*this);
        if (IsNetworkGame() && a != local)
            services.mainWindow->PostRequest(UM_MAIN_ALLIANCE_REPORT, conclude ? 1 : 0,
                                             static_cast<LPARAM>(PackWordPair(a, b)));
    }
    if (!(turn.gameRunning && remotePlay.mailGame))
        return;

    // Text left empty means no message, as when two other countries ally without open information.
    std::string text;
    if (accepted) {
        const char* nameA = countryTables.countries[a].name;
        const char* nameB = countryTables.countries[b].name;
        if (a == local)
            text = Format(conclude ? "<%s>陣営への同盟締結の申し込みは受諾されました。" : "<%s>陣営との同盟を破棄しました。", nameB);
        else if (b == local)
            text = Format(conclude ? "<%s>陣営からの同盟締結を受諾しました。" : "<%s>陣営との同盟が破棄されました。", nameA);
        else if (GetRuleOption(RO_OPEN_INFORMATION) == 1)
            text = Format(conclude ? "<%s>陣営と<%s>陣営の同盟が締結されました。" : "<%s>陣営と<%s>陣営の同盟が破棄されました。",
                          nameA, nameB);
        if (hexBitGrid)
            hexBitGrid->SetAll();
        services.mainWindow->GetMapWindow()->PostRefresh(nullptr);
        services.mainWindow->RefreshCountryViews();
    } else if (a == local && conclude) {
        text = Format("<%s>陣営への同盟締結の申し込みは拒否されました。", countryTables.countries[b].name);
    }
    if (!text.empty())
        services.mainWindow->ShowCaptionedMessage(text.c_str(), "報告", 0);
}
