// The menu state as a function of a game snapshot: the popups' greys, checks and names, the rebuilt
// View and Game popups, the alliance rules and the view cycles.
#include "alliance_report.h"
#include "main_window.h"
#include "menu_state.h"
#include "resource.h"
#include "view_cycles.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// command → "g" (grey) / "e" (enabled), with "+" when checked.
std::map<int, std::string> States(const MenuPopupState& state)
{
    // Keys are command ids, except that an entry with a position of 0 or more is filed under the
    // negated position, so position 8 becomes -8 and cannot meet a positive command id. A later
    // entry with the same key replaces an earlier one.
    std::map<int, std::string> out;
    for (const MenuEntry& item : state.items)
        out[item.position >= 0 ? -item.position : item.command] = std::string(item.grey ? "g" : "e") + (item.checked ? "+" : "");
    return out;
}

// The rebuilt entries as text: "-" a separator, "[text]" a submenu (grey "[text]g"), "command text g".
std::vector<std::string> Rebuilt(const MenuPopupState& state)
{
    // Reads only the appended entries, while States reads only the items, so a popup with both
    // parts needs both helpers. The check mark is not part of the text; tests that care about it
    // look at the entries themselves.
    std::vector<std::string> out;
    for (const MenuEntry& entry : state.appended) {
        if (entry.kind == MenuEntry::SEPARATOR)
            out.push_back("-");
        else if (entry.kind == MenuEntry::POPUP)
            out.push_back("[" + entry.text + "]" + (entry.grey ? "g" : ""));
        else
            out.push_back(std::to_string(entry.command) + " " + entry.text + (entry.grey ? " g" : ""));
    }
    return out;
}

// The tests rely on the default values of a snapshot describing the program with no game loaded.
MenuSnapshot NoGame()
{
    return MenuSnapshot{};
}

// A saved game at a quit point in which neither the local player nor a computer is marked as
// acting. Tests copy it and change single flags, so what they expect depends on these four values.
MenuSnapshot Running()
{
    MenuSnapshot s;
    s.gameRunning = true;
    s.atQuitPoint = true;
    s.canInterrupt = true;
    s.hasSavePath = true;
    return s;
}

// Sets both flags because they are read separately: localPhaseWaits without actionPhase is the
// production phase used further down in the Game popup test.
MenuSnapshot LocalActionPhase()
{
    MenuSnapshot s = Running();
    s.localPhaseWaits = true;
    s.actionPhase = true;
    return s;
}

} // namespace

