// The fill dialog and the supply confirmation: their pictures, preview, buttons and choices.
#include "troop_service_dialogs.h"
#include "data_path.h"
#include "game.h"
#include "interface_graphics.h"
#include "resource.h"
#include "skin_button.h"
#include <cstdio>
#include <string>

namespace {

// Shows the two service dialogs and writes the player's choice straight into the caller's request.
// The shared base class handles the buttons and ends with 1 for OK or 0 for cancel, while each
// dialog supplies Choose and ClearChoice. A constructor sets the first choice, OnInitDialog draws
// it and creates the buttons, and each later choice redraws the numbers and the pushed states from
// the request. The arithmetic comes from ComputeFillPreview and the supply functions, so the
// drawing keeps no totals of its own.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr int SMALL_FONT = 6;   // the game's 12-pixel font
// Side in pixels of one cell in the category icon sheet.
constexpr int ICON_CELL = 16;

std::string BmpPath(const char* fileName)
{
    std::string path;
    BuildDataPath(path, fileName, DF_BMP);
    return path;
}

} // namespace

// ---- shared ----

VRHCTroopServiceDialog::VRHCTroopServiceDialog(qfCWindow* parent, VRHCGame& game, const char* pictureFile,
                                               int pictureHeight)
    : VRHCPictureDialog(IDD_PICTURE_POPUP, parent), game(game), pictureHeight(pictureHeight),
      savedMapInput(game.view.inputEnabled)
{
    // The old value was saved in the initializer list, before this line overwrites it.
    game.view.inputEnabled = 0;
    dragsByFace = true;
    LoadPicture(BmpPath(pictureFile).c_str(), RECT{0, 0, FILL_DIALOG_WIDTH, pictureHeight}, true);
}

VRHCTroopServiceDialog::~VRHCTroopServiceDialog()
{
    // Puts back the saved value instead of 1, so input that was already off before the dialog
    // stays off.
    game.view.inputEnabled = savedMapInput;
}

void VRHCTroopServiceDialog::DrawText(const char* text, const RECT& box, UINT format)
{
    DrawPictureText(text, box, game.GetFont(SMALL_FONT), WHITE, format | DT_SINGLELINE);
}

void VRHCTroopServiceDialog::DrawTroopHeader(int country, int slot, int iconY, int troopNameY, int weaponNameY)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop)
        return;
    DrawOnPicture([&](qfCDC& dc) { game.DrawUnitIcon(dc, 12, iconY, country, troop->weaponId, false); });
    // The name field may fill all its bytes without a terminator. The precision stops the read at
    // the field's end, and the extra byte holds the terminator.
    char name[sizeof(troop->name) + 1];
    std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(troop->name)), troop->name);
    DrawText(name, RECT{84, troopNameY, 276, troopNameY + 12}, DT_LEFT);
    if (const WeaponRecord* weapon = game.GetWeapon(troop->weaponId)) {
        char weaponName[sizeof(weapon->name) + 1];
        std::snprintf(weaponName, sizeof(weaponName), "%.*s", static_cast<int>(sizeof(weapon->name)), weapon->name);
        DrawText(weaponName, RECT{84, weaponNameY, 276, weaponNameY + 12}, DT_LEFT);
    }
}

void VRHCTroopServiceDialog::SetPushed(VRHCSkinButton* button, bool pushed)
{
    if (!button)
        return;
    button->alwaysPushed = pushed ? 1 : 0;
    // Changing the flag alone draws nothing; the button shows its new state at the repaint this
    // requests.
    InvalidateRect(button->GetHandle(), nullptr, FALSE);
}

void VRHCTroopServiceDialog::Enable(VRHCSkinButton* button, bool enable)
{
    if (button)
        EnableWindow(button->GetHandle(), enable ? TRUE : FALSE);
}

void VRHCTroopServiceDialog::OnRightClick()
{
    // The request belongs to the caller, so the choice is cleared before the dialog ends;
    // otherwise a cancelled dialog would leave its last choice there.
    ClearChoice();
    End(0);
}

int VRHCTroopServiceDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case TSC_OK:
    // Enter and Esc reach a dialog as IDOK and IDCANCEL, so they act like the two picture buttons.
    // OK leaves the request as the last choice set it.
    case IDOK:
        End(1);
        return 1;
    case TSC_CANCEL:
    case IDCANCEL:
        ClearChoice();
        End(0);
        return 1;
    case TSC_REPAIR:
    case TSC_REPLENISH:
    case TSC_REPAIR_AND_REPLENISH:
    case TSC_FUEL:
    case TSC_AMMUNITION:
    case TSC_FUEL_AND_AMMUNITION:
        // A choice only updates the request and the picture; the dialog stays open until OK or
        // cancel.
        Choose(id);
        return 1;
    default:
        return 0;
    }
}

// ---- fill ----

