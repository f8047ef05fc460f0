// The menu state: each popup's items as a function of a snapshot of the game and its windows.
#include "menu_state.h"
#include "names.h"
#include "resource.h"
#include <algorithm>

// Works out from a snapshot of the game and its windows how each menu popup looks when it opens.
// IdentifyMenuPopup turns the first command and the position into a kind, and
// ComputeMenuPopupState hands that kind to the function which fills in the entries. Most popups
// only get new states for existing items, while View and Game also get a list of entries that
// replaces old ones. Separate builders supply the layer, analysis and alliance submenus, and the
// alliance rules decide what is grey in them. The functions change nothing in the snapshot and
// keep no state between calls.
bool MenuSnapshot::IsOpen(int command) const
{
    return std::find(openWindows.begin(), openWindows.end(), command) != openWindows.end();
}

// Reads only the mask of country a, so the answer is one-sided: a mask of 5 for a means allied
// with 0 and 2. The range tests come first because they guard both the index and the shift.
bool MenuSnapshot::Allied(int a, int b) const
{
    return a >= 0 && a < MENU_COUNTRIES && b >= 0 && b < MENU_COUNTRIES && (allianceMask[a] >> b & 1) != 0;
}

// Positions count within the parent, so a submenu can share one with a popup of the menu bar. The
// tests on the first command therefore come before the switch on the position.
MenuPopupKind IdentifyMenuPopup(int firstCommand, int position)
{
    if (firstCommand == IDM_TROOP_VERY_HIGH)
        return MPK_TROOP_LAYERS;
    if (firstCommand == IDM_SIGHT_VERY_HIGH)
        return MPK_SIGHT_LAYERS;
    if (firstCommand == IDM_MAIL_NEW)
        return MPK_MAIL;
    if (firstCommand == IDM_PROPOSE_ALLIANCE_0 || firstCommand == IDM_BREAK_ALLIANCE_0 || firstCommand == 40097)
        return MPK_UNTOUCHED;
    switch (position) {
    case 0:
        return MPK_FILE;
    case 1:
        return MPK_INFO;
    case 2:
        return MPK_SEARCH;
    case 3:
        return MPK_WINDOW;
    case 4:
        // The first command settles it, since the allied-strength submenu of the analysis popup is
        // also at position 4. ViewPopup keeps the scale items in front, so the test still holds
        // after a rebuild.
        return firstCommand == IDM_SCALE_LARGE ? MPK_VIEW : MPK_UNTOUCHED;
    // The offset 20 is the first layer of the third strength group in BuildAnalysisMenuEntries: 8
    // + 6 * 2 + 0. The Game popup is known by its position because its first item varies.
    case 5:
        // The enemy-strength submenu of the analysis popup stands at the same position.
        return firstCommand == IDM_ANALYSIS_NONE + 20 ? MPK_UNTOUCHED : MPK_GAME;
    default:
        return MPK_UNTOUCHED;
    }
}

