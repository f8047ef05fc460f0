// The save prompt before a game is ended.
#pragma once
#include "peer_aware_prompt.h"

// "このゲームを保存しますか？": 6 (yes), 7 (no) or 2 (cancel). It cannot be closed from its title bar,
// and a lost peer's notice cancels it.
class VRHCSaveConfirmDialog : public VRHCPeerAwarePrompt {
public:
    VRHCSaveConfirmDialog(qfCWindow* owner, VRHCGame& game);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
};