// Each case names only the items it is about. The loop walks the expected map and not the computed
// one, so an item left out of a case is simply not compared there.
TEST(MenuState, TheFilePopupFollowsTheGameSituation)
{
    const int NEW = IDM_NEW_GAME, RESUME = IDM_RESUME_GAME, QUIT = IDM_QUIT_GAME, SAVE_AS = IDM_SAVE_AS,
              OVERWRITE = IDM_OVERWRITE_SAVE, NET = IDM_NETWORK_GAME, MODE = IDM_MODE_SWITCH, EXIT = IDM_EXIT;
    struct Case {
        const char* name;
        MenuSnapshot snapshot;
        std::map<int, std::string> expected;   // -8 / -11: the submenus at positions 8 and 11
    };
    // canInterrupt is off both here and in the snapshot away from a quit point, yet Exit is grey
    // only here. The fight flag is therefore what has to grey Exit.
    MenuSnapshot fight = Running();
    fight.fight = true;
    fight.canInterrupt = false;
    MenuSnapshot away = Running();
    away.atQuitPoint = false;
    away.canInterrupt = false;
    // Still at a quit point and with a save path, so the grey Quit, Save As and Overwrite come
    // from mailGame alone. The submenu at position 8 stays enabled here, while a network game
    // greys it.
    MenuSnapshot mail = Running();
    mail.mailGame = true;
    MenuSnapshot network = Running();
    network.networkGame = true;
    MenuSnapshot unsaved = Running();
    unsaved.hasSavePath = false;
    const Case cases[] = {
        {"no game", NoGame(),
         {{NEW, "e"}, {RESUME, "e"}, {QUIT, "g"}, {SAVE_AS, "g"}, {OVERWRITE, "g"}, {NET, "e"}, {-8, "e"},
          {-11, "e"}, {MODE, "e"}, {EXIT, "e"}}},
        {"at a quit point", Running(),
         {{NEW, "e"}, {QUIT, "e"}, {SAVE_AS, "e"}, {OVERWRITE, "e"}, {NET, "e"}, {-11, "g"}, {MODE, "g"}, {EXIT, "e"}}},
        {"never saved", unsaved, {{SAVE_AS, "e"}, {OVERWRITE, "g"}}},
        {"during a fight", fight,
         {{NEW, "g"}, {RESUME, "g"}, {QUIT, "g"}, {SAVE_AS, "g"}, {OVERWRITE, "g"}, {NET, "g"}, {-8, "g"}, {EXIT, "g"}}},
        {"away from a quit point", away,
         {{NEW, "g"}, {QUIT, "g"}, {SAVE_AS, "g"}, {OVERWRITE, "g"}, {-8, "g"}, {EXIT, "e"}}},
        {"network game", network, {{NEW, "g"}, {NET, "g"}, {-8, "g"}, {SAVE_AS, "e"}}},
        {"mail game", mail,
         {{NEW, "g"}, {RESUME, "g"}, {QUIT, "g"}, {SAVE_AS, "g"}, {OVERWRITE, "g"}, {NET, "g"}, {-8, "e"},
          {-11, "g"}, {MODE, "g"}}},
    };
    for (const Case& c : cases) {
        const std::map<int, std::string> states = States(ComputeMenuPopupState(MPK_FILE, c.snapshot));
        // The presence check comes first because at() throws on a missing key. ASSERT_TRUE leaves
        // the whole test, so after a missing item the remaining cases do not run.
        for (const auto& [command, expected] : c.expected) {
            ASSERT_TRUE(states.count(command)) << c.name << ": " << command;
            EXPECT_EQ(states.at(command), expected) << c.name << ": " << command;
        }
    }
}

// One snapshot is used throughout: first without a game for the File popup, then with a running
// game for the Info and View popups.
TEST(MenuState, SimpleModeRenamesTheSwitchAndLeavesOutTheNormalModeItems)
{
    MenuSnapshot simple = NoGame();
    simple.simpleMode = true;
    const MenuPopupState file = ComputeMenuPopupState(MPK_FILE, simple);
    for (const MenuEntry& item : file.items) {
        // A negative position means that the item is addressed by its command id. The normal File
        // popup also has entries by position, the ones States files under -8 and -11.
        EXPECT_LT(item.position, 0) << "no position-based state in simple mode";
        EXPECT_NE(item.command, IDM_NETWORK_GAME);
        if (item.command == IDM_MODE_SWITCH)
            EXPECT_EQ(item.text, "通常ﾓｰﾄﾞへの切り替え(&M)");
    }
    // The switch names the mode it leads to and not the current one, so the same command carries
    // the other text here.
    const MenuPopupState normalFile = ComputeMenuPopupState(MPK_FILE, NoGame());
    for (const MenuEntry& item : normalFile.items)
        if (item.command == IDM_MODE_SWITCH)
            EXPECT_EQ(item.text, "ｼﾝﾌﾟﾙﾓｰﾄﾞへの切り替え(&M)");

    simple.gameRunning = true;
    // With a running game and the supply line rule both on, simple mode is the only reason left
    // for the supply line entry to be missing.
    simple.ruleSupplyLine = true;
    // A count of 0 asks for the item to be absent, which is stricter than grey.
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_INFO, simple)).count(IDM_WIN_INFO), 0u);
    for (const std::string& entry : Rebuilt(ComputeMenuPopupState(MPK_VIEW, simple)))
        EXPECT_EQ(entry.find(std::to_string(IDM_SUPPLY_LINES)), std::string::npos);
}