namespace {

MenuEntry Item(int command, bool grey, bool checked = false, std::string text = {})
{
    MenuEntry entry;
    entry.command = command;
    entry.grey = grey;
    entry.checked = checked;
    entry.text = std::move(text);
    return entry;
}

MenuEntry Separator()
{
    MenuEntry entry;
    entry.kind = MenuEntry::SEPARATOR;
    return entry;
}

MenuEntry Submenu(MenuSubmenu submenu, std::string text, bool grey)
{
    MenuEntry entry;
    entry.kind = MenuEntry::POPUP;
    entry.submenu = submenu;
    entry.text = std::move(text);
    entry.grey = grey;
    return entry;
}

// For a submenu that is already in the popup: it has no command to be found by, so its place
// identifies it.
MenuEntry AtPosition(int position, bool grey)
{
    MenuEntry entry;
    entry.kind = MenuEntry::POPUP;
    entry.position = position;
    entry.grey = grey;
    return entry;
}

// Both numbers must match the places of the two submenus in the File popup, separators counted.
constexpr int FILE_MAIL_POPUP = 8;
constexpr int FILE_PRODUCTION_POPUP = 11;
const char* const END_TURN_TEXT = "ﾀｰﾝ終了(&E)\tF12";
const char* const END_ACTION_TEXT = "行動ﾌｪｲｽﾞ終了(&E)\tF12";

void FilePopup(const MenuSnapshot& s, std::vector<MenuEntry>& items)
{
    // During a mail game the mail submenu must stay open to the user, because its interrupt item
    // is usable only then. IDM_EXIT gets no entry in this branch.
    if (s.mailGame) {
        for (int command : {IDM_NEW_GAME, IDM_RESUME_GAME, IDM_QUIT_GAME, IDM_SAVE_AS, IDM_OVERWRITE_SAVE,
                            IDM_NETWORK_GAME, IDM_RULE_LIST, IDM_COMPOSITION, IDM_MY_UNITS, IDM_MODE_SWITCH})
            items.push_back(Item(command, true));
        items.push_back(AtPosition(FILE_PRODUCTION_POPUP, true));
        items.push_back(AtPosition(FILE_MAIL_POPUP, false));
        return;
    }
    const bool awayOrBusy = s.fight || s.networkGame || !s.atQuitPoint;
    items.push_back(Item(IDM_NEW_GAME, awayOrBusy));
    items.push_back(Item(IDM_RESUME_GAME, awayOrBusy));
    items.push_back(Item(IDM_QUIT_GAME, !s.canInterrupt));
    items.push_back(Item(IDM_SAVE_AS, !s.gameRunning || s.fight || !s.atQuitPoint));
    items.push_back(Item(IDM_OVERWRITE_SAVE, !(s.gameRunning && s.hasSavePath && !s.fight && s.atQuitPoint)));
    if (!s.simpleMode) {
        items.push_back(Item(IDM_NETWORK_GAME, awayOrBusy));
        items.push_back(AtPosition(FILE_MAIL_POPUP, awayOrBusy));
        items.push_back(AtPosition(FILE_PRODUCTION_POPUP, s.gameRunning));
        items.push_back(Item(IDM_RULE_LIST, s.gameRunning));
    }
    items.push_back(Item(IDM_COMPOSITION, s.gameRunning));
    items.push_back(Item(IDM_MY_UNITS, s.gameRunning));
    // The text names the mode the command leads to, the opposite of the current one.
    items.push_back(Item(IDM_MODE_SWITCH, s.gameRunning, false,
                         s.simpleMode ? "通常ﾓｰﾄﾞへの切り替え(&M)" : "ｼﾝﾌﾟﾙﾓｰﾄﾞへの切り替え(&M)"));
    items.push_back(Item(IDM_EXIT, s.fight));
}

void MailPopup(const MenuSnapshot& s, std::vector<MenuEntry>& items)
{
    // A stored interrupted mail game closes the first four items. Resuming needs that same stored
    // game, so it is never enabled together with them.
    const bool closed = !s.atQuitPoint || s.mailGame || s.interruptedMailStored;
    items.push_back(Item(IDM_MAIL_NEW, closed));
    items.push_back(Item(IDM_MAIL_LOAD, closed));
    items.push_back(Item(IDM_MAIL_RESUME_NETWORK, closed));
    items.push_back(Item(IDM_MAIL_DELETE, closed || !s.mailSlotFilesExist));
    items.push_back(Item(IDM_MAIL_INTERRUPT, !s.mailGame));
    items.push_back(Item(IDM_MAIL_RESUME, !(s.atQuitPoint && !s.mailGame && s.interruptedMailStored)));
}

void InfoPopup(const MenuSnapshot& s, std::vector<MenuEntry>& items)
{
    // False once a stop is requested, so the lists open up again even while the progress window is
    // still there.
    const bool thinking = s.ComputerThinking();
    for (int command : {IDM_WEAPON_LIST, IDM_LAND_LIST, IDM_LAND_MOVE_LIST, IDM_LAND_AVOID_LIST,
                        IDM_LAND_TRANSPORT_LIST})
        items.push_back(Item(command, thinking, s.IsOpen(command)));
    // Unlike the five lists above, these windows also need a running game.
    std::vector<int> gameWindows = {IDM_TROOP_LIST, IDM_DESTROYED_LIST, IDM_COUNTRY_INFO, IDM_CONDITION_INFO,
                                    IDM_HISTORY,    IDM_BATTLE_RESULTS, IDM_RULE_INFO};
    if (!s.simpleMode)
        gameWindows.push_back(IDM_WIN_INFO);
    for (int command : gameWindows)
        items.push_back(Item(command, !s.gameRunning || thinking, s.IsOpen(command)));
    // Needs a nonzero game kind besides a running game, and carries no check mark.
    items.push_back(Item(IDM_BRIEFING, !(s.gameRunning && s.gameKind != 0 && !thinking)));
}

void WindowPopup(const MenuSnapshot& s, std::vector<MenuEntry>& items)
{
    if (s.gameRunning) {
        items.push_back(Item(IDM_TOOL, false, s.IsOpen(IDM_TOOL)));
        items.push_back(Item(IDM_AUTO_MOVE, !(s.localPhaseWaits && s.actionPhase), s.IsOpen(IDM_AUTO_MOVE)));
    } else {
        // These calls leave the check mark at its default, so without a game both items are
        // unchecked even if their windows are listed as open.
        items.push_back(Item(IDM_TOOL, true));
        items.push_back(Item(IDM_AUTO_MOVE, true));
    }
    items.push_back(Item(IDM_CHAT, !s.networkGame, s.chatShown));
}

// Fills both lists: the scale items are updated in place through items, and everything after them
// is replaced by appended.
void ViewPopup(const MenuSnapshot& s, MenuPopupState& state)
{
    const bool game = s.gameRunning;
    state.items.push_back(Item(IDM_SCALE_LARGE, !game, game && s.viewScale == 0));
    state.items.push_back(Item(IDM_SCALE_MIDDLE, !game, game && s.viewScale == 1));
    state.items.push_back(Item(IDM_SCALE_SMALL, !game, game && s.viewScale == 2));
    state.rebuild = true;
    // Must equal the number of scale items above, or the rebuild would remove one of them or leave
    // an old entry standing.
    state.keepFirst = 3;
    std::vector<MenuEntry>& out = state.appended;
    // Three outcomes: without a game a grey placeholder, with both search rules the submenu, and
    // in a game lacking either rule no entry at all.
    if (!game)
        out.push_back(Item(IDM_PLACEHOLDER, true, false, "索敵(&V)"));
    else if (s.ruleSearch && s.ruleLayeredSearch)
        out.push_back(Submenu(MSM_SIGHT_LAYERS, "索敵(&V)", false));
    if (game)
        out.push_back(Submenu(MSM_TROOP_LAYERS, "部隊(&T)", false));
    else
        out.push_back(Item(IDM_PLACEHOLDER, true, false, "部隊(&T)"));
    out.push_back(Separator());
    out.push_back(Item(IDM_HEX_FRAME, !game, game && s.hexFrame, "ﾍｯｸｽ枠(&F)"));
    // The check mark needs the rule as well as the setting, so a setting left on does not show in
    // a game without supply lines.
    if (!s.simpleMode)
        out.push_back(Item(IDM_SUPPLY_LINES, !(game && s.ruleSupplyLine), game && s.supplyLines && s.ruleSupplyLine,
                           "補給線(&H)"));
    out.push_back(Item(IDM_BORDERS, !game, game && s.borders, "国境線表示(&B)"));
    out.push_back(Separator());
    out.push_back(Item(IDM_MAP_LABELS, !game, game && s.terrainLabels, "地形ﾗﾍﾞﾙ(&P)"));
    out.push_back(Item(IDM_WIN_LABELS, !game, game && s.winLabels, "勝敗条件ﾗﾍﾞﾙ(&W)"));
    if (s.developer && game)
        out.push_back(Submenu(MSM_ANALYSIS, "分析マップ", false));
}

// Replaces the whole popup. The cases are tested in order: no game, the local person's phase, a
// computer player that has stopped and waits, and last whatever else the computer is doing.
void GamePopup(const MenuSnapshot& s, MenuPopupState& state)
{
    state.rebuild = true;
    state.keepFirst = 0;
    std::vector<MenuEntry>& out = state.appended;
    if (!s.gameRunning) {
        out.push_back(Item(IDM_END_TURN, true, false, END_TURN_TEXT));
        return;
    }
    const bool busy = s.Busy();
    if (s.localPhaseWaits) {
        // Records whether anything stands above the end-turn item, so that the popup does not
        // begin with a separator. The action phase needs no such test, as the delegate item comes
        // first there.
        bool headAdded = false;
        if (!s.ruleSupplyPhase) {
            out.push_back(Item(IDM_SUPPLY_ALL, s.commandUnderWay || !s.actionPhase, false, "全補給(&A)"));
            headAdded = true;
        }
        if (s.readyAutoMove) {
            out.push_back(Item(IDM_RUN_AUTO_MOVE, !(s.actionPhase && !busy), false, "ｵｰﾄ移動実行(&M)"));
            headAdded = true;
        }
        if (s.actionPhase) {
            out.push_back(Item(IDM_DELEGATE_TURN, busy, false, "ﾀｰﾝ委任(&P)\tF4"));
            out.push_back(Separator());
            // The command is the same either way. Only with the production rule does the text
            // speak of ending the action phase, otherwise of ending the turn.
            out.push_back(Item(IDM_END_ACTION_PHASE, busy, false, s.ruleProduction ? END_ACTION_TEXT : END_TURN_TEXT));
        } else {
            if (headAdded)
                out.push_back(Separator());
            out.push_back(Item(IDM_END_TURN, busy, false, END_TURN_TEXT));
        }
        // Alliances can be changed from here only in network and mail games, in the action phase
        // and with no command under way. Each submenu is grey when no country qualifies.
        if (s.actionPhase && !busy && (s.networkGame || s.mailGame)) {
            out.push_back(Separator());
            out.push_back(Submenu(MSM_ALLIANCE_PROPOSAL, "同盟締結(&D)", IsAllianceProposalPopupGrey(s)));
            out.push_back(Submenu(MSM_ALLIANCE_BREAK, "同盟破棄(&B)", IsAllianceBreakPopupGrey(s)));
        }
        if (!s.mailGame && !s.networkGame) {
            out.push_back(Separator());
            out.push_back(Item(IDM_CHANGE_PLAYER, busy, false, "ﾌﾟﾚｲﾔｰ変更(&C)"));
        }
        out.push_back(Separator());
        out.push_back(Item(IDM_SURRENDER, busy, false, "降伏(&S)"));
        return;
    }
    // Shows much the same items as in the person's own phase, but grey. Only resuming and, outside
    // mail and network games, changing the player can be chosen.
    if (s.stopRequested && s.aiWaitsForRelease) {
        if (!s.ruleSupplyPhase)
            out.push_back(Item(IDM_SUPPLY_ALL, true, false, "全補給(&A)"));
        if (s.readyAutoMove)
            out.push_back(Item(IDM_RUN_AUTO_MOVE, true, false, "ｵｰﾄ移動実行(&M)"));
        if (s.actionPhase)
            out.push_back(Item(IDM_END_ACTION_PHASE, true, false, END_ACTION_TEXT));
        else
            out.push_back(Item(IDM_END_TURN, true, false, END_TURN_TEXT));
        out.push_back(Separator());
        out.push_back(Item(IDM_RESUME, false, false, "再開(&R)"));
        if (!s.mailGame && !s.networkGame)
            out.push_back(Item(IDM_CHANGE_PLAYER, false, false, "ﾌﾟﾚｲﾔｰ変更(&C)"));
        out.push_back(Separator());
        out.push_back(Item(IDM_SURRENDER, true, false, "降伏(&S)"));
        return;
    }
    // Delegation is tested before the kind of game, so a delegated turn can be cancelled in a mail
    // game or on a network client too. Stopping is left to the network host and to games that are
    // neither mail nor network.
    if (!s.aiProgressOpen)
        out.push_back(Item(IDM_END_TURN, true, false, END_TURN_TEXT));
    else if (s.delegated)
        out.push_back(Item(IDM_CANCEL_DELEGATION, false, false, "委任解除(&P)"));
    else if (s.mailGame || (s.networkGame && !s.networkHost))
        out.push_back(Item(IDM_END_TURN, true, false, "ﾀｰﾝ終了(&E)"));
    else
        out.push_back(Item(IDM_STOP, false, false, "停止(&P)"));
}

const char* const LAYER_TEXTS[6] = {"超高空(&V)", "高空(&H)", "低空(&L)", "地上(&A)", "海上(&S)", "海中(&U)"};

} // namespace

