/*
 * Turns a country's control and status into the entries of its combo box, and a picked entry back
 * into a control value. Applying a pick asks the same function that built the list, so a country
 * whose box was disabled cannot be changed by a stray selection.
 */
#include "change_player_choices.h"
#include "game.h"

namespace {

bool InPlay(const VRHCGame& game, int country) { return game.countryTables.countries[country].control != CC_OUT_OF_PLAY; }
bool Alive(const VRHCGame& game, int country) { return game.countryTables.countries[country].status == CS_ALIVE; }

} // namespace

ChangePlayerChoice GetChangePlayerChoice(const VRHCGame& game, int country)
{
    ChangePlayerChoice choice;
    // The range test comes first because InPlay indexes the country table unchecked.
    if (country < 0 || country >= COUNTRY_COUNT || !InPlay(game, country)) {
        choice.items = {"不参戦"};
    } else if (!Alive(game, country)) {
        choice.items = {"滅亡"};
    } else {
        choice.items = {"USER", "COMP"};
        choice.selected = game.countryTables.countries[country].control == CC_PERSON ? 0 : 1;
        choice.enabled = true;
    }
    return choice;
}

void ApplyChangePlayerChoice(VRHCGame& game, int country, int item)
{
    if (item < 0 || item > 1 || !GetChangePlayerChoice(game, country).enabled)
        return;
    game.countryTables.countries[country].control = item == 0 ? CC_PERSON : CC_COMPUTER;
}
