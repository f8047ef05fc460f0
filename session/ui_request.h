// The turn thread's side of a request to a window: post it, then wait until the handler sets the event.
#pragma once
#include <windows.h>

class qfCEvent;
class MainWindowServices;
class MapWindowServices;

// Posts message (carrying the event as the message defines) and waits without time-out for the
// handler to set the event. Returns false, without waiting, when there is no window to post to.
bool PostAndWait(MainWindowServices* window, UINT message, WPARAM wParam, LPARAM lParam, qfCEvent& event);
bool PostAndWait(MapWindowServices* window, UINT message, WPARAM wParam, LPARAM lParam, qfCEvent& event);
