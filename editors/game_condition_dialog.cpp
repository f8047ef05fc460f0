// VRHCGameConditionDialog: layout, the country panels and their stores and checks, OK and Cancel.
#include "game_condition_dialog.h"
#include "game_condition_controls.h"
#include "catalogue_columns.h"
#include "dialog_helpers.h"
#include "game.h"
#include "ini.h"
#include "map_preview_controls.h"
#include "mail_turn_files.h"
#include "map_view_switch.h"
#include "message_box.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "names.h"
#include "rule_option.h"
#include "resource.h"
#include "setup_dialogs.h"
#include "text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>
#include <mmsystem.h>

namespace {

// Edits the loaded game's country records, alliances and map header before play. The participating
// countries sit in slots, shown four at a time: RefreshPanel fills a panel from the records, and
// StorePanels writes it back, which must happen before the tab changes or the countries are
// checked. Alliances are changed in a working copy that is mirrored to the records. Accept stores,
// checks and then commits the header, while CancelDialog restores the country records from the
// constructor's snapshot. In a network session, parts of this work go to separate network methods.
constexpr int CLIENT_WIDTH = 648;
// Shared by BuildTopArea, which creates the switch, and OnCommand, which applies it, so both
// address the same controls.
constexpr MapViewSwitchIds VIEW_SWITCH{GC_THUMBNAIL, 1009, GC_VIEW_IMAGE, GC_VIEW_BUILDINGS};



// An entry of the control combo. The code becomes the item data, and the handlers test it as bits:
// 0x100 for a person, 0x200 for the computer, and 0 for a country that takes no part. The records
// hold other values, so RefreshPanel translates between the two.
struct ControlChoice {
    const char* label;
    uint16_t code;
};
const ControlChoice localControlChoices[] = {{"不参戦", 0}, {"USER", 0x100}, {"COMP", 0x200}};

} // namespace

// The network flag is taken once here and decides for the dialog's whole life which branch the
// handlers follow. A fixed match, network or mail, keeps most settings read-only.
VRHCGameConditionDialog::VRHCGameConditionDialog(qfCWindow* owner, VRHCGame& game, int kind)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_GAME_CONDITIONS), owner, nullptr), game(game), kind(kind),
      fixed(kind == GCK_FIXED_NETWORK || kind == GCK_FIXED_MAIL),
      network(game.remotePlay.participants.sessionActive == 1)
{
    netSetup.ResetCountryControlChoices();
    netSetup.hostFinalSetup = false;
    game.ScanBgmFiles();
    int used = 0;
    // Participating countries are packed into slots in number order: with 1, 4 and 6 in play,
    // slots 0 to 2 hold them and participantsAtOpening becomes 3. A country later set to out of
    // play keeps its slot, so its panel stays and it can be brought back.
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        snapshot[c] = game.countryTables.countries[c];
        // Each mask includes the country's own bit, so a mask with a single bit means "no allies".
        // OnControlChange relies on that.
        alliances.mask[c] = static_cast<uint8_t>(game.countryTables.countries[c].allianceMask | (1u << c));
        if (game.countryTables.countries[c].control != 0)
            slots[used++] = c;
    }
    participantsAtOpening = used;
}

// Covers an end of the dialog that did not pass through OK or Cancel; the wave preview loops and
// would otherwise play on.
VRHCGameConditionDialog::~VRHCGameConditionDialog()
{
    StopAnthemPreview();
}

// Judged by the opening snapshot, not by the current record. A country switched to out of play in
// this dialog therefore remains editable. Outside a fixed match it must also have been alive.
bool VRHCGameConditionDialog::WasEditable(int country) const
{
    return country >= 0 && country < 8 && snapshot[country].control != 0 && (fixed || snapshot[country].status == CS_ALIVE);
}

// Looks at the current record, so the answer changes as soon as OnControlChange has run, unlike
// WasEditable.
bool VRHCGameConditionDialog::Participates(int country) const
{
    return country >= 0 && country < 8 && game.countryTables.countries[country].control != 0;
}

// Bit c stands for country c: countries 0, 2 and 3 in play give 0b1101, or 13.
uint8_t VRHCGameConditionDialog::ParticipatingMask() const
{
    uint8_t mask = 0;
    for (int c = 0; c < 8; ++c)
        if (Participates(c))
            mask = static_cast<uint8_t>(mask | (1u << c));
    return mask;
}

// Maps a panel of the shown tab to its country: panel 2 on tab 1 is slot 6. The result depends on
// shownTab, so controls must be stored before that changes. Callers treat a negative result as an
// empty panel.
int VRHCGameConditionDialog::PanelCountry(int p) const
{
    const int slot = shownTab * 4 + p;
    return p >= 0 && p < 4 && slot < 8 ? slots[slot] : -1;
}

int VRHCGameConditionDialog::PanelOf(int country) const
{
    // The test for a non-negative country keeps -1 from matching an empty panel, whose country is
    // negative as well.
    for (int p = 0; p < 4; ++p)
        if (PanelCountry(p) == country && country >= 0)
            return p;
    return -1;
}

// Empty or non-numeric text gives 0, which is why Accept can reject a blank turn limit with a
// plain "<= 0" test. An absent control also reads as 0, so callers must skip fields that simple
// mode does not create.
int VRHCGameConditionDialog::ReadNumber(int id) const
{
    char text[24] = "";
    GetDlgItemTextA(handle, id, text, sizeof text);
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

void VRHCGameConditionDialog::Warn(const std::string& text)
{
    ShowMessageBox(handle, text.c_str(), "注意", MB_OK);
}

int VRHCGameConditionDialog::OnInitDialog()
{
    // Simple mode saves 104 pixels, the same amount by which BuildPanels shortens the tab control;
    // the bottom buttons are placed relative to this height.
    const int height = game.program.simpleMode ? 442 : 546;
    PlaceOnOwner(*this, CLIENT_WIDTH, height);
    SetWindowTextA(handle, "マップ設定変更");
    BuildTopArea();
    BuildPanels();
    HFONT big = game.GetFont(4);
    HFONT small = game.GetFont(6);
    MakeControl(handle, "Button", "ルール設定", BS_PUSHBUTTON | WS_TABSTOP, 8, height - 28, 96, 24, GC_RULES, big);
    if (!game.program.simpleMode)
        MakeControl(handle, "Button", "勝利条件設定", BS_PUSHBUTTON | WS_TABSTOP, 112, height - 28, 96, 24,
                    GC_VICTORY, big);
    MakeControl(handle, "Static", "", SS_LEFT, 220, height - 28, 190, 24, GC_STATUS, small);
    MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 440, height - 28, 96, 24, GC_OK, big);
    MakeControl(handle, "Button", network ? "切断" : "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 544, height - 28, 96, 24,
                GC_CANCEL, big);
    // The controls must exist before the network setup and the refreshes below, which look them up
    // by id. Alliance boxes come after the panels, since their state depends on the countries
    // shown.
    if (network)
        InitNetwork();
    UpdateDayNightControls();
    RefreshPanels();
    UpdateAllianceEnables();
    if (network)
        UpdateNetStatusText();
    SetFocus(Item(GC_COMMENT));
    return 0;
}

