// The recording window fakes.
#include "fake_windows.h"
#include "thread.h"

namespace {

void SetEventWithTag(qfCEvent* event, int tag)
{
    if (event && event->handle) {
        event->tag = tag;
        SetEvent(event->handle);
    }
}

std::string Call(const char* name, std::initializer_list<long long> values = {})
{
    std::string text = name;
    text += '(';
    bool first = true;
    for (long long value : values) {
        if (!first)
            text += ',';
        text += std::to_string(value);
        first = false;
    }
    return text + ')';
}

} // namespace

// ---- FakeMapWindow ----

void FakeMapWindow::Record(std::string call)
{
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(std::move(call));
}

std::vector<std::string> FakeMapWindow::Calls() const
{
    std::lock_guard<std::mutex> guard(lock);
    return calls;
}

bool FakeMapWindow::PostRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        posted.push_back({message, wParam, lParam});
    }
    // The map window answers its requests by setting the event the message carries.
    if (message == UM_MAP_LEVEL_ICON)
        SetEventWithTag(reinterpret_cast<qfCEvent*>(lParam), 0);
    else if (message == UM_MAP_REFRESH)
        SetEventWithTag(reinterpret_cast<qfCEvent*>(wParam), 0);
    return true;
}

void FakeMapWindow::AnimateExplosionAtHex(int col, int row, int sound, int large)
{
    Record(Call("AnimateExplosionAtHex", {col, row, sound, large}));
}

void FakeMapWindow::AnimateLevelIcon(const LevelChangeRecord&, qfCEvent* event)
{
    Record(Call("AnimateLevelIcon"));
    SetEventWithTag(event, 0);
}

void FakeMapWindow::AnimateShotAtHex(int col, int row, int a, int b)
{
    Record(Call("AnimateShotAtHex", {col, row, a, b}));
}

void FakeMapWindow::AnimateTwoHexEffect(int col, int row, int col2, int row2)
{
    Record(Call("AnimateTwoHexEffect", {col, row, col2, row2}));
}

void FakeMapWindow::AnimateAreaEffect(int col, int row)
{
    Record(Call("AnimateAreaEffect", {col, row}));
}

void FakeMapWindow::CenterAndBlinkHex(int col, int row)
{
    Record(Call("CenterAndBlinkHex", {col, row}));
}

void FakeMapWindow::GetView(POINT& origin, SIZE& size)
{
    origin = viewOrigin;
    size = viewSize;
}

void FakeMapWindow::PostRefresh(qfCEvent* event)
{
    Record(Call("PostRefresh"));
    SetEventWithTag(event, 0);
}

void FakeMapWindow::RedrawHex(int col, int row)
{
    Record(Call("RedrawHex", {col, row}));
}

void FakeMapWindow::RedrawNow()
{
    Record(Call("RedrawNow"));
}

void FakeMapWindow::SetResetDoneEvent(qfCEvent* event)
{
    Record(Call("SetResetDoneEvent"));
    SetEventWithTag(event, 0);
}

void FakeMapWindow::UpdateNightSheets()
{
    Record(Call("UpdateNightSheets"));
}

int FakeMapWindow::RunAttackConfirm(CombatPairRecord&, int movedFirst, int mode)
{
    Record(Call("RunAttackConfirm", {movedFirst, mode}));
    return attackConfirmAnswer;
}

void FakeMapWindow::RunBuildingNotice(int kind, const BuildingRecord&, const BuildingRecord&)
{
    Record(Call("RunBuildingNotice", {kind}));
}

void FakeMapWindow::RunBuildingNoticeByIndex(int kind, int terrainKind, int valueAfter, int valueBefore)
{
    Record(Call("RunBuildingNoticeByIndex", {kind, terrainKind, valueAfter, valueBefore}));
}

void FakeMapWindow::RunGameOverNotice(int country, int kind)
{
    Record(Call("RunGameOverNotice", {country, kind}));
}

void FakeMapWindow::RunOccupationNotice(const BuildingRecord&, const BuildingRecord&)
{
    Record(Call("RunOccupationNotice"));
}

// ---- FakeMainWindow ----

FakeMainWindow::FakeMainWindow() : answerer(&FakeMainWindow::AnswerLoop, this)
{
}

FakeMainWindow::~FakeMainWindow()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    answerer.join();
}

bool FakeMainWindow::PostRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!windowExists)
            return false;
        queue.push_back({message, wParam, lParam});
    }
    changed.notify_all();
    return true;
}

void FakeMainWindow::SetPendingUiEvent(qfCEvent* event)
{
    std::lock_guard<std::mutex> guard(lock);
    pendingEvent = event;
}

void FakeMainWindow::AnswerLoop()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return;
        PostedMessage message = queue.front();
        queue.pop_front();
        guard.unlock();
        Answer(message);
        guard.lock();
        handled.push_back(message);
        changed.notify_all();
    }
}