// For MPK_UNTOUCHED the result is empty with rebuild false, which asks for no change. Submenus
// named in appended are only references; their entries come from the separate builders.
MenuPopupState ComputeMenuPopupState(MenuPopupKind kind, const MenuSnapshot& snapshot)
{
    MenuPopupState state;
    switch (kind) {
    case MPK_TROOP_LAYERS:
        state.items = BuildLayerMenuEntries(false, snapshot.troopLayers);
        break;
    case MPK_SIGHT_LAYERS:
        state.items = BuildLayerMenuEntries(true, snapshot.sightLayers);
        break;
    case MPK_MAIL:
        MailPopup(snapshot, state.items);
        break;
    case MPK_FILE:
        FilePopup(snapshot, state.items);
        break;
    case MPK_INFO:
        InfoPopup(snapshot, state.items);
        break;
    case MPK_SEARCH: {
        // Looking for the next troop or building makes sense only while the local person is in the
        // action phase.
        const bool closed = !(snapshot.gameRunning && snapshot.localPhaseWaits && snapshot.actionPhase);
        state.items.push_back(Item(IDM_NEXT_TROOP, closed));
        state.items.push_back(Item(IDM_NEXT_BUILDING, closed));
        break;
    }
    case MPK_WINDOW:
        WindowPopup(snapshot, state.items);
        break;
    case MPK_VIEW:
        ViewPopup(snapshot, state);
        break;
    case MPK_GAME:
        GamePopup(snapshot, state);
        break;
    case MPK_UNTOUCHED:
        break;
    }
    return state;
}

