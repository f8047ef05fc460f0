// The attack confirmation: its panel, its weapon buttons and its prediction of the losses.
#include "attack_confirm_dialog.h"
#include "combat_values.h"
#include "data_path.h"
#include "game.h"
#include "hex_geometry.h"
#include "interface_graphics.h"
#include "main_window_services.h"
#include "move_range.h"
#include "names.h"
#include "rule_terms.h"
#include "resource.h"
#include "skin_button.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Shows both sides of a combat pair on one panel, lets the choosing side pick an armament slot and
// returns whether the fight was confirmed. The constructor prepares torpedo reach and remembers
// which sides were persons; initialisation then creates the buttons and draws the panel. A weapon
// button leads to a new slot in the pair, recomputed hit rates and redrawn figures. Side 1's
// losses must be predicted before side 0's, which may depend on them. Timer, paint and command
// handling also watch for a lost peer and close with 0. The slot and peer tests are free functions
// usable without the dialog.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_BLUE = RGB(150, 200, 255);
constexpr COLORREF RED = RGB(255, 64, 64);
constexpr COLORREF GREEN = RGB(64, 255, 64);
constexpr COLORREF DARK_GREEN = RGB(32, 128, 32);
// The hit rate class used when the opposing side has no unit to take a class from.
constexpr int TARGET_CLASS_GROUND = 3;
constexpr int ICON_CELL = 16;

// Copies a fixed-size name field that may lack a terminating zero; reading stops at size.
std::string Name(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

// Modes other than 1 to 3 give an empty text; for mode 0 the prompt control is also created
// hidden.
const char* Prompt(int mode)
{
    switch (mode) {
    case 1: return "迎撃を行いますか？";
    case 2: return "攻撃を行いますか？";
    case 3: return "反撃を行いますか？";
    default: return "";
    }
}

} // namespace

// Mode 3 lets side 1 choose its weapon, any other mode side 0. The map's input flag is saved in
// the initialiser list, before the body clears it, so the destructor can put back what was there.
VRHCAttackConfirmDialog::VRHCAttackConfirmDialog(qfCWindow* parent, VRHCGame& game, CombatPairRecord& pair, int moved,
                                                 int mode)
    : VRHCPictureDialog(IDD_PICTURE_POPUP, parent), game(game), pair(pair), moved(moved), mode(mode),
      choosingSide(mode == 3 ? 1 : 0), savedMapInput(game.view.inputEnabled)
{
    game.services.mainWindow->EnableTroopList(false);
    game.view.inputEnabled = 0;
    for (int s = 0; s < 2; ++s) {
        // Built once per side, because every later slot test would otherwise repeat the travel
        // computation. It stays null for a side without torpedo reach.
        torpedo[s] = BuildTorpedoOverlay(game, pair, s, moved);
        const int country = pair.sides[s].country;
        // Taken at opening and not updated, so that a later change of control away from a person
        // can be noticed. The range test comes first because the country indexes the table.
        personSide[s] = country >= 0 && country < COUNTRY_COUNT && game.countryTables.countries[country].control == CC_PERSON;
    }
    std::string path;
    LoadPicture(BuildDataPath(path, "panel_fig1.bmp", DF_BMP).c_str(), RECT{0, 0, ATTACK_PANEL_WIDTH, ATTACK_PANEL_HEIGHT},
                true);
    dragsByFace = true;
}

VRHCAttackConfirmDialog::~VRHCAttackConfirmDialog()
{
    // Restores the saved value instead of forcing input on: input that was already off before the
    // dialog stays off.
    game.view.inputEnabled = savedMapInput;
    game.services.mainWindow->EnableTroopList(true);
}

bool VRHCAttackConfirmDialog::CanUseSlot(int side, int slot) const
{
    return CanUseAttackSlot(game, pair, side, slot, moved, torpedo[side].get());
}

// Computes where the side's torpedoes can travel over sea, up to its longest torpedo range. Having
// moved counts for side 0 only. Returns null when there is no troop or no reach; otherwise the
// caller owns the result.
std::unique_ptr<VRHCMoveRange> BuildTorpedoOverlay(const VRHCGame& game, const CombatPairRecord& pair, int side, int moved)
{
    const CombatSideRecord& self = pair.sides[side];
    const TroopRecord* troop = pair.HasUnit(side) ? game.GetTroop(self.code, self.slot) : nullptr;
    const int reach = troop ? troop->GetMaxRangeOfArmamentType(AT_TORPEDO, side == 0 && moved) : 0;
    if (reach <= 0)
        return nullptr;
    return VRHCMoveRange::ComputeTravel(self.code, self.col, self.row, TORPEDO_MOVE_TYPE, AL_SEA, reach, false);
}

