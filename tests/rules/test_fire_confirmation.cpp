// The questions a missile shot asks about the hex it strikes, and a shot that breaks alliances and
// pacts only once it is confirmed.
#include "command_field.h"
#include "fire_confirmation.h"

namespace {

constexpr int NOBODY = -1;

class FireConfirmationTest : public CommandFieldTest {
protected:
    // Country 2 shoots: allied with 0, bound to 1 by a pact.
    static constexpr int SHOOTER = 2;
};

} // namespace

TEST_F(FireConfirmationTest, TheQuestionsFollowTheTerritoryTheBuildingAndTheGroundTroop)
{
    struct Case {
        const char* name;
        int territory;
        int buildingOwner;
        int groundTroop;
        int airTroop;
        std::vector<FireQuestion> questions;
    } cases[] = {
        {"open ground", NOBODY, NOBODY, NOBODY, NOBODY, {}},
        {"pact territory", 1, NOBODY, NOBODY, NOBODY, {{FQ_PACT_TERRITORY, 1}}},
        {"pact building in pact territory", 1, 1, NOBODY, NOBODY, {{FQ_PACT_TERRITORY, 1}}},
        {"ally's building", NOBODY, 0, NOBODY, NOBODY, {{FQ_ALLIED_BUILDING, 0}}},
        {"ally's troop in ally's building", NOBODY, 0, 0, NOBODY, {{FQ_ALLIED_BUILDING, 0}}},
        {"pact troop", NOBODY, NOBODY, 1, NOBODY, {{FQ_PACT_TROOP, 1}}},
        {"ally's troop in a pact building", NOBODY, 1, 0, NOBODY, {{FQ_PACT_BUILDING, 1}, {FQ_ALLIED_TROOP, 0}}},
        {"own building and troop", NOBODY, SHOOTER, SHOOTER, NOBODY, {}},
        {"ally's aircraft", NOBODY, NOBODY, NOBODY, 0, {}},
    };
    const int col = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOpenField(fx, WIDTH, HEIGHT);
        if (c.territory != NOBODY)
            fx.Cell(col, ROW).territoryOwner = static_cast<uint8_t>(c.territory + 1);
        if (c.buildingOwner != NOBODY)
            fx.AddBuilding(FT_CITY, c.buildingOwner + 1, col, ROW);
        if (c.groundTroop != NOBODY)
            fx.PlaceTroop(c.groundTroop, 3, FW_TANK, col, ROW);
        if (c.airTroop != NOBODY)
            fx.PlaceTroop(c.airTroop, 4, FW_FIGHTER, col, ROW);
        EXPECT_EQ(ListFireQuestions(game, SHOOTER, col, ROW), c.questions);
    }
}

TEST_F(FireConfirmationTest, OnlyAConfirmedShotBreaksWhatItsQuestionsNamed)
{
    fx.AddBuilding(FT_CITY, 2, 5, ROW);   // country 1's
    fx.PlaceTroop(0, 3, FW_TANK, 5, ROW);
    std::vector<FireQuestion> questions = ListFireQuestions(game, SHOOTER, 5, ROW);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(FormatFireQuestion(game, questions[0]), "赤軍 の建物へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？");
    EXPECT_EQ(FormatFireQuestion(game, questions[1]),
              "同盟国の部隊へ攻撃を行います。\n締結している全ての同盟が破棄されます。よろしいですか？");
    // Asking changes nothing: a person who answers No to the second question keeps the pact and the alliance.
    EXPECT_TRUE(game.HasNonAggressionPact(SHOOTER, 1));
    EXPECT_TRUE(game.IsAllied(SHOOTER, 0));
    ApplyFireBreaks(game, SHOOTER, questions);
    EXPECT_FALSE(game.HasNonAggressionPact(SHOOTER, 1));
    EXPECT_FALSE(game.IsAllied(SHOOTER, 0));
}
