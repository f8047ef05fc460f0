// What the end of a game shows and does, decided without a window: the main window runs the steps
// in this order on the interface thread while the turn thread waits.
#pragma once
#include <string>

class VRHCGame;

struct GameEndPlan {
    bool waitForRestore = false;   // the window is minimised: nothing else happens yet
    std::string autosaveName;      // under the data root; empty in a mail game
    bool debriefing = false;
    bool resultWindow = false;
    bool registerMyUnits = false;  // a person's country lives on outside campaigns, mail and network games
    bool saveMailTurn = false;
    bool offerMailSend = false;    // some country still has a mail role
    bool postGameOver = false;     // no next campaign map: the game is cleared afterwards
};

GameEndPlan PlanGameEnd(const VRHCGame& game, bool minimised);
