// "構成比率設定": edits the name and the air, land and sea shares of one composition preset.
#pragma once
#include "dialog.h"
#include <cstdint>

class VRHCGame;

class VRHCCompositionRatioDialog : public qfCModalDialog {
public:
    VRHCCompositionRatioDialog(qfCWindow* parent, VRHCGame& game, int presetNumber);

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;
    // save: the shares must total 100; the preset then takes the name and the shares.
    int UpdateData(bool save) override;

    // The total the dialog shows: the three fields read as numbers, an empty field as 0.
    int ReadTotal() const;

private:
    void ShowTotal();

    VRHCGame& game;
    int presetNumber;
    uint8_t filling = 0;   // set while the dialog writes its own fields
};
