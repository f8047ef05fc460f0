// The combat host dialog, the simplified combat panel and the display that runs them.
#include "combat_host.h"
#include "clash_view.h"
#include "data_path.h"
#include "game.h"
#include "interface_graphics.h"
#include "main_window_services.h"
#include "names.h"
#include "resource.h"
#include "skin_button.h"
#include "type_icon.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Shows a fight in one of two modal dialogs, each built on the stack and gone when ShowModal
// returns. The film host has no picture of its own: it starts the film, registers with the main
// window and waits for WM_CLOSE. The panel copies what the viewer may see in its constructor,
// draws it once, and is then driven by timers: the count timer, if any strength changed, hands
// over to the close timer, while the blink timer runs beside them until the window is destroyed.
constexpr UINT_PTR CLOSE_TIMER = 1;
constexpr UINT_PTR COUNT_TIMER = 2;
constexpr UINT_PTR BLINK_TIMER = 3;
constexpr UINT CLOSE_AFTER_MS = 2500;
constexpr UINT CLOSE_AFTER_COUNT_MS = 1500;
constexpr UINT COUNT_MS = 200;
constexpr UINT BLINK_MS = 100;
constexpr int TARGET_CLASS_GROUND = 3;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF CHOSEN = RGB(150, 200, 255);
constexpr COLORREF OTHER = RGB(40, 120, 200);
constexpr const char* PLACEMENT = "ClashViewEasy";
constexpr const char* HIDDEN_NAME = "？？？？？？？？";
constexpr const char* HIDDEN_TYPE = "？？？？？？";

// Set once the panel's window is being initialised and cleared by the destructor, so it does not
// outlive the panel.
VRHCSimpleCombatPanel* currentPanel = nullptr;

std::string Name(const char* text, size_t size)
{
    // The length is bounded by the array, because a name that fills its field has no terminating
    // zero.
    return std::string(text, strnlen(text, size));
}

RECT NumberBox(int side, int member)
{
    // Five members to a row, 300 pixels between the sides: side 1, member 7 gets x = 300 + 88 + 88
    // = 476 and y = 76 + 24 = 100.
    const int x = 300 * side + 88 + 44 * (member % 5);
    const int y = 76 + 24 * (member / 5);
    return RECT{x, y, x + 12, y + 12};
}

POINT IconPlace(int side, int member)
{
    // The same grid as NumberBox, 20 pixels further left and 4 higher, so the icon stands beside
    // its number. Change both together.
    return POINT{300 * side + 68 + 44 * (member % 5), 72 + 24 * (member / 5)};
}

} // namespace

VRHCCombatHostDialog::VRHCCombatHostDialog(qfCWindow* owner, VRHCGame& game, const ClashViewFightRecord* sides)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_COMBAT_HOST), owner, nullptr), game(game), sides(sides)
{
}

int VRHCCombatHostDialog::OnInitDialog()
{
    // With neither SWP_NOMOVE nor SWP_NOSIZE the zeros count: the dialog sits at the corner with
    // no size, shown but not visible, and does not take the activation.
    SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Registered before the film starts, so the main window already knows the dialog when the film
    // ends.
    game.services.mainWindow->SetCombatHost(this);
    // Without a running engine no end of film would come to close the dialog.
    if (!ClashViewPlay(sides, game.settings.playSe != 0))
        PostMessageA(handle, WM_CLOSE, 0, 0);
    return 1;
}

int VRHCCombatHostDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CLOSE:
        End(1);
        message.result = 0;
        return 1;
    case WM_ACTIVATEAPP:
        message.result = 0;
        return 1;
    // The dialog lives on the caller's stack, so the main window must drop its pointer before
    // ShowModal returns.
    case WM_DESTROY:
        game.services.mainWindow->ForgetCombatHost(this);
        break;
    default: break;
    }
    return 0;
}

