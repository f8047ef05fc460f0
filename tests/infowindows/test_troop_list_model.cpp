// The troop list's rows, counts, renumber choices and disband steps, and the destroyed list's cells.
#include "game.h"
#include "troop_list_model.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Exercises the text and decision layer under the troop lists without opening a window. The
// fixture builds a bare game with one country's troop table and a single weapon, and tests fill
// slots through the Troop helper, then change the returned record in place. The model functions
// read the game afresh on each call, so a test can alter one field and ask again. Renumber choices
// and destroyed rows take their data as arguments and need no fixture.
class TroopListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<VRHCGame>();
        game->troopTables.troops[0].records.reset(new TroopRecord[TROOP_SLOTS]());
        game->countryTables.countries[0].troopLimit = 30;
        WeaponRecord weapon{};
        weapon.id = 7;
        weapon.weaponType = 5;
        strcpy(weapon.name, "Tank");
        weapon.packs[0].fuel = 100;
        game->catalogue.weapons[0].push_back(weapon);
        // The index holds the position plus one: the first weapon of the list is stored as 1, not
        // 0.
        game->catalogue.weaponIndex[7] = static_cast<uint16_t>(game->catalogue.weapons[0].size());
        game->turn.state.phase = FASE_ACTION;
    }

    // Fills a slot of country 0 with a full crew and full fuel. Flags, fatigue and other fields
    // keep what they had, so a second call on the same slot does not give a blank record. The
    // reference stays valid because the table is allocated once in SetUp.
    TroopRecord& Troop(int slot, int status, int number = 1)
    {
        TroopRecord& troop = game->troopTables.troops[0].records[slot];
        troop.SetStatus(status);
        troop.troopNumber = static_cast<uint16_t>(number);
        troop.weaponId = 7;
        strcpy(troop.name, "First");
        for (int i = 0; i < TROOP_MEMBERS; ++i)
            troop.members[i] = 100;
        troop.fuel = 100;
        // The count only grows and covers the highest slot used: filling slot 3 makes it 4 even if
        // lower slots are empty.
        game->troopTables.troops[0].count = std::max(game->troopTables.troops[0].count, slot + 1);
        return troop;
    }

    std::unique_ptr<VRHCGame> game;
};

} // namespace

TEST_F(TroopListModelTest, RowTextsFollowTheStatus)
{
    TroopRecord& inPlay = Troop(0, 1, 12);
    inPlay.col = 5;
    inPlay.row = 17;
    inPlay.fatigue = 3;
    Troop(1, 1000, 4);
    Troop(2, 2, 9);   // arriving later

    // Numbers are padded on the left to a fixed width, three places for the troop number and two
    // for fatigue, so the expected texts contain leading spaces.
    TroopListRow row = ComposeTroopListRow(*game, 0, 0);
    EXPECT_EQ(TLR_IN_PLAY, row.kind);
    EXPECT_EQ(" 12", row.cells[0].text);
    EXPECT_EQ("", row.cells[2].text);
    EXPECT_EQ("  5", row.cells[3].text);
    EXPECT_EQ(" 17", row.positionRow);
    EXPECT_EQ("First", row.cells[4].text);
    EXPECT_EQ("Tank", row.cells[5].text);
    // This is the number of members with a value above zero, not their sum: each one holds 100.
    EXPECT_EQ("10", row.cells[6].text);
    EXPECT_EQ(" 3", row.cells[8].text);
    EXPECT_EQ("100", row.cells[9].text);
    EXPECT_TRUE(row.hasIcon);
    EXPECT_EQ(16, row.iconY);
    for (const TroopListCell& cell : row.cells)
        EXPECT_EQ(TLC_BLACK, cell.colour);

    // A reserve troop keeps its number and names but has no position yet, and its cells turn grey.
    TroopListRow reserve = ComposeTroopListRow(*game, 0, 1);
    EXPECT_EQ(TLR_RESERVE, reserve.kind);
    EXPECT_EQ("  4", reserve.cells[0].text);
    EXPECT_EQ("未登場", reserve.cells[2].text);
    EXPECT_EQ("---", reserve.cells[3].text);
    EXPECT_EQ("---", reserve.positionRow);
    EXPECT_EQ("First", reserve.cells[4].text);
    EXPECT_EQ(TLC_GREY, reserve.cells[4].colour);
    EXPECT_EQ(TLC_GREY, reserve.cells[6].colour);

    // Arriving later, empty, and beyond the table's count all show the empty row.
    for (int slot : {2, 3, 29, -1}) {
        TroopListRow other = ComposeTroopListRow(*game, 0, slot);
        EXPECT_EQ(TLR_OTHER, other.kind) << slot;
        EXPECT_EQ("---", other.cells[0].text);
        EXPECT_EQ("", other.cells[1].text);
        EXPECT_FALSE(other.hasIcon);
        EXPECT_EQ("------", other.cells[2].text);
        EXPECT_EQ(std::string(32, '-'), other.cells[4].text);
        EXPECT_EQ(std::string(32, '-'), other.cells[5].text);
        EXPECT_EQ("--", other.cells[7].text);
        EXPECT_EQ("---", other.cells[9].text);
    }
}

