// The income dialog: the income of the turn, the funds after it and the market rate of the current
// country, on income.bmp.
#pragma once
#include "picture_dialog.h"

class VRHCGame;

inline constexpr int INCOME_DIALOG_WIDTH = 264;
inline constexpr int INCOME_DIALOG_HEIGHT = 168;
// The funds are drawn in this colour once they have reached the country's cap.
inline constexpr COLORREF INCOME_FUNDS_AT_CAP_COLOUR = 0x02F0C800;

class VRHCIncomeDialog : public VRHCPictureDialog {
public:
    // The map input is off while the dialog exists.
    VRHCIncomeDialog(qfCWindow* parent, VRHCGame& game, int income);
    ~VRHCIncomeDialog() override;

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // The colour of the funds and the rate's text ("--" without the market rule).
    static COLORREF FundsColour(uint32_t funds, int32_t cap);
    static void FormatRate(char (&text)[16], bool marketRule, int rate);

protected:
    void OnRightClick() override { End(0); }

private:
    VRHCGame& game;
    int income;
    uint8_t savedMapInput;
};