void VRHCGameConditionDialog::BuildTopArea()
{
    HFONT font = game.GetFont(6);
    const MapHeaderRecord& header = game.map.header;
    char text[128];
    std::snprintf(text, sizeof text, "マップ名：%s", FieldText(header.mapName, sizeof header.mapName).c_str());
    MakeControl(handle, "Static", text, SS_LEFT, 8, 4, 300, 12, GC_MAP_NAME, font);
    std::snprintf(text, sizeof text, "サイズ：%dx%d", header.width, header.height);
    MakeControl(handle, "Static", text, SS_LEFT, 340, 4, 96, 12, GC_SIZE, font);
    const bool mail = kind == GCK_MAIL || kind == GCK_FIXED_MAIL;
    if (mail) {
        MakeControl(handle, "Static", "ファイル名：", SS_LEFT, 484, 7, 72, 12, 1397, font);
        HWND name = MakeControl(handle, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 556, 4, 84, 20,
                                GC_MATCH_NAME, font);
        SendMessageA(name, EM_LIMITTEXT, 12, 0);
        MakeControl(handle, "Static", "　　　履歴：", SS_LEFT, 484, 25, 78, 12, 1399, font);
        MakeControl(handle, "Button", "あり", BS_AUTORADIOBUTTON | WS_GROUP, 556, 25, 42, 12, GC_HISTORY_ON, font);
        MakeControl(handle, "Button", "なし", BS_AUTORADIOBUTTON, 604, 25, 42, 12, GC_HISTORY_OFF, font);
        CheckDlgButton(handle, game.settings.mailVsHistory ? GC_HISTORY_ON : GC_HISTORY_OFF, BST_CHECKED);
    }
    thumbnail = BuildMapViewSwitch(*this, game, VIEW_SWITCH);
    std::snprintf(text, sizeof text, "  難易度：%s", GetDifficultyStars(header.difficulty));
    MakeControl(handle, "Static", text, SS_LEFT, 160, 50, 120, 12, GC_DIFFICULTY, font);
    MakeControl(handle, "Static", " ﾀｰﾝ制限：", SS_LEFT, 160, 68, 72, 12, 1005, font);
    HWND turns = MakeControl(handle, "Edit", "", ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP, 224, 64, 30, 20,
                             GC_TURN_LIMIT, font);
    SendMessageA(turns, EM_LIMITTEXT, 3, 0);
    SetNumber(turns, header.turnLimit);
    EnableWindow(turns, !fixed);
    // WS_GROUP on the first button of each set limits which buttons an automatic radio button
    // clears. Without it, choosing a start time would also clear the day and night mode.
    MakeControl(handle, "Button", "昼のみ", BS_AUTORADIOBUTTON | WS_GROUP, 290, 20, 60, 12, GC_DAY_ONLY, font);
    MakeControl(handle, "Button", "夜のみ", BS_AUTORADIOBUTTON, 290, 35, 60, 12, GC_NIGHT_ONLY, font);
    MakeControl(handle, "Button", "昼夜", BS_AUTORADIOBUTTON, 290, 50, 40, 12, GC_DAY_NIGHT, font);
    MakeControl(handle, "Static", " 昼夜ﾀｰﾝ：", SS_LEFT, 330, 50, 60, 12, 1410, font);
    HWND half = MakeControl(handle, "Edit", "", ES_NUMBER | ES_RIGHT | WS_BORDER, 390, 47, 26, 18, GC_HALF_CYCLE, font);
    SendMessageA(half, EM_LIMITTEXT, 3, 0);
    // The cycle is split over two bytes, low byte first, and 1000 means that day and night do not
    // alternate. Stored as 232 and 3, it comes back as 232 + 3 * 256 = 1000.
    const int cycle = header.dayNightCycleLow | header.dayNightCycleHigh << 8;
    // The edit takes three digits, so 1000 is not shown; 1 stands there as a usable start value if
    // the player switches to alternation.
    SetNumber(half, cycle < 1000 ? cycle : 1);
    MakeControl(handle, "Static", "開始時間：", SS_LEFT, 296, 65, 60, 12, 1414, font);
    MakeControl(handle, "Button", "昼", BS_AUTORADIOBUTTON | WS_GROUP, 356, 65, 30, 12, GC_START_DAY, font);
    MakeControl(handle, "Button", "夜", BS_AUTORADIOBUTTON, 386, 65, 30, 12, GC_START_NIGHT, font);
    CheckDlgButton(handle, header.startAtNight ? GC_START_NIGHT : GC_START_DAY, BST_CHECKED);
    // Without alternation, startAtNight tells night only from day only. If the day and night rule
    // is off, the next line checks day only whatever the header says.
    const int dayNight = cycle == 1000 ? (header.startAtNight ? GC_NIGHT_ONLY : GC_DAY_ONLY) : GC_DAY_NIGHT;
    CheckDlgButton(handle, game.GetRuleOption(RO_DAY_NIGHT) ? dayNight : GC_DAY_ONLY, BST_CHECKED);
    MakeControl(handle, "Static", "建物収入：", SS_LEFT, 260, 86, 60, 12, 1415, font);
    MakeControl(handle, "Button", "あり", BS_AUTORADIOBUTTON | WS_GROUP, 320, 86, 48, 12, GC_INCOME_ON, font);
    MakeControl(handle, "Button", "なし", BS_AUTORADIOBUTTON, 368, 86, 48, 12, GC_INCOME_OFF, font);
    CheckDlgButton(handle, header.buildingIncome ? GC_INCOME_ON : GC_INCOME_OFF, BST_CHECKED);
    MakeControl(handle, "Static", "コメント：", SS_LEFT, 164, 86, 72, 12, 1402, font);
    const std::string comment = ConvertNewlinesToCrLf(FieldText(header.comment, sizeof header.comment).c_str());
    MakeControl(handle, "Edit", comment.c_str(), ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                160, 102, 256, 62, GC_COMMENT, font);
    // A mail match has its file name and history rows in this corner, so the building summary
    // starts 20 pixels lower.
    MakeControl(handle, "Static", "建物数：", SS_LEFT, 423, mail ? 40 : 20, 48, 12, 1010, font);
    summary = new VRHCMapBuildingSummary(this, GC_SUMMARY, 423, mail ? 54 : 34, game);
    summary->SetGameSource();
    summary->Paint();
}

