// The tool window's button state tables: which phase buttons show and take clicks, whether the
// information-window buttons take clicks, and the window's shape. Pure functions of the game's state.
#pragma once

// The end-of-phase pair (1015 ends the action phase, 1016 the production phase) and the next-troop and
// next-building buttons.
struct ToolPhaseButtons {
    bool endActionShown = false;
    bool endActionEnabled = false;
    bool endProductionShown = false;
    bool endProductionEnabled = false;
    bool nextEnabled = false;
};
// waitingForPlayer: the game waits for the local player's action or production phase.
ToolPhaseButtons ComputeToolPhaseButtons(bool waitingForPlayer, bool actionPhase, bool productionRule);

struct ToolInfoInputs {
    bool waitingForPlayer = false;
    bool abortPending = false;           // a remote game's abort request waits for an answer
    bool networkGame = false;
    bool currentCountryIsPerson = false; // current country 0..7 controlled by a person
    bool participantFlag = false;        // the network participant table's flag: this machine hosts
};
bool ComputeToolInfoButtonsEnabled(const ToolInfoInputs& inputs);

// The message a click on the end-of-production-phase button (1016) posts: without the production rule
// it ends the action phase.
unsigned ToolEndPhaseRequest(bool productionRule);

// The window's shape: the body plus a chequered shadow 8 pixels wide along the right and bottom.
inline constexpr int TOOL_CLIENT_WIDTH = 176;
inline constexpr int TOOL_CLIENT_HEIGHT = 224;
bool IsToolShapePixel(int x, int y);
