// The windows and dialogs the game object reaches, each through the small interface its owner declares.
// The product attaches the real windows; console tests attach recording fakes. A game object never
// holds an empty entry: what is not attached is a do-nothing service (null_services.h).
#pragma once

class ModeQuestion;
class InterfaceGraphics;
class MainWindowServices;
class ComputerPlayer;
class SetupDialogs;
class NetworkLink;
class CombatDisplay;

struct GameServices {
    ModeQuestion* modeQuestion = nullptr;       // the start-up mode question (game/)
    InterfaceGraphics* graphics = nullptr;      // fonts and interface pictures (game/)
    MainWindowServices* mainWindow = nullptr;   // session/; the map window is reached through it
    ComputerPlayer* computerPlayer = nullptr;   // ai/
    SetupDialogs* setupDialogs = nullptr;       // editors/
    NetworkLink* network = nullptr;             // remote/
    CombatDisplay* combatDisplay = nullptr;     // animation/
};