void VRHCGameConditionDialog::BuildPanels()
{
    HFONT font = game.GetFont(6);
    const bool simple = game.program.simpleMode != 0;
    HWND tabs = MakeControl(handle, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, 4, 166, 640, simple ? 240 : 344,
                            GC_TABS, game.GetFont(4));
    // A second tab exists only for five or more countries, which SelectTab checks again before it
    // switches.
    for (int tab = 0; tab < (participantsAtOpening > 4 ? 2 : 1); ++tab) {
        std::string label;
        for (int i = 0; i < 4; ++i)
            if (slots[tab * 4 + i] >= 0)
                label += GetSideColorName(slots[tab * 4 + i])[0];
        // TCITEM wants a writable text pointer; the tab control copies the text on insertion, so
        // the local string may go out of scope afterwards.
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = label.data();
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    }
    // Simple mode has no preset or ratio rows, so the alliance boxes move up by 80 pixels to close
    // the gap: their label goes from 448 to 368.
    const int shift = simple ? 80 : 0;
    for (int p = 0; p < 4; ++p) {
        // Panels are 158 apart and 150 wide: the last begins at 482 and ends at 632, inside the
        // tab control.
        const int x0 = 8 + 158 * p;
        MakeControl(handle, "Button", "", BS_GROUPBOX, x0, 190, 150, simple ? 209 : 313, GC_GROUP + p, font);
        // The empty entry is the anthem row, where the BGM button takes the label's place. Every
        // panel reserves twelve label ids: 1019 + 12 * p for j = 0 to 8, then the alliance, pact
        // and production labels at offsets 9 to 11. RefreshPanel walks that whole range.
        const char* labels[] = {"参戦", "陣営", "ﾀｲﾌﾟ", "資金", "上限", "部隊", nullptr, "行動", "比率"};
        for (int j = 0; j < 9; ++j)
            if (labels[j] && !(simple && j == 8))
                MakeControl(handle, "Static", labels[j], SS_LEFT, x0 + 4, 207 + 20 * j, 24, 12, 1019 + 12 * p + j, font);
        MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x0 + 30, 203, 114, 200,
                    GC_CONTROL + p, font);
        HWND name = MakeControl(handle, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, x0 + 30, 223, 114, 20,
                                GC_NAME + p, font);
        SendMessageA(name, EM_LIMITTEXT, 16, 0);
        MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x0 + 30, 243, 114, 200,
                    GC_PRODUCTION_TYPE + p, font);
        const struct {
            int id, x, y, width, limit;
        } numbers[] = {{GC_FUNDS, 30, 263, 114, 8},
                       {GC_FUNDS_CAP, 30, 283, 114, 8},
                       {GC_TROOP_LIMIT, 30, 303, simple ? 114 : 40, 3}};
        for (const auto& number : numbers) {
            HWND edit = MakeControl(handle, "Edit", "", ES_NUMBER | WS_BORDER | WS_TABSTOP, x0 + number.x, number.y,
                                    number.width, 20, number.id + p, font);
            SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(number.limit), 0);
        }
        if (!simple) {
            MakeControl(handle, "Static", "生産", SS_LEFT, x0 + 78, 307, 24, 12, 1030 + 12 * p, font);
            HWND limit = MakeControl(handle, "Edit", "", ES_NUMBER | WS_BORDER | WS_TABSTOP, x0 + 104, 303, 40, 20,
                                     GC_PRODUCTION_LIMIT + p, font);
            SendMessageA(limit, EM_LIMITTEXT, 3, 0);
        }
        MakeControl(handle, "Button", "BGM", BS_PUSHBUTTON, x0 + 2, 323, 28, 20, GC_BGM + p, font);
        MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x0 + 30, 323, 114, 200,
                    GC_ANTHEM + p, font);
        HWND stance = MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, x0 + 30, 343, 114, 100,
                                  GC_STANCE + p, font);
        // Stances carry no item data: their position in this unsorted list is the number kept in
        // the record. Changing the order would change what is stored.
        for (int s = 0; s < VRHCGame::GetAiStanceCount(); ++s)
            SendMessageA(stance, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(VRHCGame::GetAiStanceName(s)));
        if (!simple) {
            HWND preset = MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x0 + 30, 363,
                                      114, 200, GC_PRESET + p, font);
            AddComboItem(preset, "カスタム", 200);
            // Tries the numbers 0 to 3 and then jumps to 100 to 119, skipping presets that are
            // missing or unnamed. Together with 200, the custom entry, the numbers from 100 up
            // leave the three ratios editable.
            for (int number = 0; number < 120; number = number == 3 ? 100 : number + 1) {
                const CompositionPresetRecord* record = game.FindCompositionPreset(number);
                if (record && !record->name.empty())
                    AddComboItem(preset, record->name.c_str(), number);
            }
            const char* shares[] = {"空", "陸", "海"};
            const int shareIds[] = {GC_AIR, GC_LAND, GC_SEA};
            // The ids of the labels are 8 apart per ratio, with the panel number added: the second
            // ratio's label in panel 1 is 1323 + 8 + 1 = 1332.
            for (int s = 0; s < 3; ++s) {
                MakeControl(handle, "Static", shares[s], SS_LEFT, x0 + 30, 387 + 20 * s, 16, 12, 1323 + 8 * s + p, font);
                HWND share = MakeControl(handle, "Edit", "", ES_NUMBER | WS_BORDER | WS_TABSTOP, x0 + 50, 383 + 20 * s,
                                         40, 20, shareIds[s] + p, font);
                SendMessageA(share, EM_LIMITTEXT, 3, 0);
            }
            MakeControl(handle, "Static", "", SS_LEFT, x0 + 96, 427, 48, 12, GC_TOTAL + p, font);
        }
        MakeControl(handle, "Static", "同盟", SS_LEFT, x0 + 4, 448 - shift, 24, 12, 1028 + 12 * p, font);
        if (!simple)
            MakeControl(handle, "Static", "協定", SS_LEFT, x0 + 4, 474, 24, 12, 1029 + 12 * p, font);
        // Two rows of four boxes, one for each country. These are not automatic check boxes: a
        // click leaves the mark alone and the click handlers set it, so a refused click needs no
        // undoing.
        for (int k = 0; k < 8; ++k) {
            const char letter[2] = {GetSideColorName(k)[0], '\0'};
            MakeControl(handle, "Button", letter, BS_CHECKBOX, x0 + 30 + 29 * (k % 4), 445 - shift + 12 * (k / 4), 29, 12,
                        GC_ALLIANCE + 8 * p + k, font);
            if (!simple)
                MakeControl(handle, "Button", letter, BS_CHECKBOX, x0 + 30 + 29 * (k % 4), 471 + 12 * (k / 4), 29, 12,
                            GC_PACT + 8 * p + k, font);
        }
    }
}