// These comparisons take the whole map, so an extra or a missing mail item fails as well as a
// wrong state.
TEST(MenuState, TheMailPopupWaitsForAQuitPointAndAParkedMatch)
{
    MenuSnapshot idle = NoGame();
    idle.mailSlotFilesExist = true;
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_MAIL, idle)),
              (std::map<int, std::string>{{IDM_MAIL_NEW, "e"}, {IDM_MAIL_LOAD, "e"}, {IDM_MAIL_RESUME_NETWORK, "e"},
                                          {IDM_MAIL_DELETE, "e"}, {IDM_MAIL_INTERRUPT, "g"}, {IDM_MAIL_RESUME, "g"}}));
    // A stored interrupted match blocks everything but Resume: a new match, loading and returning
    // to the network one are all grey until it is taken up again.
    MenuSnapshot parked = idle;
    parked.interruptedMailStored = true;
    parked.mailSlotFilesExist = false;
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_MAIL, parked)),
              (std::map<int, std::string>{{IDM_MAIL_NEW, "g"}, {IDM_MAIL_LOAD, "g"}, {IDM_MAIL_RESUME_NETWORK, "g"},
                                          {IDM_MAIL_DELETE, "g"}, {IDM_MAIL_INTERRUPT, "g"}, {IDM_MAIL_RESUME, "e"}}));
    // Interrupting is the mirror image of starting: it needs a mail game in progress, and that
    // same game greys the item for a new one.
    MenuSnapshot playing = Running();
    playing.mailGame = true;
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_MAIL, playing)).at(IDM_MAIL_INTERRUPT), "e");
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_MAIL, playing)).at(IDM_MAIL_NEW), "g");
}

TEST(MenuState, InformationSearchAndWindowPopups)
{
    // Check marks follow openWindows and are independent of the grey state, so a window that is
    // open while the computer thinks gives "g+".
    MenuSnapshot thinking = Running();
    thinking.aiProgressOpen = true;
    thinking.openWindows = {IDM_WEAPON_LIST, IDM_TROOP_LIST};
    std::map<int, std::string> info = States(ComputeMenuPopupState(MPK_INFO, thinking));
    EXPECT_EQ(info.at(IDM_WEAPON_LIST), "g+");
    EXPECT_EQ(info.at(IDM_TROOP_LIST), "g+");
    EXPECT_EQ(info.at(IDM_BRIEFING), "g");
    thinking.stopRequested = true;   // a stopped computer no longer thinks
    thinking.gameKind = 1;
    // aiProgressOpen is still true, so the progress window alone does not grey the lists; the stop
    // request lifts it and "g+" becomes "e+".
    info = States(ComputeMenuPopupState(MPK_INFO, thinking));
    EXPECT_EQ(info.at(IDM_TROOP_LIST), "e+");
    EXPECT_EQ(info.at(IDM_HISTORY), "e");
    EXPECT_EQ(info.at(IDM_BRIEFING), "e");
    // Without a game the weapon list can still be opened, but country information cannot. No
    // window is open in this snapshot, hence no "+".
    info = States(ComputeMenuPopupState(MPK_INFO, NoGame()));
    EXPECT_EQ(info.at(IDM_WEAPON_LIST), "e");
    EXPECT_EQ(info.at(IDM_COUNTRY_INFO), "g");

    // A running game is not enough for the search commands. They are grey in Running() and enabled
    // once the local player's action phase waits.
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_SEARCH, Running())).at(IDM_NEXT_TROOP), "g");
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_SEARCH, LocalActionPhase())).at(IDM_NEXT_BUILDING), "e");

    // Only the automatic move window is listed as open, so it alone gets the "+". Chat is grey in
    // both snapshots, neither of which is a network game.
    MenuSnapshot action = LocalActionPhase();
    action.openWindows = {IDM_AUTO_MOVE};
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_WINDOW, action)),
              (std::map<int, std::string>{{IDM_TOOL, "e"}, {IDM_AUTO_MOVE, "e+"}, {IDM_CHAT, "g"}}));
    EXPECT_EQ(States(ComputeMenuPopupState(MPK_WINDOW, NoGame())),
              (std::map<int, std::string>{{IDM_TOOL, "g"}, {IDM_AUTO_MOVE, "g"}, {IDM_CHAT, "g"}}));
}

