// The turn dialogs: the fill preview's arithmetic, the supply preselection, and the income, fill,
// supply and event dialogs run modally under Xvfb with the data set's pictures.
#include "event_notice_dialog.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "income_dialog.h"
#include "message_box.h"
#include "rule_option.h"
#include "troop_service_dialogs.h"
#include <gtest/gtest.h>

namespace {

// The borderless dialogs have no caption: the driver finds them by the empty title.
constexpr const char* NO_CAPTION = "";

// Sets only the target and the offered amounts. Whether repair or replenishment is wanted goes to
// ComputeFillPreview as separate flags, while the dialog test reads the record's accept fields
// after closing.
FillRequestRecord FillRequest(const FixtureTroop& troop, int replenish, int repair)
{
    FillRequestRecord request;
    request.country = troop.country;
    request.slot = troop.slot;
    request.replenishCount = replenish;
    request.repairAmount = repair;
    return request;
}

// A tank of four members at 10, 4, 7, 10 of 10, in a country with the given funds.
TroopRecord& DamagedTank(FixtureGame& fixture, uint32_t funds)
{
    TroopRecord& tank = fixture.Troop(FX_TANK);
    const uint8_t members[TROOP_MEMBERS] = {10, 4, 7, 10};
    // Array entries past the fourth are zero, so copying the whole array also empties the other
    // member slots; otherwise the previews would not count four members.
    std::copy(std::begin(members), std::end(members), tank.members);
    // A limit of 8 leaves room for the three replacements used below (4 + 3 = 7), so only the
    // funds can cut them.
    tank.memberLimit = 8;
    // This changes the weapon record, not the troop. With 10 as full strength the tank lacks 6 + 3
    // = 9 points.
    fixture.Weapon(tank.weaponId).memberDurability = 10;
    fixture.game.countryTables.countries[FX_TANK.country].funds = funds;
    return tank;
}

} // namespace