// Called at opening, after a click on a day or night button and after a rule change; it brings
// choice and enabled state in line with the rule.
void VRHCGameConditionDialog::UpdateDayNightControls()
{
    const bool rule = game.GetRuleOption(RO_DAY_NIGHT) != 0;
    if (!rule) {
        CheckRadioButton(handle, GC_DAY_ONLY, GC_DAY_NIGHT, GC_DAY_ONLY);
    }
    for (int id = GC_DAY_ONLY; id <= GC_DAY_NIGHT; ++id)
        EnableWindow(Item(id), rule && !fixed && !network);
    // Read after the forced day-only choice above, so that with the rule off the cycle and
    // start-time fields are disabled as well.
    const bool cycle = IsDlgButtonChecked(handle, GC_DAY_NIGHT) == BST_CHECKED && !fixed && !network;
    for (int id : {static_cast<int>(GC_HALF_CYCLE), 1410, 1414, static_cast<int>(GC_START_DAY), static_cast<int>(GC_START_NIGHT)})
        EnableWindow(Item(id), cycle);
    if (!network) {
        EnableWindow(Item(GC_INCOME_ON), !fixed || true);
        EnableWindow(Item(GC_INCOME_OFF), !fixed || true);
    }
}

void VRHCGameConditionDialog::RefreshPanels()
{
    if (network) {
        RefreshNetPanels();
        return;
    }
    for (int p = 0; p < 4; ++p)
        RefreshPanel(p);
}

