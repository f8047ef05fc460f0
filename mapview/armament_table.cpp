// The armament table of a weapon's pack.
#include "armament_table.h"
#include "game.h"
#include "rule_option.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Armament types whose range is the flight of their missile, and those with no range at all.
bool IsMissileType(int type)
{
    // Both types take their range from the missile's weapon record, and their bombingPower goes to
    // the column at 652 instead of the one at 624.
    return type == 2 || type == 3;
}

// Writes one line into a box 12 pixels high that ends at bottom. DT_NOCLIP lets a text wider than
// its narrow column run over the edge instead of being cut.
void Cell(HDC dc, int left, int right, int bottom, const char* text, UINT align = DT_CENTER)
{
    RECT box{left, bottom - 12, right, bottom};
    DrawTextA(dc, text, -1, &box, align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

} // namespace

bool IsRuleInForce(const VRHCGame& game, int option)
{
    // The option itself is asked only while gameRunning is exactly 1; with any other value the
    // answer is true.
    return game.turn.gameRunning != 1 || game.GetRuleOption(option) != 0;
}

std::string FormatArmamentRange(const VRHCGame& game, const ArmamentRecord& armament)
{
    char text[16];
    if (armament.type == 6 || armament.type == 11)
        return "--";
    if (IsMissileType(armament.type)) {
        // The missile is a weapon of its own, found through the armament. A first-pack fuel of 8
        // gives " 8", whichever pack the table is showing.
        const WeaponRecord* missile = game.GetWeapon(armament.missileWeaponId);
        if (!missile)
            return "--";
        snprintf(text, sizeof text, "%2d", missile->packs[0].fuel);
        return text;
    }
    snprintf(text, sizeof text, "%2d", armament.range);
    return text;
}

void DrawArmamentTable(const VRHCGame& game, HDC dc, int pack, const WeaponRecord& weapon, HBITMAP highlightSheet,
                       int highlightX, int highlightY, int yOffset)
{
    // pack indexes weapon.packs further down, so a value outside the array draws nothing at all.
    if (pack < 0 || pack >= ARMAMENT_PACKS)
        return;
    // Maps the hit rate columns to target classes, which are not in numeric order: column 4, at x
    // 376, shows class 6, and column 5 shows class 4.
    static const int classes[9] = {0, 1, 2, 3, 6, 4, 5, 7, 8};
    const bool bombing = IsRuleInForce(game, RO_BOMBING);
    const bool paidSupply = IsRuleInForce(game, RO_PAID_SUPPLY);
    SetBkMode(dc, TRANSPARENT);
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
        const int bottom = 522 + yOffset + 16 * s;
        // An empty slot leaves its row blank; the rows after it keep their places, because bottom
        // depends on s alone.
        if (!weapon.slots[s].armamentId)
            continue;
        // An armament the catalogue does not hold reads "--" in its row.
        const ArmamentRecord* armament = game.GetArmament(weapon.slots[s].armamentId);
        if (!armament) {
            SetTextColor(dc, RGB(160, 160, 160));
            Cell(dc, 16, 208, bottom, "--", DT_LEFT);
            SetTextColor(dc, RGB(255, 255, 255));
            continue;
        }
        const bool loaded = weapon.packs[pack].ammunition[s] != 0;
        // Without a sheet the row still gets its text, and then only the colour tells a loaded
        // slot from an empty one.
        if (loaded && highlightSheet) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, highlightSheet);
            BitBlt(dc, 8, bottom - 14, 704, 16, source, highlightX, highlightY + 16 * s, SRCCOPY);
            // The sheet belongs to the caller and must be out of the memory context before that
            // context is deleted, since a bitmap can be selected into only one context at a time.
            SelectObject(source, old);
            DeleteDC(source);
        }
        SetTextColor(dc, loaded ? RGB(255, 255, 255) : RGB(160, 160, 160));
        char text[32];
        // The name field may fill its array without a terminating zero, so its length is bounded
        // by the array size.
        const std::string name(armament->name, strnlen(armament->name, sizeof armament->name));
        Cell(dc, 16, 208, bottom, name.c_str(), DT_LEFT);
        snprintf(text, sizeof text, "%2d", armament->firePower);
        Cell(dc, 228, 240, bottom, text);
        Cell(dc, 264, 276, bottom, FormatArmamentRange(game, *armament).c_str());
        for (int k = 0; k < 9; ++k) {
            const int targetClass = classes[k];
            // The column list runs to class 8; a class at or beyond TARGET_CLASSES shows 0 rather
            // than being read past the hit rate array.
            snprintf(text, sizeof text, "%2d", targetClass < TARGET_CLASSES ? armament->hitRate[targetClass] : 0);
            Cell(dc, 296 + 20 * k, 308 + 20 * k, bottom, text);
        }
        const bool attacking = armament->flags & AF_ON_ATTACK;
        const bool defending = armament->flags & AF_ON_DEFENCE;
        Cell(dc, 488, 500, bottom, attacking && defending ? "全" : attacking ? "攻" : defending ? "防" : "");
        if (armament->flags & AF_ECM_AFFECTED)
            Cell(dc, 500, 512, bottom, "Ｅ");
        if (armament->flags & AF_DIRECT)
            Cell(dc, 528, 540, bottom, "直");
        if (armament->flags & AF_INDIRECT)
            Cell(dc, 540, 552, bottom, "間");
        if (armament->flags & AF_AFTER_MOVE)
            Cell(dc, 568, 580, bottom, "○");
        if (armament->flags & AF_MEGA)
            Cell(dc, 596, 608, bottom, "○");
        // A missile's power never appears in this column, and other types show theirs only with
        // the bombing rule in force and a nonzero value.
        if (bombing && !IsMissileType(armament->type) && armament->bombingPower)
            snprintf(text, sizeof text, "%2d", armament->bombingPower);
        else
            snprintf(text, sizeof text, "--");
        Cell(dc, 624, 636, bottom, text);
        if (IsMissileType(armament->type))
            snprintf(text, sizeof text, "%2d", armament->bombingPower);
        else
            snprintf(text, sizeof text, "--");
        Cell(dc, 652, 664, bottom, text);
        if (paidSupply)
            snprintf(text, sizeof text, "%4d", armament->supplyPrice);
        else
            snprintf(text, sizeof text, " --");
        Cell(dc, 680, 704, bottom, text, DT_RIGHT);
        SetTextColor(dc, RGB(255, 255, 255));
    }
}
