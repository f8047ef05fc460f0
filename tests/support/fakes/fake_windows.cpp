// The recording window fakes.
#include "fake_windows.h"
#include "game.h"
#include <algorithm>
#include "call_text.h"
#include "thread.h"

namespace {

// The tag is written before the event is set, because the waiting thread may read it as soon as it
// wakes. A null event or one without a handle is skipped, so callers need not check.
void SetEventWithTag(qfCEvent* event, int tag)
{
    if (event && event->handle) {
        event->tag = tag;
        SetEvent(event->handle);
    }
}

} // namespace

// ---- FakeMapWindow ----

void FakeMapWindow::Record(std::string call)
{
    // Calls may come from a worker while the test reads the list, so Record and Calls share this
    // lock.
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(std::move(call));
}

std::vector<std::string> FakeMapWindow::Calls() const
{
    std::lock_guard<std::mutex> guard(lock);
    // Returns a copy made under the lock; the caller can walk through it while further calls are
    // recorded.
    return calls;
}

// Records the message and answers it on the caller's own thread, so the reply is already given
// when this returns. Centre and blink requests carry a hex instead of an event, so they are
// answered through the game: answerGame if set, otherwise the global one. Switching
// answerMapRequests off leaves them pending.
bool FakeMapWindow::PostRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        // The inner block releases the lock before the answer, so a thread woken by it can query
        // this fake at once.
        std::lock_guard<std::mutex> guard(lock);
        posted.push_back({message, wParam, lParam});
    }
    // The map window answers its requests by setting the event the message carries.
    if (message == UM_MAP_LEVEL_ICON)
        SetEventWithTag(reinterpret_cast<qfCEvent*>(lParam), 0);
    else if (message == UM_MAP_REFRESH)
        SetEventWithTag(reinterpret_cast<qfCEvent*>(wParam), 0);
    else if ((message == UM_MAP_CENTER_HEX || message == UM_MAP_BLINK_HEX) && answerMapRequests)
        if (VRHCGame* game = answerGame ? answerGame : GetGame())
            game->SignalMapRequestDone();
    // Posting never fails here, even for messages that get no answer.
    return true;
}

int FakeMapWindow::PostedCount(UINT message) const
{
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(std::count_if(posted.begin(), posted.end(),
                                          [message](const PostedMessage& entry) { return entry.message == message; }));
}

void FakeMapWindow::AnimateExplosionAtHex(int col, int row, int sound, int large)
{
    Record(CallText("AnimateExplosionAtHex", {col, row, sound, large}));
}

void FakeMapWindow::AnimateLevelIcon(const LevelChangeRecord& record, qfCEvent* event)
{
    // The call is recorded before the event is set, so a woken waiter is sure to find it in the
    // list.
    Record(CallText("AnimateLevelIcon", {record.country, record.slot, record.col, record.row, record.direction}));
    SetEventWithTag(event, 0);
}

void FakeMapWindow::AnimateShotAtHex(int col, int row, int a, int b)
{
    Record(CallText("AnimateShotAtHex", {col, row, a, b}));
}

void FakeMapWindow::AnimateTwoHexEffect(int col, int row, int col2, int row2)
{
    Record(CallText("AnimateTwoHexEffect", {col, row, col2, row2}));
}

void FakeMapWindow::AnimateAreaEffect(int col, int row)
{
    Record(CallText("AnimateAreaEffect", {col, row}));
}

void FakeMapWindow::CenterAndBlinkHex(int col, int row)
{
    // Only the call is recorded; the game's map request is signalled for the posted messages, not
    // for this direct call.
    Record(CallText("CenterAndBlinkHex", {col, row}));
}

void FakeMapWindow::GetView(POINT& origin, SIZE& size)
{
    // Hands out the view the test has set and leaves no entry in the call list.
    origin = viewOrigin;
    size = viewSize;
}

void FakeMapWindow::PostRefresh(qfCEvent* event)
{
    // Direct calls land in calls, while messages sent through PostRequest land in posted, so
    // PostedCount does not see this refresh.
    Record(CallText("PostRefresh"));
    SetEventWithTag(event, 0);
}