// Rebuilds the whole panel from the records, so anything typed but not yet stored is lost;
// StorePanels has to run first when edits matter.
void VRHCGameConditionDialog::RefreshPanel(int p, bool enable)
{
    const int c = PanelCountry(p);
    std::vector<HWND> controls;
    const int ids[] = {GC_GROUP, GC_CONTROL, GC_NAME, GC_PRODUCTION_TYPE, GC_FUNDS, GC_FUNDS_CAP, GC_TROOP_LIMIT,
                       GC_PRODUCTION_LIMIT, GC_BGM, GC_ANTHEM, GC_STANCE, GC_PRESET, GC_AIR, GC_LAND, GC_SEA,
                       GC_TOTAL};
    // Controls are collected only if they exist, because simple mode creates fewer of them.
    for (int id : ids)
        if (HWND item = Item(id + p))
            controls.push_back(item);
    for (int j = 0; j < 12; ++j)
        if (HWND label = Item(1019 + 12 * p + j))
            controls.push_back(label);
    for (int s = 0; s < 3; ++s)
        if (HWND label = Item(1323 + 8 * s + p))
            controls.push_back(label);
    // Covers both rows of boxes: k = 0 to 7 are alliances and 8 to 15 pacts, so k = 10 gives the
    // pact box of country 2.
    for (int k = 0; k < 16; ++k)
        if (HWND box = Item(GC_ALLIANCE + 8 * p + k % 8 + (k >= 8 ? GC_PACT - GC_ALLIANCE : 0)))
            controls.push_back(box);
    for (HWND item : controls)
        ShowWindow(item, c < 0 ? SW_HIDE : SW_SHOW);
    if (c < 0)
        return;
    // Setting an edit's text sends EN_UPDATE just as typing does. The flag keeps OnCommand from
    // adding up the ratios while they are half filled.
    updating = true;
    const CountryRecord& country = game.countryTables.countries[c];
    enable = enable && WasEditable(c);
    SetDlgItemTextA(handle, GC_GROUP + p, GetSideColorName(c));
    HWND control = Item(GC_CONTROL + p);
    SendMessageA(control, CB_RESETCONTENT, 0, 0);
    if (WasEditable(c)) {
        for (const ControlChoice& choice : localControlChoices)
            if (!(choice.code == 0 && participantsAtOpening == 2))
                AddComboItem(control, choice.label, choice.code);
        SelectComboData(control, country.control == 1 ? 0x100 : country.control == 2 ? 0x200 : 0);
        EnableWindow(control, enable);
    } else {
        const bool perished = fixed && country.control != 0;
        AddComboItem(control, perished ? "滅亡" : "不参戦", perished ? 0x200 : 0);
        SendMessageA(control, CB_SETCURSEL, 0, 0);
        EnableWindow(control, FALSE);
    }
    HWND anthem = Item(GC_ANTHEM + p);
    SendMessageA(anthem, CB_RESETCONTENT, 0, 0);
    // Only anthems with both a name and a wave file are listed, so the shorter of the two lists
    // sets the end.
    const size_t catalogued = std::min(game.catalogue.anthemNames.size(), game.catalogue.anthemWaveFiles.size());
    for (size_t i = 0; i < catalogued && i < 50; ++i)
        AddComboItem(anthem, game.catalogue.anthemNames[i].c_str(), static_cast<LPARAM>(i));
    // BGM files follow the anthems from number 50. The bound of 206 makes 50 + 205 = 255 the
    // highest number, the last that fits the record's single byte.
    for (size_t i = 0; i < game.catalogue.bgmFileNames.size() && i < 206; ++i)
        AddComboItem(anthem, game.catalogue.bgmFileNames[i].c_str(), static_cast<LPARAM>(50 + i));
    SelectComboData(anthem, country.anthem);
    UpdatePanelEnables(p);
    SetDlgItemTextA(handle, GC_NAME + p, FieldText(country.name, sizeof country.name).c_str());
    HWND types = Item(GC_PRODUCTION_TYPE + p);
    SendMessageA(types, CB_RESETCONTENT, 0, 0);
    // Unnamed types are skipped, so a position in the list is not a type number and the number
    // travels as item data. Catalogue types take 0 to 149 and user types 150 to 249, again within
    // one byte.
    for (size_t i = 0; i < game.catalogue.productionTypes.size() && i < 150; ++i)
        if (game.catalogue.productionTypes[i].name[0])
            AddComboItem(types, FieldText(game.catalogue.productionTypes[i].name, 34).c_str(), static_cast<LPARAM>(i));
    for (size_t i = 0; i < game.catalogue.userProductionTypes.size() && i < 100; ++i)
        if (game.catalogue.userProductionTypes[i].name[0])
            AddComboItem(types, FieldText(game.catalogue.userProductionTypes[i].name, 34).c_str(), static_cast<LPARAM>(150 + i));
    const std::string ownName = FieldText(game.countryTables.productionTypes[c].name, 34);
    const ProductionTypeRecord* catalogued_type = game.GetProductionType(country.productionType);
    // A user type's number may now belong to a different entry in the catalogue, so its name must
    // match the country's own copy. If it does not, or the number leads nowhere, the country's
    // copy is put on top with 0xFFFF, which StorePanels reads as "keep what the country has".
    if (catalogued_type && (country.productionType < 150 || FieldText(catalogued_type->name, 34) == ownName)) {
        SelectComboData(types, country.productionType);
    } else {
        SendMessageA(types, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(ownName.c_str()));
        SendMessageA(types, CB_SETITEMDATA, 0, 0xFFFF);
        SendMessageA(types, CB_SETCURSEL, 0, 0);
    }
    if (!game.program.simpleMode) {
        SetNumber(Item(GC_AIR + p), country.compositionShares[0]);
        SetNumber(Item(GC_LAND + p), country.compositionShares[1]);
        SetNumber(Item(GC_SEA + p), country.compositionShares[2]);
        SelectComboData(Item(GC_PRESET + p), country.compositionPreset);
        UpdateRatioTotal(p);
    }
    SetNumber(Item(GC_FUNDS + p), country.funds);
    SetNumber(Item(GC_FUNDS_CAP + p), country.fundsCap);
    SetNumber(Item(GC_TROOP_LIMIT + p), country.troopLimit);
    SetNumber(Item(GC_PRODUCTION_LIMIT + p), country.productionLimit);
    // A stance number of 3 or more is shown as the first one, instead of leaving the combo without
    // a selection.
    SendMessageA(Item(GC_STANCE + p), CB_SETCURSEL, country.aiStance < 3 ? country.aiStance : 0, 0);
    for (int k = 0; k < 8; ++k) {
        CheckDlgButton(handle, GC_ALLIANCE + 8 * p + k, (alliances.mask[c] >> k & 1) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(handle, GC_PACT + 8 * p + k, (country.pactMask >> k & 1) ? BST_CHECKED : BST_UNCHECKED);
    }
    // Runs after the common fill, and with the flag still set, so edits changed there do not
    // trigger a recount either.
    if (network)
        RefreshNetPanel(p, enable);
    updating = false;
}

// A fixed match leaves only the anthem and its preview button usable. Otherwise the country must
// take part now and have been editable at the opening.
void VRHCGameConditionDialog::UpdatePanelEnables(int p)
{
    const int c = PanelCountry(p);
    if (c < 0)
        return;
    const bool participates = Participates(c) && WasEditable(c);
    const bool editable = participates && !fixed;
    EnableWindow(Item(GC_ANTHEM + p), participates);
    EnableWindow(Item(GC_BGM + p), participates);
    for (int id : {GC_NAME, GC_PRODUCTION_TYPE, GC_FUNDS, GC_FUNDS_CAP, GC_TROOP_LIMIT, GC_STANCE})
        EnableWindow(Item(id + p), editable);
    EnableWindow(Item(GC_PRODUCTION_LIMIT + p), editable && game.GetRuleOption(RO_PRODUCTION_LIMIT) != 0);
    if (!game.program.simpleMode) {
        EnableWindow(Item(GC_PRESET + p), editable);
        EnableWindow(Item(GC_TOTAL + p), editable);
        UpdateRatioEdits(p, editable);
    }
}

// Presets below 100 have fixed ratios, so their edits are locked. No selection counts as 200, the
// custom entry, which unlocks them.
void VRHCGameConditionDialog::UpdateRatioEdits(int p, bool enable)
{
    const bool custom = ComboData(Item(GC_PRESET + p), 200) >= 100;
    for (int id : {GC_AIR, GC_LAND, GC_SEA})
        EnableWindow(Item(id + p), enable && custom);
}

// Each ratio has at most three digits, so the sum stays within 2997 and fits the four places.
// Ratios of 40, 35 and 25 show as " 100".
void VRHCGameConditionDialog::UpdateRatioTotal(int p)
{
    char text[16];
    std::snprintf(text, sizeof text, "合計%4d", ReadNumber(GC_AIR + p) + ReadNumber(GC_LAND + p) + ReadNumber(GC_SEA + p));
    SetDlgItemTextA(handle, GC_TOTAL + p, text);
}

// Redraws the marks from the alliance masks and decides which boxes can be used. It also changes
// data: see the pact step below. Call it after each change of participation, alliance or tab.
void VRHCGameConditionDialog::UpdateAllianceEnables()
{
    const uint8_t participating = ParticipatingMask();
    const int participants = CountBits(participating);
    for (int p = 0; p < 4; ++p) {
        const int c = PanelCountry(p);
        if (c < 0)
            continue;
        for (int k = 0; k < 8; ++k) {
            const bool own = c == k;
            CheckDlgButton(handle, GC_ALLIANCE + 8 * p + k, (alliances.mask[c] >> k & 1) ? BST_CHECKED : BST_UNCHECKED);
            // An alliance needs more than two countries, both at the opening and now; with two, it
            // would leave no opponent. Both sides must take part, and the panel's country must be
            // alive.
            EnableWindow(Item(GC_ALLIANCE + 8 * p + k), !own && Participates(c) && game.countryTables.countries[c].status == CS_ALIVE &&
                                                            participantsAtOpening > 2 && participants > 2 && !fixed &&
                                                            Participates(k));
            const bool pact = IsPactPossible(alliances, participating, c, k);
            HWND box = Item(GC_PACT + 8 * p + k);
            // A pact that an alliance or withdrawal has ruled out is removed from the record along
            // with its mark; otherwise it would remain in the game with no box to show it.
            if (!pact) {
                CheckDlgButton(handle, GC_PACT + 8 * p + k, BST_UNCHECKED);
                game.countryTables.countries[c].pactMask = static_cast<uint8_t>(game.countryTables.countries[c].pactMask & ~(1u << k));
            }
            EnableWindow(box, pact && !fixed);
        }
    }
    if (network)
        UpdateNetAllianceEnables();
}

void VRHCGameConditionDialog::OnControlChange(int p)
{
    const int c = PanelCountry(p);
    if (c < 0)
        return;
    CountryRecord& country = game.countryTables.countries[c];
    const int code = ComboData(Item(GC_CONTROL + p), 0);
    // Reset first, so that only the fixed-match branch below leaves the country withdrawn.
    country.withdrawn = 0;
    if (code & 0x100) {
        country.control = CC_PERSON;
        netSetup.SetCountryChoicePerson(c);
        if (network)
            AssignNetworkSide(c);
    } else if (code & 0x200) {
        country.control = CC_COMPUTER;
        netSetup.SetCountryChoiceComputer(c);
    } else if (fixed) {
        country.control = CC_COMPUTER;
        country.withdrawn = 1;
        netSetup.SetCountryChoiceOutOfPlay(c);
    } else if (CountBits(alliances.mask[c]) <= 1) {
        country.control = CC_OUT_OF_PLAY;
        netSetup.SetCountryChoiceOutOfPlay(c);
        // The control is changed before this call, so that the mask passed no longer contains the
        // country. The alliances may change here, hence the copy back to all eight records.
        BreakFullAlliance(alliances, ParticipatingMask());
        for (int k = 0; k < 8; ++k)
            game.countryTables.countries[k].allianceMask = alliances.mask[k];
    } else {
        Warn("同盟を結んでいる陣営は不参戦に設定できません。");
        // A refused choice has to be undone in the combo, which already shows it. Locally the
        // record still holds the old control and supplies the entry; in a network session the
        // country goes to the computer instead.
        if (network) {
            country.control = CC_COMPUTER;
            netSetup.SetCountryChoiceComputer(c);
            SelectComboData(Item(GC_CONTROL + p), 0x200);
        } else {
            SelectComboData(Item(GC_CONTROL + p), country.control == CC_PERSON ? 0x100 : 0x200);
        }
    }
    // Both follow every outcome, because the enabled state of this panel and of the other
    // countries' boxes depends on who takes part.
    UpdatePanelEnables(p);
    UpdateAllianceEnables();
}

void VRHCGameConditionDialog::OnAllianceClick(int p, int k)
{
    const int o = PanelCountry(p);
    if (o < 0 || updating)
        return;
    // The new state comes from the mask, as the box does not change by itself. One click can
    // affect more countries than the two involved, so the marks are redrawn from the masks at the
    // end.
    const bool checked = !(alliances.mask[o] >> k & 1);
    ApplyAllianceClick(alliances, o, k, checked, participantsAtOpening);
    // Masks reach the records at once: Cancel restores them from the opening copy anyway.
    for (int c = 0; c < 8; ++c)
        game.countryTables.countries[c].allianceMask = alliances.mask[c];
    UpdateAllianceEnables();
}

void VRHCGameConditionDialog::OnPactClick(int p, int k)
{
    const int o = PanelCountry(p);
    if (o < 0 || updating || !IsPactPossible(alliances, ParticipatingMask(), o, k))
        return;
    const bool checked = IsDlgButtonChecked(handle, GC_PACT + 8 * p + k) != BST_CHECKED;
    CheckDlgButton(handle, GC_PACT + 8 * p + k, checked ? BST_CHECKED : BST_UNCHECKED);
    // A pact is mutual: the bit is set or cleared in both records. Between countries 1 and 4, bit
    // 4 changes in country 1 and bit 1 in country 4.
    auto set = [checked](uint8_t& mask, int bit) {
        mask = static_cast<uint8_t>(checked ? mask | (1u << bit) : mask & ~(1u << bit));
    };
    set(game.countryTables.countries[o].pactMask, k);
    set(game.countryTables.countries[k].pactMask, o);
    const int q = PanelOf(k);
    // The partner's box is updated only if its panel is on the shown tab; otherwise RefreshPanel
    // reads it from the record when that tab opens.
    if (q >= 0)
        CheckDlgButton(handle, GC_PACT + 8 * q + o, checked ? BST_CHECKED : BST_UNCHECKED);
}

// A preset overwrites the three ratios, while the custom entry keeps the numbers already there.
// The flag suppresses the recount for each edit, and one recount follows at the end.
void VRHCGameConditionDialog::OnPresetChange(int p)
{
    const int number = ComboData(Item(GC_PRESET + p), 200);
    UpdateRatioEdits(p, true);
    if (number != 200)
        if (const CompositionPresetRecord* preset = game.FindCompositionPreset(number)) {
            updating = true;
            SetNumber(Item(GC_AIR + p), preset->airShare);
            SetNumber(Item(GC_LAND + p), preset->landShare);
            SetNumber(Item(GC_SEA + p), preset->seaShare);
            updating = false;
        }
    UpdateRatioTotal(p);
}

// Writes the shown tab's controls to the records without judging them; ValidatePanels does that
// afterwards. Countries that were not editable, or whose panel is disabled in a network session,
// are left untouched.
void VRHCGameConditionDialog::StorePanels()
{
    for (int p = 0; p < 4; ++p) {
        const int c = PanelCountry(p);
        if (c < 0 || !WasEditable(c) || (network && !panelEnabled[p]))
            continue;
        CountryRecord& country = game.countryTables.countries[c];
        const int code = ComboData(Item(GC_CONTROL + p), 0);
        // A country out of play or withdrawn keeps its record: OnControlChange has already entered
        // that state, and the lines below would overwrite it.
        if (code == 0)
            continue;
        // In a network session a country's type is set only by its own player or in the host's last step.
        const bool setsType = !network || netSetup.hostFinalSetup || (code & 0x100);
        if (!fixed || country.withdrawn == 0)
            country.control = (code & 0x100) ? CC_PERSON : CC_COMPUTER;
        // In a fixed match only the control, anthem and alliances are taken over; the other fields
        // are read-only there.
        if (!fixed) {
            char name[sizeof country.name] = "";
            GetDlgItemTextA(handle, GC_NAME + p, name, sizeof name);
            CopyTextField(country.name, sizeof country.name, name);
            const int type = ComboData(Item(GC_PRODUCTION_TYPE + p), 0xFFFF);
            // 0xFFFF is the country's own type listed by RefreshPanel, or no selection; either way
            // the type it holds is kept.
            if (type != 0xFFFF && setsType)
                if (ProductionTypeRecord* record = game.GetProductionType(type)) {
                    game.SetCountryProductionType(c, *record);
                    country.productionType = static_cast<uint8_t>(type);
                }
            // These controls do not exist in simple mode, and reading them would store zeros over
            // the map's values. The production limit below is skipped for the same reason.
            if (!game.program.simpleMode) {
                country.compositionPreset = static_cast<uint8_t>(ComboData(Item(GC_PRESET + p), 0));
                country.compositionShares[0] = static_cast<uint8_t>(ReadNumber(GC_AIR + p));
                country.compositionShares[1] = static_cast<uint8_t>(ReadNumber(GC_LAND + p));
                country.compositionShares[2] = static_cast<uint8_t>(ReadNumber(GC_SEA + p));
            }
            country.funds = static_cast<uint32_t>(ReadNumber(GC_FUNDS + p));
            // Play has not begun, so the starting funds must follow every change of the current
            // funds.
            country.startingFunds = country.funds;
            country.fundsCap = ReadNumber(GC_FUNDS_CAP + p);
            country.troopLimit = static_cast<uint16_t>(ReadNumber(GC_TROOP_LIMIT + p));
            if (!game.program.simpleMode)
                country.productionLimit = static_cast<uint16_t>(ReadNumber(GC_PRODUCTION_LIMIT + p));
            const LRESULT stance = SendMessageA(Item(GC_STANCE + p), CB_GETCURSEL, 0, 0);
            country.aiStance = static_cast<uint8_t>(stance == CB_ERR ? 0 : stance);
        }
        country.anthem = static_cast<uint8_t>(ComboData(Item(GC_ANTHEM + p), 0));
        country.allianceMask = alliances.mask[c];
    }
}

// Checks just the countries on the shown tab and returns an empty text when all is well. Leaving a
// tab requires passing this check, so edits on the hidden tab have been through it. It reads the
// records, so StorePanels must run first.
std::string VRHCGameConditionDialog::ValidatePanels()
{
    int list[4];
    int count = 0;
    for (int p = 0; p < 4; ++p)
        if (PanelCountry(p) >= 0)
            list[count++] = PanelCountry(p);
    return ValidateConditionCountries(game, list, count);
}

bool VRHCGameConditionDialog::SelectTab(int tab)
{
    // Asking for the shown tab succeeds without storing anything; a negative tab, or the second
    // one with four or fewer countries, is refused.
    if (tab == shownTab || tab < 0 || (tab == 1 && participantsAtOpening <= 4))
        return tab == shownTab;
    StorePanels();
    const std::string problem = ValidatePanels();
    if (!problem.empty()) {
        Warn(problem);
        // On a failed check the tab control is set to the tab still shown. The edits stay in the
        // controls and the records for the player to correct.
        SendMessageA(Item(GC_TABS), TCM_SETCURSEL, static_cast<WPARAM>(shownTab), 0);
        return false;
    }
    // Changes only after storing and checking, since PanelCountry would otherwise assign the old
    // tab's controls to the new tab's countries.
    shownTab = tab;
    SendMessageA(Item(GC_TABS), TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    RefreshPanels();
    UpdateAllianceEnables();
    return true;
}

// The checks run in order and the first problem is the one reported. A failure leaves the dialog
// open and the map header unchanged, although the panels have already been stored in the country
// records.
bool VRHCGameConditionDialog::Accept()
{
    if (network)
        return AcceptNetwork();
    StorePanels();
    std::string problem = ValidatePanels();
    if (problem.empty())
        problem = CheckEnemyExists(game);
    const int turnLimit = ReadNumber(GC_TURN_LIMIT);
    if (problem.empty() && turnLimit <= 0)
        problem = "ターン制限には1～999までを指定してください。";
    const bool mail = kind == GCK_MAIL || kind == GCK_FIXED_MAIL;
    if (problem.empty() && mail) {
        char name[16] = "";
        GetDlgItemTextA(handle, GC_MATCH_NAME, name, sizeof name);
        matchName = name;
        int people = 0;
        // Goes through all country records, not just the shown tab, so two people on different
        // tabs meet the minimum of two.
        for (const CountryRecord& country : game.countryTables.countries)
            people += country.control == CC_PERSON ? 1 : 0;
        // Scanned by character: a trail byte such as the one of "ソ" is no backslash.
        if (!IsValidMailMatchName(matchName.c_str(), matchName.size() + 1))
            problem = "ファイル名を指定してください。";
        else if (!game.IsMatchNameFree(matchName.c_str()))
            problem = "他のスロットの対戦データとファイル名が重複しています。";
        else if (people < 2)
            problem = "メール対戦では人間陣営が２つ以上必要です。";
    }
    const bool dayNight = IsDlgButtonChecked(handle, GC_DAY_NIGHT) == BST_CHECKED;
    if (problem.empty())
        problem = CheckTurnLimits(turnLimit, dayNight, ReadNumber(GC_HALF_CYCLE));
    if (!problem.empty()) {
        Warn(problem);
        return false;
    }
    CommitMapHeader();
    // The countries of the other tab keep a user production type whose catalogue entry still has their
    // type's name; then every user weapon the countries may produce travels with the game.
    for (int slot = 0; slot < 8; ++slot) {
        // The shown tab is skipped because StorePanels has just handled its types. With tab 0
        // shown, slots 4 to 7 are looked at, and of those only living participants with a user
        // type, numbered from 150.
        const int c = slots[slot];
        if (c < 0 || slot / 4 == shownTab || !Participates(c) || game.countryTables.countries[c].status != CS_ALIVE ||
            game.countryTables.countries[c].productionType < 150)
            continue;
        const ProductionTypeRecord* entry = game.GetProductionType(game.countryTables.countries[c].productionType);
        if (entry && entry->name[0] &&
            FieldText(entry->name, sizeof entry->name) == FieldText(game.countryTables.productionTypes[c].name, 34))
            game.SetCountryProductionType(c, *entry);
    }
    std::vector<int> all;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        all.push_back(c);
    CollectCarriedWeapons(all);
    // The history choice is kept for the next mail match, both in the running settings and in the
    // ini file.
    if (mail) {
        game.settings.mailVsHistory = IsDlgButtonChecked(handle, GC_HISTORY_ON) == BST_CHECKED ? 1 : 0;
        qfCIniEntry(INI_ENVIRONMENT, "MailVsHistory").WriteBool(game.settings.mailVsHistory != 0);
    }
    StopAnthemPreview();
    End(1);
    return true;
}

void VRHCGameConditionDialog::CommitMapHeader()
{
    const bool dayNight = IsDlgButtonChecked(handle, GC_DAY_NIGHT) == BST_CHECKED;
    MapHeaderRecord& header = game.map.header;
    header.turnLimit = static_cast<uint16_t>(ReadNumber(GC_TURN_LIMIT));
    // Without alternation the cycle stays 1000, stored as low byte 232 and high byte 3. A cycle of
    // 5 is stored as 5 and 0. BuildTopArea reads the same encoding.
    int cycle = 1000;
    if (dayNight)
        cycle = ReadNumber(GC_HALF_CYCLE);
    header.dayNightCycleLow = static_cast<uint8_t>(cycle & 0xFF);
    header.dayNightCycleHigh = static_cast<uint8_t>(cycle >> 8);
    // With alternation the start-time buttons decide; without it, the flag says whether it is
    // permanently night. The cycle value tells the two meanings apart.
    header.startAtNight = IsDlgButtonChecked(handle, dayNight ? GC_START_NIGHT : GC_NIGHT_ONLY) == BST_CHECKED;
    header.buildingIncome = IsDlgButtonChecked(handle, GC_INCOME_ON) == BST_CHECKED ? 1 : 0;
}

// One list is passed through all the calls, so each country's weapons are collected into what the
// earlier ones left. Countries out of play are skipped.
std::vector<int> VRHCGameConditionDialog::CollectCarriedWeapons(const std::vector<int>& countries)
{
    std::vector<int> carried;
    for (int c : countries)
        if (Participates(c))
            CollectUserWeapons(game, c, carried);
    return carried;
}

// Alliance, pact and control changes reach the records while the dialog is open, so closing it is
// not enough: the opening copies must be put back before it ends.
void VRHCGameConditionDialog::CancelDialog()
{
    StopAnthemPreview();
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        game.countryTables.countries[c] = snapshot[c];
    End(0);
}

void VRHCGameConditionDialog::PlayAnthemPreview(int p)
{
    // The earlier preview must end first: its MCI alias is fixed, and opening a second device
    // under the same name would fail.
    StopAnthemPreview();
    const int number = ComboData(Item(GC_ANTHEM + p), -1);
    std::string file;
    // Uses RefreshPanel's numbering: 53 is the BGM path at index 3, while 7 is an anthem whose
    // wave file is looked up. Without a selection the number is -1, no file is found and nothing
    // plays.
    if (number >= 50 && static_cast<size_t>(number - 50) < game.catalogue.bgmPaths.size())
        file = game.catalogue.bgmPaths[static_cast<size_t>(number - 50)];
    else if (number >= 0)
        game.GetAnthemWaveFile(number, file);
    if (file.empty())
        return;
    std::string path;
    // A colon marks a path with a drive letter, which is used as it is; other names are resolved
    // against the data root.
    if (file.find(':') == std::string::npos)
        VRHCGame::BuildDataPath(path, file.c_str(), DF_ROOT);
    else
        path = file;
    // PlaySound handles only wave files, so MIDI goes through MCI. The quotes in the open command
    // keep a path with spaces together. The extension is compared without regard to case.
    if (path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".mid") == 0) {
        const std::string open = "open \"" + path + "\" type sequencer alias anthempreview";
        if (mciSendStringA(open.c_str(), nullptr, 0, nullptr) == 0) {
            mciSendStringA("set anthempreview time format milliseconds", nullptr, 0, nullptr);
            mciSendStringA("play anthempreview", nullptr, 0, nullptr);
            // Set only once the device is open, so that a failed open leaves nothing to stop.
            previewPlaying = true;
        }
        return;
    }
    // The wave plays in the background and repeats until stopped. SND_NODEFAULT prevents the
    // system sound from playing when the file cannot be found.
    previewPlaying = PlaySoundA(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP | SND_NODEFAULT) != 0;
}

void VRHCGameConditionDialog::StopAnthemPreview()
{
    // Makes repeated calls harmless: Cancel, WM_DESTROY and the destructor may all come through
    // here for one preview.
    if (!previewPlaying)
        return;
    // The flag does not say which player is in use, so both are stopped. Closing an alias that is
    // not open merely returns an error.
    PlaySoundA(nullptr, nullptr, 0);
    mciSendStringA("close anthempreview", nullptr, 0, nullptr);
    previewPlaying = false;
}

int VRHCGameConditionDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_RBUTTONUP:
        // A right click cancels a local setup, but in a network session it is swallowed, so that a
        // stray click does not leave the match.
        if (network)
            return 1;
        CancelDialog();
        message.result = 0;
        return 1;
    case WM_CLOSE:
        // The session is stopped before the records are restored and the dialog ends.
        if (network && game.netSession)
            game.netSession->Stop();
        CancelDialog();
        message.result = 0;
        return 1;
    case WM_TIMER:
        if (message.wParam == 1)
            OnNetTimer();
        return 1;
    case UM_NET_NOTIFY:
        OnNetNotify(message.wParam, message.lParam);
        return 1;
    case WM_DESTROY:
        KillTimer(handle, 1);
        if (network)
            OnNetDestroy();
        // The window can be destroyed without OK or Cancel, so the timer, network side and preview
        // are ended here too. Returning 0 leaves the message open to further handling.
        StopAnthemPreview();
        return 0;
    default:
        return 0;
    }
}