// Outside a network game the answer is false. Otherwise one side is enough: its country is no
// longer alive, a side that was a person at opening is so no more, or its controlling player's
// line is lost.
bool IsAttackPeerGone(const VRHCGame& game, const CombatPairRecord& pair, const bool personSide[2])
{
    if (!game.IsNetworkGame())
        return false;
    for (int s = 0; s < 2; ++s) {
        const int country = pair.sides[s].country;
        // A side whose country lies outside the table has no record to look up and cannot count as
        // gone.
        if (country < 0 || country >= COUNTRY_COUNT)
            continue;
        const CountryRecord& record = game.countryTables.countries[country];
        if (record.status != CS_ALIVE || (personSide[s] && record.control != CC_PERSON))
            return true;
        const ParticipantRecord* player = game.remotePlay.participants.FindSideController(country);
        if (player && player->lineState == PL_LOST)
            return true;
    }
    return false;
}

// True when the slot can be fired at the opposing side from where both stand. torpedoReach may be
// null: the overlay is then built here, and only if the slot holds a torpedo.
bool CanUseAttackSlot(const VRHCGame& game, const CombatPairRecord& pair, int side, int slot, int moved,
                      const VRHCMoveRange* torpedoReach)
{
    const CombatSideRecord& self = pair.sides[side];
    const CombatSideRecord& other = pair.sides[1 - side];
    // The slot range must be checked before the slot indexes the troop's ammunition.
    if (!pair.HasUnit(side) || slot < 0 || slot > 4)
        return false;
    const TroopRecord* troop = game.GetTroop(self.code, self.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || !troop->CanFight() || troop->ammunition[slot] == 0)
        return false;
    int targetClass = TARGET_CLASS_GROUND;
    if (pair.HasUnit(1 - side)) {
        const TroopRecord* opponent = game.GetTroop(other.code, other.slot);
        // A side that claims a unit whose troop or weapon cannot be found makes the slot unusable,
        // rather than being treated as the ground class.
        const WeaponRecord* opponentWeapon = opponent ? game.GetWeapon(opponent->weaponId) : nullptr;
        if (!opponentWeapon)
            return false;
        targetClass = opponentWeapon->GetTargetClassForIcon();
    }
    int distance = HexDistance({self.col, self.row}, {other.col, other.row});
    int flags = weapon->GetSlotArmamentFlags(slot);
    int range = weapon->GetSlotRange(slot);
    // Range is compared with the plain hex distance here: range 3 at distance 4 fails, range 4
    // passes. Missile slots are refused at any distance.
    if (troop->GetHitRate(slot, targetClass) <= 0 || range <= 0 || range < distance || weapon->IsSlotMissile(slot))
        return false;
    // Side 0 needs bit 8 and side 1 bit 16; side 0 after a move also needs 0x80, and a distance of
    // 1 or less needs bit 1. With flags 9, side 0 may fire at a neighbour if it has not moved, but
    // not after moving.
    if (!(flags & (side == 0 ? 8 : 16)) || (side == 0 && moved && !(flags & 0x80)) || (distance <= 1 && !(flags & 1)))
        return false;
    if (weapon->GetSlotArmamentType(slot) == AT_TORPEDO) {
        std::unique_ptr<VRHCMoveRange> built;
        if (!torpedoReach) {
            built = BuildTorpedoOverlay(game, pair, side, moved);
            torpedoReach = built.get();
        }
        // A torpedo must also get there by its own path: with range 4 and distance 3, a travel
        // cost of 5 still rules the slot out. No overlay counts as -1, unreachable.
        const int cost = torpedoReach ? torpedoReach->GetReachCost(other.col, other.row, range) : -1;
        if (cost < 0 || cost > range)
            return false;
    }
    // Side 1 may answer only an opponent its country has spotted at that hex; side 0 is not asked
    // this.
    return side == 0 || game.IsTroopSpottedAt(self.country, other.code, other.slot, other.col, other.row);
}

