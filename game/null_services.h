// The do-nothing services a game object starts with: every seam answers as if its window, dialog,
// thread or peer were not there, so callers never test a service for null.
#pragma once
#include "services.h"

class MapWindowServices;
class TurnThreadFactory;

// Fills every empty entry with its do-nothing service; an empty graphics entry takes fallback.
void FillNullServices(GameServices& services, InterfaceGraphics& fallbackGraphics);

// What a main window answers when there is no map window.
MapWindowServices& NoMapWindow();
// Makes no thread: a prepared game without a turn engine runs none.
TurnThreadFactory& NoTurnThreadFactory();
