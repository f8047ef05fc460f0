// The merge and split dialog: the two troops side by side, the arrow buttons and the result.
#include "merge_dialog.h"
#include "dc.h"
#include "dialog_helpers.h"
#include "bitmap.h"
#include "game.h"
#include "interface_graphics.h"
#include "main_window_services.h"
#include "names.h"
#include "resource.h"
#include "skin_button.h"
#include "type_icon.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int CLIENT_WIDTH = 438;
constexpr int CLIENT_HEIGHT = 127;

// A name that fills its whole field has no terminating zero, so the length is limited to the field
// size.
std::string Text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

// The main window's troop list is off for as long as this object lives, and the destructor turns
// it on again. If the picture cannot be loaded, hasBackground stays false and Paint fills a plain
// colour.
VRHCMergeDialog::VRHCMergeDialog(qfCWindow* parent, VRHCGame& game, std::unique_ptr<MemberTransfer> transfer,
                                 bool split)
    : VRHCMapModalDialog(IDD_MERGE, parent, game), transfer(std::move(transfer)), split(split)
{
    game.services.mainWindow->EnableTroopList(false);
    hasBackground = LoadDataPicture(background, "merge.bmp") && !background.IsEmpty();
}

VRHCMergeDialog::~VRHCMergeDialog()
{
    game.services.mainWindow->EnableTroopList(true);
}

int VRHCMergeDialog::OnInitDialog()
{
    SetWindowTextA(handle, split ? "分散" : "合流");
    SetClientSize(handle, CLIENT_WIDTH, CLIENT_HEIGHT);
    // The buttons must exist before UpdateButtons looks them up by their ids.
    new VRHCMergeButton(this, 2, MERGE_OK, 244, 96);
    new VRHCMergeButton(this, 3, MERGE_CANCEL, 342, 96);
    new VRHCMergeButton(this, 0, MERGE_TO_A, 170, 70);
    new VRHCMergeButton(this, 1, MERGE_TO_B, 244, 70);
    UpdateButtons();
    PlaceOnOwner("Merge");
    StartGamePoll();
    return 0;
}

// Copies the three flags of the transfer to the buttons. It runs once at the start and again after
// each accepted move, since a move can change what is still possible.
void VRHCMergeDialog::UpdateButtons()
{
    EnableWindow(GetDlgItem(handle, MERGE_OK), transfer->okEnabled);
    EnableWindow(GetDlgItem(handle, MERGE_TO_A), transfer->toAEnabled);
    EnableWindow(GetDlgItem(handle, MERGE_TO_B), transfer->toBEnabled);
}