TEST(MenuState, TheViewPopupIsRebuiltFromTheRulesAndShowsPlaceholdersWithoutAGame)
{
    const MenuPopupState idle = ComputeMenuPopupState(MPK_VIEW, NoGame());
    // The popup is split in two: the first three entries stay in place and only get a state,
    // matching the three scale commands in items, and everything after them is rebuilt from
    // appended.
    EXPECT_EQ(idle.keepFirst, 3);
    EXPECT_EQ(States(idle), (std::map<int, std::string>{{IDM_SCALE_LARGE, "g"}, {IDM_SCALE_MIDDLE, "g"},
                                                        {IDM_SCALE_SMALL, "g"}}));
    // The first two entries stand in for the sight and troop submenus. Both carry 40200 as plain
    // grey items, where a running game puts real popups shown in brackets.
    EXPECT_EQ(Rebuilt(idle), (std::vector<std::string>{"40200 索敵(&V) g", "40200 部隊(&T) g", "-", "40010 ﾍｯｸｽ枠(&F) g",
                                                        "40073 補給線(&H) g", "40110 国境線表示(&B) g", "-",
                                                        "40070 地形ﾗﾍﾞﾙ(&P) g", "40071 勝敗条件ﾗﾍﾞﾙ(&W) g"}));
    MenuSnapshot game = Running();
    // Scale 2 belongs to the small-scale command, so the numbering runs against the order large,
    // middle, small in which the commands are listed.
    game.viewScale = 2;
    game.ruleSearch = game.ruleLayeredSearch = true;
    game.hexFrame = true;
    // ruleSupplyLine is left false, so the entry is expected grey although the display flag is on.
    game.supplyLines = true;   // checked only under rule option 38
    const MenuPopupState view = ComputeMenuPopupState(MPK_VIEW, game);
    EXPECT_EQ(States(view).at(IDM_SCALE_SMALL), "e+");
    EXPECT_EQ(States(view).at(IDM_SCALE_LARGE), "e");
    EXPECT_EQ(Rebuilt(view), (std::vector<std::string>{"[索敵(&V)]", "[部隊(&T)]", "-", "40010 ﾍｯｸｽ枠(&F)",
                                                        "40073 補給線(&H) g", "40110 国境線表示(&B)", "-",
                                                        "40070 地形ﾗﾍﾞﾙ(&P)", "40071 勝敗条件ﾗﾍﾞﾙ(&W)"}));
    // The check mark is looked up in the entries because Rebuilt leaves it out of its text.
    for (const MenuEntry& entry : view.appended)
        if (entry.command == IDM_HEX_FRAME)
            EXPECT_TRUE(entry.checked);
    // ruleSearch is still on, so that rule alone does not bring the sight popup. Without the
    // layered rule the troop popup moves to the front.
    game.ruleLayeredSearch = false;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_VIEW, game)).front(), "[部隊(&T)]");

    // The second argument is a bit mask with one bit for each entry: 0x21 is binary 100001, so
    // entries 0 and 5 are checked and entry 1 is not. Passing false selects the troop layers.
    const std::vector<MenuEntry> layers = BuildLayerMenuEntries(false, 0x21);
    // Stops the test before entries 0 to 5 are indexed in a list that might be shorter.
    ASSERT_EQ(layers.size(), 6u);
    EXPECT_EQ(layers[0].command, IDM_TROOP_VERY_HIGH);
    EXPECT_TRUE(layers[0].checked);
    EXPECT_EQ(layers[5].command, IDM_TROOP_UNDERWATER);
    EXPECT_TRUE(layers[5].checked);
    EXPECT_FALSE(layers[1].checked);
}

