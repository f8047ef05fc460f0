// The questions a person's missile shot asks before it is carried out, and what the confirmed shot
// breaks. The map window asks them in order and applies the breaks only when every one was answered
// Yes: a shot cancelled at a later question breaks nothing.
#pragma once
#include <string>
#include <vector>

class VRHCGame;

enum FireQuestionKind {
    FQ_PACT_TERRITORY,   // the hex lies in a pact partner's territory
    FQ_ALLIED_BUILDING,  // an ally's building stands there
    FQ_PACT_BUILDING,    // a pact partner's building stands there
    FQ_ALLIED_TROOP,     // an ally's ground troop stands there
    FQ_PACT_TROOP,       // a pact partner's ground troop stands there
};

struct FireQuestion {
    FireQuestionKind kind;
    int country;   // the territory's, building's or troop's country
    bool operator==(const FireQuestion&) const = default;
};

// The questions of a shot by country at (col, row): the territory first, then the building, then the
// ground troop; once an alliance or a pact question is asked, no second one of its kind follows.
std::vector<FireQuestion> ListFireQuestions(const VRHCGame& game, int country, int col, int row);
// The question's text and caption as the box shows them.
std::string FormatFireQuestion(const VRHCGame& game, const FireQuestion& question);
const char* GetFireQuestionCaption();
// The confirmed shot: every alliance of country ends for an ally's building or troop, each pact asked
// about ends.
void ApplyFireBreaks(VRHCGame& game, int country, const std::vector<FireQuestion>& questions);