void FakeMapWindow::RedrawHex(int col, int row)
{
    Record(CallText("RedrawHex", {col, row}));
}

void FakeMapWindow::RedrawNow()
{
    Record(CallText("RedrawNow"));
}

void FakeMapWindow::SetResetDoneEvent(qfCEvent* event)
{
    Record(CallText("SetResetDoneEvent"));
    SetEventWithTag(event, 0);
}

void FakeMapWindow::UpdateNightSheets()
{
    Record(CallText("UpdateNightSheets"));
}

int FakeMapWindow::RunAttackConfirm(CombatPairRecord&, int movedFirst, int mode)
{
    // The combat pair is neither recorded nor changed; the scripted answer comes back without a
    // dialog.
    Record(CallText("RunAttackConfirm", {movedFirst, mode}));
    return attackConfirmAnswer;
}

void FakeMapWindow::RunBuildingNotice(int kind, const BuildingRecord&, const BuildingRecord&)
{
    // Only the kind is kept; the two building records do not appear in the log.
    Record(CallText("RunBuildingNotice", {kind}));
}

void FakeMapWindow::RunBuildingNoticeByIndex(int kind, int terrainKind, int valueAfter, int valueBefore)
{
    Record(CallText("RunBuildingNoticeByIndex", {kind, terrainKind, valueAfter, valueBefore}));
}

void FakeMapWindow::RunGameOverNotice(int country, int kind)
{
    Record(CallText("RunGameOverNotice", {country, kind}));
}

void FakeMapWindow::RunOccupationNotice(const BuildingRecord&, const BuildingRecord&)
{
    Record(CallText("RunOccupationNotice"));
}

// ---- FakeMainWindow ----

FakeMainWindow::FakeMainWindow() : answerer(&FakeMainWindow::AnswerLoop, this)
{
}

// Stops the answering thread and waits for it. Messages still queued are answered first, so the
// events and records they point to must still exist at this point.
FakeMainWindow::~FakeMainWindow()
{
    {
        // The flag changes under the lock so that the answerer cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // would end the program.
    answerer.join();
}

bool FakeMainWindow::PostRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // A closed window refuses the message before it is queued, which tells the sender that no
        // answer will come.
        if (!windowExists)
            return false;
        queue.push_back({message, wParam, lParam});
    }
    // The answerer and WaitUntilHandled wait on the same condition variable; waking just one could
    // pick the wrong thread.
    changed.notify_all();
    return true;
}

void FakeMainWindow::SetPendingUiEvent(qfCEvent* event)
{
    std::lock_guard<std::mutex> guard(lock);
    // There is a single slot, so the event must be placed before its message is posted, and a
    // second one would replace it if not yet taken.
    pendingEvent = event;
}

void FakeMainWindow::SetFightDoneFlag(volatile LONG* flag)
{
    std::lock_guard<std::mutex> guard(lock);
    fightDoneFlag = flag;
}

std::vector<std::array<FightSideRecord, 2>> FakeMainWindow::Fights() const
{
    std::lock_guard<std::mutex> guard(lock);
    return fights;
}

void FakeMainWindow::AnswerLoop()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        // The condition is tested before sleeping, so a message queued before the thread got here
        // is not missed.
        changed.wait(guard, [this] { return stopping || !queue.empty(); });
        // Waking with an empty queue can only mean stopping. While messages remain, the loop goes
        // on even after the stop flag is set.
        if (queue.empty())
            return;
        PostedMessage message = queue.front();
        queue.pop_front();
        // Answer takes this lock itself for some messages, so holding it here would block the
        // thread on its own mutex.
        guard.unlock();
        Answer(message);
        guard.lock();
        // Added only after the answer, so a sender released by its event may run before the entry
        // exists; tests wait with WaitUntilHandled. Unanswered messages are listed too.
        handled.push_back(message);
        changed.notify_all();
    }
}

