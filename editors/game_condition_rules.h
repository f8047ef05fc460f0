// The game-conditions dialog's rules without its window: alliance groups, pacts, and the checks of
// the countries' values before a tab is left or the conditions are accepted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;

// Alliance masks of the eight countries as the dialog shows them; each country's own bit is set.
struct AllianceMasks {
    uint8_t mask[8] = {};
};

int CountBits(unsigned value);

// A click on alliance box k of country o's panel. Checked: o's and k's groups join; when the union
// would hold every country that took part at opening, its lowest-numbered member other than o and k
// leaves. Cleared: k leaves o's group.
void ApplyAllianceClick(AllianceMasks& masks, int o, int k, bool checked, int participantsAtOpening);

// After a country left play: when the lowest participating country's group holds every participant
// and more than one participates, that country leaves the group.
void BreakFullAlliance(AllianceMasks& masks, uint8_t participating);

// A pact is possible between two different participants that are not allied.
bool IsPactPossible(const AllianceMasks& masks, uint8_t participating, int a, int b);

// The checks of the values of the listed countries (the panels just stored), in their order; the
// message of the first that fails, or empty.
std::string ValidateConditionCountries(const VRHCGame& game, const int* countries, int count);
// The check of OK after the panels: a group holding every participant leaves no enemy.
std::string CheckEnemyExists(const VRHCGame& game);
// Turn limit and day/night: the message of the first failure, or empty.
std::string CheckTurnLimits(int turnLimit, bool dayNight, int halfCycle);

// The user weapons (10000 and up) the country's production type enables become carried weapons, so that
// the game carries every weapon its countries may produce: each is replaced by an identical carried
// weapon or a new carried copy, whose id is appended to list; its own bit is cleared either way.
void CollectUserWeapons(VRHCGame& game, int country, std::vector<int>& list);