// The analysis-map popup ends the View popup only with the developer switch and a game; in it and its
// four submenus exactly the item of the current mode is checked.
TEST(MenuState, TheAnalysisMapPopupNeedsTheSwitchAndAGame)
{
    // All four combinations of the two conditions; only the one with both set may show the popup.
    const struct {
        bool developer;
        bool game;
        bool shown;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        MenuSnapshot s = c.game ? Running() : NoGame();
        s.developer = c.developer;
        const std::vector<std::string> view = Rebuilt(ComputeMenuPopupState(MPK_VIEW, s));
        // Looks at the last entry only, because the popup has to close the View popup and not just
        // occur in it.
        EXPECT_EQ(view.back() == "[分析マップ]", c.shown) << c.developer << c.game;
    }

    // The builder returns one flat list. A POPUP entry opens a submenu, and a separator with
    // position -2 closes it instead of drawing a line, which the layout text shows as "]".
    std::vector<std::string> layout;
    for (const MenuEntry& entry : BuildAnalysisMenuEntries(0)) {
        if (entry.kind == MenuEntry::POPUP)
            layout.push_back("[" + entry.text + "]");
        else if (entry.kind == MenuEntry::SEPARATOR)
            layout.push_back(entry.position == -2 ? "]" : "-");
        else
            layout.push_back(std::to_string(entry.command));
    }
    EXPECT_EQ(layout, (std::vector<std::string>{
                          "41000", "[索敵率]", "41001", "41002", "41003", "41004", "41005", "41006", "]", "41007",
                          "[自陣営戦力]", "41008", "41009", "41010", "41011", "41012", "41013", "]",
                          "[同盟陣営戦力]", "41014", "41015", "41016", "41017", "41018", "41019", "]",
                          "[敵陣営戦力]", "41020", "41021", "41022", "41023", "41024", "41025", "]", "41026"}));
    // The modes are picked at the edges of the layout: 0, 7 and 26 stand outside the submenus, 1
    // and 6 are the ends of the first one, 8 opens the second, 19 ends the third, and 20 and 25
    // are the ends of the fourth.
    for (int mode : {0, 1, 6, 7, 8, 19, 20, 25, 26}) {
        std::vector<int> checked;
        for (const MenuEntry& entry : BuildAnalysisMenuEntries(mode))
            if (entry.checked)
                checked.push_back(entry.command);
        // The expected list has a single element, so a second checked entry anywhere in the menu
        // fails too. Mode 7, for example, must give only IDM_ANALYSIS_NONE + 7.
        EXPECT_EQ(checked, std::vector<int>{IDM_ANALYSIS_NONE + mode}) << mode;
    }
    // The enemy-strength submenu stands where the Game popup does, and is left alone.
    EXPECT_EQ(IdentifyMenuPopup(IDM_ANALYSIS_NONE + 20, 5), MPK_UNTOUCHED);
}

// Snapshots are reused and changed step by step, so the order of the blocks matters: each
// expectation includes the flags set before it.
TEST(MenuState, TheGamePopupFollowsThePhaseAndWhoPlays)
{
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, NoGame())),
              (std::vector<std::string>{"40019 ﾀｰﾝ終了(&E)\tF12 g"}));

    MenuSnapshot action = LocalActionPhase();
    action.readyAutoMove = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, action)),
              (std::vector<std::string>{"40031 全補給(&A)", "40074 ｵｰﾄ移動実行(&M)", "40063 ﾀｰﾝ委任(&P)\tF4", "-",
                                        "40018 ﾀｰﾝ終了(&E)\tF12", "-", "40043 ﾌﾟﾚｲﾔｰ変更(&C)", "-", "40044 降伏(&S)"}));
    // ruleSupplyPhase is also set in the mail action case below, and both lose the supply-all
    // entry 40031. Dropping readyAutoMove removes 40074, while commandUnderWay keeps the remaining
    // commands but greys them.
    action.ruleProduction = true;
    action.ruleSupplyPhase = true;
    action.readyAutoMove = false;
    action.commandUnderWay = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, action)),
              (std::vector<std::string>{"40063 ﾀｰﾝ委任(&P)\tF4 g", "-", "40018 行動ﾌｪｲｽﾞ終了(&E)\tF12 g", "-",
                                        "40043 ﾌﾟﾚｲﾔｰ変更(&C) g", "-", "40044 降伏(&S) g"}));

    // Without actionPhase the closing command is 40019 instead of 40018. The mail game also drops
    // the player change 40043.
    MenuSnapshot production = Running();
    production.localPhaseWaits = true;
    production.mailGame = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, production)),
              (std::vector<std::string>{"40031 全補給(&A) g", "-", "40019 ﾀｰﾝ終了(&E)\tF12", "-", "40044 降伏(&S)"}));

    // No country is marked alive in this snapshot, so fewer than three are living and both
    // alliance submenus come out grey. They are listed all the same.
    MenuSnapshot mailAction = LocalActionPhase();
    mailAction.mailGame = true;
    mailAction.ruleSupplyPhase = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, mailAction)),
              (std::vector<std::string>{"40063 ﾀｰﾝ委任(&P)\tF4", "-", "40018 ﾀｰﾝ終了(&E)\tF12", "-", "[同盟締結(&D)]g",
                                        "[同盟破棄(&B)]g", "-", "40044 降伏(&S)"}));

    // A computer's turn halted on request: resuming and changing the player are offered.
    // localPhaseWaits is off, and ending the phase and surrendering stay grey.
    MenuSnapshot stopped = Running();
    stopped.aiProgressOpen = true;
    stopped.stopRequested = true;
    stopped.aiWaitsForRelease = true;
    stopped.actionPhase = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, stopped)),
              (std::vector<std::string>{"40031 全補給(&A) g", "40018 行動ﾌｪｲｽﾞ終了(&E)\tF12 g", "-", "40042 再開(&R)",
                                        "40043 ﾌﾟﾚｲﾔｰ変更(&C)", "-", "40044 降伏(&S) g"}));

    // One flag is added at a time, and each step must leave exactly one entry. A network guest
    // cannot stop the computer and sees a grey end of turn without its F12 text; the host gets the
    // stop command, and delegation replaces that with its own cancel command.
    MenuSnapshot computer = Running();
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, computer)),
              (std::vector<std::string>{"40019 ﾀｰﾝ終了(&E)\tF12 g"}));
    computer.aiProgressOpen = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, computer)), (std::vector<std::string>{"40056 停止(&P)"}));
    computer.networkGame = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, computer)), (std::vector<std::string>{"40019 ﾀｰﾝ終了(&E) g"}));
    computer.networkHost = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, computer)), (std::vector<std::string>{"40056 停止(&P)"}));
    computer.delegated = true;
    EXPECT_EQ(Rebuilt(ComputeMenuPopupState(MPK_GAME, computer)), (std::vector<std::string>{"40064 委任解除(&P)"}));
}