// Bit n of the mask checks layer n, so a mask of 9 checks layers 0 and 3.
std::vector<MenuEntry> BuildLayerMenuEntries(bool sight, uint8_t mask)
{
    const int first = sight ? IDM_SIGHT_VERY_HIGH : IDM_TROOP_VERY_HIGH;
    const int rest = sight ? IDM_SIGHT_HIGH : IDM_TROOP_HIGH;
    std::vector<MenuEntry> entries;
    // The first layer has an id apart, and the other five must be consecutive: layer 3 gets rest +
    // 2.
    for (int layer = 0; layer < 6; ++layer)
        entries.push_back(Item(layer == 0 ? first : rest + layer - 1, false, (mask >> layer & 1) != 0,
                               LAYER_TEXTS[layer]));
    return entries;
}

std::vector<MenuEntry> BuildAnalysisMenuEntries(int mode)
{
    std::vector<MenuEntry> entries;
    // The mode is the offset of a command from IDM_ANALYSIS_NONE, so at most the item with that
    // offset is checked.
    auto mode_item = [mode](int command, std::string text) {
        return Item(command, false, command == IDM_ANALYSIS_NONE + mode, std::move(text));
    };
    // The marker is required where a plain item follows a submenu, since that item would otherwise
    // be read as part of it. Position -2 sets it apart from a real separator.
    auto end_submenu = [&entries] {
        MenuEntry end = Separator();
        end.position = -2;
        entries.push_back(end);
    };
    entries.push_back(mode_item(IDM_ANALYSIS_NONE, "なし"));
    entries.push_back(Submenu(MSM_NONE, "索敵率", false));
    for (int layer = 0; layer < 6; ++layer)
        entries.push_back(mode_item(IDM_ANALYSIS_NONE + 1 + layer, LAYER_TEXTS[layer]));
    end_submenu();
    entries.push_back(mode_item(IDM_ANALYSIS_NONE + 7, "占領率"));
    const char* const groups[3] = {"自陣営戦力", "同盟陣営戦力", "敵陣営戦力"};
    // The offsets run from 8 to 25, six to a group: group 1, layer 2 gets 8 + 6 + 2 = 16.
    for (int group = 0; group < 3; ++group) {
        entries.push_back(Submenu(MSM_NONE, groups[group], false));
        for (int layer = 0; layer < 6; ++layer)
            entries.push_back(mode_item(IDM_ANALYSIS_NONE + 8 + 6 * group + layer, LAYER_TEXTS[layer]));
        end_submenu();
    }
    entries.push_back(mode_item(IDM_ANALYSIS_LAST, "大陸マップ"));
    return entries;
}