// The rate as displayed, held to 0..99. A combined rate of 104 shows 99; one of -5 shows 1 if the
// side has a positive attack value, else 0. A side with no armament chosen shows 0.
int VRHCAttackConfirmDialog::ShownHitRate(int side) const
{
    const CombatSideRecord& self = pair.sides[side];
    const CombatSideRecord& other = pair.sides[1 - side];
    if (self.armamentSlot < 0)
        return 0;
    int rate = std::min(CombineHitRate(self.hitRate, other.defenceRate, self.levelBonus), 99);
    return rate < 1 && self.attackValue > 0 ? 1 : std::max(rate, 0);
}

int VRHCAttackConfirmDialog::OnInitDialog()
{
    PlaceOverParent(ATTACK_PANEL_WIDTH, ATTACK_PANEL_HEIGHT, true);
    for (int slot = 0; slot < 5; ++slot) {
        // Only usable slots of the choosing side get a button, so the other rows have nothing to
        // click.
        if (!CanUseSlot(choosingSide, slot))
            continue;
        auto* button = new VRHCPanelButton20(this, 0, ATTACK_WEAPON_BUTTON + slot, 12 + 300 * choosingSide, 148 + 22 * slot);
        // The disabled button marks the slot in use. For side 1, slot 2 the button stands at x
        // 312, y 192, beside the row that DrawPanel writes.
        EnableWindow(button->GetHandle(), slot != pair.sides[choosingSide].armamentSlot);
    }
    HWND prompt = CreateWindowExA(0, "STATIC", Prompt(mode), WS_CHILD | (mode ? WS_VISIBLE : 0), 0, 375, 400, 14, handle,
                                  reinterpret_cast<HMENU>(ATTACK_PROMPT), nullptr, nullptr);
    SendMessageA(prompt, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(5)), 0);
    new VRHCPanelButton80(this, 0, ATTACK_OK_BUTTON, 412, 370);
    new VRHCPanelButton80(this, 1, ATTACK_CANCEL_BUTTON, 504, 370);
    DrawPanel();
    RestorePlacement("SelAttackArms", false, false);
    // Ticks ten times a second, so the dialog notices the end of the game or a lost peer without
    // any input from the player.
    SetTimer(handle, 1, 100, nullptr);
    return 1;
}

int VRHCAttackConfirmDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(message.wParam), WHITE);
        SetBkMode(reinterpret_cast<HDC>(message.wParam), TRANSPARENT);
        // An empty brush leaves the background alone, so the panel picture shows behind the prompt
        // text.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_TIMER:
        // A dialog must not outlive the game it shows, nor a player who left it.
        if (!game.turn.gameRunning)
            End(0);
        else
            EndIfPeerGone();
        message.result = 0;
        return 1;
    case WM_PAINT:
        // The message still goes on to the base class afterwards, even if the dialog has just been
        // told to end.
        EndIfPeerGone();
        break;
    case WM_DESTROY:
        KillTimer(handle, 1);
        SavePlacement("SelAttackArms");
        break;
    default: break;
    }
    return VRHCPictureDialog::OnMessage(message);
}

// Ends with 0, the same result as cancelling. The return value tells OnCommand to drop the
// command.
bool VRHCAttackConfirmDialog::EndIfPeerGone()
{
    if (!IsAttackPeerGone(game, pair, personSide))
        return false;
    End(0);
    return true;
}

int VRHCAttackConfirmDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    // Checked before the id is looked at, so that pressing OK after the peer has gone cannot
    // confirm the fight.
    if (EndIfPeerGone()) {
        message.result = 0;
        return 1;
    }
    if (id == ATTACK_OK_BUTTON) {
        End(1);
    } else if (id == ATTACK_CANCEL_BUTTON || id == IDCANCEL) {
        End(0);
    } else if (id >= ATTACK_WEAPON_BUTTON && id < ATTACK_WEAPON_BUTTON + 5) {
        ChooseSlot(id - ATTACK_WEAPON_BUTTON);
    } else {
        return 0;
    }
    message.result = 0;
    return 1;
}