TEST_F(TroopListModelTest, StateColumnAndItsColours)
{
    struct Case {
        uint16_t flags;
        uint16_t autoMove;
        const char* text;
        // The rows fix which flag wins when several are set. Production comes before acted and
        // stays black, boarded comes before carrying, and acted comes before the auto move.
        // Boarded or housed troops that have acted keep their own word and only turn red.
        uint32_t colour;
    } cases[] = {
        {0, 0, "", TLC_BLACK},
        {0, 1, "オート", TLC_BLACK},
        {TF_ACTED, 1, "行動済", TLC_RED},
        {TF_IN_PRODUCTION | TF_ACTED, 0, "生産中", TLC_BLACK},
        {TF_BOARDED, 0, "搭乗中", TLC_BLACK},
        {TF_BOARDED | TF_ACTED, 0, "搭乗中", TLC_RED},
        {TF_HOUSED | TF_ACTED, 0, "収納中", TLC_RED},
        {TF_CARRYING, 0, "搭載中", TLC_BLACK},
        {TF_BOARDED | TF_CARRYING, 0, "搭乗中", TLC_BLACK},
    };
    for (const Case& c : cases) {
        TroopRecord& troop = Troop(0, 1);
        troop.flags = c.flags;
        troop.autoMoveFlag = c.autoMove;
        TroopListRow row = ComposeTroopListRow(*game, 0, 0);
        EXPECT_EQ(c.text, row.cells[2].text) << c.flags;
        EXPECT_EQ(c.colour, row.cells[2].colour) << c.flags;
    }
}

TEST_F(TroopListModelTest, WarningColoursAtTheirLimits)
{
    TroopRecord& troop = Troop(0, 1);
    troop.memberLimit = 8;
    troop.myUnitId = 3;
    // Sets the first count members alive and the rest to zero, then returns the colour of the
    // member cell. The limit of 8 set above puts the borders at 2 and 4, both inclusive.
    auto members = [&](int count) {
        for (int i = 0; i < TROOP_MEMBERS; ++i)
            troop.members[i] = i < count ? 100 : 0;
        return ComposeTroopListRow(*game, 0, 0).cells[6].colour;
    };
    EXPECT_EQ(TLC_RED, members(2));      // limit / 4
    EXPECT_EQ(TLC_ORANGE, members(3));
    EXPECT_EQ(TLC_ORANGE, members(4));   // limit / 2
    EXPECT_EQ(TLC_BLACK, members(5));
    // Fatigue warns upwards: 25 is the first orange value and 37 the first red one.
    auto fatigue = [&](int value) {
        troop.fatigue = static_cast<uint16_t>(value);
        return ComposeTroopListRow(*game, 0, 0).cells[8].colour;
    };
    EXPECT_EQ(TLC_BLACK, fatigue(24));
    EXPECT_EQ(TLC_ORANGE, fatigue(25));
    EXPECT_EQ(TLC_ORANGE, fatigue(36));
    EXPECT_EQ(TLC_RED, fatigue(37));
    // Fuel is judged against the 100 that SetUp gave the weapon, so a quarter is 25 and a half is
    // 50, and both borders belong to the stronger warning.
    auto fuel = [&](int value) {
        troop.fuel = static_cast<uint16_t>(value);
        return ComposeTroopListRow(*game, 0, 0).cells[9].colour;
    };
    EXPECT_EQ(TLC_RED, fuel(25));
    EXPECT_EQ(TLC_ORANGE, fuel(26));
    EXPECT_EQ(TLC_ORANGE, fuel(50));
    EXPECT_EQ(TLC_BLACK, fuel(51));
    TroopListRow row = ComposeTroopListRow(*game, 0, 0);
    EXPECT_EQ(TLC_BLUE, row.cells[4].colour);   // from the my-unit roster
    EXPECT_EQ(TLC_BLUE, row.cells[5].colour);
}

