// The network game's two small dialogs: what becomes of a lost player's side, and the wait for the
// answer to an alliance proposal.
#pragma once
#include "dialog.h"

class VRHCGame;

// "切断陣営の設定を選択してください。": 0 when the computer takes the side over ("COMP担当"), 1 when the
// side is destroyed ("滅亡"). Only a choice ends it.
class VRHCNetLineLostDialog : public qfCModalDialog {
public:
    explicit VRHCNetLineLostDialog(qfCWindow* parent);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;
};

// Waits until the asked participant's answer has arrived or its line is lost (result 1 either way).
class VRHCAllianceReplyWaitDialog : public qfCModalDialog {
public:
    VRHCAllianceReplyWaitDialog(qfCWindow* parent, VRHCGame& game, int slot);
    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    bool Settled();
    VRHCGame& game;
    int slot;
};