int VRHCGameConditionDialog::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (header && header->idFrom == GC_TABS && header->code == TCN_SELCHANGE) {
        const int wanted = static_cast<int>(SendMessageA(Item(GC_TABS), TCM_GETCURSEL, 0, 0));
        // The control has already moved to the clicked tab. It is set back first, so it matches
        // shownTab while the panels are stored and checked; SelectTab moves it on if they pass.
        // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not call itself.
        SendMessageA(Item(GC_TABS), TCM_SETCURSEL, static_cast<WPARAM>(shownTab), 0);
        SelectTab(wanted);
        return 1;
    }
    return 0;
}

int VRHCGameConditionDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    // IDOK and IDCANCEL are accepted beside the dialog's own ids because the dialog manager sends
    // them for Enter and Escape.
    if (id == GC_OK || id == IDOK) {
        Accept();
        return 1;
    }
    if (id == GC_CANCEL || id == IDCANCEL) {
        CancelDialog();
        return 1;
    }
    if (id == GC_VIEW_IMAGE || id == GC_VIEW_BUILDINGS) {
        ApplyMapViewSwitch(*this, *thumbnail, VIEW_SWITCH);
        return 1;
    }
    if (id >= GC_DAY_ONLY && id <= GC_DAY_NIGHT) {
        UpdateDayNightControls();
        return 1;
    }
    if (id == GC_RULES) {
        // The rule dialog works on a copy, so leaving it without confirming does not touch the
        // game's rules.
        RuleSetRecord rules = game.rules;
        const int productionLimit = game.GetRuleOption(RO_PRODUCTION_LIMIT);
        // In a network session only the host may change rules, and only in its setup turn; others
        // can look at them. Victory settings below follow the same condition.
        const bool readOnly = network ? !IsHostSetupTurn() : fixed;
        if (game.services.setupDialogs->RunRuleSetting(rules, readOnly) && !readOnly) {
            game.rules = rules;
            if (network)
                if (VRHCNetReceiveThread* thread = ReceiveThread())
                    thread->NetSendRules(game.rules);
            UpdateDayNightControls();
            // The production limit edits depend on this rule, so the panels are updated only when
            // it has changed.
            if (game.GetRuleOption(RO_PRODUCTION_LIMIT) != productionLimit)
                for (int p = 0; p < 4; ++p)
                    UpdatePanelEnables(p);
        }
        return 1;
    }
    if (id == GC_VICTORY) {
        VictoryConditionEntry settings[COUNTRY_COUNT];
        game.GetVictorySettings(settings);
        const bool readOnly = network ? !IsHostSetupTurn() : fixed;
        if (game.services.setupDialogs->RunVictorySettings(settings, readOnly) && !readOnly) {
            game.SetVictorySettings(settings);
            if (network)
                if (VRHCNetReceiveThread* thread = ReceiveThread())
                    thread->NetSendVictoryConditions(settings);
        }
        return 1;
    }
    // The 32 ids are four panels of eight countries: offset 19 is panel 2, country 3. The pact
    // boxes are decoded in the same way.
    if (id >= GC_ALLIANCE && id < GC_ALLIANCE + 32 && code == BN_CLICKED) {
        OnAllianceClick((id - GC_ALLIANCE) / 8, (id - GC_ALLIANCE) % 8);
        return 1;
    }
    if (id >= GC_PACT && id < GC_PACT + 32 && code == BN_CLICKED) {
        OnPactClick((id - GC_PACT) / 8, (id - GC_PACT) % 8);
        return 1;
    }
    // CBN_SELCHANGE comes from the user's choice and not from CB_SETCURSEL, so filling a panel or
    // undoing a refused choice does not lead back into this handler.
    if (id >= GC_CONTROL && id < GC_CONTROL + 4 && code == CBN_SELCHANGE) {
        OnControlChange(id - GC_CONTROL);
        return 1;
    }
    if (id >= GC_PRESET && id < GC_PRESET + 4 && code == CBN_SELCHANGE) {
        OnPresetChange(id - GC_PRESET);
        return 1;
    }
    if (((id >= GC_AIR && id < GC_AIR + 4) || (id >= GC_LAND && id < GC_LAND + 4) || (id >= GC_SEA && id < GC_SEA + 4)) &&
        code == EN_UPDATE && !updating) {
        // The remainder gives the panel for all three ratios, which requires their id ranges to
        // lie a multiple of 8 apart. EN_UPDATE arrives after the text has changed, so the total
        // already includes the new digit.
        UpdateRatioTotal((id - GC_AIR) % 8);
        return 1;
    }
    if (id >= GC_BGM && id < GC_BGM + 4) {
        PlayAnthemPreview(id - GC_BGM);
        return 1;
    }
    return 0;
}