TEST_F(TroopListModelTest, OptionWidthAndCountLabel)
{
    // All bits set, which is also what a stored option of -1 means, gives the full width: bits
    // above the columns add nothing.
    EXPECT_EQ(TROOP_LIST_ALL_WIDTH, TroopListVisibleWidth(0xFFFFFFFFu));
    // Each switch that is off clears one bit whatever the player chose: the first clears bit 7
    // (0x3FF becomes 0x37F), the second bit 8 (0x2FF).
    EXPECT_EQ(0x37Fu, EffectiveTroopListOption(0x3FFu, false, true));
    EXPECT_EQ(0x2FFu, EffectiveTroopListOption(0x3FFu, true, false));
    EXPECT_EQ(TROOP_LIST_ALL_WIDTH - 28 - 32, TroopListVisibleWidth(EffectiveTroopListOption(0x3FFu, false, false)));
    // 0x11 has bits 0 and 4 set, so just those two columns add their widths.
    EXPECT_EQ(24 + 228, TroopListVisibleWidth(0x11u));

    Troop(0, 1);
    Troop(1, 1).flags = TF_BOARDED;   // carried: not counted
    Troop(2, 1000);
    Troop(3, 1).flags = TF_HOUSED;
    EXPECT_EQ("部隊数", TroopListCountLabel(*game, -1));
    // The 2 is slot 0 plus the reserve in slot 2; the 30 is the country's troop limit from SetUp.
    EXPECT_EQ("部隊数   2/ 30", TroopListCountLabel(*game, 0));
}

TEST(RenumberChoicesTest, OwnNumberGoesBeforeTheNextFreeNumber)
{
    struct Case {
        std::vector<int> free;
        int own;
        std::vector<int> numbers;
        // The own number is placed only in front of a larger free one. With 4 among 2, 5, 9 it
        // lands at index 1; with 12 nothing is larger, so it is left out and nothing is selected.
        int selected;
    } cases[] = {
        {{2, 5, 9}, 4, {2, 4, 5, 9}, 1},
        {{2, 5, 9}, 1, {1, 2, 5, 9}, 0},
        {{2, 5, 9}, 8, {2, 5, 8, 9}, 2},
        {{2, 5, 9}, 12, {2, 5, 9}, -1},   // no free number above it
        {{}, 3, {}, -1},
    };
    for (const Case& c : cases) {
        RenumberChoices choices = BuildRenumberChoices(c.free, c.own);
        EXPECT_EQ(c.numbers, choices.numbers) << c.own;
        EXPECT_EQ(c.selected, choices.selected) << c.own;
    }
}

TEST_F(TroopListModelTest, DisbandQuestionsInOrderAndRefusals)
{
    TroopRecord& carrier = Troop(0, 1, 1);
    Troop(1, 1, 2);
    auto ask = [&](DisbandSituation situation = {}) { return CheckTroopListDisband(*game, 0, 0, situation); };

    EXPECT_EQ(DisbandStep::ASK, ask().kind);
    EXPECT_STREQ("部隊を解散します。\nよろしいですか？", ask().text);
    carrier.conditionFlags = TCF_CONDITION_B;
    EXPECT_STREQ("部隊を解散します。\n勝敗条件が設定されていますがよろしいですか？", ask().text);
    carrier.conditionFlags = 0;
    // With slot 1 emptied, the carrier is the country's last troop, which changes the question.
    game->troopTables.troops[0].records[1].SetStatus(0);
    EXPECT_STREQ("部隊を解散します。\n最後の部隊ですがよろしいですか？", ask().text);
    carrier.conditionFlags = TCF_CONDITION_A;   // the last troop is asked first
    EXPECT_STREQ("部隊を解散します。\n最後の部隊ですがよろしいですか？", ask().text);

    DisbandSituation autoMove;
    autoMove.autoMoveSetting = true;
    // A running command would be refused as well; setting both shows that the auto move text takes
    // precedence.
    autoMove.commandRunning = true;
    EXPECT_EQ(DisbandStep::REFUSED, ask(autoMove).kind);
    EXPECT_STREQ("オート移動設定中は、部隊表から解散を行うことはできません。", ask(autoMove).text);
    DisbandSituation running;
    running.commandRunning = true;
    running.actingCountry = 0;
    // The acting troop is the very one to be disbanded, which has its own text; slot 1 below gives
    // the general one.
    running.actingSlot = 0;
    EXPECT_STREQ("行動中の部隊は、部隊表から解散を行うことはできません。", ask(running).text);
    running.actingSlot = 1;
    EXPECT_STREQ("部隊行動処理中は、部隊表から解散を行うことはできません。", ask(running).text);

    // Not in play, in production, or already acted: nothing happens, even with a command running.
    for (uint16_t flags : {uint16_t(TF_IN_PRODUCTION), uint16_t(TF_ACTED)}) {
        carrier.flags = flags;
        // The troop's own state is tested before the situation, so no refusal is reported here.
        EXPECT_EQ(DisbandStep::IGNORED, ask(running).kind) << flags;
    }
    carrier.flags = 0;
    carrier.SetStatus(1000);
    EXPECT_EQ(DisbandStep::IGNORED, ask().kind);
    EXPECT_EQ(DisbandStep::IGNORED, CheckTroopListDisband(*game, 0, 5, {}).kind);
}

