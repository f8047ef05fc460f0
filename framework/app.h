// The one application object: instance, command line, game object, main window, modeless dialogs.
#pragma once
#include <windows.h>
#include <string>

#undef LoadAccelerators   // the member below, not the ANSI/wide macro

class VRHCGameBase;
class qfCWindow;
class qfCDialog;

class qfCApp {
public:
    qfCApp();
    ~qfCApp();
    qfCApp(const qfCApp&) = delete;
    qfCApp& operator=(const qfCApp&) = delete;

    void Init(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
    void Run();            // start-up checks, game object, main window, loop (session side)
    void MessageLoop();    // window side
    void AddModelessDialog(qfCDialog* dialog);
    void RemoveModelessDialog(qfCDialog* dialog);
    void LoadAccelerators(const char* name);
    void SetOverrideCursor(HCURSOR cursor);
    DWORD GetModulePath(std::string& path) const;
    void GetModuleDirectory(std::string& directory) const;
    void DeleteGame();

    HINSTANCE instance = nullptr;
    char* commandLine = nullptr;
    HINSTANCE previousInstance = nullptr;
    int showCommand = 0;
    int exitCode = 0;
    qfCDialog* modelessDialogs = nullptr;
    VRHCGameBase* game = nullptr;
    HCURSOR overrideCursor = nullptr;
    HACCEL accelerators = nullptr;
    qfCWindow* mainWindow = nullptr;
};

// The process-wide application object; it exists before WinMain and is destroyed after it returns.
extern qfCApp theApp;

// The polymorphic base of the game object, so that the framework can delete it without knowing it.
class VRHCGameBase {
public:
    virtual ~VRHCGameBase() = default;
};

void SeedRandom();
int RandomInRange(int low, int high);

// Handle of the window-lookup mutex "KQM_MUT_GETWIN"; lets worker threads turn a handle into its object.
extern HANDLE windowLookupMutex;
HANDLE CreateWindowLookupMutex();
void CloseWindowLookupMutex();

// Main window handle used as default owner of boxes; null while there is no main window.
HWND GetMainWindowHandle();
