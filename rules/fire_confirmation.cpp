// The questions of a missile shot at a hex and the breaks of a confirmed shot.
#include "fire_confirmation.h"
#include "game.h"
#include <cstdio>

namespace {

// Works out which warnings a shot at one hex calls for, words them for the player and carries out
// their diplomatic cost. ListFireQuestions only reads the game and returns kinds with country
// indices; FormatFireQuestion turns one entry into its text, and ApplyFireBreaks takes the same
// list back once the shot is confirmed. Country indices start at 0, while territory and building
// records hold the index plus one, so a building with owner 0 becomes -1 and fails the range test
// in IsOtherCountry.
bool IsOtherCountry(int country, int other)
{
    return other >= 0 && other < COUNTRY_COUNT && other != country;
}

} // namespace

std::vector<FireQuestion> ListFireQuestions(const VRHCGame& game, int country, int col, int row)
{
    std::vector<FireQuestion> questions;
    bool pactAsked = false;
    bool allianceAsked = false;
    if (game.IsTerritoryOfPactPartner(country, col, row)) {
        questions.push_back({FQ_PACT_TERRITORY, game.GetCell(col, row)->territoryOwner - 1});
        pactAsked = true;
    }
    if (const BuildingRecord* building = game.GetBuildingAt(col, row)) {
        int owner = building->owner - 1;
        if (IsOtherCountry(country, owner) && game.IsAllied(country, owner)) {
            questions.push_back({FQ_ALLIED_BUILDING, owner});
            allianceAsked = true;
        } else if (IsOtherCountry(country, owner) && !pactAsked && game.HasNonAggressionPact(country, owner)) {
            questions.push_back({FQ_PACT_BUILDING, owner});
            pactAsked = true;
        }
    }
    TroopRef occupant{};
    if (game.GetOccupant(col, row, AL_GROUND, occupant) && IsOtherCountry(country, occupant.code)) {
        const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        // The troop's weapon must itself belong to the ground layer; an occupant of the ground
        // slot with another kind of weapon, or without a weapon record, raises no question.
        if (weapon && weapon->layer == AL_GROUND) {
            if (!allianceAsked && game.IsAllied(country, occupant.code))
                questions.push_back({FQ_ALLIED_TROOP, occupant.code});
            else if (!pactAsked && game.HasNonAggressionPact(country, occupant.code))
                questions.push_back({FQ_PACT_TROOP, occupant.code});
        }
    }
    return questions;
}

std::string FormatFireQuestion(const VRHCGame& game, const FireQuestion& question)
{
    // An index outside the country table gives an empty name instead of a read past the array. The
    // two alliance texts name no country and ignore it.
    const char* name = question.country >= 0 && question.country < COUNTRY_COUNT ? game.countryTables.countries[question.country].name : "";
    char text[256];
    switch (question.kind) {
    case FQ_PACT_TERRITORY:
        snprintf(text, sizeof text, "%s陣営領へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？", name);
        break;
    case FQ_ALLIED_BUILDING:
        snprintf(text, sizeof text, "同盟国の建物があります。\n射撃をおこなうと同盟が破棄されますがよろしいですか？");
        break;
    case FQ_PACT_BUILDING:
        snprintf(text, sizeof text, "%s の建物へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？", name);
        break;
    case FQ_ALLIED_TROOP:
        snprintf(text, sizeof text, "同盟国の部隊へ攻撃を行います。\n締結している全ての同盟が破棄されます。よろしいですか？");
        break;
    case FQ_PACT_TROOP:
        snprintf(text, sizeof text, "%s の部隊へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？", name);
        break;
    }
    return text;
}

const char* GetFireQuestionCaption()
{
    return "確認";
}

void ApplyFireBreaks(VRHCGame& game, int country, const std::vector<FireQuestion>& questions)
{
    for (const FireQuestion& question : questions) {
        // Breaking alliances needs only the shooter, so question.country matters for the pact
        // kinds alone.
        if (question.kind == FQ_ALLIED_BUILDING || question.kind == FQ_ALLIED_TROOP)
            game.BreakAllAlliances(country);
        else
            game.BreakNonAggressionPact(country, question.country);
    }
}
