// The requests of the turn thread that carry an event: each handler sets its event on every path,
// refused and failed ones too, so that the turn thread never stays blocked on a handled message.
#include "main_window.h"
#include "dialog_helpers.h"
#include "event_notice_dialog.h"
#include "game_file_commands.h"
#include "income_dialog.h"
#include "troop_service_dialogs.h"
#include "game.h"
#include "hex_grids.h"
#include "info_panel_window.h"
#include "setup_dialogs.h"
#include "map_window_services.h"
#include "phase_notice_dialog.h"
#include "thread.h"
#include <cstdio>
#include <windows.h>

namespace {

// Answers the turn thread's requests by running dialogs, message boxes and window changes from the
// main window's message handlers while that thread waits. AddRequestHandlers binds the messages; a
// handler that carries an event takes it from wParam, lParam or the pending slot and gives it to
// an EventSetter, which signals it on return. Deployment works differently: OnBeginDeployment
// opens the window and leaves the wait open, and OnEndDeployment, or a failed opening, ends it
// through SignalUiWaitEvent.
const char CAMPAIGN_DEPLOYMENT_MISSING[] = "部隊配置ウィンドウを開けません。\nキャンペーンを開始できません。";

// The one event registered by SetPendingUiEvent for the next notice handler.
qfCEvent* volatile pendingUiEvent = nullptr;

qfCEvent* EventFrom(WPARAM value)
{
    return reinterpret_cast<qfCEvent*>(value);
}

// Sets the event when the handler leaves, whichever way it leaves.
class EventSetter {
public:
    // Declare the setter before any dialog in a handler: locals are destroyed in reverse order, so
    // the dialog is gone before the waiting thread resumes.
    explicit EventSetter(qfCEvent* event) : event(event) {}
    ~EventSetter() { SetEventRecord(event); }
    EventSetter(const EventSetter&) = delete;
    EventSetter& operator=(const EventSetter&) = delete;

private:
    qfCEvent* event;
};

} // namespace

// Reads and empties the slot in one atomic step, so an event is handed to one handler only; a
// second take without a new SetPendingUiEvent returns null.
qfCEvent* TakePendingUiEvent()
{
    void* volatile* slot = reinterpret_cast<void* volatile*>(&pendingUiEvent);
    return static_cast<qfCEvent*>(InterlockedExchangePointer(slot, nullptr));
}

// Accepts null and an event without a handle, so handlers may pass on a zero parameter or an empty
// slot unchecked.
void SetEventRecord(qfCEvent* event)
{
    if (event && event->handle)
        SetEvent(event->handle);
}

// The slot holds one event, not a queue: storing a second before the first is taken replaces the
// first. Store the event before posting the message whose handler takes it.
void SetPendingUiEvent(qfCEvent* event)
{
    InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&pendingUiEvent), event);
}

void VRHCMainWindow::SetPendingUiEvent(qfCEvent* event)
{
    ::SetPendingUiEvent(event);
}

void VRHCMainWindow::AddRequestHandlers()
{
    const struct {
        UINT msg;
        int (VRHCMainWindow::*handler)(WindowMessageRecord&);
    } handlers[] = {
        {UM_MAIN_INCOME_DIALOG, &VRHCMainWindow::OnIncomeDialog},
        {UM_MAIN_SHOW_AI_PROGRESS, &VRHCMainWindow::OnShowAiProgress},
        {UM_MAIN_AI_PROGRESS, &VRHCMainWindow::OnAiProgressReport},
        {UM_MAIN_HIDE_AI_PROGRESS, &VRHCMainWindow::OnHideAiProgress},
        {UM_MAIN_FILL_DIALOG, &VRHCMainWindow::OnFillDialog},
        {UM_MAIN_SUPPLY_DIALOG, &VRHCMainWindow::OnSupplyDialog},
        {UM_MAIN_REPLAY_NOTICE, &VRHCMainWindow::OnReplayNotice},
        {UM_MAIN_DEFEAT_NOTICE, &VRHCMainWindow::OnDefeatNotice},
        {UM_MAIN_BEGIN_DEPLOYMENT, &VRHCMainWindow::OnBeginDeployment},
        {UM_MAIN_END_DEPLOYMENT, &VRHCMainWindow::OnEndDeployment},
        {UM_MAIN_ASK_PRODUCTION, &VRHCMainWindow::OnAskProduction},
        {UM_MAIN_PHASE_NOTICE, &VRHCMainWindow::OnPhaseNotice},
    };
    // The table is local to this call, so the lambda copies the member pointer instead of
    // referring to the entry.
    for (const auto& entry : handlers)
        SetMessageHandler(entry.msg,
                          [this, handler = entry.handler](WindowMessageRecord& m) { return (this->*handler)(m); });
}

int VRHCMainWindow::OnIncomeDialog(WindowMessageRecord&)
{
    EventSetter done(TakePendingUiEvent());
    VRHCIncomeDialog dialog(this, game, game.turnEvents.incomeForDialog);
    dialog.ShowModal();
    return 1;
}

int VRHCMainWindow::OnHideAiProgress(WindowMessageRecord& message)
{
    EventSetter done(EventFrom(message.wParam));
    CloseAiProgress();
    return 1;
}