// Every request that carries an event gets it set, whatever else the real handler would do.
void FakeMainWindow::Answer(const PostedMessage& message)
{
    switch (message.message) {
    case UM_MAIN_ASK_PRODUCTION:
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.wParam), askProductionAnswer);
        break;
    case UM_MAIN_PHASE_NOTICE:
    case UM_MAIN_HIDE_AI_PROGRESS:
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.wParam), 0);
        break;
    case UM_MAIN_FILL_DIALOG:
    case UM_MAIN_SUPPLY_DIALOG:
        SetEventWithTag(reinterpret_cast<qfCEvent*>(message.lParam), 0);
        break;
    case UM_MAIN_INCOME_DIALOG:
    case UM_MAIN_GAME_END:
    case UM_MAIN_REPLAY_NOTICE:
    case UM_MAIN_DEFEAT_NOTICE: {
        qfCEvent* event;
        {
            std::lock_guard<std::mutex> guard(lock);
            event = pendingEvent;
            pendingEvent = nullptr;
        }
        SetEventWithTag(event, 0);
        break;
    }
    default:
        break;
    }
}

std::vector<PostedMessage> FakeMainWindow::Handled() const
{
    std::lock_guard<std::mutex> guard(lock);
    return handled;
}

bool FakeMainWindow::WaitUntilHandled(size_t count, DWORD milliseconds)
{
    std::unique_lock<std::mutex> guard(lock);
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

void FakeMainWindow::NotifyAiProgressFight() { Record(Call("NotifyAiProgressFight")); }
void FakeMainWindow::NotifyCountryTurn(int country) { Record(Call("NotifyCountryTurn", {country})); }
void FakeMainWindow::NotifyPhaseChanged() { Record(Call("NotifyPhaseChanged")); }
void FakeMainWindow::NotifyProductionPhase() { Record(Call("NotifyProductionPhase")); }
void FakeMainWindow::NotifyToolWindowAiWait() { Record(Call("NotifyToolWindowAiWait")); }
void FakeMainWindow::OnAiProgress(int percent, int flag) { Record(Call("OnAiProgress", {percent, flag})); }
void FakeMainWindow::RefreshAutoMoveWindow() { Record(Call("RefreshAutoMoveWindow")); }
void FakeMainWindow::RefreshBattleResults() { Record(Call("RefreshBattleResults")); }
void FakeMainWindow::RefreshConditionInfo() { Record(Call("RefreshConditionInfo")); }
void FakeMainWindow::RefreshCountryViews() { Record(Call("RefreshCountryViews")); }
void FakeMainWindow::RefreshHistory() { Record(Call("RefreshHistory")); }
void FakeMainWindow::RefreshInfoPanel() { Record(Call("RefreshInfoPanel")); }
void FakeMainWindow::RefreshTroopLists(int flag) { Record(Call("RefreshTroopLists", {flag})); }
void FakeMainWindow::ResetViewsFromTurnThread() { Record(Call("ResetViewsFromTurnThread")); }
void FakeMainWindow::ReshowHexInPanel() { Record(Call("ReshowHexInPanel")); }
void FakeMainWindow::ReshowUnitInPanel() { Record(Call("ReshowUnitInPanel")); }
void FakeMainWindow::ShowHexInPanel(int col, int row) { Record(Call("ShowHexInPanel", {col, row})); }
void FakeMainWindow::ShowUnitInPanel(int country, int slot) { Record(Call("ShowUnitInPanel", {country, slot})); }
void FakeMainWindow::UpdatePanelDefence(int flag) { Record(Call("UpdatePanelDefence", {flag})); }
void FakeMainWindow::UpdateTitle() { Record(Call("UpdateTitle")); }
void FakeMainWindow::PlaySoundEffect(int effect) { Record(Call("PlaySoundEffect", {effect})); }
bool FakeMainWindow::IsSoundEffectPlaying(int) { return false; }
void FakeMainWindow::PlayTurnStartSound() { Record(Call("PlayTurnStartSound")); }
void FakeMainWindow::PostPlayMusic(int track, int loop) { Record(Call("PostPlayMusic", {track, loop})); }
void FakeMainWindow::SaveNetworkGame() { Record(Call("SaveNetworkGame")); }
void FakeMainWindow::RunEventNotice(int kind, int country, int value)
{
    Record(Call("RunEventNotice", {kind, country, value}));
}
void FakeMainWindow::RunSupplyConfirm(SupplyRequestRecord&) { Record(Call("RunSupplyConfirm")); }
void FakeMainWindow::RunBriefing(int mode) { Record(Call("RunBriefing", {mode})); }
void FakeMainWindow::ShowCaptionedMessage(const char* text, const char* caption, int flag)
{
    Record(std::string("ShowCaptionedMessage(") + text + "," + caption + "," + std::to_string(flag) + ")");
}