VRHCSimpleCombatPanel::VRHCSimpleCombatPanel(qfCWindow* owner, VRHCGame& game)
    : VRHCPictureDialog(IDD_COMBAT_HOST, owner), game(game), viewer(game.turn.state.viewpointCountry)
{
    // Paired with the call in the destructor, which enables the list again however the panel ends.
    game.services.mainWindow->EnableTroopList(false);
    std::string path;
    LoadPicture(BuildDataPath(path, "panel_fig2.bmp", DF_BMP).c_str(), RECT{0, 0, WIDTH, HEIGHT}, true);
    dragsByFace = true;
    const CombatPairRecord& pair = game.combatPair;
    for (int s = 0; s < 2; ++s) {
        const CombatSideRecord& side = pair.sides[s];
        // A side may be recorded while its troop can no longer be found; it then counts as absent
        // and is neither drawn nor counted.
        holds[s] = pair.HasUnit(s) && game.GetTroop(side.code, side.slot) != nullptr;
        // Visibility is tested at the position recorded for the fight, from the viewpoint country.
        shown[s] = holds[s] && game.IsTroopSpottedAt(viewer, side.code, side.slot, side.col, side.row);
        // A critical hit on a hidden side is dropped, so the blinking mark does not appear beside
        // question marks.
        critical[s] = game.combat.criticalHit[s] != 0 && shown[s];
        for (int i = 0; i < COMBAT_MEMBERS && holds[s]; ++i)
            counting = counting || side.membersAfter[i] != side.membersBefore[i];
    }
}

VRHCSimpleCombatPanel::~VRHCSimpleCombatPanel()
{
    if (currentPanel == this)
        currentPanel = nullptr;
    game.services.mainWindow->EnableTroopList(true);
}

VRHCSimpleCombatPanel* VRHCSimpleCombatPanel::Current()
{
    return currentPanel;
}

int VRHCSimpleCombatPanel::OnInitDialog()
{
    currentPanel = this;
    // Placed over the parent first, so that a stored placement can replace this default further
    // down.
    PlaceOverParent(WIDTH, HEIGHT, false);
    DrawPanel();
    new VRHCPanelButton80(this, 0, PANEL_BUTTON, 412, 268);
    RestorePlacement(PLACEMENT, false, false);
    // Just one of the two timers starts here. Without losses the panel closes after 2500 ms; with
    // losses CountStep starts the close timer itself when the count is over.
    if (counting) {
        SetTimer(handle, COUNT_TIMER, COUNT_MS, nullptr);
        countTimerOn = true;
    } else {
        SetTimer(handle, CLOSE_TIMER, CLOSE_AFTER_MS, nullptr);
        closeTimerOn = true;
    }
    SetTimer(handle, BLINK_TIMER, BLINK_MS, nullptr);
    return 1;
}

void VRHCSimpleCombatPanel::DrawPanelPart(int x, int y, int width, int height, int sourceX, int sourceY, bool keyed)
{
    CopySheetPart(game.GetInterfaceBitmap(IB_PANEL_BUTTONS), x, y, width, height, sourceX, sourceY, keyed);
}

void VRHCSimpleCombatPanel::DrawPanel()
{
    for (int s = 0; s < 2; ++s) {
        // Question marks go in first and DrawSide overwrites them, so they remain for a hidden
        // side and also where DrawSide finds no weapon and returns early.
        troopText[s] = HIDDEN_NAME;
        weaponText[s] = HIDDEN_NAME;
        typeText[s] = HIDDEN_TYPE;
        if (shown[s])
            DrawSide(s);
        const int a = 300 * s;
        HFONT font = game.GetFont(6);
        const UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
        DrawPictureText(troopText[s].c_str(), RECT{a + 96, 12, a + 288, 24}, font, WHITE, format);
        DrawPictureText(weaponText[s].c_str(), RECT{a + 96, 30, a + 288, 42}, font, WHITE, format);
        DrawPictureText(typeText[s].c_str(), RECT{a + 66, 52, a + 162, 64}, font, WHITE, format);
    }
}

