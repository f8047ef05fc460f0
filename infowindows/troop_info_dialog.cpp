// The troop detail window.
#include "troop_info_dialog.h"
#include "armament_table.h"
#include "game.h"
#include "interface_graphics.h"
#include "message_box.h"
#include "my_unit.h"
#include "references.h"
#include "resource.h"
#include "rule_option.h"
#include "skin_button.h"
#include "troop.h"
#include "weapon_info_dialog.h"
#include "weapon_stat_painters.h"
#include "work_area.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shows one troop or roster entry in a modal window that is painted from a single composed
// picture. TakeTroop picks the weapon id and armament pack of the current slot, Recompose draws
// the background and all figures into that picture, and painting goes through
// HandleDetailWindowMessage. A command changes the slot, shown weapon, view or lower panel and
// then composes the picture again before the window is invalidated. TakeTroop has to follow each
// change of slot, because the weapon and pack drawn are the ones it stored, not ones read again
// from the troop.
constexpr int CLIENT_WIDTH = 720;
constexpr int CLIENT_HEIGHT = 608;
constexpr int CARRIED_PLACES = 8;

// Patterns with a single number leave b unused, which printf formatting allows. Text longer than
// 47 bytes is cut, not overrun.
std::string Format(const char* pattern, int a, int b = 0)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The length is bounded by the field, so a name that fills it without a terminating zero is still
// read correctly.
std::string NameOf(const char* name, size_t size) { return std::string(name, strnlen(name, size)); }

// A sheet that is missing or empty gives a null handle, which the callers pass on to the drawing
// calls unchecked.
HBITMAP SheetOf(const VRHCGame& game, int slot)
{
    const qfCBitmap* bitmap = game.GetInterfaceBitmap(slot);
    return bitmap && !bitmap->IsEmpty() ? bitmap->GetHandle() : nullptr;
}

// The slot is checked against the country's troop count before the lookup, so slots from a list or
// a loop can be passed as they are.
bool InPlay(const VRHCGame& game, int country, int slot)
{
    const TroopRecord* troop = slot >= 0 && slot < game.GetTroopCount(country) ? game.GetTroop(country, slot) : nullptr;
    return troop && troop->GetStatus() == 1;
}

// A stored limit of 0 stands for the full 10 members; a stored 6 stays 6.
int MemberLimit(uint8_t stored) { return stored ? stored : 10; }

} // namespace

bool HasHangar(const WeaponRecord& weapon)
{
    for (uint8_t mask : weapon.hangarMask)
        if (mask)
            return true;
    return false;
}

// The first match decides. In the list 4, 7, 4 the value 4 has no previous entry and 7 as its
// next, and the second 4 is not looked at.
void FindListNeighbours(const std::vector<int>& list, int value, int& previous, int& next)
{
    previous = next = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) {
            previous = i > 0 ? list[i - 1] : -1;
            next = i + 1 < list.size() ? list[i + 1] : -1;
            return;
        }
    }
}

void FindTroopNeighbours(const VRHCGame& game, int country, int slot, int& previous, int& next)
{
    previous = next = -1;
    if (country < 0 || country > CIVILIAN_COUNTRY)
        return;
    const std::vector<int32_t>& order = game.lists.troops[country];
    for (size_t i = 0; i < order.size(); ++i) {
        if (UnpackTroopId(order[i]).slot != slot)
            continue;
        // The index is unsigned, so it is tested before it is decremented: from i = 3 the loop
        // visits 2, 1, 0, and from i = 0 it visits nothing instead of wrapping round.
        for (size_t j = i; j-- > 0;)
            if (InPlay(game, country, UnpackTroopId(order[j]).slot)) {
                previous = UnpackTroopId(order[j]).slot;
                break;
            }
        for (size_t j = i + 1; j < order.size(); ++j)
            if (InPlay(game, country, UnpackTroopId(order[j]).slot)) {
                next = UnpackTroopId(order[j]).slot;
                break;
            }
        // A slot found in the order is settled here, even with a neighbour still at -1; the search
        // by slot number below is not used to fill the gap.
        return;
    }
    // Reached only when the order does not hold the slot. Each loop stops at its first hit, so the
    // nearest slot in play wins on either side.
    for (int s = slot - 1; s >= 0 && previous == -1; --s)
        if (InPlay(game, country, s))
            previous = s;
    for (int s = slot + 1; s < game.GetTroopCount(country) && next == -1; ++s)
        if (InPlay(game, country, s))
            next = s;
}

