// A message with a caption and Yes/No or OK buttons sized to its text (used for diplomacy).
#pragma once
#include "peer_aware_prompt.h"
#include <string>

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