TEST(MenuState, PopupsAreToldByTheirFirstItemThenByPosition)
{
    // Position 1 is also where the Info popup stands, as the weapon list call below shows. The
    // first item's id has to win, or the troop layer submenu would be treated as Info.
    EXPECT_EQ(IdentifyMenuPopup(IDM_TROOP_VERY_HIGH, 1), MPK_TROOP_LAYERS);
    EXPECT_EQ(IdentifyMenuPopup(IDM_SIGHT_VERY_HIGH, 0), MPK_SIGHT_LAYERS);
    EXPECT_EQ(IdentifyMenuPopup(IDM_MAIL_NEW, 8), MPK_MAIL);
    // Position 5 belongs to the Game popup when its first item is the end of turn. The alliance
    // submenu at the same position must not be rebuilt as that.
    EXPECT_EQ(IdentifyMenuPopup(IDM_PROPOSE_ALLIANCE_0, 5), MPK_UNTOUCHED);
    EXPECT_EQ(IdentifyMenuPopup(IDM_BREAK_ALLIANCE_0, 6), MPK_UNTOUCHED);
    EXPECT_EQ(IdentifyMenuPopup(IDM_NEW_GAME, 0), MPK_FILE);
    EXPECT_EQ(IdentifyMenuPopup(IDM_WEAPON_LIST, 1), MPK_INFO);
    EXPECT_EQ(IdentifyMenuPopup(IDM_NEXT_TROOP, 2), MPK_SEARCH);
    EXPECT_EQ(IdentifyMenuPopup(IDM_TOOL, 3), MPK_WINDOW);
    EXPECT_EQ(IdentifyMenuPopup(IDM_SCALE_LARGE, 4), MPK_VIEW);
    EXPECT_EQ(IdentifyMenuPopup(41014, 4), MPK_UNTOUCHED);   // the allied-strength submenu
    EXPECT_EQ(IdentifyMenuPopup(IDM_END_TURN, 5), MPK_GAME);
    EXPECT_EQ(IdentifyMenuPopup(41020, 5), MPK_UNTOUCHED);   // the enemy-strength submenu
    EXPECT_EQ(IdentifyMenuPopup(IDM_HELP, 6), MPK_UNTOUCHED);
}