void VRHCAttackConfirmDialog::ChooseSlot(int slot)
{
    CombatSideRecord& side = pair.sides[choosingSide];
    // Tested again here because the command id alone does not prove that the slot can be used now.
    if (slot == side.armamentSlot || !CanUseSlot(choosingSide, slot))
        return;
    // The old button must be enabled before armamentSlot is overwritten, as its id comes from the
    // old slot. GetDlgItem gives null when that slot has no button.
    if (HWND old = GetDlgItem(handle, ATTACK_WEAPON_BUTTON + side.armamentSlot))
        EnableWindow(old, TRUE);
    side.armamentSlot = static_cast<int16_t>(slot);
    EnableWindow(GetDlgItem(handle, ATTACK_WEAPON_BUTTON + slot), FALSE);
    // Each side's panel also shows figures taken from the other, such as its ECM and defence rate,
    // so both sides are redrawn after one side's change.
    pair.ComputeHitRates(game);
    for (int s = 0; s < 2; ++s)
        if (pair.sides[s].country >= 0 && pair.sides[s].country < COUNTRY_COUNT)
            DrawSideValues(s);
    DrawPrediction(1);
    DrawPrediction(0);
    Repaint(nullptr);
}

// Draws everything that a change of weapon leaves alone, such as names, icons, rank and armament
// rows, then hands over to the two methods that ChooseSlot calls again.
void VRHCAttackConfirmDialog::DrawPanel()
{
    HFONT font = game.GetFont(6);
    for (int s = 0; s < 2; ++s) {
        const CombatSideRecord& side = pair.sides[s];
        const int b = 300 * s;
        char text[64];
        if (pair.IsBuildingSide(s)) {
            DrawOnPicture([&](qfCDC& dc) { game.DrawHexTile(dc, b + 12, 12, side.col, side.row); });
            const TerrainRecord* terrain = game.GetTerrain(game.GetEffectiveTerrainId(side.col, side.row));
            if (terrain)
                DrawPictureText(Name(terrain->name, sizeof terrain->name).c_str(), RECT{b + 96, 12, b + 288, 24}, font,
                                WHITE, DT_LEFT | DT_SINGLELINE);
        } else if (pair.HasUnit(s)) {
            const TroopRecord* troop = game.GetTroop(side.code, side.slot);
            const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
            if (!weapon)
                continue;
            DrawOnPicture([&](qfCDC& dc) { game.DrawUnitIcon(dc, b + 12, 12, side.country, troop->weaponId, false); });
            if (side.country >= 0 && side.country < COUNTRY_COUNT)
                DrawPictureText(Name(game.countryTables.countries[side.country].name, sizeof game.countryTables.countries[side.country].name).c_str(),
                                RECT{b + 96, 12, b + 288, 28}, font, WHITE, DT_LEFT | DT_SINGLELINE);
            DrawPictureText(Name(weapon->name, sizeof weapon->name).c_str(), RECT{b + 96, 30, b + 288, 46}, font, WHITE,
                            DT_LEFT | DT_SINGLELINE);
            DrawPictureText(GetWeaponTypeName(weapon->weaponType), RECT{b + 66, 52, b + 186, 66}, font, WHITE,
                            DT_LEFT | DT_SINGLELINE);
            // The rank picks a cell on a strip that runs from rank 34 down to 0: rank 30 reads
            // from x 64. The clamp keeps the source inside the strip.
            const int rank = std::clamp(troop->GetRank(), 0, 34);
            DrawPanelPart(b + 190, 48, 16, 16, (34 - rank) * 16, 16, false);
            for (int i = 0; i < COMBAT_MEMBERS; ++i)
                if (side.membersBefore[i] > 0) {
                    snprintf(text, sizeof text, "%2d", side.membersBefore[i]);
                    // Five members to a row: member 7 stands in column 2 of row 1, at x b + 176, y
                    // 100. DrawPrediction uses the same places to overwrite these numbers.
                    int x = b + 88 + 44 * (i % 5);
                    int y = 76 + 24 * (i / 5);
                    DrawPictureText(text, RECT{x, y, x + 16, y + 14}, font, WHITE, DT_RIGHT | DT_SINGLELINE);
                }
            // Same choice of class as in CanUseAttackSlot, except that a missing opponent record
            // falls back to the ground class here.
            int targetClass = TARGET_CLASS_GROUND;
            const CombatSideRecord& other = pair.sides[1 - s];
            if (pair.HasUnit(1 - s))
                if (const TroopRecord* opponent = game.GetTroop(other.code, other.slot))
                    if (const WeaponRecord* opponentWeapon = game.GetWeapon(opponent->weaponId))
                        targetClass = opponentWeapon->GetTargetClassForIcon();
            for (int slot = 0; slot < 5; ++slot) {
                const ArmamentRecord* armament = game.GetArmament(weapon->slots[slot].armamentId);
                if (!armament)
                    continue;
                int y = 152 + 22 * slot;
                const bool usable = troop->ammunition[slot] > 0 && CanUseSlot(s, slot);
                COLORREF colour = usable ? GREEN : DARK_GREEN;
                if (usable) {
                    // The highlight strips are cut per side and slot; the side that does not choose
                    // marks its usable rows, the one in use apart.
                    DrawPanelPart(b + 8, y - 5, 284, 22, 284 * s, 392 + 22 * slot, false);
                    if (s != choosingSide)
                        DrawPanelPart(b + 12, y - 4, 20, 20, 480, slot == side.armamentSlot ? 92 : 72, false);
                }
                DrawPictureText(Name(armament->name, sizeof armament->name).c_str(), RECT{b + 36, y, b + 228, y + 14},
                                font, colour, DT_LEFT | DT_SINGLELINE);
                // Each figure starts at its column: "%2d" keeps the digits under the column's caption
                // and the last column inside the row highlight.
                snprintf(text, sizeof text, "%2d", troop->GetHitRate(slot, targetClass));
                DrawPictureText(text, RECT{b + 236, y, b + 254, y + 14}, font, colour, DT_LEFT | DT_SINGLELINE);
                snprintf(text, sizeof text, "%2d", weapon->GetSlotPower(slot));
                DrawPictureText(text, RECT{b + 256, y, b + 274, y + 14}, font, colour, DT_LEFT | DT_SINGLELINE);
                snprintf(text, sizeof text, "%2d", troop->ammunition[slot]);
                DrawPictureText(text, RECT{b + 276, y, b + 292, y + 14}, font, colour, DT_LEFT | DT_SINGLELINE);
            }
        }
        if (side.country >= 0 && side.country < COUNTRY_COUNT)
            DrawSideValues(s);
    }
    DrawPrediction(1);
    DrawPrediction(0);
}

