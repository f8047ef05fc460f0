// The income dialog's texts and its OK button.
#include "income_dialog.h"
#include "data_path.h"
#include "game.h"
#include "resource.h"
#include "rule_option.h"
#include "skin_button.h"
#include <cstdio>
#include <string>

namespace {
// Shows the current country's income, funds and market rate as text drawn over a picture, and
// waits for OK. The constructor blocks map input and loads the picture, OnInitDialog draws the
// figures and adds the button, and the destructor puts the input flag back.
constexpr int INCOME_OK = 1000;
}

// The initialiser list saves the input flag before the body clears it.
VRHCIncomeDialog::VRHCIncomeDialog(qfCWindow* parent, VRHCGame& game, int income)
    : VRHCPictureDialog(IDD_PICTURE_POPUP, parent), game(game), income(income), savedMapInput(game.view.inputEnabled)
{
    game.view.inputEnabled = 0;
    dragsByFace = true;
    std::string path;
    BuildDataPath(path, "income.bmp", DF_BMP);
    LoadPicture(path.c_str(), RECT{0, 0, INCOME_DIALOG_WIDTH, INCOME_DIALOG_HEIGHT}, false);
}

VRHCIncomeDialog::~VRHCIncomeDialog()
{
    game.view.inputEnabled = savedMapInput;
}

// Both values are compared as 64-bit signed numbers. In 32 bits the cap would turn unsigned, and a
// cap of -1 would become 4294967295.
COLORREF VRHCIncomeDialog::FundsColour(uint32_t funds, int32_t cap)
{
    return static_cast<int64_t>(funds) >= cap ? INCOME_FUNDS_AT_CAP_COLOUR : RGB(255, 255, 255);
}

// With the market rule on, 37 becomes "37%"; with it off the rate has no meaning and two dashes
// stand in its place.
void VRHCIncomeDialog::FormatRate(char (&text)[16], bool marketRule, int rate)
{
    if (marketRule)
        std::snprintf(text, sizeof(text), "%d%%", rate);
    else
        std::snprintf(text, sizeof(text), "--");
}

int VRHCIncomeDialog::OnInitDialog()
{
    PlaceOverParent(INCOME_DIALOG_WIDTH, INCOME_DIALOG_HEIGHT, false);
    const int country = game.turn.state.currentCountry;
    if (country < COUNTRY_COUNT) {
        const CountryRecord& record = game.countryTables.countries[country];
        HFONT font = game.GetFont(6);
        const UINT format = DT_RIGHT | DT_SINGLELINE;
        char text[16];
        std::snprintf(text, sizeof(text), "%d", income);
        DrawPictureText(text, RECT{216, 12, 252, 24}, font, RGB(255, 255, 255), format);
        std::snprintf(text, sizeof(text), "%u", record.funds);
        DrawPictureText(text, RECT{192, 36, 252, 48}, font, FundsColour(record.funds, record.fundsCap), format);
        FormatRate(text, game.GetRuleOption(RO_MARKET) != 0, record.marketRate);
        DrawPictureText(text, RECT{228, 60, 252, 72}, font, RGB(255, 255, 255), format);
    }
    // Created outside the country test, so the dialog can be closed even when no figures were
    // drawn.
    new VRHCIncomeButton(this, 0, INCOME_OK, 144, 128);
    return 0;
}

int VRHCIncomeDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == INCOME_OK || id == IDOK) {
        End(1);
        return 1;
    }
    // Reported as handled without calling End, so Escape does not close the dialog.
    if (id == IDCANCEL)
        return 1;
    return 0;
}