// One snapshot is changed from step to step: the number of living countries, then the waiting
// time, then allies and computer players, and last the mail game's own record of turns.
TEST(MenuState, AlliancesNeedThreeLivingCountriesAndFiveTurnsSinceTheLastChange)
{
    MenuSnapshot s = LocalActionPhase();
    s.networkGame = true;
    s.turn = 14;
    s.localCountry = s.currentCountry = 0;
    for (int country : {0, 1}) {
        s.alive[country] = true;
        s.person[country] = true;
    }
    // Two countries alive: nothing may change.
    EXPECT_TRUE(IsAllianceProposalPopupGrey(s));
    s.alive[2] = true;
    s.person[2] = true;
    EXPECT_FALSE(IsAllianceProposalPopupGrey(s));
    // Three countries are alive, but no alliance exists yet, so there is nothing to break.
    EXPECT_TRUE(IsAllianceBreakPopupGrey(s));
    // Country 1 changed its alliance in turn 10: from turn 15 on it may change again.
    s.lastChange[1] = 10;
    // Country 2 gets the same turn because the popup stays enabled as long as one partner is
    // possible. At turn 14 only 4 turns have passed since turn 10; at turn 15 it is 5.
    s.lastChange[2] = 10;
    EXPECT_TRUE(IsAllianceProposalPopupGrey(s));
    s.turn = 15;
    EXPECT_FALSE(IsAllianceProposalPopupGrey(s));
    // An ally may be left, not proposed to; a computer's country is never proposed to.
    s.allianceMask[0] = 1u << 1;
    // An alliance is entered on both sides: bit 1 in country 0's mask and bit 0 in country 1's.
    s.allianceMask[1] = 1u << 0;
    // This leaves no partner to propose to: country 1 is already an ally and country 2 is no
    // longer played by a person.
    s.person[2] = false;
    EXPECT_TRUE(IsAllianceProposalPopupGrey(s));
    EXPECT_FALSE(IsAllianceBreakPopupGrey(s));
    const std::vector<MenuEntry> breaks = BuildAllianceMenuEntries(s, false);
    // The list has eight entries although only three countries are alive, so the index of an entry
    // is the country number.
    ASSERT_EQ(breaks.size(), 8u);
    EXPECT_EQ(breaks[0].text, "BLUE(&B)");
    EXPECT_TRUE(breaks[0].grey);   // the current country itself
    EXPECT_EQ(breaks[1].command, IDM_BREAK_ALLIANCE_0 + 1);
    EXPECT_FALSE(breaks[1].grey);
    // The last argument chooses the menu: true for proposals, false for breaking.
    const std::vector<MenuEntry> proposals = BuildAllianceMenuEntries(s, true);
    EXPECT_EQ(proposals[2].command, IDM_PROPOSE_ALLIANCE_2);
    EXPECT_EQ(proposals[2].text, "GREEN(&G)");
    // These functions turn a menu command back into its country number. The id just past the last
    // break command has no country and gives -1.
    EXPECT_EQ(AllianceProposalCountry(IDM_PROPOSE_ALLIANCE_2), 2);
    EXPECT_EQ(AllianceProposalCountry(IDM_PROPOSE_ALLIANCE_3), 3);
    EXPECT_EQ(AllianceBreakCountry(IDM_BREAK_ALLIANCE_7), 7);
    EXPECT_EQ(AllianceBreakCountry(IDM_BREAK_ALLIANCE_7 + 1), -1);

    // A mail game reads the pair's own turn.
    s.mailGame = true;
    s.networkGame = false;
    // lastChange[1] is still 10, only 2 turns ago, and would keep the popup grey. That it opens
    // with a pair turn of 7 shows the pair's entry is used instead: 12 - 8 is 4 and too early, 12
    // - 7 is 5.
    s.turn = 12;
    s.pairLastChange[0][1] = 8;
    EXPECT_TRUE(IsAllianceBreakPopupGrey(s));
    s.pairLastChange[0][1] = 7;
    EXPECT_FALSE(IsAllianceBreakPopupGrey(s));
    uint8_t area[128] = {};
    // 300 does not fit in one byte, so the round trip also shows that the high part is kept. The
    // order of the pair counts: (3, 5) is stored while (5, 3) stays 0, and a country number of 8
    // reads as 0.
    WritePairAllianceTurn(area, 3, 5, 300);
    EXPECT_EQ(ReadPairAllianceTurn(area, 3, 5), 300);
    EXPECT_EQ(ReadPairAllianceTurn(area, 5, 3), 0);
    EXPECT_EQ(ReadPairAllianceTurn(area, 8, 0), 0);
}

