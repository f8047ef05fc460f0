// Application object: the process-level parts (construction, Init, module paths, random numbers).
#include "app.h"
#include "message_box.h"
#include "palette.h"
#include <cstdlib>
#include <new>

// Sets up and tears down the process-level state of the application object. Construction creates
// the lookup mutex, Init stores the start arguments, installs the out-of-memory handler and seeds
// rand, and destruction releases it all. Init has to come before LoadAccelerators, which loads
// from the instance stored there.
HANDLE windowLookupMutex = nullptr;

HANDLE CreateWindowLookupMutex()
{
    windowLookupMutex = CreateMutexA(nullptr, FALSE, "KQM_MUT_GETWIN");
    return windowLookupMutex;
}

void CloseWindowLookupMutex()
{
    if (windowLookupMutex) {
        CloseHandle(windowLookupMutex);
        windowLookupMutex = nullptr;
    }
}

qfCApp::qfCApp()
{
    CreateWindowLookupMutex();
    sharedPalette = nullptr;
}

qfCApp::~qfCApp()
{
    // The game goes first, while the palette and the mutex still exist for its destructor.
    DeleteGame();
    DeleteSharedPalette();
    CloseWindowLookupMutex();
}

void qfCApp::DeleteGame()
{
    delete game;
    game = nullptr;
}

namespace {

// Runs when operator new cannot allocate: retry repeats the allocation, cancel ends the process.
// Nothing on its way may allocate.
void OutOfMemoryHandler()
{
    int answer = ShowOutOfMemoryBox(
        "メモリが足りません。\nいくつかのアプリケーションを終了するか、\nこのプログラムの実行をキャンセルしてください。",
        MB_TASKMODAL | MB_RETRYCANCEL);
    // Returning makes operator new try the allocation again, so only a retry answer may fall
    // through.
    if (answer != IDRETRY)
        ExitProcess(static_cast<UINT>(-1));
}

} // namespace

void qfCApp::Init(HINSTANCE instanceHandle, HINSTANCE previous, char* line, int show)
{
    instance = instanceHandle;
    previousInstance = previous;
    commandLine = line;
    showCommand = show;
    game = nullptr;
    accelerators = nullptr;
    std::set_new_handler(OutOfMemoryHandler);
    SeedRandom();
}

void qfCApp::LoadAccelerators(const char* name)
{
    accelerators = LoadAcceleratorsA(instance, name);
}

void qfCApp::SetOverrideCursor(HCURSOR cursor)
{
    overrideCursor = cursor;
    SetCursor(cursor);
}

DWORD qfCApp::GetModulePath(std::string& path) const
{
    char buffer[MAX_PATH] = {};
    // Size MAX_PATH - 1 leaves the last zeroed byte untouched, so a truncated path is still
    // terminated.
    DWORD length = GetModuleFileNameA(instance, buffer, MAX_PATH - 1);
    path.assign(buffer);
    return length;
}

void qfCApp::GetModuleDirectory(std::string& directory) const
{
    std::string path;
    GetModulePath(path);
    char drive[3] = {};
    char folder[256] = {};
    // File name and extension are dropped: C:\Games\app.exe gives "C:" and "\Games\", so the
    // directory ends in a backslash.
    _splitpath_s(path.c_str(), drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
    directory.assign(drive);
    directory.append(folder);
}

void SeedRandom()
{
    srand(GetTickCount());
}

int RandomInRange(int low, int high)
{
    // In unsigned arithmetic: the widest ranges overflow an int.
    unsigned width = static_cast<unsigned>(high) - static_cast<unsigned>(low) + 1u;
    // The full int range wraps the width to 0, which the modulus below cannot take. An ordinary
    // case: 3 to 7 has width 5, and a rand() of 12 gives 3 + 2 = 5.
    if (width == 0)
        width = 65535;
    return static_cast<int>(static_cast<unsigned>(low) + static_cast<unsigned>(rand()) % width);
}