// Every request that carries an event gets it set, whatever else the real handler would do.
void FakeMainWindow::Answer(const PostedMessage& message)
{
    // Listing a message here leaves its event unset, which lets a test keep the sender waiting.
    if (std::find(unanswered.begin(), unanswered.end(), message.message) != unanswered.end())
        return;
    switch (message.message) {
    case UM_MAIN_ASK_PRODUCTION:
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.wParam), askProductionAnswer);
        break;
    // This message carries no event; the sender is released through the game, if there is one.
    case UM_MAIN_AI_PROGRESS:
        // The display "draws" the percent at once.
        if (VRHCGame* game = GetGame())
            game->SignalAiProgressShown();
        break;
    case UM_MAIN_PHASE_NOTICE:
    case UM_MAIN_HIDE_AI_PROGRESS:
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.wParam), 0);
        break;
    case UM_MAIN_FILL_DIALOG:
        if (auto* request = reinterpret_cast<FillRequestRecord*>(message.wParam)) {
            std::lock_guard<std::mutex> guard(lock);
            // The copy is taken before the answers are written, so FillRequests shows each request
            // as it was sent.
            fillRequests.push_back(*request);
            request->acceptReplenish = fillAcceptReplenish;
            request->acceptRepair = fillAcceptRepair;
        }
        // Set last, after the accept fields are filled in, because the sender reads them once it
        // wakes.
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.lParam), 0);
        break;
    case UM_MAIN_SUPPLY_DIALOG:
        // The supply request itself is left unchanged; the sender is merely released with whatever
        // choice it had.
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.lParam), 0);
        break;
    // The first parameter points to two consecutive side records, which the sender must keep alive
    // until the done flag is set.
    case UM_MAIN_PLAY_FIGHT: {
        // The fight is "shown": its records are kept for the test, then the done flag is set.
        const auto* records = reinterpret_cast<const FightSideRecord*>(message.wParam);
        std::lock_guard<std::mutex> guard(lock);
        fights.push_back({records[0], records[1]});
        // With answerFights off, the fight is still recorded but the flag stays registered and
        // unset.
        if (answerFights && fightDoneFlag) {
            InterlockedExchange(fightDoneFlag, 1);
            // Each registered flag serves one fight; the next needs a new SetFightDoneFlag call.
            fightDoneFlag = nullptr;
        }
        break;
    }
    // These messages have no event of their own and use the pending slot.
    case UM_MAIN_INCOME_DIALOG:
    case UM_MAIN_GAME_END:
    case UM_MAIN_REPLAY_NOTICE:
    case UM_MAIN_DEFEAT_NOTICE: {
        qfCEvent* event;
        {
            std::lock_guard<std::mutex> guard(lock);
            event = pendingEvent;
            // Emptying the slot keeps a later message from setting an old event that may be gone.
            // If no event was placed, the pointer is null and nothing is signalled.
            pendingEvent = nullptr;
        }
        // The lock is already released, so the woken sender can place its next event at once.
        SetEventWithTag(event, 0);
        break;
    }
    default:
        break;
    }
}

std::vector<FillRequestRecord> FakeMainWindow::FillRequests() const
{
    std::lock_guard<std::mutex> guard(lock);
    return fillRequests;
}

std::vector<PostedMessage> FakeMainWindow::Handled() const
{
    std::lock_guard<std::mutex> guard(lock);
    return handled;
}

bool FakeMainWindow::WaitUntilHandled(size_t count, DWORD milliseconds)
{
    std::unique_lock<std::mutex> guard(lock);
    // The count covers all messages since construction, not just new ones, so a goal already
    // reached returns at once. On a timeout the result is false.
    return changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                            [this, count] { return handled.size() >= count; });
}

std::vector<std::string> FakeMainWindow::Calls() const
{
    std::lock_guard<std::mutex> guard(lock);
    return calls;
}

void FakeMainWindow::Record(std::string call)
{
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(std::move(call));
}