void VRHCAttackConfirmDialog::DrawSideValues(int s)
{
    const CombatSideRecord& self = pair.sides[s];
    const CombatSideRecord& other = pair.sides[1 - s];
    const int b = 300 * s;
    // Takes the old figures away first; texts are drawn without a background, so new digits would
    // otherwise lie over the old ones.
    RestoreFromClean(RECT{b + 52, 276, b + 280, 357});
    HFONT font = game.GetFont(6);
    char text[32];
    auto put = [&](const char* value, int x0, int x1, int y, COLORREF colour) {
        DrawPictureText(value, RECT{b + x0, y, b + x1, y + 14}, font, colour, DT_RIGHT | DT_SINGLELINE);
    };
    snprintf(text, sizeof text, "%2d", self.power);
    put(text, 52, 70, 276, WHITE);
    snprintf(text, sizeof text, "%2d", self.attackCount);
    put(text, 144, 162, 276, WHITE);
    if (pair.HasUnit(s)) {
        const WeaponRecord* weapon = game.GetWeapon(self.weaponId);
        if (game.IsNightTurn() && weapon)
            snprintf(text, sizeof text, "%3d%%", weapon->nightAbility);
        else
            snprintf(text, sizeof text, " -");
        put(text, 212, 236, 276, WHITE);
    }
    snprintf(text, sizeof text, "%3d", ShownHitRate(s));
    // The colour compares the value with its base: base 40 with attack value 38 and level factor 5
    // makes 43, shown in light blue; a sum below 40 would be red.
    int attack = self.attackValue + self.levelFactor;
    put(text, 52, 70, 310, attack > self.baseHitRate ? LIGHT_BLUE : attack < self.baseHitRate ? RED : WHITE);
    snprintf(text, sizeof text, "%4d", self.baseHitRate);
    put(text, 100, 124, 310, WHITE);
    snprintf(text, sizeof text, "%3d", self.defenceRate);
    put(text, 52, 70, 344, self.defenceValue > self.baseEvasion ? LIGHT_BLUE
                           : self.defenceValue < self.baseEvasion ? RED : WHITE);
    snprintf(text, sizeof text, "%4d", self.baseEvasion);
    put(text, 100, 124, 344, WHITE);
    // The opponent's ECM is shown as a loss on this side, hence the minus sign and the red.
    if (other.ecmValue >= 1)
        snprintf(text, sizeof text, "-%2d%%", other.ecmValue);
    else
        snprintf(text, sizeof text, "  0");
    put(text, 144, 168, 310, other.ecmValue >= 1 ? RED : WHITE);
    // The "  0" format takes no argument; snprintf ignores the surplus one. The lines below use
    // the same form.
    snprintf(text, sizeof text, self.terrainBonus > 0 ? "+%2d%%" : "  0", self.terrainBonus);
    put(text, 144, 168, 344, self.terrainBonus > 0 ? LIGHT_BLUE : WHITE);
    if (game.GetRuleOption(21))
        snprintf(text, sizeof text, other.encirclement > 0 ? "-%2d%%" : "  0", other.encirclement);
    else
        snprintf(text, sizeof text, " --");
    // Like the ECM figure, this one comes from the opponent's record; with rule option 21 off it
    // reads " --".
    put(text, 192, 216, 344, WHITE);
    snprintf(text, sizeof text, self.levelFactor > 0 ? "+%2d" : "  0", self.levelFactor);
    put(text, 240, 264, 310, self.levelFactor > 0 ? LIGHT_BLUE : WHITE);
    snprintf(text, sizeof text, self.rankDefence > 0 ? "+%2d" : "  0", self.rankDefence);
    put(text, 240, 264, 344, self.rankDefence > 0 ? LIGHT_BLUE : WHITE);
}

