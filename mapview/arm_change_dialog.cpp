// The armament choice dialog: pack panels, pack buttons and the chosen pack's armament table.
#include "arm_change_dialog.h"
#include "armament_table.h"
#include "dc.h"
#include "dialog_helpers.h"
#include "game.h"
#include "resource.h"
#include "rule_option.h"
#include "skin_button.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Lets the player choose one of a weapon's armament packs and reports the choice without changing
// the troop itself. The window's content is composed in one bitmap: choosing a pack button changes
// the chosen pack, updates the buttons and recomposes, while WM_PAINT only copies the result. Map
// input is off for as long as the dialog object lives. RunArmChangeDialog hands a pack back only
// when the confirmed one differs from the initial one.
constexpr int CLIENT_WIDTH = 720;
constexpr int CLIENT_HEIGHT = 560;

void Text(HDC dc, const char* text, RECT box, UINT align = DT_LEFT)
{
    // DT_NOPREFIX draws an ampersand as itself, and DT_NOCLIP lets a long text run past its box
    // instead of being cut.
    DrawTextA(dc, text, -1, &box, align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

} // namespace

VRHCArmChangeDialog::VRHCArmChangeDialog(qfCWindow* parent, VRHCGame& game, int country, int slotOrWeapon,
                                         int initialPack)
    : VRHCMapModalDialog(IDD_ARM_CHANGE, parent, game), country(country), slotOrWeapon(slotOrWeapon),
      initial(initialPack)
{
    // The earlier state is kept, not assumed to be on, so the destructor leaves input off if it
    // was off before the dialog.
    savedMapInput = game.view.inputEnabled;
    game.view.inputEnabled = 0;
    LoadDataPicture(sheet, "change_btn.bmp");
}

VRHCArmChangeDialog::~VRHCArmChangeDialog()
{
    game.view.inputEnabled = savedMapInput;
}

const WeaponRecord* VRHCArmChangeDialog::Weapon() const
{
    // A negative country means slotOrWeapon is a weapon id; otherwise it is a troop slot of that
    // country. The result may be null, which the callers check.
    if (country < 0)
        return game.GetWeapon(slotOrWeapon);
    const TroopRecord* troop = game.GetTroop(country, slotOrWeapon);
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

int VRHCArmChangeDialog::OnInitDialog()
{
    SetClientSize(handle, CLIENT_WIDTH, CLIENT_HEIGHT);
    const WeaponRecord* weapon = Weapon();
    const TroopRecord* troop = country >= 0 ? game.GetTroop(country, slotOrWeapon) : nullptr;
    // A negative initial pack is replaced by the troop's present pack, else the weapon's initial
    // one, else 0. This must be settled before chosen copies it, because confirming compares the
    // two.
    if (initial < 0)
        initial = troop ? troop->armamentPack : weapon ? weapon->initialPack : 0;
    chosen = initial;
    Recompose();
    const bool production = game.turn.state.phase == FASE_PRODUCT;
    std::string title = production ? "初期武装選択" : "武装交換";
    // The name field may be filled to its end without a terminator, so its length is bounded by
    // the field's size.
    if (troop)
        title += " - " + std::string(troop->name, strnlen(troop->name, sizeof troop->name));
    SetWindowTextA(handle, title.c_str());
    new VRHCChangeButton(this, 4, ARM_CHANGE_CONFIRM, 560, 304);
    // During production there is no cancel button, though OnCommand still accepts IDCANCEL.
    if (!production)
        new VRHCChangeButton(this, 5, ARM_CHANGE_CANCEL, 560, 352);
    // A button's place follows its pack number, not the count of usable packs: pack 2 sits at 8 +
    // 48 * 2 = 104, and an unusable pack leaves a gap.
    for (int pack = 0; weapon && pack < ARMAMENT_PACKS; ++pack)
        if (weapon->IsPackUsable(pack))
            new VRHCChangeButton(this, pack, ARM_CHANGE_FIRST_PACK + pack, 560, 8 + 48 * pack);
    // Needs the buttons made above, since it looks them up by id.
    ShowChosenButton();
    PlaceOnOwner("ArmChange");
    StartGamePoll();
    return 0;
}

void VRHCArmChangeDialog::ShowChosenButton()
{
    for (int pack = 0; pack < ARMAMENT_PACKS; ++pack)
        if (HWND button = GetDlgItem(handle, ARM_CHANGE_FIRST_PACK + pack)) {
            // The chosen pack's button is shown pressed and the others released; packs without a
            // button are passed over.
            SendMessageA(button, BM_SETSTATE, pack == chosen, 0);
            InvalidateRect(button, nullptr, FALSE);
        }
}

void VRHCArmChangeDialog::DrawPackPanel(HDC dc, const WeaponRecord& weapon, int pack)
{
    if (!weapon.IsPackUsable(pack))
        return;
    // Panels fill two columns row by row: pack 3 goes to x = 8 + 272 = 280, y = 8 + 200 = 208.
    const int x0 = 8 + 272 * (pack % 2);
    const int y0 = 8 + 200 * (pack / 2);
    if (!sheet.IsEmpty()) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, sheet.GetHandle());
        // The sheet has one 264-pixel column for each pack, with the normal panel above and the
        // chosen one 192 pixels below it.
        BitBlt(dc, x0, y0, 264, 192, source, 264 * pack, pack == chosen ? 192 : 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    const ArmamentPackRecord& record = weapon.packs[pack];
    char text[32];
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        const int y = y0 + 50 + 16 * slot;
        const ArmamentRecord* armament = game.GetArmament(weapon.slots[slot].armamentId);
        // An empty slot leaves its line blank; later slots keep their own lines.
        if (!weapon.slots[slot].armamentId || !armament)
            continue;
        // An armament the pack carries no ammunition for is still listed, but in grey.
        SetTextColor(dc, record.ammunition[slot] ? RGB(255, 255, 255) : RGB(160, 160, 160));
        Text(dc, std::string(armament->name, strnlen(armament->name, sizeof armament->name)).c_str(),
             {x0 + 8, y, x0 + 104, y + 12});
        // Both figures are the pack's own load, not what a troop has left.
        snprintf(text, sizeof text, "%2d/%2d", record.ammunition[slot], record.ammunition[slot]);
        Text(dc, text, {x0 + 220, y, x0 + 250, y + 12}, DT_RIGHT);
    }
    SetTextColor(dc, RGB(255, 255, 255));
    // For example, durability 3 with unit size 10 prints 30/30.
    const int strength = weapon.memberDurability * weapon.unitSize;
    snprintf(text, sizeof text, "%2d/%2d", strength, strength);
    Text(dc, text, {x0 + 76, y0 + 132, x0 + 106, y0 + 144}, DT_RIGHT);
    snprintf(text, sizeof text, "%3d/%3d", record.fuel, record.fuel);
    Text(dc, text, {x0 + 184, y0 + 132, x0 + 226, y0 + 144}, DT_RIGHT);
    snprintf(text, sizeof text, "%2d", record.normalMove);
    Text(dc, text, {x0 + 76, y0 + 152, x0 + 88, y0 + 164}, DT_RIGHT);
    if (record.fastMove > 0 && game.GetRuleOption(RO_FAST_MOVE)) {
        snprintf(text, sizeof text, "%2d", record.fastMove);
        Text(dc, text, {x0 + 212, y0 + 152, x0 + 224, y0 + 164}, DT_RIGHT);
    }
    if (record.ecmAvoidance > 0) {
        snprintf(text, sizeof text, "%2d", record.ecmAvoidance);
        Text(dc, text, {x0 + 76, y0 + 172, x0 + 88, y0 + 184}, DT_RIGHT);
    }
}

void VRHCArmChangeDialog::Recompose()
{
    // The background is loaded afresh each time: the panels are drawn over a clean copy.
    auto fresh = std::make_unique<qfCBitmap>();
    // On failure the previous composition stays in place, because composed is replaced only after
    // a successful load.
    if (!LoadDataPicture(*fresh, "change_bg.bmp"))
        return;
    composed = std::move(fresh);
    const WeaponRecord* weapon = Weapon();
    HDC screen = GetDC(handle);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ oldBitmap = SelectObject(dc, composed->GetHandle());
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    if (weapon) {
        for (int pack = 0; pack < ARMAMENT_PACKS; ++pack)
            DrawPackPanel(dc, *weapon, pack);
        DrawArmamentTable(game, dc, chosen, *weapon, sheet.GetHandle(), 0, 384, -60);
    }
    // The old font and bitmap go back before the font and the DC are deleted: GDI does not delete
    // a font that is still selected, and the bitmap must be free for WM_PAINT to use.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ReleaseDC(handle, screen);
    InvalidateRect(handle, nullptr, FALSE);
}

int VRHCArmChangeDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    message.result = 0;
    // Once the game is no longer running, the dialog's own buttons are consumed without effect;
    // other ids, IDCANCEL among them, are returned as not handled.
    if (!game.turn.gameRunning)
        return id == ARM_CHANGE_CONFIRM || id == ARM_CHANGE_CANCEL || (id >= ARM_CHANGE_FIRST_PACK && id < ARM_CHANGE_FIRST_PACK + ARMAMENT_PACKS);
    if (id >= ARM_CHANGE_FIRST_PACK && id < ARM_CHANGE_FIRST_PACK + ARMAMENT_PACKS) {
        chosen = id - ARM_CHANGE_FIRST_PACK;
        ShowChosenButton();
        Recompose();
        return 1;
    }
    if (id == ARM_CHANGE_CONFIRM) {
        // Confirming the initial pack ends with 0, the same result as cancelling, so the caller
        // sees no change.
        End(chosen != initial ? 1 : 0);
        return 1;
    }
    if (id == ARM_CHANGE_CANCEL || id == IDCANCEL) {
        End(0);
        return 1;
    }
    return 0;
}

int VRHCArmChangeDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_PAINT) {
        PAINTSTRUCT paint{};
        // BeginPaint and EndPaint run even without a bitmap; otherwise the window would stay
        // invalid and WM_PAINT would keep coming.
        HDC dc = BeginPaint(handle, &paint);
        if (composed && !composed->IsEmpty())
            qfCDC(dc).DrawBitmap(0, 0, composed->GetHandle(), {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT});
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    if (message.msg == WM_ERASEBKGND && composed && !composed->IsEmpty()) {
        // Reporting the background as erased avoids a flicker, since the bitmap covers the whole
        // client area.
        message.result = 1;
        return 1;
    }
    return VRHCMapModalDialog::OnMessage(message);
}

bool RunArmChangeDialog(qfCWindow* parent, VRHCGame& game, int country, int slotOrWeapon, int initialPack, int& pack)
{
    VRHCArmChangeDialog dialog(parent, game, country, slotOrWeapon, initialPack);
    // On this path pack keeps the caller's value.
    if (!dialog.ShowModal() || dialog.GetResult() != 1)
        return false;
    pack = dialog.GetChosenPack();
    return true;
}