// A mail game looks up the pair's own entry, any other game only the last change of the other
// country. With a last change in turn 7 the rule fails in turn 11 and passes in turn 12. Indices
// out of range fail.
bool PassesAllianceChangeRule(const MenuSnapshot& s, int own, int other)
{
    if (own < 0 || own >= MENU_COUNTRIES || other < 0 || other >= MENU_COUNTRIES)
        return false;
    const int last = s.mailGame ? s.pairLastChange[own][other] : s.lastChange[other];
    return last == 0 || s.turn >= last + 5;
}

int CountAliveCountries(const MenuSnapshot& s)
{
    return static_cast<int>(std::count(std::begin(s.alive), std::end(s.alive), true));
}

namespace {

// The other country must be a person's, for a proposal has to be answered. The arrays are read
// before any range test, so the caller must pass an index from 0 to 7.
bool MayPropose(const MenuSnapshot& s, int own, int other)
{
    return other != own && s.alive[other] && s.person[other] && !s.Allied(own, other) &&
           PassesAllianceChangeRule(s, own, other);
}

// Asks for no person on the other side, so an alliance with a computer country can be broken too.
bool MayBreak(const MenuSnapshot& s, int own, int other)
{
    return other != own && s.alive[other] && s.Allied(own, other) && PassesAllianceChangeRule(s, own, other);
}

// Two remaining countries have nobody else to ally against, so fewer than three alive closes both
// submenus. This looks at the local country, while the entries of the submenus are judged for the
// current one.
bool AnyCountry(const MenuSnapshot& s, bool (*test)(const MenuSnapshot&, int, int))
{
    if (CountAliveCountries(s) < 3)
        return false;
    for (int other = 0; other < MENU_COUNTRIES; ++other)
        if (test(s, s.localCountry, other))
            return true;
    return false;
}

// Indexed by country. The ids are not consecutive, as country 2 has 40092, so the way back is a
// search and not a subtraction.
constexpr int PROPOSAL_COMMANDS[MENU_COUNTRIES] = {40077, 40078, 40092, 40079, 40080, 40081, 40082, 40083};

} // namespace