// Estimates what the opponent's chosen armament does to side s, then redraws that side's members
// with the result. The count of destroyed members is kept in destroyed[s], where the call for the
// other side can read it.
void VRHCAttackConfirmDialog::DrawPrediction(int s)
{
    // Cleared before the early return, so a side that cannot be hit leaves 0 and not the count
    // from an earlier slot.
    destroyed[s] = 0;
    const CombatSideRecord& self = pair.sides[s];
    const CombatSideRecord& other = pair.sides[1 - s];
    if (self.country < 0 || self.country >= COUNTRY_COUNT || !pair.HasUnit(s) || other.armamentSlot < 0 ||
        !pair.HasUnit(1 - s))
        return;
    // With first strike a defender at range answers only with what the attacker's shots leave it: its
    // members are cut for the estimate and put back after.
    TroopRecord* firstStruck = nullptr;
    uint8_t keptMembers[TROOP_MEMBERS];
    // Needs rule option 44, at least one predicted loss on side 1 and a distance of 2 or more;
    // neighbours strike with their full strength.
    if (s == 0 && game.GetRuleOption(44) && destroyed[1] >= 1 &&
        HexDistance({self.col, self.row}, {other.col, other.row}) >= 2) {
        firstStruck = game.GetTroop(other.code, other.slot);
        const WeaponRecord* weapon = firstStruck ? game.GetWeapon(firstStruck->weaponId) : nullptr;
        if (weapon) {
            // The troop is the game's own record, not a copy. Both estimates below have to run
            // between this change and the restore, and no return may come between them.
            std::memcpy(keptMembers, firstStruck->members, sizeof keptMembers);
            ReduceMembersForFirstStrike(*firstStruck, *weapon, destroyed[1]);
        } else {
            firstStruck = nullptr;
        }
    }
    int hits = ComputeExpectedHits(game, other.code, other.slot, self.code, self.slot, self.col, self.row, other.armamentSlot);
    int damage = EstimateArmamentDamage(game, other.code, other.slot, other.armamentSlot);
    if (firstStruck)
        std::memcpy(firstStruck->members, keptMembers, sizeof keptMembers);
    int members[COMBAT_MEMBERS];
    for (int i = 0; i < COMBAT_MEMBERS; ++i)
        members[i] = self.membersBefore[i];
    // Each hit lowers the first living member by the damage or destroys it.
    hits = std::clamp(hits, 0, 1000);
    damage = std::max(damage, 0);
    // With members 10 and 10, damage 6 and 3 hits: the first falls to 4, then to 0 and counts as
    // destroyed, and the second falls to 4. Surplus damage does not carry over. Damage 0 destroys
    // nobody, since a living member is always above it.
    for (int hit = 0; hit < hits; ++hit) {
        int i = 0;
        while (i < COMBAT_MEMBERS && members[i] <= 0)
            ++i;
        if (i == COMBAT_MEMBERS)
            break;
        if (members[i] > damage) {
            members[i] -= damage;
        } else {
            members[i] = 0;
            ++destroyed[s];
        }
    }
    HFONT font = game.GetFont(6);
    char text[16];
    const TroopRecord* troop = game.GetTroop(self.code, self.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    // Caps the icons at the member places of the panel; a missing troop or weapon gives 0 and so
    // no icons.
    const int unitSize = troop && weapon ? std::min(troop->GetUnitSize(*weapon), COMBAT_MEMBERS) : 0;
    const int column = weapon ? weapon->GetWeaponTypeWithForm(true) : 0;
    for (int i = 0; i < COMBAT_MEMBERS; ++i) {
        if (self.membersBefore[i] <= 0)
            continue;
        if (i < unitSize) {
            const int iconX = (s == 0 ? 68 : 368) + 44 * (i % 5);
            const int iconY = 72 + 24 * (i / 5);
            RestoreFromClean(RECT{iconX, iconY, iconX + ICON_CELL, iconY + ICON_CELL});
            // The sheet has a column per weapon type and a row per country, shifted by one:
            // country 0 reads from y 16.
            if (qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY); icons && !icons->IsEmpty())
                CopyOntoPicture(icons->GetHandle(),
                                RECT{column * ICON_CELL, (self.country + 1) * ICON_CELL, (column + 1) * ICON_CELL,
                                     (self.country + 2) * ICON_CELL},
                                iconX, iconY);
            // Hits use up members from the front, so the mark goes on the first destroyed[s]
            // icons. It is drawn keyed, to leave the icon visible around it.
            if (i < destroyed[s])
                DrawPanelPart(iconX, iconY, 16, 16, 428, 56, true);
        }
        // The predicted strength replaces the member's strength in its place.
        int x = 300 * s + 88 + 44 * (i % 5);
        int y = 76 + 24 * (i / 5);
        // Either DrawPanel or an earlier prediction has already written a number here, which must
        // go before the new one is drawn.
        RestoreFromClean(RECT{x, y, x + 16, y + 14});
        snprintf(text, sizeof text, "%2d", members[i]);
        DrawPictureText(text, RECT{x, y, x + 16, y + 14}, font, members[i] < self.membersBefore[i] ? RED : WHITE,
                        DT_RIGHT | DT_SINGLELINE);
    }
}