// The dialog gets a reference to the sender's own record, so the sender must keep it alive until
// the event is set. A null record shows nothing but still releases the sender.
int VRHCMainWindow::OnFillDialog(WindowMessageRecord& message)
{
    EventSetter done(EventFrom(static_cast<WPARAM>(message.lParam)));
    if (auto* request = reinterpret_cast<FillRequestRecord*>(message.wParam)) {
        VRHCFillTroopDialog dialog(this, game, *request);
        dialog.ShowModal();
    }
    return 1;
}

int VRHCMainWindow::OnSupplyDialog(WindowMessageRecord& message)
{
    EventSetter done(EventFrom(static_cast<WPARAM>(message.lParam)));
    if (auto* request = reinterpret_cast<SupplyRequestRecord*>(message.wParam))
        RunSupplyConfirm(*request);
    return 1;
}

void VRHCMainWindow::RunSupplyConfirm(SupplyRequestRecord& request)
{
    VRHCSupplyConfirmDialog dialog(this, game, request);
    dialog.ShowModal();
}

void VRHCMainWindow::RunEventNotice(int kind, int country, int value)
{
    VRHCEventDialog notice(this, game, kind, country, value);
    notice.ShowModal();
}

int VRHCMainWindow::OnReplayNotice(WindowMessageRecord&)
{
    EventSetter done(TakePendingUiEvent());
    MessageBoxWithMapInputOff(game, handle, "履歴を再生します。", "報告", MB_OK);
    return 1;
}

int VRHCMainWindow::OnDefeatNotice(WindowMessageRecord&)
{
    EventSetter done(TakePendingUiEvent());
    const int country = game.turn.state.localMailCountry;
    // One byte longer than the field, which may fill its whole width without a terminator; the
    // precision in the format stops the read at the field's end. A country out of range leaves the
    // name empty and the notice still appears.
    char name[sizeof(CountryRecord::name) + 1] = "";
    if (country >= 0 && country < COUNTRY_COUNT)
        std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(CountryRecord::name)),
                      game.countryTables.countries[country].name);
    char text[128];
    std::snprintf(text, sizeof(text), "自陣営 %s は敗北しました。", name);
    MessageBoxWithMapInputOff(game, handle, text, "報告", MB_OK);
    return 1;
}

int VRHCMainWindow::OnBeginDeployment(WindowMessageRecord&)
{
    if (!children.IsOpen(CWK_DEPLOYMENT)) {
        if (HWND window = game.services.setupDialogs->OpenCampaignDeployment(this))
            children.Set(CWK_DEPLOYMENT, window);
    }
    // Asked again rather than in an else branch, so that one test covers both a window already
    // open and one just opened.
    if (!children.IsOpen(CWK_DEPLOYMENT)) {
        // Nobody could end the step: the person is told, the step ends now, as cancelled, and the
        // campaign is cleared once its turn thread has ended.
        MessageBoxWithMapInputOff(game, handle, CAMPAIGN_DEPLOYMENT_MISSING, "注意", MB_OK);
        game.SignalUiWaitEvent(0);
        // Posted, not called, so the clearing runs from the message queue after this handler has
        // returned.
        PostMessageA(handle, UM_MAIN_STOP_NETWORK_GAME, 0, 0);
        return 1;
    }
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    const HexPoint home = game.GetHomeHex(game.campaign.state.country);
    GetMapWindow()->PostRequest(UM_MAP_CENTER_HEX, static_cast<WPARAM>(home.col), home.row);
    return 1;
}

int VRHCMainWindow::OnEndDeployment(WindowMessageRecord& message)
{
    if (HWND window = children.Get(CWK_DEPLOYMENT)) {
        // The entry is cleared first because DestroyWindow sends its messages before it returns,
        // and code they reach must not find the dying window.
        children.Clear(CWK_DEPLOYMENT);
        DestroyWindow(window);
    }
    // Signalled even when no window was open, and last, so the turn thread resumes with the window
    // gone. The wParam is passed on as the result; 0 is what a failed opening reports.
    game.SignalUiWaitEvent(static_cast<int>(message.wParam));
    return 1;
}

void VRHCMainWindow::NotifyDeploymentWindow(int)
{
    // The placement may have changed the pool either way: the rows are drawn again.
    children.Post(CWK_DEPLOYMENT, UM_CHILD_REBUILD, 1, 0);
}

int VRHCMainWindow::OnAskProduction(WindowMessageRecord& message)
{
    qfCEvent* event = EventFrom(message.wParam);
    EventSetter done(event);
    const int answer = MessageBoxWithMapInputOff(game, handle, "部隊の生産指示を行いますか？", "確認", MB_YESNO);
    // The answer is stored before the setter's destructor signals the event, since the waiting
    // thread may read the tag as soon as it wakes.
    if (event)
        event->tag = answer;
    return 1;
}

int VRHCMainWindow::OnPhaseNotice(WindowMessageRecord& message)
{
    EventSetter done(EventFrom(message.wParam));
    VRHCPhaseNoticeDialog notice(this, game);
    notice.ShowModal();
    return 1;
}
