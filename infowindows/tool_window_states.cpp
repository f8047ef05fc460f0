/*
 * Decides which tool window buttons are shown and enabled, which request ends a phase and which
 * pixels form the window's shape. The tool window gathers the game state, passes it in as plain
 * values and applies the answers. Nothing is stored between calls, so their order does not matter.
 */
#include "tool_window_states.h"
#include "tool_window_messages.h"

ToolPhaseButtons ComputeToolPhaseButtons(bool waitingForPlayer, bool actionPhase, bool productionRule)
{
    ToolPhaseButtons buttons;
    if (!waitingForPlayer) {
        buttons.endProductionShown = true;
        return buttons;
    }
    buttons.nextEnabled = true;
    if (actionPhase && productionRule) {
        buttons.endActionShown = buttons.endActionEnabled = true;
    } else {
        buttons.endProductionShown = buttons.endProductionEnabled = true;
    }
    return buttons;
}

bool ComputeToolInfoButtonsEnabled(const ToolInfoInputs& inputs)
{
    // Outside a network game a pending abort keeps the buttons enabled even when no player is
    // awaited.
    if (!inputs.networkGame)
        return inputs.waitingForPlayer || inputs.abortPending;
    if (inputs.currentCountryIsPerson)
        return true;
    return inputs.participantFlag && inputs.abortPending;
}

unsigned ToolEndPhaseRequest(bool productionRule)
{
    return productionRule ? UM_MAIN_END_PRODUCTION_PHASE : UM_MAIN_END_ACTION_PHASE;
}

bool IsToolShapePixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= TOOL_CLIENT_WIDTH || y >= TOOL_CLIENT_HEIGHT)
        return false;
    if (x < 168 && y < 216)
        return true;
    const bool rightBand = x >= 168 && y >= 8 && y <= 215;
    const bool bottomBand = y >= 216 && x >= 8;
    // Takes every second pixel like a chessboard: x + y = 176 is in, 177 is out.
    return (rightBand || bottomBand) && (x + y) % 2 == 0;
}