void VRHCAttackConfirmDialog::DrawPanelPart(int x, int y, int width, int height, int sourceX, int sourceY, bool keyed)
{
    CopySheetPart(game.GetInterfaceBitmap(IB_PANEL_BUTTONS), x, y, width, height, sourceX, sourceY, keyed);
}

// Cuts the troop to what is left after the given losses, changing it in place; a caller that only
// estimates must save the members itself. Losses at or above the strength steps empty it, which
// also keeps the differences below positive.
void ReduceMembersForFirstStrike(TroopRecord& troop, const WeaponRecord& weapon, int destroyed)
{
    const int steps = troop.GetStrengthSteps();
    const int size = troop.GetUnitSize(weapon);
    if (destroyed >= steps) {
        std::memset(troop.members, 0, sizeof troop.members);
    } else if (size == 1) {
        // A single-member unit loses durability instead of members: with 10 steps, 3 destroyed and
        // durability 50, member 0 is left with 35.
        troop.members[0] = static_cast<uint8_t>((steps - destroyed) * weapon.memberDurability / 10);
    } else {
        // Keeps the front members and clears the rest, rounding down: 8 steps, 3 destroyed and
        // size 5 give 25 / 10, so members 0 and 1 stay.
        for (int i = (steps - destroyed) * size / 10; i < TROOP_MEMBERS; ++i)
            troop.members[i] = 0;
    }
}

// Returns 1 when the fight was confirmed. A failed ShowModal gives 0, so callers see it as a
// cancel.
int RunAttackConfirmDialog(qfCWindow* parent, VRHCGame& game, CombatPairRecord& pair, int moved, int mode)
{
    VRHCAttackConfirmDialog dialog(parent, game, pair, moved, mode);
    if (!dialog.ShowModal())
        return 0;
    return dialog.GetResult();
}
