// Program entry: the application object exists already; initialise it and run.
#include "app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    theApp.Init(instance, previousInstance, commandLine, showCommand);
    theApp.Run();
    return theApp.exitCode;
}
