// Program entry: the application object exists already; initialise it and run.
#include "app.h"
#include "game_file_commands.h"
#include "setup_dialog_windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    static EditorSetupDialogs setupDialogs;
    UseProgramSetupDialogs(&setupDialogs);
    theApp.Init(instance, previousInstance, commandLine, showCommand);
    theApp.Run();
    return theApp.exitCode;
}