void VRHCSimpleCombatPanel::DrawSide(int s)
{
    const CombatPairRecord& pair = game.combatPair;
    const CombatSideRecord& side = pair.sides[s];
    const TroopRecord* troop = game.GetTroop(side.code, side.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return;
    const int a = 300 * s;
    HFONT font = game.GetFont(6);
    char text[16];
    troopText[s] = Name(troop->name, sizeof troop->name);
    weaponText[s] = Name(weapon->name, sizeof weapon->name);
    typeText[s] = GetWeaponTypeName(weapon->weaponType);
    DrawOnPicture([&](qfCDC& dc) { game.DrawUnitIcon(dc, a + 12, 12, side.country, troop->weaponId, false); });
    const int rank = std::clamp(troop->GetRank(), 0, 34);
    // The rank pictures stand in falling order: rank 34 is taken from x = 0 and rank 0 from x =
    // 544. The clamp keeps the source inside that strip.
    DrawPanelPart(a + 190, 48, 16, 16, (34 - rank) * 16, 16, false);
    for (int i = 0; i < COMBAT_MEMBERS; ++i) {
        if (side.membersBefore[i] <= 0)
            continue;
        snprintf(text, sizeof text, "%d", side.membersBefore[i]);
        DrawPictureText(text, NumberBox(s, i), font, WHITE, DT_RIGHT | DT_SINGLELINE);
        const POINT icon = IconPlace(s, i);
        DrawOnPicture([&](qfCDC& dc) { DrawTypeIcon16(game, dc.GetHandle(), icon.x, icon.y, troop->weaponId, side.country); });
    }
    // The hit rates listed below depend on what is being shot at. Ground stays as the default when
    // the opponent, its troop or its weapon cannot be found.
    int targetClass = TARGET_CLASS_GROUND;
    const CombatSideRecord& other = pair.sides[1 - s];
    if (holds[1 - s])
        if (const TroopRecord* opponent = game.GetTroop(other.code, other.slot))
            if (const WeaponRecord* opponentWeapon = game.GetWeapon(opponent->weaponId))
                targetClass = opponentWeapon->GetTargetClassForIcon();
    for (int slot = 0; slot < 5; ++slot) {
        const ArmamentRecord* armament = weapon->HasArmament(slot) ? game.GetArmament(weapon->slots[slot].armamentId) : nullptr;
        if (!armament)
            continue;
        const int y = 152 + 22 * slot;
        const bool chosen = slot == side.armamentSlot;
        if (chosen) {
            // The highlight goes down before the text, which would otherwise be covered. Slot 2
            // has y = 196, so its strip is drawn at 191 from source row 436; each side has its own
            // half of the sheet.
            DrawPanelPart(a + 8, y - 5, 284, 22, s == 0 ? 0 : 284, y + 240, false);
            DrawPanelPart(a + 12, y - 4, 20, 20, 480, 92, false);
        }
        const COLORREF colour = chosen ? CHOSEN : OTHER;
        auto put = [&](const char* value, int x0, int x1, UINT align) {
            DrawPictureText(value, RECT{a + x0, y, a + x1, y + 12}, font, colour, align | DT_SINGLELINE | DT_NOPREFIX);
        };
        // The temporary string lives until the whole call ends, so the pointer from c_str stays
        // valid inside put.
        put(Name(armament->name, sizeof armament->name).c_str(), 36, 228, DT_LEFT);
        snprintf(text, sizeof text, "%d", troop->GetHitRate(slot, targetClass));
        put(text, 236, 248, DT_RIGHT);
        snprintf(text, sizeof text, "%d", weapon->GetSlotPower(slot));
        put(text, 256, 268, DT_RIGHT);
        snprintf(text, sizeof text, "%d", troop->ammunition[slot]);
        put(text, 276, 288, DT_RIGHT);
    }
}

void VRHCSimpleCombatPanel::CountStep()
{
    // Ticks 0 to 3 draw and the fifth starts the closing delay: 5 * 200 + 1500 = 2500 ms, as long
    // as a panel without losses stays open.
    if (step > 3) {
        KillTimer(handle, COUNT_TIMER);
        countTimerOn = false;
        SetTimer(handle, CLOSE_TIMER, CLOSE_AFTER_COUNT_MS, nullptr);
        closeTimerOn = true;
        return;
    }
    HFONT font = game.GetFont(6);
    char text[16];
    for (int s = 0; s < 2; ++s) {
        if (!shown[s])
            continue;
        const CombatSideRecord& side = game.combatPair.sides[s];
        for (int i = 0; i < COMBAT_MEMBERS; ++i) {
            if (side.membersBefore[i] <= 0)
                continue;
            // The last drawing step marks only members whose strength fell to 0; the rest keep
            // their number.
            if (step == 3) {
                if (side.membersAfter[i] != 0)
                    continue;
                const POINT icon = IconPlace(s, i);
                DrawPanelPart(icon.x, icon.y, 16, 16, 428, 56, true);
                countLog.push_back({step, s, i, -1});
                const RECT area{icon.x, icon.y, icon.x + 16, icon.y + 16};
                Repaint(&area);
                continue;
            }
            // The panel opens with the old strengths, so the numbers flash between the two values:
            // a member going from 10 to 6 shows 10, then 6, 10 and 6 at steps 0, 1 and 2.
            const int value = step == 1 ? side.membersBefore[i] : side.membersAfter[i];
            const RECT box = NumberBox(s, i);
            // The old digits must be wiped first, or the new ones would be drawn over them.
            RestoreFromClean(box);
            snprintf(text, sizeof text, "%d", value);
            DrawPictureText(text, box, font, WHITE, DT_RIGHT | DT_SINGLELINE);
            countLog.push_back({step, s, i, value});
            Repaint(&box);
        }
    }
    ++step;
}

void VRHCSimpleCombatPanel::Blink()
{
    ++blink;
    for (int s = 0; s < 2; ++s) {
        if (!critical[s])
            continue;
        const int x = s == 0 ? 212 : 512;
        const RECT area{x, 52, x + 76, 68};
        // The counter is raised before this test, so the first tick shows the mark and the next
        // one removes it.
        if (blink % 2)
            DrawPanelPart(x, 52, 76, 16, 352, 56, false);
        else
            RestoreFromClean(area);
        Repaint(&area);
    }
}

void VRHCSimpleCombatPanel::StopTimers()
{
    KillTimer(handle, BLINK_TIMER);
    if (closeTimerOn)
        KillTimer(handle, CLOSE_TIMER);
    if (countTimerOn)
        KillTimer(handle, COUNT_TIMER);
    closeTimerOn = countTimerOn = false;
}

int VRHCSimpleCombatPanel::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam == CLOSE_TIMER) {
            // Stopped before End, so that no second tick asks for the end again.
            KillTimer(handle, CLOSE_TIMER);
            closeTimerOn = false;
            End(1);
        } else if (message.wParam == COUNT_TIMER) {
            CountStep();
        } else if (message.wParam == BLINK_TIMER) {
            Blink();
        }
        message.result = 0;
        return 1;
    case WM_DESTROY:
        // Reached however the panel is closed, by timer, button or right click, while the window
        // still exists and its placement can be read.
        StopTimers();
        SavePlacement(PLACEMENT);
        break;
    default: break;
    }
    return VRHCPictureDialog::OnMessage(message);
}

int VRHCSimpleCombatPanel::OnCommand(WindowMessageRecord& message, int id, int)
{
    // Enter arrives as IDOK and does the same as the button, which lets the player skip the rest
    // of the count.
    if (id != IDOK && id != PANEL_BUTTON)
        return 0;
    End(1);
    message.result = 0;
    return 1;
}

void VRHCCombatDisplay::RunCombatHost(const ClashViewFightRecord* sides)
{
    // The dialog keeps the pointer to the two records, so they must stay valid until ShowModal
    // returns.
    VRHCCombatHostDialog dialog(owner, game, sides);
    dialog.ShowModal();
}

void VRHCCombatDisplay::RunSimpleCombatPanel()
{
    VRHCSimpleCombatPanel panel(owner, game);
    panel.ShowModal();
}
