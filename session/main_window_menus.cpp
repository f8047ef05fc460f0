// VRHCMainWindow: the menu state applied to a popup as it opens, and the popups built at run time.
#include "developer_switch.h"
#include "game.h"
#include "main_window.h"
#include "map_window.h"
#include "map_sheets.h"
#include "menu_state.h"
#include "resource.h"
#include "rule_option.h"
#include "think_progress_window.h"

namespace {

// Takes the handle by reference so that it is null afterwards: a second call then does nothing,
// and no stale handle is left to be destroyed twice. DestroyMenu also destroys the submenus
// attached to the menu.
void DestroyHeldMenu(HMENU& menu)
{
    if (menu)
        DestroyMenu(menu);
    menu = nullptr;
}

// Appends each entry as a plain text command without looking at its kind, so separators and
// submenus have to be handled by the caller.
void AppendEntries(HMENU menu, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        UINT flags = MF_STRING | (entry.grey ? MF_GRAYED : MF_ENABLED) | (entry.checked ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuA(menu, flags, static_cast<UINT_PTR>(entry.command), entry.text.c_str());
    }
}

void SetItemState(HMENU menu, const MenuEntry& item)
{
    // An entry with a position is addressed by it and gets only its grey state; text and check
    // mark are applied only to entries addressed by command.
    if (item.position >= 0) {
        EnableMenuItem(menu, static_cast<UINT>(item.position), MF_BYPOSITION | (item.grey ? MF_GRAYED : MF_ENABLED));
        return;
    }
    const UINT command = static_cast<UINT>(item.command);
    // GetMenuState answers -1 when the menu has no such command, and the entry is then skipped.
    if (GetMenuState(menu, command, MF_BYCOMMAND) == static_cast<UINT>(-1))
        return;
    // ModifyMenuA replaces the item's state along with its text, so it has to run before the two
    // calls that set grey and check. An empty text keeps the label the menu already has.
    if (!item.text.empty())
        ModifyMenuA(menu, command, MF_BYCOMMAND | MF_STRING, command, item.text.c_str());
    EnableMenuItem(menu, command, MF_BYCOMMAND | (item.grey ? MF_GRAYED : MF_ENABLED));
    CheckMenuItem(menu, command, MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
}

// The analysis-map popup from its flat list: a POPUP entry opens a submenu that takes the items up to the
// entry marked with position -2.
void BuildAnalysisPopup(HMENU popup, HMENU (&submenus)[4], int mode)
{
    HMENU target = popup;
    int next = 0;
    for (const MenuEntry& entry : BuildAnalysisMenuEntries(mode)) {
        // For POPUP, ITEM, SEPARATOR at -2, ITEM, the first item lands in submenus[0] and the
        // second in the popup itself. The test on next keeps the index inside the four-element
        // array.
        if (entry.kind == MenuEntry::POPUP && next < 4) {
            target = submenus[next++] = CreatePopupMenu();
            AppendMenuA(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(target), entry.text.c_str());
        } else if (entry.kind == MenuEntry::SEPARATOR && entry.position == -2) {
            target = popup;
        } else if (entry.kind == MenuEntry::ITEM) {
            AppendEntries(target, {entry});
        }
    }
}

// One match is enough, so the search is closed at once without reading further names. A missing
// folder gives the same answer as an empty one.
bool AnyMailSlotFile()
{
    std::string pattern;
    VRHCGame::BuildDataPath(pattern, "*.slt", DF_MSLOT);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

} // namespace

// Gathers what the menu rules need into one value, so that they work from the snapshot and not
// from the live game. The two mail fields that depend on stored matches are not filled here;
// OnInitMenuPopup adds them for the mail popup.
MenuSnapshot VRHCMainWindow::TakeMenuSnapshot() const
{
    const VRHCGame& g = game;
    MenuSnapshot s;
    s.simpleMode = g.program.simpleMode != 0;
    s.gameRunning = g.turn.gameRunning != 0;
    s.mailGame = g.turn.gameRunning && g.remotePlay.mailGame;
    s.networkGame = g.IsNetworkGame();
    s.networkHost = g.remotePlay.participants.isHost != 0;
    s.fight = g.combat.running != 0;
    s.atQuitPoint = g.IsAtQuitPoint();
    s.canInterrupt = g.CanInterruptRemoteGame();
    s.hasSavePath = !g.files.savePath.empty();
    s.gameKind = g.turn.state.gameKind;
    s.aiProgressOpen = aiProgressWindow != nullptr;
    s.stopRequested = g.IsAbortRequested();
    s.aiWaitsForRelease = g.turnEvents.aiWait != nullptr;
    s.delegated = g.turnPlay.delegated != 0;
    s.localPhaseWaits = g.turn.gameRunning && g.command.waitingForPhase;
    s.actionPhase = g.turn.state.phase == FASE_ACTION;
    s.commandUnderWay = g.command.inProgress != 0;
    s.groupUnderWay = g.troopGroup.mode != 0;
    s.readyAutoMove = g.turn.gameRunning && g.HasReadyAutoMoveTroop();
    s.ruleSearch = g.GetRuleOption(RO_SEARCH) != 0;
    s.ruleLayeredSearch = g.GetRuleOption(RO_LAYERED_SEARCH) != 0;
    s.ruleSupplyPhase = g.GetRuleOption(RO_SUPPLY_PHASE) != 0;
    s.ruleProduction = g.GetRuleOption(RO_PRODUCTION) != 0;
    // Only the value 1 counts here, unlike the rules above, where any value other than 0 does.
    s.ruleSupplyLine = g.GetRuleOption(RO_SUPPLY_LINE) == 1;
    s.viewScale = g.view.options.zoomSize;
    s.sightLayers = g.view.options.layerMasks[MVL_SIGHT];
    s.troopLayers = g.view.options.layerMasks[MVL_TROOPS];
    s.hexFrame = g.view.options.switches[MVS_HEX_FRAME] != 0;
    s.borders = g.view.options.switches[MVS_BORDERS] != 0;
    s.supplyLines = g.settings.supplyLine != 0;
    s.terrainLabels = g.settings.mapOnLabel != 0;
    s.winLabels = g.settings.mapOnWinLabel != 0;
    s.developer = IsDreamsComeSet();
    s.analysisMode = g.view.analysisMapMode;
    // Pairs each child window with its menu command, because the snapshot lists open windows by
    // command. A new window of this sort needs a row here to be reported as open.
    const struct {
        ChildWindowKind kind;
        int command;
    } windows[] = {
        {CWK_WEAPON_LIST, IDM_WEAPON_LIST},       {CWK_LAND_LIST, IDM_LAND_LIST},
        {CWK_LAND_MOVE_LIST, IDM_LAND_MOVE_LIST}, {CWK_LAND_AVOID_LIST, IDM_LAND_AVOID_LIST},
        {CWK_LAND_TRANSPORT_LIST, IDM_LAND_TRANSPORT_LIST}, {CWK_TROOP_LIST, IDM_TROOP_LIST},
        {CWK_DESTROYED_TROOPS, IDM_DESTROYED_LIST}, {CWK_COUNTRY_INFO, IDM_COUNTRY_INFO},
        {CWK_CONDITION_INFO, IDM_CONDITION_INFO}, {CWK_HISTORY, IDM_HISTORY},
        {CWK_BATTLE_RESULTS, IDM_BATTLE_RESULTS}, {CWK_RULE_INFO, IDM_RULE_INFO},
        {CWK_VICTORY_CONDITIONS, IDM_WIN_INFO},   {CWK_TOOL, IDM_TOOL},
        {CWK_AUTO_MOVE, IDM_AUTO_MOVE},
    };
    for (const auto& window : windows)
        if (children.IsOpen(window.kind))
            s.openWindows.push_back(window.command);
    // The chat window can exist while hidden, so its visibility is asked for and not merely its
    // presence.
    if (HWND chat = children.Get(CWK_CHAT))
        s.chatShown = IsWindowVisible(chat) != 0;
    s.turn = g.turn.state.turn;
    s.localCountry = g.GetLocalPlayerCountry();
    s.currentCountry = g.turn.state.currentCountry;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const CountryRecord& record = g.countryTables.countries[country];
        // Both conditions must hold: a country still in play whose status is anything but 1 is not
        // alive.
        s.alive[country] = record.control != CC_OUT_OF_PLAY && record.status == 1;
        s.person[country] = record.control == CC_PERSON;
        s.allianceMask[country] = static_cast<uint8_t>(g.GetAllianceMask(country));
        s.lastChange[country] = g.turn.state.lastAllianceChange[country];
        // The pair table is filled for both orders of a pair and for a country with itself, so a
        // reader may index it either way round.
        for (int other = 0; other < COUNTRY_COUNT; ++other)
            s.pairLastChange[country][other] = ReadPairAllianceTurn(g.turn.state.area2212, country, other);
    }
    return s;
}

// Identifies the popup, computes its state from a snapshot, applies that to the items already
// there, and only then replaces the run-time tail if the state asks for a rebuild.
void VRHCMainWindow::OnInitMenuPopup(HMENU menu, int position)
{
    // GetMenuItemID gives -1 when the first item opens a submenu or the menu is empty, so the
    // position is passed along as a second clue.
    const int firstCommand = static_cast<int>(GetMenuItemID(menu, 0));
    const MenuPopupKind kind = IdentifyMenuPopup(firstCommand, position);
    if (kind == MPK_UNTOUCHED)
        return;
    MenuSnapshot snapshot = TakeMenuSnapshot();
    // These answers need a look at stored matches, so they are fetched only when the mail popup
    // opens.
    if (kind == MPK_MAIL) {
        snapshot.mailSlotFilesExist = AnyMailSlotFile();
        snapshot.interruptedMailStored = game.HasInterruptedMailMatch();
    }
    const MenuPopupState state = ComputeMenuPopupState(kind, snapshot);
    for (const MenuEntry& item : state.items)
        SetItemState(menu, item);
    if (!state.rebuild)
        return;
    // The items behind move up after each removal, so the same index is used again: with 7 items
    // and keepFirst 4, index 4 is removed three times. RemoveMenu detaches a submenu without
    // destroying it, which keeps the held handles valid for DestroyHeldMenu below.
    while (GetMenuItemCount(menu) > state.keepFirst)
        RemoveMenu(menu, static_cast<UINT>(state.keepFirst), MF_BYPOSITION);
    for (const MenuEntry& entry : state.appended) {
        if (entry.kind == MenuEntry::SEPARATOR) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (entry.kind == MenuEntry::ITEM) {
            AppendEntries(menu, {entry});
            continue;
        }
        HMENU* holder = nullptr;
        std::vector<MenuEntry> items;
        switch (entry.submenu) {
        case MSM_SIGHT_LAYERS:
            holder = &sightLayerPopup;
            items = BuildLayerMenuEntries(true, snapshot.sightLayers);
            break;
        case MSM_TROOP_LAYERS:
            holder = &troopLayerPopup;
            items = BuildLayerMenuEntries(false, snapshot.troopLayers);
            break;
        case MSM_ALLIANCE_PROPOSAL:
            holder = &allianceProposalPopup;
            items = BuildAllianceMenuEntries(snapshot, true);
            break;
        case MSM_ALLIANCE_BREAK:
            holder = &allianceBreakPopup;
            items = BuildAllianceMenuEntries(snapshot, false);
            break;
        case MSM_ANALYSIS:
            // This popup has submenus of its own, so it is built apart from the others. Destroying
            // the old one takes its submenus with it, and the whole record is reset so that none
            // of their handles survive.
            DestroyHeldMenu(analysisMapMenu.handle);
            analysisMapMenu = {};
            analysisMapMenu.handle = CreatePopupMenu();
            BuildAnalysisPopup(analysisMapMenu.handle, analysisMapMenu.submenus, snapshot.analysisMode);
            AppendMenuA(menu, MF_POPUP | MF_STRING | (entry.grey ? MF_GRAYED : MF_ENABLED),
                        reinterpret_cast<UINT_PTR>(analysisMapMenu.handle), entry.text.c_str());
            continue;
        default:
            continue;
        }
        // The previous holder goes first; the menu keeps a reference until its item is deleted.
        DestroyHeldMenu(*holder);
        *holder = CreatePopupMenu();
        AppendEntries(*holder, items);
        AppendMenuA(menu, MF_POPUP | MF_STRING | (entry.grey ? MF_GRAYED : MF_ENABLED),
                    reinterpret_cast<UINT_PTR>(*holder), entry.text.c_str());
    }
}

void VRHCMainWindow::DestroyRunTimePopups()
{
    // A popup still attached to the menu bar is destroyed with its item; detach it first.
    for (HMENU* holder :
         {&sightLayerPopup, &troopLayerPopup, &analysisMapMenu.handle, &allianceProposalPopup, &allianceBreakPopup}) {
        // GetSubMenu returns null for an ordinary item, so a null holder would match every plain
        // command below and strip it from the menus.
        if (!*holder)
            continue;
        HMENU bar = GetMenu(handle);
        for (int top = 0; bar && top < GetMenuItemCount(bar); ++top) {
            HMENU popup = GetSubMenu(bar, top);
            // Runs backwards so that a removal does not shift the items still to be visited. A bar
            // entry without a popup starts at -1 and is passed over.
            for (int i = popup ? GetMenuItemCount(popup) - 1 : -1; i >= 0; --i)
                if (GetSubMenu(popup, i) == *holder)
                    RemoveMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
        }
        DestroyHeldMenu(*holder);
    }
    // Destroying the analysis popup destroyed its submenus.
    analysisMapMenu = {};
}

void VRHCMainWindow::AddMenuHandlers()
{
    SetMessageHandler(WM_INITMENUPOPUP, [this](WindowMessageRecord& message) {
        // The window menu is the system's.
        if (HIWORD(message.lParam) == 0)
            OnInitMenuPopup(reinterpret_cast<HMENU>(message.wParam), LOWORD(message.lParam));
        message.result = 0;
        return 1;
    });
    // The run-time popups last only while the menu is in use and are built afresh at the next
    // opening. A chosen command arrives as a number, so it does not need the popup it came from.
    SetMessageHandler(WM_EXITMENULOOP, [this](WindowMessageRecord& message) {
        DestroyRunTimePopups();
        if (VRHCMapWindow* map = VRHCMapWindow::Current()) {
            // The map is invalidated without erasing its background, and UpdateWindow has it
            // painted at once instead of when the message queue runs empty.
            InvalidateRect(map->GetHandle(), nullptr, FALSE);
            UpdateWindow(map->GetHandle());
        }
        message.result = 0;
        return 1;
    });
}