TEST(ViewCycles, OverlaysLabelsAndScales)
{
    uint8_t mask = 0;
    std::vector<int> seen;
    // Five steps for a cycle of four masks, so the last step shows the return from 0 to 4.
    for (int i = 0; i < 5; ++i) {
        mask = NextOverlayMask(mask);
        seen.push_back(mask);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 7, 0, 4}));
    // Masks outside the cycle join it again: 1 goes on to 7 as 3 does, and 6 goes on to 3 as 4
    // does.
    EXPECT_EQ(NextOverlayMask(1), 7);
    EXPECT_EQ(NextOverlayMask(6), 3);

    const LabelPair fromTerrainOff = NextLabelPair({0, 1});
    EXPECT_EQ(fromTerrainOff.terrain, 0);
    EXPECT_EQ(fromTerrainOff.victory, 0);
    // Each pair is packed into one number with terrain as the tens and victory as the units. From
    // 11 the cycle runs 10, 01 (written 1), 00 (written 0) and back to 11.
    LabelPair labels{1, 1};
    std::vector<int> cycle;
    for (int i = 0; i < 4; ++i) {
        labels = NextLabelPair(labels);
        cycle.push_back(labels.terrain * 10 + labels.victory);
    }
    EXPECT_EQ(cycle, (std::vector<int>{10, 1, 0, 11}));
    // The toggle looks at both labels together: with none shown, terrain is switched on, and with
    // only victory shown, victory is switched off.
    EXPECT_EQ(ToggledLabelPair({0, 0}).terrain, 1);
    EXPECT_EQ(ToggledLabelPair({0, 1}).victory, 0);

    EXPECT_EQ(ViewScaleForHexSize(48), 2);
    EXPECT_EQ(ViewScaleForHexSize(32), 1);
    EXPECT_EQ(ViewScaleForHexSize(16), 0);
    // Sizes are matched exactly and not rounded: 47 is next to 48 but falls back to scale 0.
    EXPECT_EQ(ViewScaleForHexSize(47), 0);
    // The argument is the scale and not the hex size, so the result has to go through
    // ViewScaleForHexSize before the next step: 0 gives 32, which is scale 1, then 48, then 16
    // again.
    EXPECT_EQ(NextHexSize(0), 32);
    EXPECT_EQ(NextHexSize(1), 48);
    EXPECT_EQ(NextHexSize(2), 16);
}

TEST(WebPage, OnlyAPlainHttpOrHttpsAddressIsOpened)
{
    // The scheme is matched without regard to case and must start at the first character, so a
    // leading space is refused. Something has to follow the "//", and a space or a quotation mark
    // inside the address refuses it.
    const struct {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://example.org/", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"", false},
        {"file:///C:/windows/system32/calc.exe", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"x", false},
        {"calc.exe", false},
        {" https://example.org", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenableWebAddress(c.address), c.openable) << c.address;
}

TEST(AllianceReport, WhatEachPlayerIsToldOfAChange)
{
    // A label is a name and the form of address after it. The report puts only the name in angle
    // brackets, and a player and a country differ in the second part.
    const AllianceSideLabel alice{"alice", "さん"};
    const AllianceSideLabel red{"RED国", "陣営"};
    // The first argument picks the text for an alliance formed or broken. With 0 as the second
    // argument the reader is one of the two sides and is told only the other's name; with 2 the
    // reader is outside and both names appear.
    EXPECT_EQ(FormatAllianceReport(true, 0, 0, true, false, alice, red), "<alice>さんからの同盟締結を受諾しました。");
    EXPECT_EQ(FormatAllianceReport(false, 0, 0, true, false, alice, red), "<alice>さんとの同盟が破棄されました。");
    // Between two other sides only with open information.
    EXPECT_EQ(FormatAllianceReport(true, 2, 0, true, false, alice, red), "");
    EXPECT_EQ(FormatAllianceReport(true, 2, 0, true, true, alice, red), "<alice>さんと<RED国>陣営の同盟が締結されました。");
    // The labels are swapped here, and the names in the sentence follow the order of the
    // arguments.
    EXPECT_EQ(FormatAllianceReport(false, 2, 0, true, true, red, alice), "<RED国>陣営と<alice>さんの同盟が破棄されました。");
    // A fallen side is not reported.
    EXPECT_EQ(FormatAllianceReport(true, 0, 0, false, true, alice, red), "");
}