// The roster flag overrides the country passed in. The initialiser of country reads the parameter
// roster, not the member, which is declared later and has no value yet at that point.
VRHCTroopInfoDialog::VRHCTroopInfoDialog(qfCWindow* owner, VRHCGame& game, int country, int slot, bool roster)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_TROOP_INFO), owner, nullptr), game(game),
      country(roster ? CIVILIAN_COUNTRY : country), slot(slot), roster(roster)
{
    TakeTroop();
    composed.Reload("info_butai.bmp");
}

// Also drops a transformed form chosen earlier, since shownId goes back to the record's own
// weapon. A missing record leaves -1 and pack 0.
void VRHCTroopInfoDialog::TakeTroop()
{
    if (IsRoster()) {
        const MyUnitRecord* entry = game.GetMyUnit(slot);
        shownId = entry ? entry->weaponId : -1;
        pack = entry ? entry->armamentPack : 0;
    } else {
        const TroopRecord* troop = game.GetTroop(country, slot);
        shownId = troop ? troop->weaponId : -1;
        pack = troop ? troop->armamentPack : 0;
    }
    // The pack selects among the weapon's ARMAMENT_PACKS packs when the figures are drawn, so a
    // stored value outside that range falls back to the first.
    if (pack < 0 || pack >= ARMAMENT_PACKS)
        pack = 0;
}

// After DW_TRANSFORM this is the other form and not the weapon stored in the troop. The result can
// be null, and callers check it before use.
const WeaponRecord* VRHCTroopInfoDialog::Shown() const { return game.GetWeapon(shownId); }

int VRHCTroopInfoDialog::OnInitDialog()
{
    CentreDetailWindow(handle, parent ? parent->GetHandle() : nullptr, CLIENT_WIDTH, CLIENT_HEIGHT);
    // Composing comes before the buttons because an empty picture or a missing weapon ends the
    // dialog before any button is made.
    Recompose();
    if (composed.IsEmpty() || !Shown()) {
        ShowMessageBox(handle, "メモリが不足しています。ウィンドウを開くことができません。", "注意", MB_OK);
        End(0);
        return 1;
    }
    CreateDetailButtons(this, 54);
    new VRHCInfoButton72(this, 2, DW_STATE_PANEL, 508, 214);
    new VRHCInfoButton72(this, 3, DW_CARRIED_PANEL, 580, 214);
    // The pack of a troop is not changed here.
    for (int i = 0; i < ARMAMENT_PACKS; ++i)
        EnableWindow(GetDlgItem(handle, DW_FIRST_PACK + i), FALSE);
    // The pressed buttons have to agree with the initial values view = 0 and lowerPanel = 2, which
    // the picture was just composed from.
    SelectButtonPair(handle, DW_BADGES_VIEW, DW_MOVE_COSTS_VIEW);
    SelectButtonPair(handle, DW_STATE_PANEL, DW_CARRIED_PANEL);
    UpdateButtons();
    // WM_DESTROY saves the placement under the same name, so the two strings must stay equal.
    PlaceDetailWindow(*this, "TroopInfo");
    return 1;
}

