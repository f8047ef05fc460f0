// The country table's captions and columns, shared by the country information window and the result
// window's summary page.
#include "country_info_drawing.h"
#include "data_path.h"
#include "game.h"
#include "rule_option.h"
#include <cstdio>
#include <cstring>

namespace {

constexpr int FONT_14 = 4;
constexpr int LABEL_LEFT = 4;
constexpr int LABEL_RIGHT = 104;
constexpr int COLUMN_WIDTH = 122;
constexpr int MARK_WIDTH = 18;
constexpr int MARK_HEIGHT = 14;
constexpr int ANTHEM_ROW = 9;
constexpr int PACT_ROW = 11;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF GREY = RGB(128, 128, 128);

struct LabelRow {
    const char* caption;
    int top;          // window form
    int compactTop;   // compact form; -1 not drawn
};

const LabelRow LABELS[] = {
    {"国      色", 6, 6},       {"陣  営  名", 29, 29},  {"参  戦  者", 50, 50},  {"状      態", 71, 71},
    {"軍  資  金", 92, 92},     {"収      入", 113, 113}, {"保有建物数", 134, 134}, {"保有部隊数", 155, 155},
    {"生産タイプ", 176, 176},   {"国　　　歌", 197, -1},  {"同      盟", 218, 197}, {"協      定", 239, 218},
};

// Cell rows: top y from the block base (the bottom is 14 pixels lower).
constexpr int NAME_TOP = 27;
constexpr int PLAYER_TOP = 49;
constexpr int STATUS_TOP = 70;
constexpr int FUNDS_TOP = 91;
constexpr int INCOME_TOP = 112;
constexpr int BUILDINGS_TOP = 133;
constexpr int TROOPS_TOP = 154;
constexpr int TYPE_TOP = 175;
constexpr int ANTHEM_TOP = 196;

int AlliesTop(bool compact)
{
    return compact ? 196 : 217;
}

int PactsTop(bool compact)
{
    return compact ? 217 : 238;
}

std::string Field(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

std::string Format(const char* pattern, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

bool IsInPlay(const VRHCGame& game, int country)
{
    return game.countryTables.countries[country].control != CC_OUT_OF_PLAY;
}

std::string AnthemName(const VRHCGame& game, int anthem)
{
    const CatalogueBlock& catalogue = game.catalogue;
    if (anthem < 50) {
        size_t count = std::min(catalogue.anthemNames.size(), catalogue.anthemWaveFiles.size());
        return static_cast<size_t>(anthem) < count ? catalogue.anthemNames[static_cast<size_t>(anthem)] : std::string();
    }
    size_t entry = static_cast<size_t>(anthem - 50);
    return entry < catalogue.bgmFileNames.size() ? catalogue.bgmFileNames[entry] : std::string();
}

void DrawCentred(HDC dc, const std::string& text, int left, int top, int width, COLORREF colour)
{
    SetTextColor(dc, colour);
    RECT area{left, top, left + width, top + 14};
    DrawTextA(dc, text.c_str(), -1, &area, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Restore(HDC dc, HDC clean, int x, int top, int bottom)
{
    BitBlt(dc, x, top, COLUMN_WIDTH, bottom - top + 1, clean, x, top, SRCCOPY);
}

// The marks of a row, 18 pixels apart, centred for count marks.
void DrawMarks(HDC dc, HDC marks, const std::vector<int>& countries, int count, int x, int top)
{
    if (!marks)
        return;
    int left = x + (COLUMN_WIDTH - MARK_WIDTH * count) / 2;
    for (int country : countries) {
        BitBlt(dc, left, top, MARK_WIDTH, MARK_HEIGHT, marks, MARK_WIDTH * country, 0, SRCCOPY);
        left += MARK_WIDTH;
    }
}

// A memory DC holding a bitmap for the time of one drawing.
class BitmapDc {
public:
    explicit BitmapDc(HBITMAP bitmap)
    {
        if (!bitmap)
            return;
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~BitmapDc()
    {
        if (!dc)
            return;
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    BitmapDc(const BitmapDc&) = delete;
    BitmapDc& operator=(const BitmapDc&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
};

} // namespace

int CountryInfoLowerBase(bool simpleMode, bool compact)
{
    if (compact)
        return simpleMode ? 216 : 234;
    return simpleMode ? 236 : 257;
}

CountryInfoCells ComputeCountryInfoCells(VRHCGame& game, int country, bool hideOthers)
{
    CountryInfoCells cells;
    const CountryRecord& record = game.countryTables.countries[country];
    cells.name = Field(record.name, sizeof record.name);
    if (record.control != CC_PERSON) {
        cells.player = "ＣＯＭＰ";
    } else {
        const NetParticipantTable& table = game.remotePlay.participants;
        const ParticipantRecord* player = table.sessionActive == 1 ? table.FindSideController(country) : nullptr;
        cells.player = player ? table.GetName(player->playerId) : "ＵＳＥＲ";
    }
    const bool alive = record.status == CS_ALIVE;
    if (alive && (record.endState == 0 || record.endState == 100)) {
        cells.status = "健　　在";
    } else if (alive && record.endState < 100) {
        cells.status = "勝　　利";
    } else if (!alive && record.endState <= 100) {
        cells.status = "滅　　亡";
        cells.statusGrey = true;
    } else {
        cells.status = "敗　　北";
        cells.statusGrey = true;
    }
    const bool hidden = hideOthers && game.GetRuleOption(RO_OPEN_INFORMATION) == 0 &&
                        country != game.turn.state.viewpointCountry;
    const int cap = record.fundsCap;
    const int limit = record.troopLimit;
    cells.funds = hidden ? Format("????????/%-8d", cap) : Format("%8d/%-8d", static_cast<int>(record.funds), cap);
    cells.income = hidden ? "?????????" : Format("%9d", game.GetBuildingIncome(country));
    cells.buildings = hidden ? "?????????" : Format("%9d", game.CountCountryBuildings(country));
    cells.troops = hidden ? Format("????/%-4d", limit) : Format("%4d/%-4d", game.CountActiveTroops(country), limit);
    if (const ProductionTypeRecord* type = game.GetCountryProductionType(country))
        cells.productionType = Field(type->name, sizeof type->name);
    cells.anthem = AnthemName(game, record.anthem);
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        if (other == country || !IsInPlay(game, other))
            continue;
        const bool allied = game.IsAllied(country, other);
        if (allied)
            cells.allies.push_back(other);
        if (game.HasNonAggressionPact(country, other)) {
            cells.pacts.push_back(other);
            cells.pactsBesideAllies += allied ? 0 : 1;
        }
    }
    return cells;
}

void DrawCountryInfoLabels(HDC dc, VRHCGame& game, bool compact)
{
    const int rows = game.program.simpleMode ? PACT_ROW : PACT_ROW + 1;
    const int lower = CountryInfoLowerBase(game.program.simpleMode != 0, compact);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_14));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = GetTextColor(dc);
    for (int base : {0, lower})
        for (int row = 0; row < rows; ++row) {
            const int top = compact ? LABELS[row].compactTop : LABELS[row].top;
            if (top >= 0)
                DrawCentred(dc, LABELS[row].caption, LABEL_LEFT, base + top, LABEL_RIGHT - LABEL_LEFT + 1, RGB(0, 0, 0));
        }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void DrawCountryInfoColumns(HDC dc, VRHCGame& game, HBITMAP clean, bool hideOthers, bool compact)
{
    std::string marksPath;
    BuildDataPath(marksPath, "cmark18_14.bmp", DF_BMP);
    HBITMAP marksBitmap =
        static_cast<HBITMAP>(LoadImageA(nullptr, marksPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    {
        BitmapDc marks(marksBitmap);
        BitmapDc cleanDc(clean);
        HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_14));
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour = GetTextColor(dc);
        const int lower = CountryInfoLowerBase(game.program.simpleMode != 0, compact);
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            if (!IsInPlay(game, country))
                continue;
            const int x = CountryInfoColumnX(country);
            const int base = country < 4 ? 0 : lower;
            if (cleanDc.Get()) {
                for (int top : {STATUS_TOP, FUNDS_TOP, INCOME_TOP, BUILDINGS_TOP, TROOPS_TOP})
                    Restore(dc, cleanDc.Get(), x, base + top, base + top + 14);
                Restore(dc, cleanDc.Get(), x, base + NAME_TOP, base + PLAYER_TOP + 14);
                if (!compact)
                    Restore(dc, cleanDc.Get(), x, base + ANTHEM_TOP, base + ANTHEM_TOP + 14);
                Restore(dc, cleanDc.Get(), x, base + AlliesTop(compact), base + AlliesTop(compact) + MARK_HEIGHT);
                Restore(dc, cleanDc.Get(), x, base + PactsTop(compact), base + PactsTop(compact) + MARK_HEIGHT);
            }
            const CountryInfoCells cells = ComputeCountryInfoCells(game, country, hideOthers);
            DrawCentred(dc, cells.name, x, base + NAME_TOP, COLUMN_WIDTH, WHITE);
            DrawCentred(dc, cells.player, x, base + PLAYER_TOP, COLUMN_WIDTH, WHITE);
            DrawCentred(dc, cells.status, x, base + STATUS_TOP, COLUMN_WIDTH, cells.statusGrey ? GREY : WHITE);
            DrawCentred(dc, cells.funds, x, base + FUNDS_TOP, COLUMN_WIDTH, WHITE);
            DrawCentred(dc, cells.income, x, base + INCOME_TOP, COLUMN_WIDTH, WHITE);
            DrawCentred(dc, cells.buildings, x, base + BUILDINGS_TOP, COLUMN_WIDTH, WHITE);
            DrawCentred(dc, cells.troops, x, base + TROOPS_TOP, COLUMN_WIDTH, WHITE);
            DrawCentred(dc, cells.productionType, x, base + TYPE_TOP, COLUMN_WIDTH, WHITE);
            if (!compact)
                DrawCentred(dc, cells.anthem, x, base + ANTHEM_TOP, COLUMN_WIDTH, WHITE);
            DrawMarks(dc, marks.Get(), cells.allies, static_cast<int>(cells.allies.size()), x,
                      base + AlliesTop(compact));
            if (!game.program.simpleMode)
                DrawMarks(dc, marks.Get(), cells.pacts, cells.pactsBesideAllies, x, base + PactsTop(compact));
        }
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
    }
    if (marksBitmap)
        DeleteObject(marksBitmap);
}