VRHCFillTroopDialog::VRHCFillTroopDialog(qfCWindow* parent, VRHCGame& game, FillRequestRecord& request)
    : VRHCTroopServiceDialog(parent, game, "filltroop.bmp", FILL_DIALOG_HEIGHT), request(request)
{
    // Set before OnInitDialog, whose preview and pushed buttons read these flags.
    request.acceptRepair = request.repairAmount > 0 ? 1 : 0;
    request.acceptReplenish = request.replenishCount > 0 ? 1 : 0;
}

void VRHCFillTroopDialog::DrawMembers(const int* strengths, int count, int top)
{
    const TroopRecord* troop = game.GetTroop(request.country, request.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY);
    const int column = weapon ? weapon->GetWeaponTypeWithForm(true) : 0;
    for (int i = 0; i < count && i < TROOP_MEMBERS; ++i) {
        // Five members a row, 40 pixels apart, rows 24 apart: member index 7 stands at x = 84 + 2
        // * 40 = 164 and y = top + 24.
        const int x = 84 + (i % 5) * 40;
        const int y = top + (i / 5) * 24;
        // The weapon's type picks the sheet's column and the country its row, starting at row 1
        // for country 0. Without the sheet the strengths are still drawn.
        if (icons && !icons->IsEmpty())
            CopyOntoPicture(icons->GetHandle(),
                            RECT{column * ICON_CELL, (request.country + 1) * ICON_CELL, (column + 1) * ICON_CELL,
                                 (request.country + 2) * ICON_CELL},
                            x, y);
        char text[8];
        std::snprintf(text, sizeof(text), "%2d", strengths[i]);
        DrawText(text, RECT{x + 20, y + 4, x + 32, y + 16}, DT_LEFT);
    }
}

int VRHCFillTroopDialog::OnInitDialog()
{
    PlaceOverParent(FILL_DIALOG_WIDTH, FILL_DIALOG_HEIGHT, true);
    DrawTroopHeader(request.country, request.slot, 14, 12, 32);
    // With both services off the preview is the troop as it stands now, which fills the upper row
    // of the picture.
    const FillPreview now = ComputeFillPreview(game, request, false, false);
    char text[16];
    std::snprintf(text, sizeof(text), "%2d/%2d", now.memberCount, now.memberLimit);
    DrawText(text, RECT{40, 56, 70, 68}, DT_RIGHT);
    DrawMembers(now.strengths, now.memberCount, 52);
    DrawPreview();
    repairButton = new VRHCFillTroopButton72(this, 0, TSC_REPAIR, 16, 192);
    replenishButton = new VRHCFillTroopButton72(this, 1, TSC_REPLENISH, 96, 192);
    bothButton = new VRHCFillTroopButton96(this, 0, TSC_REPAIR_AND_REPLENISH, 176, 192);
    // OK and cancel need no pointer, since their state never changes here.
    new VRHCFillTroopButton104(this, 0, TSC_OK, 24, 230);
    new VRHCFillTroopButton104(this, 1, TSC_CANCEL, 160, 230);
    // Enabled by what the request offers, not by the funds; a lack of funds shows in the preview
    // as fewer new members.
    Enable(repairButton, request.repairAmount > 0);
    Enable(replenishButton, request.replenishCount > 0);
    Enable(bothButton, request.repairAmount > 0 && request.replenishCount > 0);
    UpdateChoiceButtons();
    return 0;
}

void VRHCFillTroopDialog::DrawPreview()
{
    // Covers everything drawn below, from the counts at x 40 to the last column's strength, which
    // ends at 84 + 4 * 40 + 32 = 276. Restoring it first keeps the old numbers from showing
    // through the new ones.
    const RECT area{40, 116, 276, 180};
    RestoreFromClean(area);
    const FillPreview preview = ComputeFillPreview(game, request, request.acceptRepair != 0, request.acceptReplenish != 0);
    DrawMembers(preview.strengths, preview.memberCount, 116);
    char text[24];
    std::snprintf(text, sizeof(text), "%2d/%2d", preview.memberCount, preview.memberLimit);
    DrawText(text, RECT{40, 120, 70, 132}, DT_RIGHT);
    std::snprintf(text, sizeof(text), "%6lld", static_cast<long long>(preview.totalCost));
    DrawText(text, RECT{40, 168, 76, 180}, DT_RIGHT);
    std::snprintf(text, sizeof(text), "%9lld", static_cast<long long>(preview.fundsLeft));
    DrawText(text, RECT{184, 168, 238, 180}, DT_RIGHT);
    Repaint(&area);
}

void VRHCFillTroopDialog::UpdateChoiceButtons()
{
    // At most one of the three is pushed: with both services accepted only the combined button is,
    // and with none accepted all three are up.
    SetPushed(repairButton, request.acceptRepair && !request.acceptReplenish);
    SetPushed(replenishButton, request.acceptReplenish && !request.acceptRepair);
    SetPushed(bothButton, request.acceptRepair && request.acceptReplenish);
}