TEST(FillPreview, RepairSpreadsItsPointsInOrderAndReplenishmentStopsAtTheFunds)
{
    FixtureGame fixture;
    TroopRecord& tank = DamagedTank(fixture, 1000000);
    const WeaponRecord& weapon = fixture.Weapon(tank.weaponId);
    const CountryRecord& country = fixture.game.countryTables.countries[FX_TANK.country];
    // The repair price is the production cost for size 10, and each repaired point is a tenth of
    // it. A new member is priced with the troop's own unit size instead.
    const int repairUnit = ComputeProductionCost(weapon, country, 1, 10);
    const int memberCost = ComputeProductionCost(weapon, country, 1, tank.GetUnitSize(weapon));

    // Repair of 8 points: member 2 (4) reaches 10, member 3 (7) gets the last 2.
    FillPreview repair = ComputeFillPreview(fixture.game, FillRequest(FX_TANK, 3, 8), true, false);
    // Three replacements are requested, but the last flag is false, so the count stays at four.
    EXPECT_EQ(repair.memberCount, 4);
    EXPECT_EQ(repair.strengths[1], 10);
    // The 8 points are one short of the 9 missing: 6 go to member 2, and the last 2 lift member 3
    // from 7 to 9, not 10.
    EXPECT_EQ(repair.strengths[2], 9);
    // Multiplying before the integer division matters, since dividing the unit price first would
    // lose its remainder.
    EXPECT_EQ(repair.repairCost, repairUnit * 8 / 10);
    EXPECT_EQ(repair.memberLimit, 8);

    // Both: three full members follow the present ones.
    FillPreview both = ComputeFillPreview(fixture.game, FillRequest(FX_TANK, 3, 8), true, true);
    EXPECT_EQ(both.memberCount, 7);
    // Index 6 is the last of the three replacements; they join at full durability and take none of
    // the repair points.
    EXPECT_EQ(both.strengths[6], 10);
    EXPECT_EQ(both.totalCost, repair.repairCost + 3LL * memberCost);
    EXPECT_EQ(both.fundsLeft, 1000000 - both.totalCost);

    // Funds for exactly two members after the repair: only two are shown, within the funds.
    for (int spare : {0, memberCost - 1}) {
        // The repair is paid first and replacements come out of the rest. A spare of 0 tests the
        // exact fit; memberCost - 1 is the largest remainder that still cannot buy a third member.
        fixture.game.countryTables.countries[FX_TANK.country].funds = static_cast<uint32_t>(repair.repairCost + 2 * memberCost + spare);
        FillPreview poor = ComputeFillPreview(fixture.game, FillRequest(FX_TANK, 3, 8), true, true);
        EXPECT_EQ(poor.replenishCount, 2) << spare;
        EXPECT_EQ(poor.fundsLeft, spare);
    }
    // No funds at all: no member, never a negative count.
    fixture.game.countryTables.countries[FX_TANK.country].funds = 0;
    // The repair cost alone uses up the empty funds, so the number of affordable members has to
    // stop at zero.
    EXPECT_EQ(ComputeFillPreview(fixture.game, FillRequest(FX_TANK, 3, 8), true, true).replenishCount, 0);

    // Members all at full strength: repair changes nothing.
    std::fill(std::begin(tank.members), std::begin(tank.members) + 4, uint8_t{10});
    FillPreview full = ComputeFillPreview(fixture.game, FillRequest(FX_TANK, 0, 5), true, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(full.strengths[i], 10);

    // An unknown troop previews nothing.
    EXPECT_EQ(ComputeFillPreview(fixture.game, FillRequest({7, 999}, 3, 8), true, true).memberCount, 0);
}

TEST(SupplyChoice, ThePreselectionTakesWhatTheFundsPayFor)
{
    // The first two flags are the expected preselection; the last three tell which buttons stay
    // enabled at those funds.
    struct Case {
        int64_t funds;
        bool fuel;
        bool ammunition;
        bool fuelButton, ammunitionButton, bothButton;
    } cases[] = {
        {150, true, true, true, true, true},    // fuel 50 + ammunition 100
        {149, true, false, true, true, false},  // fuel alone affordable, not both: 1007 disabled
        {100, true, false, true, true, false},
        {99, true, false, true, false, false},
        {49, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SupplyRequestRecord request;
        request.fuelNeeded = 1;
        request.fuelOffered = 1;
        request.fuelCost = 50;
        // The values are needed, cost, offered and chosen. The two offered parts cost 60 + 40 =
        // 100, which is the ammunition price in the table above.
        request.parts[SP_COMBAT] = {1, 60, 1, 0};
        request.parts[SP_SUPPLIES] = {1, 40, 1, 0};
        request.parts[SP_ENGINEERING] = {1, 999, 0, 0};   // needed, not offered: never chosen
        // Fuel has priority: at 149 either choice is affordable alone, yet fuel is taken and
        // ammunition is left out because both need 150.
        PreselectSupply(request, c.funds);
        EXPECT_EQ(request.fuelChosen != 0, c.fuel) << c.funds;
        EXPECT_EQ(AnyAmmunitionChosen(request), c.ammunition) << c.funds;
        EXPECT_EQ(request.parts[SP_ENGINEERING].chosen, 0);
        // The buttons follow the funds, not the current choice. At 149 ammunition is not chosen,
        // but its button is enabled because 100 is within the funds; at 99 it is disabled.
        const SupplyButtons buttons = GetSupplyButtons(request, c.funds);
        EXPECT_EQ(buttons.fuelEnabled, c.fuelButton) << c.funds;
        EXPECT_EQ(buttons.ammunitionEnabled, c.ammunitionButton) << c.funds;
        EXPECT_EQ(buttons.bothEnabled, c.bothButton) << c.funds;
        // The sum counts chosen parts only, so the 999 of the part that is not offered never
        // appears in it.
        EXPECT_EQ(ChosenSupplyCost(request), (c.fuel ? 50 : 0) + (c.ammunition ? 100 : 0));
    }
}

TEST(IncomeDialog, TheRateAndTheFundsColourFollowTheRulesAndTheCap)
{
    char text[16];
    VRHCIncomeDialog::FormatRate(text, false, 120);
    EXPECT_STREQ(text, "--");
    // The flag decides whether a rate is shown at all; the same 120 gave dashes with the flag
    // false.
    VRHCIncomeDialog::FormatRate(text, true, 120);
    EXPECT_STREQ(text, "120%");
    // Funds equal to the cap already take the cap colour; one less is still white.
    EXPECT_EQ(VRHCIncomeDialog::FundsColour(5000, 5000), INCOME_FUNDS_AT_CAP_COLOUR);
    EXPECT_EQ(VRHCIncomeDialog::FundsColour(4999, 5000), RGB(255, 255, 255));
}

TEST(IncomeDialog, ShowsItsPictureAndClosesWithOkOrARightClick)
{
    FixtureGame fixture;
    fixture.game.turn.state.currentCountry = 0;
    fixture.game.countryTables.countries[0].funds = 12345;
    // Starting from 1 makes both changes visible: the dialog must switch map input off while open
    // and restore it on closing.
    fixture.game.view.inputEnabled = 1;
    struct Case {
        bool rightClick;
        int result;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        // Both colours start equal, and the input flag starts at 1, so the checks fail if the
        // callback never runs.
        COLORREF frame = CLR_INVALID;
        COLORREF face = CLR_INVALID;
        uint8_t mapInputWhileOpen = 1;
        // ShowModal returns only once the dialog is closed, so the driver must exist before it and
        // its callback must end by closing the dialog. The captured locals are read afterwards.
        DialogDriver driver(NO_CAPTION, [&](HWND dialog) {
            // Leaves the dialog time to paint before its pixels are read.
            Sleep(200);
            frame = ScreenPixel(dialog, 0, 0);
            face = ScreenPixel(dialog, 100, 150);
            mapInputWhileOpen = fixture.game.view.inputEnabled;
            RECT client{};
            GetClientRect(dialog, &client);
            EXPECT_EQ(client.right, INCOME_DIALOG_WIDTH);
            EXPECT_EQ(client.bottom, INCOME_DIALOG_HEIGHT);
            if (!c.rightClick)
                SaveWindowPicture(dialog, ExecutableFolder() + "income_dialog.bmp");
            if (c.rightClick)
                PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
            else
                ClickDialogButton(dialog, 1000);
        });
        VRHCIncomeDialog dialog(nullptr, fixture.game, 300);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_EQ(dialog.GetResult(), c.result);
        EXPECT_EQ(mapInputWhileOpen, 0);
        // The picture's frame and face, not a blank window.
        EXPECT_NE(frame, face);
        EXPECT_NE(face, RGB(255, 255, 255));
        EXPECT_NE(face, RGB(0, 0, 0));
    }
    EXPECT_EQ(fixture.game.view.inputEnabled, 1);
}

TEST(FillDialog, PreselectsWhatIsOfferedAndCancelClearsTheChoice)
{
    FixtureGame fixture;
    DamagedTank(fixture, 100000);
    // The first two numbers are the offered amounts. The chosen flags are expected after closing,
    // the enabled flags before any button is pressed.
    struct Case {
        int replenish, repair;
        int button;   // 0: closed by WM_CLOSE
        bool repairChosen, replenishChosen;
        bool repairEnabled, replenishEnabled, bothEnabled;
    } cases[] = {
        {0, 5, TSC_OK, true, false, true, false, false},   // repair only: 1003 and 1004 disabled
        {3, 5, TSC_REPLENISH, false, true, true, true, true},
        {3, 5, TSC_CANCEL, false, false, true, true, true},
        {3, 5, 0, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        FillRequestRecord request = FillRequest(FX_TANK, c.replenish, c.repair);
        bool enabled[3] = {};
        DialogDriver driver(NO_CAPTION, [&](HWND dialog) {
            Sleep(100);
            // The states are read before any click, so they show how the dialog opened.
            enabled[0] = IsWindowEnabled(GetDlgItem(dialog, TSC_REPAIR));
            enabled[1] = IsWindowEnabled(GetDlgItem(dialog, TSC_REPLENISH));
            enabled[2] = IsWindowEnabled(GetDlgItem(dialog, TSC_REPAIR_AND_REPLENISH));
            if (c.button == TSC_REPLENISH)
                SaveWindowPicture(dialog, ExecutableFolder() + "fill_dialog.bmp");
            // Closing by message takes the same path as cancel in its outcome: both choices end
            // cleared. Returning here avoids clicking a dialog that is already closing.
            if (c.button == 0) {
                PostMessageA(dialog, WM_CLOSE, 0, 0);
                return;
            }
            // A choice button only changes the selection; OK is still needed to close. TSC_OK
            // alone therefore tests the preselection as it stands.
            if (c.button != TSC_OK && c.button != TSC_CANCEL) {
                ClickDialogButton(dialog, c.button);
                Sleep(50);
            }
            ClickDialogButton(dialog, c.button == TSC_CANCEL ? TSC_CANCEL : TSC_OK);
        });
        VRHCFillTroopDialog dialog(nullptr, fixture.game, request);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        // The dialog works on the caller's request, so its accept fields hold the outcome once
        // ShowModal returns.
        EXPECT_EQ(request.acceptRepair != 0, c.repairChosen) << c.button;
        EXPECT_EQ(request.acceptReplenish != 0, c.replenishChosen) << c.button;
        EXPECT_EQ(enabled[0], c.repairEnabled);
        EXPECT_EQ(enabled[1], c.replenishEnabled);
        EXPECT_EQ(enabled[2], c.bothEnabled);
    }
}

TEST(SupplyDialog, ButtonsChooseThePartsAndCancelClearsThem)
{
    FixtureGame fixture;
    // The funds cover fuel and the combat part together (50 + 60 = 110), so no choice is ruled out
    // by price.
    fixture.game.countryTables.countries[FX_TANK.country].funds = 1000;
    struct Case {
        int button;
        bool fuel, ammunition;
    } cases[] = {{TSC_FUEL, true, false}, {TSC_AMMUNITION, false, true}, {TSC_FUEL_AND_AMMUNITION, true, true},
                 {TSC_CANCEL, false, false}};
    for (const Case& c : cases) {
        SupplyRequestRecord request;
        request.country = FX_TANK.country;
        request.slot = FX_TANK.slot;
        request.fuelNeeded = request.fuelOffered = 1;
        request.fuelCost = 50;
        // This is the only part offered, so its chosen field alone stands for the ammunition
        // choice.
        request.parts[SP_COMBAT] = {1, 60, 1, 0};
        DialogDriver driver(NO_CAPTION, [&](HWND dialog) {
            Sleep(100);
            if (c.button != TSC_CANCEL) {
                ClickDialogButton(dialog, c.button);
                Sleep(50);
                ClickDialogButton(dialog, TSC_OK);
            } else {
                ClickDialogButton(dialog, TSC_CANCEL);
            }
        });
        VRHCSupplyConfirmDialog dialog(nullptr, fixture.game, request);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_EQ(request.fuelChosen != 0, c.fuel) << c.button;
        EXPECT_EQ(request.parts[SP_COMBAT].chosen != 0, c.ammunition) << c.button;
    }
}

TEST(EventNotice, KindsNameTheirTextsAndTheNoticeClosesAfterItsTime)
{
    EXPECT_STREQ(VRHCEventDialog::Layout(0).line1, "燃料切れで墜落しました。");
    EXPECT_EQ(VRHCEventDialog::Layout(1).right, 258);
    EXPECT_FALSE(VRHCEventDialog::Layout(13).troopKind);
    EXPECT_EQ(VRHCEventDialog::Layout(16).x1, 46);
    // Kinds on either side of the known range, 17 and -1, give a layout without text instead of
    // reading outside the table.
    EXPECT_EQ(VRHCEventDialog::Layout(17).line1, nullptr);
    EXPECT_EQ(VRHCEventDialog::Layout(-1).line1, nullptr);

    FixtureGame fixture;
    for (int kind : {6, 13, 40}) {
        const DWORD start = GetTickCount();
        // Kind 13 is not a troop kind, so its last argument is a plain 1 rather than a troop slot.
        VRHCEventDialog notice(nullptr, fixture.game, kind, 0, kind == 13 ? 1 : FX_TANK.slot);
        // No driver presses anything here: the notice has to close itself, or ShowModal would
        // never return.
        notice.ShowModal();
        // The unsigned subtraction stays correct even if the tick counter wraps during the notice.
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(notice.GetResult(), 1) << kind;
        EXPECT_GE(elapsed, 2900u) << kind;
        EXPECT_LT(elapsed, 6000u) << kind;
    }
}
