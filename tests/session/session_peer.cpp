// A second program for the start-up tests. With the command line "restart" (how a mode switch starts
// the game again) it writes what it was started with to restart_seen.txt beside itself; with
// "hold <mutex> <event>" it holds the named mutex, sets the named event and waits to be ended.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string OwnFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

} // namespace

int main()
{
    const char* commandLine = GetCommandLineA();
    if (std::strcmp(commandLine, "restart") == 0) {
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        GetStartupInfoA(&startup);
        const std::string file = OwnFolder() + "restart_seen.txt";
        if (FILE* out = std::fopen(file.c_str(), "w")) {
            std::fprintf(out, "%s\n%lu %lu %lu %lu %lu\n", commandLine, startup.dwFlags, startup.dwX, startup.dwY,
                         startup.dwXSize, startup.dwYSize);
            std::fclose(out);
        }
        return 0;
    }
    char mutexName[128] = "", eventName[128] = "";
    if (std::sscanf(std::strstr(commandLine, "hold ") ? std::strstr(commandLine, "hold ") : "", "hold %127s %127s",
                    mutexName, eventName) == 2) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName);
        if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName)) {
            SetEvent(ready);
            CloseHandle(ready);
        }
        Sleep(30000);
        CloseHandle(mutex);
        return 0;
    }
    return 2;
}