void VRHCTroopInfoDialog::Recompose()
{
    // The background is loaded afresh each time, so figures of the previous troop or panel do not
    // remain under the new ones.
    if (!composed.Reload("info_butai.bmp"))
        return;
    const WeaponRecord* weapon = Shown();
    if (!weapon)
        return;
    const TroopRecord* troop = IsRoster() ? nullptr : game.GetTroop(country, slot);
    // A troop linked to a roster entry has a myUnitId above 0. Roster entries themselves have no
    // troop here and are not highlighted.
    const bool highlight = troop && troop->myUnitId > 0;
    composed.Compose(game, [&](HDC dc) {
        DrawWeaponHeader(game, dc, *weapon, IsRoster() ? -1 : country, highlight);
        if (view == 0)
            DrawWeaponAbilityBadges(game, dc, *weapon);
        else
            DrawWeaponMoveCosts(game, dc, *weapon);
        if (lowerPanel == 2) {
            // Zeroed first, so ammunition and fuel read 0 when no record is found.
            TroopStateBlock state{};
            if (troop) {
                // The cast makes the count signed: a stored 255 reaches the painter as -1.
                for (int s = 0; s < WEAPON_SLOTS; ++s)
                    state.ammunition[s] = static_cast<int8_t>(troop->ammunition[s]);
                state.fuel = troop->fuel;
            } else if (const MyUnitRecord* entry = game.GetMyUnit(slot)) {
                for (int s = 0; s < WEAPON_SLOTS; ++s)
                    state.ammunition[s] = static_cast<int8_t>(entry->ammunition[s]);
                state.fuel = entry->fuel;
            }
            DrawWeaponPackStats(game, dc, pack, *weapon, &state);
        } else {
            DrawCarriedTroops(dc, *weapon);
        }
        const qfCBitmap* sheet = game.GetInterfaceBitmap(IB_INFO_BUTTONS);
        DrawArmamentTable(game, dc, pack, *weapon, sheet ? sheet->GetHandle() : nullptr, 0, 264, 0);
        DrawTroopState(dc, *weapon);
    });
}

void VRHCTroopInfoDialog::DrawTroopState(HDC dc, const WeaponRecord& weapon)
{
    const TroopRecord* troop = IsRoster() ? nullptr : game.GetTroop(country, slot);
    const MyUnitRecord* entry = IsRoster() ? game.GetMyUnit(slot) : nullptr;
    // Past this check exactly one of troop and entry is set, which is what lets the choices below
    // use entry whenever troop is null.
    if (!troop && !entry)
        return;
    HBITMAP info = SheetOf(game, IB_INFO_BUTTONS);
    if (troop && troop->myUnitId > 0)
        SetTextColor(dc, STAT_CYAN);
    DrawStatText(dc, troop ? NameOf(troop->name, sizeof troop->name) : NameOf(entry->name, sizeof entry->name),
                 {504, 46, 696, 58});
    // The text colour stays set in the device context, so the cyan of a linked troop's name has to
    // be undone before the next text.
    SetTextColor(dc, STAT_WHITE);
    const int experience = troop ? troop->experience : entry->experience;
    const int rank = GetExperienceRank(experience);
    // The rank cells run leftwards in the sheet: rank 0 is taken from x = 320, rank 5 from x =
    // 240.
    DrawSheetCell(dc, 504, 64, info, 320 - 16 * rank, 54, 16, 16);
    const bool experienceRule = game.GetRuleOption(RO_EXPERIENCE) == 1;
    // From rank 5 on there is no next rank to count towards, so dashes stand there, as they do
    // without the experience rule.
    if (experienceRule && rank < 5) {
        int within = 0, span = 0;
        GetRankProgress(experience, within, span);
        DrawStatText(dc, Format("%3d/%3d", within, span), {580, 68, 622, 80}, true);
    } else {
        DrawStatText(dc, "---/---", {580, 68, 622, 80}, true);
    }
    if (experienceRule) {
        // The bar is 80 pixels wide: 55 percent gives 55 * 80 / 100 = 44 filled pixels. The
        // remaining 36 come from the empty bar starting at the same offset, so the two parts join
        // without a seam.
        const int filled = GetRankProgressPercent(experience) * 80 / 100;
        DrawSheetCell(dc, 624, 69, info, 344, 86, filled, 10);
        if (filled < 80)
            DrawSheetCell(dc, 624 + filled, 69, info, 344 + filled, 96, 80 - filled, 10);
    } else {
        DrawSheetCell(dc, 624, 69, info, 344, 96, 80, 10);
    }
    const int members = troop ? troop->GetMemberCount() : entry->GetMemberCount();
    const int limit = MemberLimit(troop ? troop->memberLimit : entry->memberLimit);
    SetTextColor(dc, FractionColour(members, limit));
    DrawStatText(dc, Format("%2d", members), {484, 90, 496, 102}, true);
    SetTextColor(dc, STAT_WHITE);
    DrawStatText(dc, Format("/%2d", limit), {496, 90, 514, 102}, true);
    // Roster entries show a fatigue of 0.
    DrawStatText(dc, Format("%2d", troop ? troop->fatigue : 0), {568, 90, 580, 102}, true);
    DrawSheetCell(dc, 632, 84, info, troop && troop->jammedByMask ? 296 : 240, 36, 56, 18);
    DrawStatText(dc, troop ? Format("X:%03d,Y:%03d", troop->col, troop->row) : std::string("X: - ,Y: - "),
                 {508, 112, 586, 124});
    DrawSheetCell(dc, 632, 106, info, 352 + 56 * weapon.layer, 36, 56, 18);
    const uint8_t* strengths = troop ? troop->members : entry->members;
    // Capped at 10, the number of places in the two rows of five.
    const int unitSize = std::min<int>(weapon.unitSize, 10);
    HBITMAP category = SheetOf(game, IB_CATEGORY);
    for (int m = 0; m < unitSize; ++m) {
        // A member without strength leaves its place blank; the others do not move up.
        if (!strengths[m])
            continue;
        // Member 7 falls in column 2 of the second row: x = 504 + 80 = 584, y = 132 + 24 = 156.
        const int x = 504 + 40 * (m % 5), y = 132 + 24 * (m / 5);
        DrawSheetCell(dc, x, y, category, 16 * weapon.GetWeaponTypeWithForm(true),
                      16 * CategoryRow(IsRoster() ? -1 : country), 16, 16);
        DrawStatText(dc, Format("%2d", strengths[m]), {x + 20, y + 4, x + 32, y + 16});
    }
    if (troop && (troop->conditionFlags & 2))
        DrawStatText(dc, Format("輸送目標 X:%03d,Y:%03d", troop->transportTarget[0], troop->transportTarget[1]),
                     {454, 184, 574, 196});
}

