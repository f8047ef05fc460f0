// Message boxes through one function, with a scripted mode so that no unattended run blocks on a box.
#include "messagebox.h"
#include <deque>
#include <mutex>

namespace {

// Answers message boxes from one of three sources. ShowMessageBox asks the script first, then the
// environment, and opens a real box only when neither applies. The script functions share one
// mutex-guarded ScriptState, and each takes the lock for its whole body. Begin resets the queue
// and the record, so answers must be pushed after it.
struct ScriptState {
    std::mutex lock;
    bool active = false;
    int defaultAnswer = IDOK;
    std::deque<int> answers;
    std::vector<MessageBoxRecord> taken;
};

ScriptState& State()
{
    static ScriptState state;
    return state;
}

// The environment can switch an unattended program run into scripted mode with a default answer.
bool ScriptedByEnvironment(int& answer)
{
    char value[16] = {};
    // The call returns 0 for a missing or empty variable and the needed size when the buffer is
    // too small, so both cases count as not scripted.
    DWORD length = GetEnvironmentVariableA("QF_SCRIPTED_MESSAGEBOX", value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return false;
    answer = atoi(value);
    if (answer <= 0)
        answer = IDOK;
    return true;
}

} // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    ScriptState& state = State();
    {
        // The guard's block ends before the real box opens, so a box waiting for the user does not
        // hold the lock.
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.active) {
            int answer = state.defaultAnswer;
            if (!state.answers.empty()) {
                answer = state.answers.front();
                state.answers.pop_front();
            }
            state.taken.push_back({text ? text : "", caption ? caption : "", style, answer});
            return answer;
        }
    }
    int answer = IDOK;
    if (ScriptedByEnvironment(answer)) {
        std::string line = "message box: ";
        line += caption ? caption : "";
        line += ": ";
        line += text ? text : "";
        line += "\n";
        OutputDebugStringA(line.c_str());
        return answer;
    }
    return MessageBoxA(owner, text, caption, style);
}

namespace MessageBoxScript {

void Begin(int defaultAnswer)
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.active = true;
    state.defaultAnswer = defaultAnswer;
    state.answers.clear();
    state.taken.clear();
}

void PushAnswer(int answer)
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.push_back(answer);
}

void End()
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The recorded boxes are left in place, so Taken still returns them after End, until
    // ClearTaken or the next Begin.
    state.active = false;
    state.answers.clear();
}

bool IsActive()
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.active;
}

std::vector<MessageBoxRecord> Taken()
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.taken;
}

void ClearTaken()
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.taken.clear();
}

} // namespace MessageBoxScript
