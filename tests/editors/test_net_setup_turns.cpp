// The network setup turns: the panels' choice lists, the side a participant takes, the status line,
// and the conditions dialog as a client in its turn sees it.
#include "fixture_game.h"
#include "game.h"
#include "game_condition_dialog.h"
#include "gui_support.h"
#include "message_box.h"
#include "net_setup_turns.h"
#include "setup_dialogs.h"
#include "two_countries.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t CLIENT = 200;
constexpr int32_t THIRD = 300;

// A session of three: the host in slot 0, this client in slot 1, a third player in slot 2.
void SetUpSession(NetParticipantTable& table, int32_t own, const uint8_t (&states)[3], const uint8_t (&sides)[3])
{
    table.Reset();
    table.sessionActive = 1;
    table.isHost = own == HOST ? 1 : 0;
    table.phase = NSP_DATA_READY;
    table.SetHostId(HOST);
    const int32_t players[] = {HOST, CLIENT, THIRD};
    const char* names[] = {"taro", "hana", "jiro"};
    for (int i = 0; i < 3; ++i) {
        ParticipantRecord record;
        record.playerId = players[i];
        record.state = states[i];
        record.side = sides[i];
        table.AddParticipant(record, names[i], own);
    }
}

std::vector<std::string> Labels(const NetPanelChoices& choices)
{
    std::vector<std::string> labels;
    for (const ControlChoiceEntry& entry : choices.entries)
        labels.push_back(entry.label);
    return labels;
}

using Strings = std::vector<std::string>;

TEST(NetSetupTurns, ChoiceListsByWhoAsksAndWhen)
{
    NetParticipantTable table;
    CountryRecord country{};
    country.control = CC_COMPUTER;
    NetSetupState state;
    NetPanelContext context;
    context.participantsAtOpening = 4;

    // The client in its turn: its own entry and the computer, never "不参戦" or another player.
    SetUpSession(table, CLIENT, {PS_SETUP_DONE, PS_SETTING_UP, PS_WAITING}, {0, 8, 8});
    const auto entries = MakeNetControlChoices(table);
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[4].label, "Player 4");
    EXPECT_EQ(Labels(NetPanelControlChoices(entries, table, context, country, 2, state)), (Strings{"hana", "COMP"}));
    // The host's country: only the host's entry, taken.
    const NetPanelChoices held = NetPanelControlChoices(entries, table, context, country, 0, state);
    EXPECT_EQ(Labels(held), (Strings{"taro"}));
    EXPECT_TRUE(held.taken);
    EXPECT_EQ(held.selected, 0x100);
    // Once done the own entry goes too.
    SetUpSession(table, CLIENT, {PS_SETUP_DONE, PS_SETUP_DONE, PS_SETTING_UP}, {0, 1, 8});
    EXPECT_EQ(Labels(NetPanelControlChoices(entries, table, context, country, 2, state)), (Strings{"COMP"}));

    // The host sees "不参戦" only in its final step, and never with two countries at opening.
    SetUpSession(table, HOST, {PS_SETUP_DONE, PS_SETUP_DONE, PS_SETUP_DONE}, {0, 1, 2});
    EXPECT_EQ(Labels(NetPanelControlChoices(entries, table, context, country, 3, state)), (Strings{"COMP"}));
    context.hostFinalSetup = true;
    EXPECT_EQ(Labels(NetPanelControlChoices(entries, table, context, country, 3, state)), (Strings{"不参戦", "COMP"}));
    context.participantsAtOpening = 2;
    EXPECT_EQ(Labels(NetPanelControlChoices(entries, table, context, country, 3, state)), (Strings{"COMP"}));
    // A withdrawn country of a fixed game shows its computer entry as "不参戦".
    context.fixed = true;
    country.withdrawn = 1;
    EXPECT_EQ(Labels(NetPanelControlChoices(entries, table, context, country, 3, state)), (Strings{"不参戦"}));
}

TEST(NetSetupTurns, TakingASideHandsTheRestToTheComputer)
{
    NetParticipantTable table;
    SetUpSession(table, CLIENT, {PS_SETUP_DONE, PS_SETTING_UP, PS_WAITING}, {0, 8, 8});
    CountryRecord countries[COUNTRY_COUNT]{};
    for (int c = 0; c < 4; ++c)
        countries[c].control = CC_PERSON;
    NetSetupState state;
    state.SetCountryChoicePerson(0);   // the host's, from its side settings
    state.SetCountryChoicePerson(3);   // this client's earlier pick
    state.SetCountryChoicePerson(2);
    AssignNetworkSideChoices(countries, state, table, 2);
    const uint8_t expected[COUNTRY_COUNT] = {CCH_PERSON, CCH_COMPUTER, CCH_PERSON, CCH_COMPUTER,
                                             CCH_OUT_OF_PLAY, CCH_OUT_OF_PLAY, CCH_OUT_OF_PLAY, CCH_OUT_OF_PLAY};
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        EXPECT_EQ(state.choices[c], expected[c]) << c;
    EXPECT_EQ(+countries[0].control, CC_PERSON);   // held by the host
    EXPECT_EQ(+countries[3].control, CC_COMPUTER);
    EXPECT_EQ(state.CountPersonChoices(), 2);
    // A peer's byte outside the four choices is not taken as one.
    const uint8_t wire[COUNTRY_COUNT] = {1, 2, 3, 4, 255, 0, 1, 1};
    state.SetCountryControlChoices(wire);
    EXPECT_EQ(state.choices[3], CCH_UNSET);
    EXPECT_EQ(state.choices[4], CCH_UNSET);
    EXPECT_EQ(state.CountPersonChoices(), 3);
}

