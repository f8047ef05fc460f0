// VRHCMainWindow: the managed child windows. The main window alone opens and closes them (menus, the
// tool window and the windows' own close requests all come here) and forwards refresh requests of
// other threads to whichever are open through the child-window table.
#include "main_window.h"
#include "ini.h"
#include "message_box.h"
#include "info_panel_window.h"
#include "resource.h"
#include "tool_window.h"
#include "auto_move_set_window.h"
#include "condition_info_window.h"
#include "country_info_window.h"
#include "land_list_window.h"
#include "land_table_window.h"
#include "senka_info_window.h"
#include "history_window.h"
#include "chat_lines.h"
#include "text.h"
#include "game.h"
#include "net_session.h"
#include "setup_dialogs.h"
#include "win_info_dialog.h"
#include "weapon_list_window.h"
#include "destroyed_troop_list_window.h"
#include "troop_list_window.h"
#include <cstring>

namespace {

// How each kind is opened and closed, and the tool window's button that mirrors it (0: none).
struct ChildWindowMessages {
    // Key of the row. FindChildMessages returns the first match, so a kind should have one row at
    // most.
    ChildWindowKind kind;
    UINT open;
    UINT close;
    // Zero when no message toggles this kind. AddChildWindowHandlers then registers none, since a
    // handler for 0 would answer WM_NULL.
    UINT toggle;
    // The menu command toggles the window, so choosing it again closes an open one; zero registers
    // no command.
    int command;
    // Posted to the tool window by SyncToolButton with wParam 1 for open and 0 for closed.
    UINT toolState;
};
// Message numbers here belong to the main window alone. 1131 sent to it opens the land list, while
// the 1131 that NotifyCountryTurn posts to the troop list is that window's own message and carries
// a country. A new row gets its open, close, toggle and command handlers from the loop in
// AddChildWindowHandlers, but its window still needs a branch in CreateChildWindow.
const ChildWindowMessages CHILD_MESSAGES[] = {
    {CWK_LAND_LIST, 1131, 1132, UM_MAIN_TOGGLE_LAND_LIST, IDM_LAND_LIST, UM_TOOL_LAND_LIST},
    {CWK_LAND_MOVE_LIST, 1133, 1134, 0, IDM_LAND_MOVE_LIST, 0},
    {CWK_LAND_AVOID_LIST, 1187, 1188, 0, IDM_LAND_AVOID_LIST, 0},
    {CWK_LAND_TRANSPORT_LIST, 1184, 1185, 0, IDM_LAND_TRANSPORT_LIST, 0},
    {CWK_WEAPON_LIST, 1135, 1136, UM_MAIN_TOGGLE_WEAPON_LIST, IDM_WEAPON_LIST, UM_TOOL_WEAPON_LIST},
    {CWK_TROOP_LIST, 1160, 1161, UM_MAIN_TOGGLE_TROOP_LIST, IDM_TROOP_LIST, UM_TOOL_TROOP_LIST},
    {CWK_DESTROYED_TROOPS, 1191, 1192, 0, IDM_DESTROYED_LIST, 0},
    {CWK_COUNTRY_INFO, 1162, 1163, UM_MAIN_TOGGLE_COUNTRY_INFO, IDM_COUNTRY_INFO, UM_TOOL_COUNTRY_INFO},
    {CWK_CONDITION_INFO, 1167, 1168, UM_MAIN_TOGGLE_CONDITION_INFO, IDM_CONDITION_INFO, UM_TOOL_CONDITION_INFO},
    {CWK_BATTLE_RESULTS, 1169, 1170, 0, IDM_BATTLE_RESULTS, 0},
    {CWK_HISTORY, 1207, 1208, 0, IDM_HISTORY, 0},
    // The rule window's menu command and tool button show it through the game actions.
    {CWK_RULE_INFO, 1138, 1139, 0, 0, UM_TOOL_RULE_INFO},
    {CWK_VICTORY_CONDITIONS, 1219, 1220, 0, IDM_WIN_INFO, 0},
    {CWK_TOOL, UM_MAIN_OPEN_TOOL, UM_MAIN_CLOSE_TOOL, 0, IDM_TOOL, 0},
};

// Null for a kind without a row, such as CWK_AUTO_MOVE or CWK_CHAT, so the result has to be tested
// before use.
const ChildWindowMessages* FindChildMessages(ChildWindowKind kind)
{
    for (const ChildWindowMessages& entry : CHILD_MESSAGES)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// Remembers the open state for OpenInfoWindowsFromSettings. A kind for which ChildWindowShowKey
// gives null has no such memory, and nothing is written.
void WriteShowKey(ChildWindowKind kind, bool open)
{
    if (const char* key = ChildWindowShowKey(kind))
        qfCIniEntry(INI_ENVIRONMENT, key).WriteInt(open ? 1 : 0);
}

bool ReadShowKey(ChildWindowKind kind)
{
    // Only the tool window shows unless told otherwise.
    const char* key = ChildWindowShowKey(kind);
    // Exactly 1 counts as shown: a stored 2 reads as closed, and so does a kind without a key. The
    // default applies when the entry is absent, giving 1 for the tool window and 0 for the others.
    return key && qfCIniEntry(INI_ENVIRONMENT, key).ReadInt(kind == CWK_TOOL ? 1 : 0) == 1;
}

// Has to delete the very type PostChatLine allocates, because the LPARAM carries no type of its
// own.
void FreeChatLine(LPARAM record) { delete reinterpret_cast<ChatPostRecord*>(record); }

} // namespace

// Only the HWND goes back to the caller. The object's pointer is dropped here and found again
// through qfCWindow::FromHandle when a handler needs the class. A null return means that no window
// opened, and OpenChildWindow then records nothing.
HWND VRHCMainWindow::CreateChildWindow(ChildWindowKind kind)
{
    // The information windows of the other kinds have no window class yet: they do not open.
    if (kind == CWK_TOOL)
        return (new VRHCToolWindow(this))->GetHandle();
    if (kind == CWK_AUTO_MOVE)
        return (new VRHCAutoMoveSetWindow(this))->GetHandle();
    if (kind == CWK_CONDITION_INFO)
        return (new VRHCConditionInfoWindow(this, game))->GetHandle();
    if (kind == CWK_COUNTRY_INFO)
        return (new VRHCCountryInfoWindow(this, game))->GetHandle();
    if (kind == CWK_LAND_LIST)
        return (new VRHCLandListWindow(this, game))->GetHandle();
    if (kind == CWK_LAND_MOVE_LIST)
        return (new VRHCLandMoveListWindow(this, game))->GetHandle();
    if (kind == CWK_LAND_AVOID_LIST)
        return (new VRHCLandAvoidListWindow(this, game))->GetHandle();
    if (kind == CWK_LAND_TRANSPORT_LIST)
        return (new VRHCLandTransportListWindow(this, game))->GetHandle();
    if (kind == CWK_BATTLE_RESULTS)
        return (new VRHCSenkaInfoWindow(this, game))->GetHandle();
    if (kind == CWK_HISTORY)
        return (new VRHCHistoryWindow(this, game))->GetHandle();
    if (kind == CWK_RULE_INFO)
        return game.services.setupDialogs->OpenRuleWindow(this);
    // This kind takes a snapshot of the victory settings at opening time, and its window exists
    // only once Show has succeeded, so the handle is asked for after that.
    if (kind == CWK_VICTORY_CONDITIONS) {
        VictoryConditionRecord record{};
        game.GetVictorySettings(record.entries);
        auto* window = new VRHCWinInfoDialog(this, game, 1, record, 1);
        if (window->Show())
            return window->GetHandle();
        delete window;   // no window was made, so nothing deletes it
        return nullptr;
    }
    if (kind == CWK_WEAPON_LIST)
        return (new VRHCWeaponListWindow(this, game))->GetHandle();
    if (kind == CWK_DESTROYED_TROOPS)
        return (new VRHCDestroyedTroopListWindow(this, game))->GetHandle();
    if (kind == CWK_TROOP_LIST)
        return (new VRHCTroopListWindow(this, game))->GetHandle();
    return nullptr;
}

// Keeps at most one window per kind: an open one is raised instead of being made again. The table
// and the show key change only after a handle has come back, so a failed creation leaves both as
// they were.
void VRHCMainWindow::OpenChildWindow(ChildWindowKind kind)
{
    if (HWND open = children.Get(kind)) {
        SetForegroundWindow(open);
        BringWindowToTop(open);
        return;
    }
    if (HWND window = CreateChildWindow(kind)) {
        children.Set(kind, window);
        WriteShowKey(kind, true);
    }
}

// A kind that is not open returns before the show key is touched, so a repeated close request has
// no effect.
void VRHCMainWindow::CloseChildWindow(ChildWindowKind kind)
{
    HWND window = children.Get(kind);
    if (!window)
        return;
    WriteShowKey(kind, false);
    // Forgotten before it goes, so no worker posts to a window being destroyed.
    children.Clear(kind);
    DestroyWindow(window);
}

// Goes by whether the window is in the table, not by whether the user can see it: one hidden
// behind others is closed, not raised.
void VRHCMainWindow::ToggleChildWindow(ChildWindowKind kind)
{
    if (children.IsOpen(kind))
        CloseChildWindow(kind);
    else
        OpenChildWindow(kind);
}

// Reads the table at the moment of the call, so it has to run after the open or close it reports.
// Run before, it would send the button the old state.
void VRHCMainWindow::SyncToolButton(ChildWindowKind kind)
{
    const ChildWindowMessages* entry = FindChildMessages(kind);
    if (entry && entry->toolState)
        children.Post(CWK_TOOL, entry->toolState, children.IsOpen(kind) ? 1 : 0);
}

void VRHCMainWindow::OpenInfoWindowsFromSettings()
{
    // Post's result doubles as the test for an open window: when it succeeds the window just
    // redraws, and when it fails the window is created. An open window is therefore neither raised
    // nor made twice.
    for (ChildWindowKind kind : {CWK_TROOP_LIST, CWK_COUNTRY_INFO, CWK_CONDITION_INFO, CWK_BATTLE_RESULTS}) {
        if (ReadShowKey(kind) && !children.Post(kind, UM_CHILD_REDRAW))
            OpenChildWindow(kind);
    }
    // Handled apart from the loop above because an open rule window needs a rebuild, not just a
    // redraw.
    if (ReadShowKey(CWK_RULE_INFO) && !children.Post(CWK_RULE_INFO, UM_CHILD_REBUILD))
        OpenChildWindow(CWK_RULE_INFO);
    // Only opened when closed: raising an open one at a round's start put the tool window over the
    // computer's progress window.
    for (ChildWindowKind kind : {CWK_TOOL, CWK_HISTORY, CWK_VICTORY_CONDITIONS}) {
        if (ReadShowKey(kind) && !children.IsOpen(kind))
            OpenChildWindow(kind);
    }
    // The weapon list is only told, never opened here, whatever its show key says.
    children.Post(CWK_WEAPON_LIST, 1131);
    // Comes last because the tool window itself may have been created just above; button states
    // posted earlier would have missed it. Every row is sent, so a button also catches up when its
    // window was already open.
    for (const ChildWindowMessages& entry : CHILD_MESSAGES)
        SyncToolButton(entry.kind);
}

// Reaches the land list and the weapon detail windows. The latter are kept in weaponDetails and
// not in the child table, hence the direct PostMessageA.
void VRHCMainWindow::PostToInfoChildren(UINT message)
{
    children.Post(CWK_LAND_LIST, message);
    for (const WeaponDetailEntry& entry : weaponDetails.Entries())
        PostMessageA(entry.window, message, 0, 0);
}

void VRHCMainWindow::RebuildInfoChildren() { PostToInfoChildren(UM_CHILD_REBUILD); }
void VRHCMainWindow::RedrawInfoChildren() { PostToInfoChildren(UM_CHILD_REDRAW); }

// Used around a question to the player, so a caller that disables the list has to enable it again
// on both the yes and the no path. Without an open list it does nothing.
void VRHCMainWindow::EnableTroopList(bool enable)
{
    if (HWND list = children.Get(CWK_TROOP_LIST))
        EnableWindow(list, enable ? TRUE : FALSE);
}

void VRHCMainWindow::GetPanelUnit(int& country, int& slot) const
{
    // Both stay -1 when there is no panel, so callers have to check the range before using them as
    // indexes, as the troop detail command does with the country.
    country = slot = -1;
    if (const VRHCInfoPanelWindow* panel = VRHCInfoPanelWindow::Current()) {
        country = panel->GetShownUnitCountry();
        slot = panel->GetShownUnitSlot();
    }
}

bool VRHCMainWindow::PostToChild(ChildWindowKind kind, UINT message, WPARAM wParam, LPARAM lParam)
{
    return children.Post(kind, message, wParam, lParam);
}

// Each line travels in its own heap record, because the caller's text may be gone before the chat
// window handles the message. Once handed to PostOwned the record belongs to the table and must
// not be touched here. A null text posts the record with its text left empty.
void VRHCMainWindow::PostChatLine(int kind, const char* text, int value)
{
    auto* record = new ChatPostRecord{};
    if (text)
        CopyTextField(record->text, sizeof record->text, text);   // never half a double-byte character
    record->value = value;
    children.PostOwned(CWK_CHAT, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(record));
}

// Checks first, so no record is allocated while the chat window is closed. A result of 1 means the
// line was posted, not that it is already on screen.
int VRHCMainWindow::AddChatText(int32_t player, const char* text)
{
    if (!children.IsOpen(CWK_CHAT))
        return 0;
    PostChatLine(player, text, CL_NOTICE);
    return 1;
}

void VRHCMainWindow::AddChildWindowHandlers()
{
    // Chat lines arrive on the receive thread: posted, they are added on this window's thread.
    if (game.netSession)
        game.netSession->chatSink = [this](int32_t from, const std::string& text, bool isPrivate) {
            // The string is needed only during this call, since PostChatLine copies it. The sender
            // goes in as kind, and the private mark as value.
            PostChatLine(from, text.c_str(), isPrivate ? CL_PRIVATE : 0);
        };
    // PostOwned is given no message number: this call fixes the one it sends to the chat window,
    // together with the function that frees a record.
    children.SetOwnedMessage(CWK_CHAT, UM_CHILD_REBUILD, FreeChatLine);
    // Each handler holds its own copy of act, and act its own copy of the kind, because the
    // handlers run long after this loop has ended. act runs the operation first and syncs the tool
    // button second, so the button shows the result.
    for (const ChildWindowMessages& entry : CHILD_MESSAGES) {
        const ChildWindowKind kind = entry.kind;
        auto act = [this, kind](void (VRHCMainWindow::*operation)(ChildWindowKind)) {
            (this->*operation)(kind);
            SyncToolButton(kind);
        };
        SetMessageHandler(entry.open, [act](WindowMessageRecord&) {
            act(&VRHCMainWindow::OpenChildWindow);
            return 1;
        });
        SetMessageHandler(entry.close, [act](WindowMessageRecord&) {
            act(&VRHCMainWindow::CloseChildWindow);
            return 1;
        });
        if (entry.toggle) {
            SetMessageHandler(entry.toggle, [act](WindowMessageRecord&) {
                act(&VRHCMainWindow::ToggleChildWindow);
                return 1;
            });
        }
        if (entry.command) {
            SetCommandHandler(entry.command, [act](WindowMessageRecord&, int) {
                act(&VRHCMainWindow::ToggleChildWindow);
                return 1;
            });
        }
    }
    SetMessageHandler(UM_MAIN_TOGGLE_HISTORY_OPTIONS, [this](WindowMessageRecord&) {
        // The cast gives null when the handle does not lead to a history window, and the request
        // is then dropped. The two handlers below work the same way.
        if (auto* history = dynamic_cast<VRHCHistoryWindow*>(qfCWindow::FromHandle(children.Get(CWK_HISTORY))))
            history->ShowOptions(!history->AreOptionsVisible());
        return 1;
    });
    SetMessageHandler(UM_MAIN_TOGGLE_LAND_LIST_OPTION, [this](WindowMessageRecord&) {
        if (auto* list = dynamic_cast<VRHCLandListWindow*>(qfCWindow::FromHandle(children.Get(CWK_LAND_LIST))))
            list->ShowOptions(!list->AreOptionsVisible());
        return 1;
    });
    SetMessageHandler(UM_MAIN_TOGGLE_TROOP_LIST_OPTIONS, [this](WindowMessageRecord&) {
        if (auto* list = dynamic_cast<VRHCTroopListWindow*>(qfCWindow::FromHandle(children.Get(CWK_TROOP_LIST))))
            list->ShowOptions(!list->AreOptionsVisible());
        return 1;
    });
    SetCommandHandler(IDM_RULE_LIST, [this](WindowMessageRecord&, int) {
        game.services.setupDialogs->RunRuleList(this);
        return 1;
    });
    SetCommandHandler(IDM_MY_UNITS, [this](WindowMessageRecord&, int) {
        game.services.setupDialogs->RunMyUnitRoster(this, 1);
        return 1;
    });
    // One program at a time edits production types: the game and the map editor share the mutex.
    const int productCommands[] = {IDM_PRODUCTION_TYPE_EDIT, IDM_PRODUCTION_TYPE_READ, IDM_PRODUCTION_TYPE_WRITE};
    // The index picks the command and is also the mode passed to RunProductList: 0 edits, 1 reads,
    // 2 writes. Reordering the array would change what the menu items do.
    for (int mode = 0; mode < 3; ++mode) {
        SetCommandHandler(productCommands[mode], [this, mode](WindowMessageRecord&, int) {
            // The mutex is never waited on; that its name exists is the whole signal. The probe
            // handle is closed at once, since holding it would itself keep the name alive.
            if (HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, PRODUCT_EDIT_MUTEX)) {
                CloseHandle(other);
                ShowMessageBox(nullptr, "生産タイプ編集は、ゲーム、マップエディタで同時に行うことは出来ません。", "注意",
                               MB_OK);
                return 1;
            }
            // Held for as long as the dialog runs. Closing the handle removes the name again,
            // provided no other handle to it is open. A failed creation does not stop the dialog.
            HANDLE guard = CreateMutexA(nullptr, FALSE, PRODUCT_EDIT_MUTEX);
            game.services.setupDialogs->RunProductList(this, mode);
            if (guard)
                CloseHandle(guard);
            // Posted after all three modes, without asking whether the dialog changed anything.
            children.Post(CWK_WEAPON_LIST, UM_CHILD_REBUILD);
            return 1;
        });
    }
    SetMessageHandler(UM_MAIN_OPEN_INFO_WINDOWS, [this](WindowMessageRecord&) {
        OpenInfoWindowsFromSettings();
        return 1;
    });
    // Both messages are queued to the same windows in this order, so each rebuilds its contents
    // before it redraws.
    SetMessageHandler(UM_MAIN_REBUILD_CHILDREN, [this](WindowMessageRecord&) {
        RebuildInfoChildren();
        RedrawInfoChildren();
        return 1;
    });
    SetMessageHandler(UM_MAIN_REDRAW_CHILDREN, [this](WindowMessageRecord&) {
        RedrawInfoChildren();
        return 1;
    });
}

