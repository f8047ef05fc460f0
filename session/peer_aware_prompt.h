// A small prompt of the main window that a lost peer's notice answers within 100 ms, so that the
// network game can react; the save prompt and the captioned message build on it.
#pragma once
#include "dialog.h"

class VRHCGame;

class VRHCPeerAwarePrompt : public qfCModalDialog {
public:
    // closeAnswer: the result of WM_CLOSE, or -1 when the title bar's close is swallowed.
    VRHCPeerAwarePrompt(int templateId, qfCWindow* owner, VRHCGame& game, int cancelAnswer, int closeAnswer);
    int OnMessage(WindowMessageRecord& message) override;

protected:
    void StartPolling();
    VRHCGame& game;

private:
    int cancelAnswer;
    int closeAnswer;
};