TEST(NetSetupTurns, StatusLinePerState)
{
    NetParticipantTable table;
    const struct {
        int32_t own;
        uint8_t states[3];
        bool finalStep;
        const char* text;
        bool chime;
    } cases[] = {
        {CLIENT, {PS_SETUP_DONE, PS_SETTING_UP, PS_WAITING}, false, "条件設定を行ってください。", true},
        {CLIENT, {PS_SETTING_UP, PS_WAITING, PS_WAITING}, false, "<★taro>さんが条件設定を行っています。", false},
        // The turn came before the host's settings did: it waits for them.
        {CLIENT, {PS_SETTING_UP, PS_SETTING_UP, PS_WAITING}, false, "<★taro>さんが条件設定を行っています。", false},
        {HOST, {PS_SETUP_DONE, PS_SETUP_DONE, PS_SETTING_UP}, false, "<②jiro>さんが条件設定を行っています。", false},
        {CLIENT, {PS_SETUP_DONE, PS_SETUP_DONE, PS_SETUP_DONE}, false, "全ての設定が終わりましたので、しばらくお待ちください。", false},
        {HOST, {PS_SETUP_DONE, PS_SETUP_DONE, PS_SETUP_DONE}, false, "ＯＫをクリックしてゲームを開始してください。", false},
        {HOST, {PS_SETUP_DONE, PS_SETUP_DONE, PS_SETUP_DONE}, true, "残りの条件設定を行ってください。", true},
    };
    for (const auto& c : cases) {
        SetUpSession(table, c.own, {c.states[0], c.states[1], c.states[2]}, {8, 8, 8});
        const NetStatusLine status = NetSetupStatus(table, c.finalStep);
        EXPECT_EQ(status.text, c.text);
        EXPECT_EQ(status.chime, c.chime) << c.text;
    }
}

// The dialog of a client in its turn over four countries: the lists, and a second pick returning the
// first country to the computer; OK without a country of its own is refused.
TEST(NetSetupDialog, AClientInItsTurnPicksOneCountry)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    SetUpTwoCountries(game);
    game.map.header.turnLimit = 30;
    for (int c : {2, 3}) {
        game.countryTables.countries[c] = game.countryTables.countries[1];
        game.countryTables.countries[c].allianceMask = static_cast<uint8_t>(1u << c);
    }
    NetParticipantTable& table = game.remotePlay.participants;
    SetUpSession(table, CLIENT, {PS_SETUP_DONE, PS_SETTING_UP, PS_WAITING}, {0, 8, 8});
    MessageBoxScript::Begin(IDOK);
    VRHCGameConditionDialog dialog(nullptr, game, GCK_NEW_GAME);
    std::vector<Strings> lists(4);
    std::string status, cancel;
    int firstAfter = -1, secondAfter = -1;
    bool heldEnabled = true;
    bool secondIsPerson = false, firstIsPerson = true;
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        for (int p = 0; p < 4; ++p) {
            HWND combo = GetDlgItem(window, GC_CONTROL + p);
            const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[64] = "";
                SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                lists[p].push_back(text);
            }
        }
        heldEnabled = IsWindowEnabled(GetDlgItem(window, GC_CONTROL)) != 0;
        status = DialogItemText(window, GC_STATUS);
        cancel = DialogItemText(window, GC_CANCEL);
        // No own country yet (sent, so that it is handled before the picks below).
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_OK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, GC_OK)));
        auto pick = [&](int p) {
            HWND combo = GetDlgItem(window, GC_CONTROL + p);
            SendMessageA(combo, CB_SETCURSEL, 0, 0);   // the own entry
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_CONTROL + p, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        };
        pick(1);
        pick(2);
        firstAfter = static_cast<int>(SendMessageA(GetDlgItem(window, GC_CONTROL + 1), CB_GETITEMDATA,
                                                   SendMessageA(GetDlgItem(window, GC_CONTROL + 1), CB_GETCURSEL, 0, 0), 0));
        secondAfter = static_cast<int>(SendMessageA(GetDlgItem(window, GC_CONTROL + 2), CB_GETITEMDATA,
                                                    SendMessageA(GetDlgItem(window, GC_CONTROL + 2), CB_GETCURSEL, 0, 0), 0));
        secondIsPerson = dialog.GetNetSetup().IsCountryChoicePerson(2);
        firstIsPerson = dialog.GetNetSetup().IsCountryChoicePerson(1);
        ClickDialogButton(window, GC_CANCEL);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(lists[0], (Strings{"taro"}));   // held by the host
    EXPECT_FALSE(heldEnabled);
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(lists[p], (Strings{"hana", "COMP"})) << p;
    EXPECT_EQ(status, "条件設定を行ってください。");
    EXPECT_EQ(cancel, "切断");
    EXPECT_EQ(firstAfter, 0x200);   // back to the computer
    EXPECT_EQ(secondAfter, 0x101);
    EXPECT_TRUE(secondIsPerson);
    EXPECT_FALSE(firstIsPerson);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "担当国がありません。");
    MessageBoxScript::End();
}

} // namespace
