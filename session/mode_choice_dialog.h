// The start-up question between the simple and the normal data set (dialog template 152).
#pragma once
#include "dialog.h"

class VRHCModeChoiceDialog : public qfCModalDialog {
public:
    VRHCModeChoiceDialog();

    int OnInitDialog() override;
    // WM_CLOSE is swallowed: the dialog ends only with a choice.
    int OnMessage(WindowMessageRecord& message) override;
    // 1059 (simple) and 1060 (normal) write Environment/SimpleMode and end the dialog.
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
};