// ---- notification posts of other threads ----

void VRHCMainWindow::NotifyPhaseChanged()
{
    // Posting returns without waiting for the windows, so the calling thread is not held up by
    // their drawing.
    children.Post(CWK_TOOL, UM_TOOL_UPDATE_PHASE);
    children.Post(CWK_AUTO_MOVE, 1131);
    children.Post(CWK_INFO_PANEL, UM_PANEL_HEADER);
    children.Post(CWK_HISTORY, UM_CHILD_REDRAW);
    children.Post(CWK_TROOP_LIST, 1134);
}

// Close to NotifyPhaseChanged, but the tool window's turn buttons are disabled instead of updated,
// and the panel header is left alone.
void VRHCMainWindow::NotifyProductionPhase()
{
    children.Post(CWK_TOOL, UM_TOOL_DISABLE_TURN_BUTTONS);
    children.Post(CWK_AUTO_MOVE, 1132);
    children.Post(CWK_HISTORY, UM_CHILD_REDRAW);
    children.Post(CWK_TROOP_LIST, 1134);
}

void VRHCMainWindow::NotifyToolWindowAiWait() { children.Post(CWK_TOOL, UM_TOOL_UPDATE_INFO_BUTTONS); }
void VRHCMainWindow::NotifyAiProgressFight() { children.Post(CWK_AI_PROGRESS, 1131); }
// The country travels in wParam to both troop lists.
void VRHCMainWindow::NotifyCountryTurn(int country)
{
    children.Post(CWK_TROOP_LIST, 1131, static_cast<WPARAM>(country));
    children.Post(CWK_DESTROYED_TROOPS, 1131, static_cast<WPARAM>(country));
}
void VRHCMainWindow::RefreshAutoMoveWindow() { children.Post(CWK_AUTO_MOVE, UM_CHILD_REDRAW); }
void VRHCMainWindow::RefreshBattleResults() { children.Post(CWK_BATTLE_RESULTS, UM_CHILD_REBUILD); }
void VRHCMainWindow::RefreshConditionInfo() { children.Post(CWK_CONDITION_INFO, UM_CHILD_REBUILD); }
void VRHCMainWindow::RefreshCountryViews()
{
    children.Post(CWK_COUNTRY_INFO, UM_CHILD_REBUILD);
    children.Post(CWK_INFO_PANEL, UM_PANEL_HEADER);
}
void VRHCMainWindow::RefreshHistory() { children.Post(CWK_HISTORY, UM_CHILD_REBUILD); }
// The flag goes to the troop list only; the destroyed troop list is rebuilt without it.
void VRHCMainWindow::RefreshTroopLists(int flag)
{
    children.Post(CWK_TROOP_LIST, UM_CHILD_REBUILD, static_cast<WPARAM>(flag));
    children.Post(CWK_DESTROYED_TROOPS, UM_CHILD_REBUILD);
}