// The civilian viewpoint sees the cargo of every country; any other viewpoint sees its own and its
// allies' only.
bool VRHCTroopInfoDialog::CanSeeCarried() const
{
    const int viewpoint = game.turn.state.viewpointCountry;
    return viewpoint == CIVILIAN_COUNTRY || viewpoint == country || game.IsAllied(viewpoint, country);
}

void VRHCTroopInfoDialog::DrawCarriedTroops(HDC dc, const WeaponRecord& weapon)
{
    if (IsRoster())
        return;
    qfCBitmap panel;
    // The panel is drawn before the hangar check, so a weapon without a hangar shows it empty.
    if (LoadBmpFolderPicture(panel, "info_carry.bmp"))
        DrawSheetCell(dc, 444, 204, panel.GetHandle(), 0, 0, 272, 256);
    const TroopRecord* carrier = game.GetTroop(country, slot);
    if (!HasHangar(weapon) || !carrier)
        return;
    if (!CanSeeCarried()) {
        // All eight rows are filled whatever is on board, so not even the number of carried troops
        // is given away.
        for (int row = 0; row < CARRIED_PLACES; ++row)
            DrawStatText(dc, "？？？？？？？？？？？？？？？？", {476, 268 + 20 * row, 668, 280 + 20 * row});
        return;
    }
    HBITMAP category = SheetOf(game, IB_CATEGORY);
    // Counts drawn rows apart from places, so empty places leave no gap: with places 0 and 3
    // taken, the texts start at y = 268 and 288.
    int row = 0;
    for (int place = 0; place < CARRIED_PLACES; ++place) {
        int carriedCountry = country;
        // The result is the slot plus one: 5 means slot 4, and 0 or less an empty place.
        // carriedCountry starts from the carrier's country again for each place.
        const int slotPlusOne = carrier->GetCarriedTroop(place, carriedCountry);
        const TroopRecord* carried = slotPlusOne > 0 ? game.GetTroop(carriedCountry, slotPlusOne - 1) : nullptr;
        if (!carried)
            continue;
        const WeaponRecord* carriedWeapon = game.GetWeapon(carried->weaponId);
        const int top = 268 + 20 * row, iconY = 264 + 20 * row;
        if (carriedWeapon)
            DrawSheetCell(dc, 456, iconY, category, 16 * carriedWeapon->GetWeaponTypeWithForm(true),
                          16 * CategoryRow(carriedCountry), 16, 16);
        if (carried->myUnitId > 0)
            SetTextColor(dc, STAT_CYAN);
        DrawStatText(dc, NameOf(carried->name, sizeof carried->name), {476, top, 668, top + 12});
        const int members = carried->GetMemberCount();
        const int limit = MemberLimit(carried->memberLimit);
        SetTextColor(dc, FractionColour(members, limit));
        DrawStatText(dc, Format("%2d", members), {674, top, 686, top + 12}, true);
        SetTextColor(dc, STAT_WHITE);
        DrawStatText(dc, Format("/%2d", limit), {686, top, 704, top + 12}, true);
        ++row;
    }
}