void VRHCFillTroopDialog::Choose(int id)
{
    if (id == TSC_REPAIR) {
        request.acceptRepair = 1;
        request.acceptReplenish = 0;
    } else if (id == TSC_REPLENISH) {
        request.acceptRepair = 0;
        request.acceptReplenish = 1;
    } else if (id == TSC_REPAIR_AND_REPLENISH) {
        request.acceptRepair = 1;
        request.acceptReplenish = 1;
    } else {
        // Ids of the supply dialog change nothing and cause no redraw.
        return;
    }
    DrawPreview();
    UpdateChoiceButtons();
}

void VRHCFillTroopDialog::ClearChoice()
{
    // No redraw is needed, as the base class ends the dialog right after this call.
    request.acceptRepair = 0;
    request.acceptReplenish = 0;
}

// ---- supply ----

VRHCSupplyConfirmDialog::VRHCSupplyConfirmDialog(qfCWindow* parent, VRHCGame& game, SupplyRequestRecord& request)
    : VRHCTroopServiceDialog(parent, game, "supplytroop.bmp", SUPPLY_DIALOG_HEIGHT), request(request)
{
    PreselectSupply(request, Funds());
}

int64_t VRHCSupplyConfirmDialog::Funds() const
{
    // An index outside the country table counts as no funds, so any supply with a cost cannot be
    // chosen.
    return request.country >= 0 && request.country < COUNTRY_COUNT ? game.countryTables.countries[request.country].funds : 0;
}

int VRHCSupplyConfirmDialog::OnInitDialog()
{
    PlaceOverParent(SUPPLY_DIALOG_WIDTH, SUPPLY_DIALOG_HEIGHT, true);
    DrawTroopHeader(request.country, request.slot, 20, 16, 40);
    DrawCost();
    fuelButton = new VRHCSupplyTroopButton72(this, 0, TSC_FUEL, 16, 88);
    ammunitionButton = new VRHCSupplyTroopButton72(this, 1, TSC_AMMUNITION, 96, 88);
    bothButton = new VRHCSupplyTroopButton96(this, 0, TSC_FUEL_AND_AMMUNITION, 176, 88);
    new VRHCSupplyTroopButton104(this, 0, TSC_OK, 24, 126);
    new VRHCSupplyTroopButton104(this, 1, TSC_CANCEL, 160, 126);
    // Unlike in the fill dialog, the funds decide here: a choice that costs more than the country
    // has is disabled.
    const SupplyButtons buttons = GetSupplyButtons(request, Funds());
    Enable(fuelButton, buttons.fuelEnabled);
    Enable(ammunitionButton, buttons.ammunitionEnabled);
    Enable(bothButton, buttons.bothEnabled);
    UpdateChoiceButtons();
    return 0;
}

void VRHCSupplyConfirmDialog::DrawCost()
{
    const RECT area{40, 64, 276, 76};
    RestoreFromClean(area);
    // Taken from the request at each call, so Choose must change the request before it calls this.
    const int64_t cost = ChosenSupplyCost(request);
    char text[24];
    std::snprintf(text, sizeof(text), "%6lld", static_cast<long long>(cost));
    DrawText(text, RECT{40, 64, 76, 76}, DT_RIGHT);
    std::snprintf(text, sizeof(text), "%9lld", static_cast<long long>(Funds() - cost));
    DrawText(text, RECT{184, 64, 238, 76}, DT_RIGHT);
    Repaint(&area);
}

void VRHCSupplyConfirmDialog::UpdateChoiceButtons()
{
    const bool fuel = request.fuelChosen != 0;
    // One chosen part is enough to count as ammunition, the same test that ChosenSupplyCost uses,
    // so buttons and cost agree.
    const bool ammunition = AnyAmmunitionChosen(request);
    SetPushed(fuelButton, fuel && !ammunition);
    SetPushed(ammunitionButton, ammunition && !fuel);
    SetPushed(bothButton, fuel && ammunition);
}

void VRHCSupplyConfirmDialog::Choose(int id)
{
    if (id == TSC_FUEL) {
        // Copies the offer instead of writing 1, so fuel that is not offered stays unchosen.
        request.fuelChosen = request.fuelOffered;
        SetAmmunitionChosen(request, false);
    } else if (id == TSC_AMMUNITION) {
        request.fuelChosen = 0;
        SetAmmunitionChosen(request, true);
    } else if (id == TSC_FUEL_AND_AMMUNITION) {
        request.fuelChosen = request.fuelOffered;
        SetAmmunitionChosen(request, true);
    } else {
        return;
    }
    DrawCost();
    UpdateChoiceButtons();
}

void VRHCSupplyConfirmDialog::ClearChoice()
{
    // Fuel and each ammunition part are reset separately, because the request has no single flag
    // for the whole choice.
    request.fuelChosen = 0;
    SetAmmunitionChosen(request, false);
}