void VRHCMergeDialog::Paint(HDC dc)
{
    if (hasBackground) {
        qfCDC(dc).DrawBitmap(0, 0, background.GetHandle(), {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT});
    } else {
        RECT all{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
        HBRUSH fill = CreateSolidBrush(RGB(32, 40, 56));
        FillRect(dc, &all, fill);
        DeleteObject(fill);
    }
    const int country = game.turn.state.currentCountry;
    // The previous font goes back into the DC at the end of the painting.
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const TroopRecord* troops[2] = {&transfer->a, &transfer->b};
    const WeaponRecord* weapon = game.GetWeapon(transfer->a.weaponId);
    {
        qfCDC target(dc);
        // Both icons use A's weapon: a merge pools troops of one weapon, and a split starts from
        // two copies of one troop.
        game.DrawUnitIcon(target, 8, 8, country, transfer->a.weaponId, false);
        game.DrawUnitIcon(target, 398, 8, country, transfer->a.weaponId, false);
    }
    for (int side = 0; side < 2; ++side) {
        const TroopRecord& troop = *troops[side];
        const int x = side == 0 ? 8 : 238;
        RECT name{x, 42, x + 192, 54};
        DrawTextA(dc, Text(troop.name, sizeof troop.name).c_str(), -1, &name, DT_LEFT | DT_SINGLELINE);
        RECT weaponName{x, 56, x + 192, 68};
        if (weapon)
            DrawTextA(dc, Text(weapon->name, sizeof weapon->name).c_str(), -1, &weaponName, DT_LEFT | DT_SINGLELINE);
        // Members as type icons: A's from the left, B's ending at the right edge.
        const int count = troop.GetMemberCount();
        for (int i = 0; i < count; ++i) {
            // With three members, B's icons start at 382, 398 and 414, so the row ends at 430 for
            // any count.
            const int iconX = side == 0 ? 8 + 16 * i : 430 - 16 * (count - i);
            DrawTypeIcon16(game, dc, iconX, 72, troop.weaponId, country);
        }
        const int x0 = side == 0 ? 72 : 286;
        // The rank badge; a rank outside the sheet draws nothing.
        qfCBitmap* badges = game.GetInterfaceBitmap(IB_INFO_BUTTONS);
        const int rank = troop.GetRank();
        // The sheet holds the ranks in falling order: rank 20 is at x = 0 and rank 0 at x = 320.
        if (badges && !badges->IsEmpty() && rank >= 0 && rank <= 20)
            qfCDC(dc).DrawBitmap(x0, 6, badges->GetHandle(), {(20 - rank) * 16, 54, (20 - rank) * 16 + 16, 70});
        const int percent = GetRankProgressPercent(troop.experience);
        const SideColor* colour = GetSideColor(country + 1);
        HBRUSH bar = CreateSolidBrush(colour ? RGB(colour->red, colour->green, colour->blue) : RGB(255, 255, 255));
        // One full cell, 5 pixels wide, stands for 10 percent. At 37 percent this loop draws three
        // cells and the step below draws the rest.
        for (int j = 0; j < percent / 10 && j < 10; ++j) {
            RECT cell{x0 + 25 + 8 * j, 10, x0 + 30 + 8 * j, 19};
            FillRect(dc, &cell, bar);
        }
        if (percent < 100 && percent % 10) {
            const int j = percent / 10;
            // The rest of 7 percent gives 7 * 6 / 10 = 4 pixels. A rest of 1 gives a width of 0,
            // so nothing shows.
            RECT cell{x0 + 25 + 8 * j, 10, x0 + 25 + 8 * j + (percent % 10) * 6 / 10, 19};
            FillRect(dc, &cell, bar);
        }
        DeleteObject(bar);
        char text[16];
        snprintf(text, sizeof text, "%3d", static_cast<int>(troop.fuel));
        RECT fuel{x0, 27, x0 + 22, 39};
        DrawTextA(dc, text, -1, &fuel, DT_CENTER | DT_SINGLELINE);
        snprintf(text, sizeof text, "%3d", static_cast<int>(troop.fatigue));
        RECT fatigue{x0 + 57, 27, x0 + 79, 39};
        DrawTextA(dc, text, -1, &fatigue, DT_CENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
}

// Ends with 1 for OK, the value RunTransfer tests for, and with 0 for cancel or Escape. An arrow
// command counts as handled even when the transfer refuses the move; the window then stays as it
// is.
int VRHCMergeDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    message.result = 0;
    switch (id) {
    case MERGE_OK: End(1); return 1;
    case MERGE_CANCEL:
    case IDCANCEL: End(0); return 1;
    case MERGE_TO_A:
    case MERGE_TO_B:
        if (id == MERGE_TO_A ? transfer->MoveToA() : transfer->MoveToB()) {
            UpdateButtons();
            // The new numbers are painted at once rather than when the message queue runs empty.
            InvalidateRect(handle, nullptr, FALSE);
            UpdateWindow(handle);
        }
        return 1;
    default: return 0;
    }
}

int VRHCMergeDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(handle, &paint);
        Paint(dc);
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    // Paint covers the whole client area, so reporting the background as erased avoids flicker
    // between two moves.
    case WM_ERASEBKGND:
        message.result = 1;
        return 1;
    default: break;
    }
    return VRHCMapModalDialog::OnMessage(message);
}

namespace {

// Takes over the transfer and shows the dialog on it. members is written when the dialog ends with
// OK and keeps its old value otherwise.
bool RunTransfer(qfCWindow* parent, VRHCGame& game, std::unique_ptr<MemberTransfer> transfer, bool split, int& members)
{
    VRHCMergeDialog dialog(parent, game, std::move(transfer), split);
    if (!dialog.ShowModal() || dialog.GetResult() != 1)
        return false;
    // This is B's total, not the number moved: a partner with 3 members that receives 2 gives 5.
    members = dialog.Transfer().MembersB();
    return true;
}

} // namespace

bool RunMergeDialog(qfCWindow* parent, VRHCGame& game, int country, int actingSlot, int partnerSlot,
                    HexPoint commandHex, int& members)
{
    return RunTransfer(parent, game, std::make_unique<MergeTransfer>(game, country, actingSlot, partnerSlot, commandHex),
                       false, members);
}

bool RunSplitDialog(qfCWindow* parent, VRHCGame& game, int country, int actingSlot, HexPoint commandHex,
                    HexPoint splitHex, int& members)
{
    return RunTransfer(parent, game, std::make_unique<SplitTransfer>(game, country, actingSlot, commandHex, splitHex),
                       true, members);
}
