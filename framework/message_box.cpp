// Message boxes through one function, with a scripted mode so that no unattended run blocks on a box.
#include "message_box.h"
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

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

// Copies of the script's switch and default answer for the out-of-memory box, which may take no lock
// and build no object; constant-initialised, so they exist before anything runs.
std::atomic<bool> scriptedActive{false};
std::atomic<int> scriptedDefault{IDOK};
std::atomic<int> outOfMemoryBoxes{0};

// The environment can switch an unattended program run into scripted mode with a default answer.
bool ScriptedByEnvironment(int& answer)
{
    char value[16] = {};
    DWORD length = GetEnvironmentVariableA("QF_SCRIPTED_MESSAGEBOX", value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return false;
    answer = atoi(value);
    if (answer <= 0)
        answer = IDOK;
    return true;
}

// An unattended run that names a log file in QF_MESSAGEBOX_LOG gets every scripted box appended to it,
// so that its script can tell the boxes it expects from the others. It allocates nothing (the
// out-of-memory box uses it too).
void AppendToBoxLog(const char* line)
{
    char path[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("QF_MESSAGEBOX_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    ScriptState& state = State();
    {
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
        AppendToBoxLog(line.c_str());
        return answer;
    }
    return MessageBoxA(owner, text, caption, style);
}

int ShowOutOfMemoryBox(const char* text, UINT style)
{
    if (scriptedActive) {
        ++outOfMemoryBoxes;
        return scriptedDefault;
    }
    int answer = IDOK;
    if (ScriptedByEnvironment(answer)) {
        OutputDebugStringA("message box: out of memory\n");
        AppendToBoxLog("message box: out of memory\n");
        return answer;
    }
    return MessageBoxA(nullptr, text, nullptr, style);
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
    scriptedDefault = defaultAnswer;
    outOfMemoryBoxes = 0;
    scriptedActive = true;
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
    state.active = false;
    state.answers.clear();
    scriptedActive = false;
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

int OutOfMemoryBoxes()
{
    return outOfMemoryBoxes;
}

} // namespace MessageBoxScript