TEST(DestroyedRowTest, VisibilityBySeenMaskAndOwnNumbers)
{
    LostTroopRecord entry{};
    entry.turn = 7;
    entry.troopNumber = 23;
    strcpy(entry.name, "Lost");
    entry.col = 4;
    entry.row = 11;
    // Bit n of the mask stands for country n: 0x05 is 1 + 4, bits 0 and 2.
    entry.seenByMask = 0x05;   // countries 0 and 2

    DestroyedRowTexts own = ComposeDestroyedRow(&entry, 0, 0);
    EXPECT_EQ("  7", own.turn);
    EXPECT_EQ(" 23", own.number);
    EXPECT_EQ("  4", own.col);
    EXPECT_EQ(" 11", own.row);
    EXPECT_EQ("Lost", own.name);

    // A foreign country that saw the loss reads everything but the troop number, which is kept for
    // the owner.
    DestroyedRowTexts seenForeign = ComposeDestroyedRow(&entry, 0, 2);
    EXPECT_EQ("  7", seenForeign.turn);
    EXPECT_EQ("---", seenForeign.number);
    EXPECT_EQ("Lost", seenForeign.name);

    const std::string hyphens(32, '-');
    // Country 1 has no bit in the mask; -1 and 8 lie outside the countries and must count as not
    // seen rather than be shifted.
    for (int viewpoint : {1, -1, 8}) {
        DestroyedRowTexts unseen = ComposeDestroyedRow(&entry, 0, viewpoint);
        EXPECT_EQ("---", unseen.turn) << viewpoint;
        EXPECT_EQ("---", unseen.number);
        EXPECT_EQ("---", unseen.col);
        EXPECT_EQ("---", unseen.row);
        EXPECT_EQ(hyphens, unseen.name);
    }
    // Turn 0 marks the slot as empty even though the mask still names the owner.
    entry.turn = 0;   // an empty slot
    EXPECT_EQ(hyphens, ComposeDestroyedRow(&entry, 0, 0).name);
    EXPECT_EQ("---", ComposeDestroyedRow(nullptr, 0, 0).turn);
}

// The current country wins if a person controls it (control 1). Otherwise the flag decides between
// the viewpoint country and -1, and a viewpoint of 8 is out of range and gives -1 too.
TEST_F(TroopListModelTest, ListCountryFollowsTheCurrentPersonOrTheViewpoint)
{
    game->countryTables.countries[2].control = 1;
    game->countryTables.countries[3].control = 2;
    game->turn.state.viewpointCountry = 5;
    game->turn.state.currentCountry = 2;
    EXPECT_EQ(2, ChooseListCountry(*game, true));
    EXPECT_EQ(2, ChooseListCountry(*game, false));
    game->turn.state.currentCountry = 3;   // a computer country
    EXPECT_EQ(5, ChooseListCountry(*game, true));
    EXPECT_EQ(-1, ChooseListCountry(*game, false));
    game->turn.state.currentCountry = 8;
    game->turn.state.viewpointCountry = 8;
    EXPECT_EQ(-1, ChooseListCountry(*game, true));
}