// These notifications run directly on the calling thread: they are logged in calls, and do not
// pass through the queue or appear in Handled.
void FakeMainWindow::NotifyAiProgressFight() { Record(CallText("NotifyAiProgressFight")); }
void FakeMainWindow::NotifyCountryTurn(int country) { Record(CallText("NotifyCountryTurn", {country})); }
void FakeMainWindow::NotifyPhaseChanged() { Record(CallText("NotifyPhaseChanged")); }
void FakeMainWindow::NotifyProductionPhase() { Record(CallText("NotifyProductionPhase")); }
void FakeMainWindow::NotifyToolWindowAiWait() { Record(CallText("NotifyToolWindowAiWait")); }
void FakeMainWindow::OnAiProgress(int percent, int flag) { Record(CallText("OnAiProgress", {percent, flag})); }
void FakeMainWindow::RefreshAutoMoveWindow() { Record(CallText("RefreshAutoMoveWindow")); }
void FakeMainWindow::RefreshBattleResults() { Record(CallText("RefreshBattleResults")); }
void FakeMainWindow::RefreshConditionInfo() { Record(CallText("RefreshConditionInfo")); }
void FakeMainWindow::RefreshCountryViews() { Record(CallText("RefreshCountryViews")); }
void FakeMainWindow::RefreshHistory() { Record(CallText("RefreshHistory")); }
void FakeMainWindow::RefreshInfoPanel() { Record(CallText("RefreshInfoPanel")); }
void FakeMainWindow::RefreshTroopLists(int flag) { Record(CallText("RefreshTroopLists", {flag})); }
void FakeMainWindow::ResetViewsFromTurnThread() { Record(CallText("ResetViewsFromTurnThread")); }
void FakeMainWindow::ReshowHexInPanel() { Record(CallText("ReshowHexInPanel")); }
void FakeMainWindow::ReshowUnitInPanel() { Record(CallText("ReshowUnitInPanel")); }
void FakeMainWindow::ShowHexInPanel(int col, int row) { Record(CallText("ShowHexInPanel", {col, row})); }
void FakeMainWindow::NotifyDeploymentWindow(int value) { Record(CallText("NotifyDeploymentWindow", {value})); }
void FakeMainWindow::NotifyCommandModeEntered() { Record(CallText("NotifyCommandModeEntered")); }
void FakeMainWindow::NotifyCommandModeLeft() { Record(CallText("NotifyCommandModeLeft")); }
void FakeMainWindow::ShowUnitInPanel(int country, int slot) { Record(CallText("ShowUnitInPanel", {country, slot})); }
void FakeMainWindow::PostMapCommand(int code) { Record(CallText("PostMapCommand", {code})); }
void FakeMainWindow::SetMapPlacementMode(int mode) { Record(CallText("SetMapPlacementMode", {mode})); }
void FakeMainWindow::ShowAndCentreUnit(int country, int slot) { Record(CallText("ShowAndCentreUnit", {country, slot})); }
void FakeMainWindow::UpdatePanelDefence(int flag) { Record(CallText("UpdatePanelDefence", {flag})); }
void FakeMainWindow::UpdateTitle() { Record(CallText("UpdateTitle")); }
void FakeMainWindow::PlaySoundEffect(int effect) { Record(CallText("PlaySoundEffect", {effect})); }
// Reports silence at once and is not logged, so code that waits for a sound to end goes straight
// on.
bool FakeMainWindow::IsSoundEffectPlaying(int) { return false; }
void FakeMainWindow::PlayTurnStartSound() { Record(CallText("PlayTurnStartSound")); }
void FakeMainWindow::PostPlayMusic(int track, int loop) { Record(CallText("PostPlayMusic", {track, loop})); }
void FakeMainWindow::SaveNetworkGame() { Record(CallText("SaveNetworkGame")); }
void FakeMainWindow::RunEventNotice(int kind, int country, int value)
{
    Record(CallText("RunEventNotice", {kind, country, value}));
}
// The request is not changed, so the caller keeps the choice it passed in.
void FakeMainWindow::RunSupplyConfirm(SupplyRequestRecord&) { Record(CallText("RunSupplyConfirm")); }
void FakeMainWindow::RunBriefing(int mode) { Record(CallText("RunBriefing", {mode})); }
void FakeMainWindow::ShowCaptionedMessage(const char* text, const char* caption, int flag)
{
    // Built by hand because CallText takes only numbers. Neither string may be null, as both are
    // appended to a std::string.
    Record(std::string("ShowCaptionedMessage(") + text + "," + caption + "," + std::to_string(flag) + ")");
}
