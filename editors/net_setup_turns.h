// The network setup turns of the game-conditions dialog without its window: the countries' control
// choices, the choice list a panel offers, the side a participant takes, and the status line.
#pragma once
#include "country.h"
#include "remote_play.h"
#include <cstdint>
#include <string>
#include <vector>

enum CountryChoice : uint8_t {
    CCH_UNSET = 0,
    CCH_PERSON = 1,
    CCH_COMPUTER = 2,
    CCH_OUT_OF_PLAY = 3,
};

inline constexpr uint16_t CHOICE_OUT_OF_PLAY = 0;
inline constexpr uint16_t CHOICE_PERSON = 0x100;   // | the participant's slot
inline constexpr uint16_t CHOICE_COMPUTER = 0x200;

// What the dialog and the side-settings messages share of a setup: one choice per country, and the
// host's final step, in which it sets the countries nobody took.
struct NetSetupState {
    uint8_t choices[COUNTRY_COUNT] = {};
    bool hostFinalSetup = false;

    void ResetCountryControlChoices();
    void SetCountryChoicePerson(int country) { Set(country, CCH_PERSON); }
    void SetCountryChoiceComputer(int country) { Set(country, CCH_COMPUTER); }
    void SetCountryChoiceOutOfPlay(int country) { Set(country, CCH_OUT_OF_PLAY); }
    bool IsCountryChoicePerson(int country) const { return Get(country) == CCH_PERSON; }
    bool IsCountryChoiceOutOfPlay(int country) const { return Get(country) == CCH_OUT_OF_PLAY; }
    int CountPersonChoices() const;
    void GetCountryControlChoices(uint8_t (&out)[COUNTRY_COUNT]) const;
    void SetCountryControlChoices(const uint8_t (&in)[COUNTRY_COUNT]);

private:
    void Set(int country, uint8_t choice);
    uint8_t Get(int country) const;
};

struct ControlChoiceEntry {
    std::string label;
    uint16_t code;
};

// The table of a network session: out of play, the eight participants by name (their slots' names,
// "Player n" for a slot without one), the computer.
std::vector<ControlChoiceEntry> MakeNetControlChoices(const NetParticipantTable& table);

// What a panel's control list depends on beside the table.
struct NetPanelContext {
    bool hostFinalSetup = false;
    bool fixed = false;
    int participantsAtOpening = 0;
};

// The entries a panel of the country offers, and the code to select. A country a finished
// participant holds offers only that participant's entry.
struct NetPanelChoices {
    std::vector<ControlChoiceEntry> entries;
    uint16_t selected = CHOICE_COMPUTER;
    bool taken = false;
};
NetPanelChoices NetPanelControlChoices(const std::vector<ControlChoiceEntry>& table, const NetParticipantTable& participants,
                                       const NetPanelContext& context, const CountryRecord& country, int countryNumber,
                                       const NetSetupState& state);

// After this player took country c: every other country in play that nobody holds goes to the
// computer, and every country out of play is marked so.
void AssignNetworkSideChoices(CountryRecord (&countries)[COUNTRY_COUNT], NetSetupState& state,
                              const NetParticipantTable& participants, int c);

// This participant's turn has come and the settings of everyone before it (the turn passes in slot
// order) have arrived: until then a country taken just before could still look free.
bool IsOwnSetupTurn(const NetParticipantTable& participants);

// The status line of the dialog, and whether it rings.
struct NetStatusLine {
    std::string text;
    bool chime = false;
};
NetStatusLine NetSetupStatus(const NetParticipantTable& participants, bool hostFinalSetup);
