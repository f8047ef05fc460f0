// The main window's small dialogs: the save prompt before a game ends, the explanation of a phase at
// its start, and a message with a caption and Yes/No or OK buttons sized to its text.
#pragma once
#include "dialog.h"
#include <string>

class VRHCGame;

// A prompt that a lost peer's notice answers within 100 ms, so that the network game can react.
class VRHCPeerAwarePrompt : public qfCModalDialog {
public:
    // closeAnswer: the result of WM_CLOSE, or -1 when the title bar's close is swallowed.
    VRHCPeerAwarePrompt(int templateId, qfCWindow* owner, VRHCGame& game, int cancelAnswer, int closeAnswer);
    int OnMessage(WindowMessageRecord& message) override;

protected:
    void StartPolling();
    void End(int answer);
    VRHCGame& game;

private:
    int cancelAnswer;
    int closeAnswer;
};

// "このゲームを保存しますか？": 6 (yes), 7 (no) or 2 (cancel). It cannot be closed from its title bar,
// and a lost peer's notice cancels it.
class VRHCSaveConfirmDialog : public VRHCPeerAwarePrompt {
public:
    VRHCSaveConfirmDialog(qfCWindow* owner, VRHCGame& game);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
};

// The current phase's caption and text; its check box turns the phase's notice off at once.
class VRHCPhaseNoticeDialog : public qfCModalDialog {
public:
    VRHCPhaseNoticeDialog(qfCWindow* owner, VRHCGame& game);
    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // Caption and text of a phase; empty for codes without a notice.
    static const char* PhaseCaption(int phase);
    static const char* PhaseText(int phase);
    // The Environment key that turns the phase's notice on (1) or off (0); null outside 0..6.
    static const char* PhaseKey(int phase);

private:
    VRHCGame& game;
    int phase;
};

// Result 1 for "はい" or "OK", 0 for "いいえ" and for closing; a lost peer's notice answers 0.
class VRHCCaptionedMessageDialog : public VRHCPeerAwarePrompt {
public:
    VRHCCaptionedMessageDialog(qfCWindow* owner, VRHCGame& game, const char* caption, const char* message,
                               bool yesNo);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // Width of the text line: 6 pixels a byte, at least 184 with Yes/No and 128 with OK only.
    static int TextWidth(size_t messageBytes, bool yesNo);

private:
    std::string caption;
    std::string text;
    bool yesNo;
};
