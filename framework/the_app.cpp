// The application object itself, constructed before WinMain runs.
#include "app.h"

qfCApp theApp;