void VRHCTroopInfoDialog::FindNeighbours()
{
    previous = next = -1;
    // A list from the opener takes precedence and is stepped through as given, without a test for
    // troops in play or for the viewpoint.
    if (hasList) {
        FindListNeighbours(list, slot, previous, next);
        return;
    }
    if (IsRoster())
        return;
    const int viewpoint = game.turn.state.viewpointCountry;
    // A viewpoint country that is neither the owner nor its ally cannot step through the troops. A
    // viewpoint outside the countries, such as the civilians, can.
    if (viewpoint >= 0 && viewpoint < COUNTRY_COUNT && viewpoint != country && !game.IsAllied(viewpoint, country))
        return;
    FindTroopNeighbours(game, country, slot, previous, next);
}

// Must run after the slot or weapon has changed, since it works out the neighbours and the hangar
// from the current values.
void VRHCTroopInfoDialog::UpdateButtons()
{
    FindNeighbours();
    const WeaponRecord* weapon = Shown();
    UpdateDetailButtons(game, handle, weapon, previous != -1, next != -1, pack);
    if (HWND carried = GetDlgItem(handle, DW_CARRIED_PANEL))
        ShowWindow(carried, weapon && HasHangar(*weapon) ? SW_SHOW : SW_HIDE);
}

int VRHCTroopInfoDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    message.result = 0;
    switch (id) {
    case DW_CLOSE:
    case IDCANCEL:
        End(0);
        return 1;
    case DW_TRANSFORM: {
        const WeaponRecord* weapon = Shown();
        if (!weapon || !FindTransformTarget(game, *weapon))
            return 1;
        // transformForm is one-based: 13 shows weapon 12. Slot and pack stay, so the troop's own
        // state appears beside the other form's figures.
        shownId = weapon->transformForm - 1;
        Recompose();
        InvalidateRect(handle, nullptr, FALSE);
        return 1;
    }
    case DW_PREVIOUS:
    case DW_NEXT: {
        // Taken afresh, so the step follows the state of play at the click and not at the last
        // button update.
        FindNeighbours();
        const int target = id == DW_PREVIOUS ? previous : next;
        if (target == -1)
            return 1;
        slot = target;
        TakeTroop();
        const WeaponRecord* weapon = Shown();
        // UpdateButtons hides the carried button for a weapon without a hangar, so the carried
        // panel must not stay selected when stepping to one.
        if (lowerPanel == 3 && (!weapon || !HasHangar(*weapon))) {
            lowerPanel = 2;
            SelectButtonPair(handle, DW_STATE_PANEL, DW_CARRIED_PANEL);
        }
        break;
    }
    case DW_BADGES_VIEW:
    case DW_MOVE_COSTS_VIEW:
        view = id == DW_BADGES_VIEW ? 0 : 1;
        SelectButtonPair(handle, id, id == DW_BADGES_VIEW ? DW_MOVE_COSTS_VIEW : DW_BADGES_VIEW);
        break;
    case DW_STATE_PANEL:
    case DW_CARRIED_PANEL:
        lowerPanel = id == DW_STATE_PANEL ? 2 : 3;
        SelectButtonPair(handle, id, id == DW_STATE_PANEL ? DW_CARRIED_PANEL : DW_STATE_PANEL);
        break;
    default:
        // IDOK, which the Enter key can send in a dialog, is answered with 1 and does nothing, so
        // it does not close the window.
        return id == IDOK;
    }
    Recompose();
    UpdateButtons();
    InvalidateRect(handle, nullptr, FALSE);
    return 1;
}

int VRHCTroopInfoDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // Done here because the window still exists during WM_DESTROY and its position can still
        // be read.
        SavePlacement("TroopInfo");
        return 0;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        End(0);
        message.result = 0;
        return 1;
    default:
        // The base class gets only the messages that the shared detail window handler declines.
        return HandleDetailWindowMessage(composed, handle, message) ? 1 : qfCModalDialog::OnMessage(message);
    }
}
