// VRHCInfoPanelWindow's panes: the header of the side being played, the unit and terrain panes and the
// defence line. Each blanks its strip from the clean background, draws into the back bitmap and
// invalidates only its own rectangle.
#include "info_panel_window.h"
#include "bitmap.h"
#include "dc.h"
#include "game.h"
#include "names.h"
#include <cstdio>
#include <cstring>

namespace {

enum { STRIP_HEADER = 0, STRIP_UNIT = 1, STRIP_TERRAIN = 2 };

// Text drawing into the back bitmap with the game's 12-pixel regular font, transparent.
class PaneText {
public:
    PaneText(HBITMAP target, const VRHCGame& game) : dc(CreateCompatibleDC(nullptr))
    {
        oldBitmap = SelectObject(dc, target);
        oldFont = SelectObject(dc, game.GetFont(6));
        SetBkMode(dc, TRANSPARENT);
    }
    ~PaneText()
    {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
    }
    PaneText(const PaneText&) = delete;
    PaneText& operator=(const PaneText&) = delete;

    void Draw(const char* text, int left, int top, int right, int bottom, UINT align,
              COLORREF colour = RGB(255, 255, 255))
    {
        SetTextColor(dc, colour);
        RECT r{left, top, right, bottom};
        DrawTextA(dc, text, -1, &r, align | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }
    // A piece of panel_btn.bmp (key colour magenta when keyed).
    void Part(const qfCBitmap* parts, int x, int y, int w, int h, int sx, int sy, bool keyed)
    {
        if (!parts)
            return;
        HDC from = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(from, parts->GetHandle());
        if (keyed)
            TransparentBlt(dc, x, y, w, h, from, sx, sy, w, h, RGB(255, 0, 255));
        else
            BitBlt(dc, x, y, w, h, from, sx, sy, SRCCOPY);
        SelectObject(from, old);
        DeleteDC(from);
    }
    HDC Handle() const { return dc; }

private:
    HDC dc;
    HGDIOBJ oldBitmap;
    HGDIOBJ oldFont;
};

COLORREF WarningColour(int value, int maximum)
{
    if (value <= maximum / 4)
        return RGB(255, 0, 0);
    if (value <= maximum / 2)
        return RGB(255, 160, 64);
    return RGB(255, 255, 255);
}

} // namespace

void VRHCInfoPanelWindow::BlankStrip(int strip, int top, int bottom)
{
    if (!back || !strips[strip])
        return;
    HDC to = CreateCompatibleDC(nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTo = SelectObject(to, back);
    HGDIOBJ oldFrom = SelectObject(from, strips[strip]);
    BitBlt(to, 0, top, VRHCGame::GetInfoPanelWidth(), bottom - top, from, 0, top - stripTop[strip], SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
}

void VRHCInfoPanelWindow::DrawHeader()
{
    if (!back || !game || !strips[STRIP_HEADER])
        return;
    const bool simple = game->simpleMode != 0;
    const int top = stripTop[STRIP_HEADER];
    const int bottom = simple ? 240 : 260;
    BlankStrip(STRIP_HEADER, top, bottom);
    const TurnStateRecord& turn = game->turnState;
    const int current = turn.currentCountry;
    if (game->gameRunning) {
        const int p = game->IsNetworkGame() ? game->GetLocalPlayerCountry() : current;
        if (p >= 0 && p <= 8) {
            PaneText text(back, *game);
            const int dy = simple ? -26 : 0;
            const int iconDy = simple ? -24 : 0;
            char line[48];
            std::snprintf(line, sizeof line, "%03d/%03d", turn.turn, game->mapHeader.turnLimit);
            text.Draw(line, 52, 206 + dy, 94, 218 + dy, DT_RIGHT);
            if (game->GetRuleOption(35))
                text.Part(panelParts, 98, 200 + iconDy, 18, 18, game->IsNightTurn() ? 542 : 524, 32, false);
            if (turn.phase >= 1 && turn.phase <= 6)
                text.Part(panelParts, 164, 204 + iconDy, 40, 14, current == 8 ? 500 : 40 * current, 58 + 14 * turn.phase,
                          false);
            const int viewer = turn.viewpointCountry;
            if (viewer < 8) {
                const bool open = game->GetRuleOption(32) || viewer == p;
                if (p > 7) {
                    text.Draw("--", 52, 226 + dy, 112, 238 + dy, DT_RIGHT);
                    if (!simple)
                        text.Draw("--", 168, 226 + dy, 192, 238 + dy, DT_RIGHT);
                } else if (const CountryRecord* country = game->GetCountry(p)) {
                    if (open)
                        std::snprintf(line, sizeof line, "%d", static_cast<int>(country->funds));
                    else
                        std::snprintf(line, sizeof line, "?????????");
                    const bool alarm = game->settings.playMoneyAlarm == 1 &&
                                       country->funds < static_cast<uint32_t>(game->settings.moneyAlarm) &&
                                       game->IsPlayerCountry(p);
                    text.Draw(line, 52, 226 + dy, 112, 238 + dy, DT_RIGHT, alarm ? RGB(255, 0, 0) : RGB(255, 255, 255));
                }
            }
            for (int i = 0; i < 8; ++i) {
                const CountryRecord* country = game->GetCountry(i);
                if (!country || country->control == CC_OUT_OF_PLAY || country->status != CS_ALIVE)
                    continue;
                text.Part(panelParts, 12 + 24 * i, 244 + (simple ? -22 : 0), 24, 12, 24 * i, i == current ? 60 : 48,
                          false);
            }
        }
    }
    InvalidatePanel(0, top, VRHCGame::GetInfoPanelWidth(), bottom);
    if (game->gameRunning && (current >= 8 || !game->IsPlayerCountry(current))) {
        if (hexCol != -1)
            ShowHex(-1, -1);
        if (unitCountry != -1)
            ShowUnit(-1, -1);
    }
    UpdateWindow(handle);
}

void VRHCInfoPanelWindow::ShowUnit(int country, int slot)
{
    unitCountry = country;
    unitSlot = slot;
    if (!back || !game || !strips[STRIP_UNIT])
        return;
    const bool simple = game->simpleMode != 0;
    const int top = stripTop[STRIP_UNIT];
    const int bottom = simple ? 536 : 540;
    BlankStrip(STRIP_UNIT, top, bottom);
    const TroopRecord* troop = country == -1 || slot < 0 || slot >= game->GetTroopCount(country)
                                   ? nullptr
                                   : game->GetTroop(country, slot);
    if (troop && troop->GetStatus() == 1) {
        const WeaponRecord* weapon = game->GetWeapon(troop->weaponId);
        PaneText text(back, *game);
        const int dy = simple ? -16 : 0;
        char line[48];
        text.Draw(troop->name, 12, 272, 204, 284, DT_LEFT,
                  troop->myUnitId > 0 ? RGB(0, 255, 255) : RGB(255, 255, 255));
        const int limit = troop->memberLimit ? troop->memberLimit : 10;
        const int members = troop->GetMemberCount();
        std::snprintf(line, sizeof line, "%2d", members);
        text.Draw(line, 172, 292 + dy, 184, 304 + dy, DT_LEFT, WarningColour(members, limit));
        std::snprintf(line, sizeof line, "/%2d", limit);
        text.Draw(line, 184, 292 + dy, 202, 304 + dy, DT_LEFT);
        std::snprintf(line, sizeof line, "%3d", static_cast<int>(troop->fuel));
        text.Draw(line, 108, 312 + dy, 126, 324 + dy, DT_LEFT);
        if (weapon) {
            std::snprintf(line, sizeof line, "%s", GetMoveTypeName(weapon->moveType));
            text.Draw(line, 32, 292 + dy, 128, 304 + dy, DT_LEFT);
        }
        for (int i = 0; i < 10; ++i) {
            if (!troop->members[i])
                continue;
            std::snprintf(line, sizeof line, "%2d", troop->members[i]);
            text.Draw(line, 66 + 31 * (i % 5), 352 + 20 * (i / 5) + dy, 78 + 31 * (i % 5), 364 + 20 * (i / 5) + dy,
                      DT_LEFT);
        }
    }
    InvalidatePanel(0, top, VRHCGame::GetInfoPanelWidth(), bottom);
    UpdateWindow(handle);
}

void VRHCInfoPanelWindow::ShowHex(int col, int row)
{
    hexCol = col;
    hexRow = row;
    if (!back || !game || !strips[STRIP_TERRAIN])
        return;
    const bool simple = game->simpleMode != 0;
    const int top = stripTop[STRIP_TERRAIN];
    const int bottom = simple ? 636 : 672;
    BlankStrip(STRIP_TERRAIN, top, bottom);
    const TerrainRecord* terrain = col == -1 || !game->IsOnMap(col, row) ? nullptr : GetShownTerrain(*game, col, row);
    if (terrain) {
        PaneText text(back, *game);
        const BuildingRecord* building = game->GetBuildingAt(col, row);
        char name[sizeof terrain->name + 1] = {};
        std::memcpy(name, terrain->name, sizeof terrain->name);
        char line[64];
        const MapCellRecord* cell = game->GetCell(col, row);
        if (building && building->owner > 0)
            std::snprintf(line, sizeof line, "%s(%c)", name, GetSideColorName(building->owner - 1)[0]);
        else if (!building && cell && cell->HasRoad())
            std::snprintf(line, sizeof line, "%s（道路）", name);
        else
            std::snprintf(line, sizeof line, "%s", name);
        text.Draw(line, 40, 552, 136, 564, DT_CENTER);
        if (building && (game->mapHeader.buildingIncome || !game->gameRunning))
            std::snprintf(line, sizeof line, "%4d", building->destroyed ? 0 : static_cast<int>(terrain->income));
        else
            std::snprintf(line, sizeof line, " --");
        text.Draw(line, 176, 552, 200, 564, DT_LEFT);
        qfCDC dc(text.Handle());
        game->DrawHexTile(dc, 12, 574, col, row);
        const bool sightOn = game->GetRuleOption(3) || !game->gameRunning;
        const bool layered = game->GetRuleOption(4) || !game->gameRunning;
        if (sightOn && building && layered)
            std::snprintf(line, sizeof line, "%d/%d/%d/%d/%d/%d", terrain->sight[0], terrain->sight[1], terrain->sight[2],
                          terrain->sight[3], terrain->sight[4], terrain->sight[5]);
        else if (sightOn && building) {
            int best = 0;
            for (uint8_t value : terrain->sight)
                best = value > best ? value : best;
            std::snprintf(line, sizeof line, "%d", best);
        } else
            std::snprintf(line, sizeof line, sightOn && layered ? "-/-/-/-/-/-" : "-");
        text.Draw(line, 104, 572, 170, 584, DT_CENTER);
        std::snprintf(line, sizeof line, "X:%03d，Y:%03d", col, row);
        text.Draw(line, 56, simple ? 612 : 652, 128, simple ? 624 : 664, DT_LEFT);
    }
    InvalidatePanel(0, top, VRHCGame::GetInfoPanelWidth(), bottom);
    UpdateWindow(handle);
}

void VRHCInfoPanelWindow::DrawDefenceLine(bool onlyOnShownHex)
{
    if (!back || !game || !strips[STRIP_TERRAIN])
        return;
    BlankStrip(STRIP_TERRAIN, 592, 604);
    const TroopRecord* troop = unitCountry == -1 || unitSlot < 0 || unitSlot >= game->GetTroopCount(unitCountry)
                                   ? nullptr
                                   : game->GetTroop(unitCountry, unitSlot);
    if (hexCol != -1 && troop && troop->GetStatus() != 0 &&
        (!onlyOnShownHex || (troop->col == hexCol && troop->row == hexRow))) {
        const WeaponRecord* weapon = game->GetWeapon(troop->weaponId);
        const TerrainRecord* terrain = GetShownTerrain(*game, hexCol, hexRow);
        if (weapon && terrain && weapon->moveType < TERRAIN_MOVE_TYPES) {
            PaneText text(back, *game);
            text.Draw(GetMoveTypeName(weapon->moveType), 104, 592, 176, 604, DT_LEFT);
            char line[16];
            std::snprintf(line, sizeof line, "%3d%%", terrain->avoidance[weapon->moveType]);
            text.Draw(line, 176, 592, 200, 604, DT_LEFT);
        }
    }
    InvalidatePanel(104, 592, 200, 604);
    UpdateWindow(handle);
}