bool IsAllianceProposalPopupGrey(const MenuSnapshot& s) { return !AnyCountry(s, MayPropose); }
bool IsAllianceBreakPopupGrey(const MenuSnapshot& s) { return !AnyCountry(s, MayBreak); }

// Makes an entry for each country, the own one included but grey, so the index in the list is the
// country. The three-country rule is not tested here; it only greys the submenu as a whole.
std::vector<MenuEntry> BuildAllianceMenuEntries(const MenuSnapshot& s, bool proposal)
{
    std::vector<MenuEntry> entries;
    for (int country = 0; country < MENU_COUNTRIES; ++country) {
        const std::string colour = GetSideColorName(country);
        // The first byte of the name becomes the access key, so a name like Red would read
        // Red(&R).
        const std::string text = colour + "(&" + colour.substr(0, 1) + ")";
        const bool usable = proposal ? MayPropose(s, s.currentCountry, country) : MayBreak(s, s.currentCountry, country);
        entries.push_back(Item(proposal ? PROPOSAL_COMMANDS[country] : IDM_BREAK_ALLIANCE_0 + country, !usable, false,
                               text));
    }
    return entries;
}

int AllianceProposalCountry(int command)
{
    for (int country = 0; country < MENU_COUNTRIES; ++country)
        if (PROPOSAL_COMMANDS[country] == command)
            return country;
    return -1;
}

// Works by subtraction, which requires the eight break commands to be consecutive and in country
// order.
int AllianceBreakCountry(int command)
{
    return command >= IDM_BREAK_ALLIANCE_0 && command <= IDM_BREAK_ALLIANCE_7 ? command - IDM_BREAK_ALLIANCE_0 : -1;
}

// Row a, column b, low byte first: the pair 2, 3 is at (2 * 8 + 3) * 2 = 38. The last pair, 7, 7,
// takes bytes 126 and 127 and so just fits the area. Indices out of range give 0, the same as no
// change yet.
uint16_t ReadPairAllianceTurn(const uint8_t (&area)[128], int a, int b)
{
    if (a < 0 || a >= MENU_COUNTRIES || b < 0 || b >= MENU_COUNTRIES)
        return 0;
    const int at = (a * MENU_COUNTRIES + b) * 2;
    return static_cast<uint16_t>(area[at] | area[at + 1] << 8);
}

// Writes the entry for a and b only; the one for b and a is separate and needs its own call. Turn
// 300 is stored as 44 and 1. Indices out of range leave the area as it was.
void WritePairAllianceTurn(uint8_t (&area)[128], int a, int b, uint16_t turn)
{
    if (a < 0 || a >= MENU_COUNTRIES || b < 0 || b >= MENU_COUNTRIES)
        return;
    const int at = (a * MENU_COUNTRIES + b) * 2;
    area[at] = static_cast<uint8_t>(turn);
    area[at + 1] = static_cast<uint8_t>(turn >> 8);
}
