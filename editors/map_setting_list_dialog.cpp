// VRHCMapSettingListDialog: the read-only top area and country panels, and its buttons.
#include "map_setting_list_dialog.h"
#include "catalogue_columns.h"
#include "dialog_helpers.h"
#include "game.h"
#include "map_preview_controls.h"
#include "map_view_switch.h"
#include "names.h"
#include "resource.h"
#include "rule_setting_dialog.h"
#include "setup_dialogs.h"
#include "text.h"
#include "win_info_dialog.h"
#include <cstdio>
#include <string>

namespace {

// The dialog shows a map's settings by creating its controls in code at fixed pixel positions and
// filling them once from the game. OnInitDialog sizes the window, adds the buttons, then builds
// the top area and one panel per country; control ids are computed from the country number, so the
// id ranges must not overlap. After that only commands matter: the view switch, two confirming
// dialogs and the buttons that end it. RunMapSettingListDialog turns the modal result and the
// changeChosen flag into the caller's answer.
constexpr int CLIENT_WIDTH = 648;
// Building and applying the switch must use the same set, because the checked radio button is
// looked up by its id.
constexpr MapViewSwitchIds VIEW_SWITCH{1002, 1008, MSL_VIEW_IMAGE, MSL_VIEW_BUILDINGS};

// Values below 50 index the anthem names and values from 50 up index the bgm files, so 53 is file
// 3. A negative value becomes a huge size_t and fails the size test, giving an empty string like
// any other index past the end.
std::string AnthemText(const VRHCGame& game, int anthem)
{
    const auto& names = game.catalogue.anthemNames;
    const auto& files = game.catalogue.bgmFileNames;
    if (anthem < 50)
        return static_cast<size_t>(anthem) < names.size() ? names[static_cast<size_t>(anthem)] : std::string();
    const size_t file = static_cast<size_t>(anthem - 50);
    return file < files.size() ? files[file] : std::string();
}

// 200 is handled before the lookup and has a fixed caption; a preset that is not found gives an
// empty field.
std::string RatioText(VRHCGame& game, int preset)
{
    if (preset == 200)
        return "カスタム";
    const CompositionPresetRecord* record = game.FindCompositionPreset(preset);
    return record ? record->name : std::string();
}

} // namespace

VRHCMapSettingListDialog::VRHCMapSettingListDialog(qfCWindow* parent, VRHCGame& game, bool cancelButton,
                                                   bool changeButton)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_GAME_CONDITIONS), parent, nullptr), game(game),
      cancelButton(cancelButton ? 1 : 0), changeButton(changeButton ? 1 : 0)
{
    // The scan has to come before OnInitDialog, where AnthemText indexes the file names.
    game.ScanBgmFiles();
}

int VRHCMapSettingListDialog::OnInitDialog()
{
    SetWindowTextA(handle, "マップ設定一覧");
    // The height is the 166 pixels above the panels, two panel rows and 28 for the buttons: 166 +
    // 2 * 236 + 28 = 666, or 166 + 2 * 192 + 28 = 578 in simple mode. A change to the panel height
    // must be carried over here.
    const int height = game.program.simpleMode ? 578 : 666;
    PlaceOnOwner(*this, CLIENT_WIDTH, height);
    HFONT big = game.GetFont(4);
    // Without a cancel button, OK moves into the right-hand place that button would take.
    MakeControl(handle, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, cancelButton ? 440 : 544, height - 28, 96, 24,
                MSL_OK, big);
    if (cancelButton)
        MakeControl(handle, "Button", "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 544, height - 28, 96, 24, MSL_CANCEL, big);
    // The change button and the campaign buttons start at the same x, so at most one of the two
    // sets is created.
    if (changeButton) {
        MakeControl(handle, "Button", "設定変更", BS_PUSHBUTTON | WS_TABSTOP, 8, height - 28, 96, 24, MSL_CHANGE, big);
    } else if (game.IsCampaignGame()) {
        MakeControl(handle, "Button", "ルール設定", BS_PUSHBUTTON | WS_TABSTOP, 8, height - 28, 96, 24, MSL_RULES, big);
        MakeControl(handle, "Button", "勝利条件設定", BS_PUSHBUTTON | WS_TABSTOP, 112, height - 28, 96, 24, MSL_VICTORY,
                    big);
    }
    BuildTopArea(height);
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        BuildCountryPanel(c);
    // The focus is set by hand, and a WM_INITDIALOG handler that does so returns 0 to keep Windows
    // from moving it.
    SetFocus(GetDlgItem(handle, MSL_COMMENT));
    return 0;
}

void VRHCMapSettingListDialog::BuildTopArea(int)
{
    HFONT font = game.GetFont(6);
    const MapHeaderRecord& header = game.map.header;
    char text[160];
    std::snprintf(text, sizeof text, "マップ名：%s", FieldText(header.mapName, sizeof header.mapName).c_str());
    MakeControl(handle, "Static", text, SS_LEFT | SS_NOPREFIX, 8, 4, 300, 12, 1000, font);
    std::snprintf(text, sizeof text, "サイズ：%dx%d", header.width, header.height);
    MakeControl(handle, "Static", text, SS_LEFT, 340, 4, 96, 12, 1001, font);
    // The pointer is kept because OnCommand needs it when a view button is clicked.
    thumbnail = BuildMapViewSwitch(*this, game, VIEW_SWITCH);
    std::snprintf(text, sizeof text, "  難易度：%s", GetDifficultyStars(header.difficulty));
    MakeControl(handle, "Static", text, SS_LEFT, 160, 50, 120, 12, 1006, font);
    std::snprintf(text, sizeof text, " ﾀｰﾝ制限：%d", header.turnLimit);
    MakeControl(handle, "Static", text, SS_LEFT, 160, 68, 90, 12, 1005, font);
    std::snprintf(text, sizeof text, "建物収入：%s", header.buildingIncome == 1 ? "あり" : "なし");
    MakeControl(handle, "Static", text, SS_LEFT, 160, 86, 90, 12, 1313, font);
    // The cycle is stored in two bytes: low 232 and high 3 give 232 + 768 = 1000. That value means
    // the time of day never changes, so startAtNight alone picks the caption and the two cycle
    // fields are left out.
    const int cycle = header.dayNightCycleLow | header.dayNightCycleHigh << 8;
    const char* mode = cycle == 1000 ? (header.startAtNight ? "夜のみ" : "昼のみ") : "昼夜";
    MakeControl(handle, "Static", mode, SS_LEFT, 296, 50, 36, 12, 1310, font);
    if (cycle != 1000) {
        // Values above 1000 are shown as 1.
        std::snprintf(text, sizeof text, " 昼夜ﾀｰﾝ：%d", cycle < 1000 ? cycle : 1);
        MakeControl(handle, "Static", text, SS_LEFT, 330, 50, 78, 12, 1311, font);
        std::snprintf(text, sizeof text, "開始時間：%s", header.startAtNight ? "夜" : "昼");
        MakeControl(handle, "Static", text, SS_LEFT, 296, 65, 72, 12, 1312, font);
    }
    // A multiline edit control breaks lines only at CR LF pairs.
    const std::string comment = ConvertNewlinesToCrLf(FieldText(header.comment, sizeof header.comment).c_str());
    MakeControl(handle, "Edit", comment.c_str(), ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                160, 102, 256, 62, MSL_COMMENT, font);
    MakeControl(handle, "Static", "建物数：", SS_LEFT, 423, 20, 48, 12, 1009, font);
    auto* summary = new VRHCMapBuildingSummary(this, 1007, 423, 34, game);
    summary->SetGameSource();
    summary->Paint();
}

// Panels stand in two rows of four. Country 5 is in column 1 of row 1, so its corner is (166,
// 402), or (166, 358) in simple mode.
void VRHCMapSettingListDialog::BuildCountryPanel(int x)
{
    HFONT font = game.GetFont(6);
    const bool simple = game.program.simpleMode != 0;
    const int h = simple ? 192 : 236;
    const int x0 = 8 + 158 * (x % 4);
    const int y0 = 166 + h * (x / 4);
    // Simple mode has no ratio row, so the alliance boxes move up by that row's 20 pixels.
    const int up = simple ? 20 : 0;
    const CountryRecord& country = game.countryTables.countries[x];
    const bool present = country.control != CC_OUT_OF_PLAY && country.status == CS_ALIVE;
    // Controls made through the lambda are collected, so that the panel of an absent country can
    // be greyed in one pass at the end.
    std::vector<HWND> made;
    auto make = [&](const char* className, const std::string& text, DWORD style, int px, int py, int w, int height,
                    int id) {
        HWND item = MakeControl(handle, className, text.c_str(), style, px, py, w, height, id, font);
        made.push_back(item);
        return item;
    };
    make("Button", GetSideColorName(x), BS_GROUPBOX, x0, y0, 150, h - 3, MSL_FIRST_GROUP + x);
    const char* labels[] = {"参戦", "陣営", "ﾀｲﾌﾟ", "資金", "部隊", "BGM", "行動", "比率"};
    // Each country uses 11 label ids: these eight plus 1026, 1027 and 1028. Country 7 ends at 1028
    // + 77 = 1105, directly below MSL_FIRST_CONTROL, so there is no room for another label.
    const int labelIds[] = {1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025};
    for (int j = 0; j < 8; ++j)
        if (!(simple && j == 7))
            make("Static", labels[j], SS_LEFT, x0 + 4, y0 + 17 + 20 * j, 24, 12, labelIds[j] + 11 * x);
    // Offsets are relative to the panel's corner, and the country number is added to the id, which
    // gives each kind of field a block of eight ids.
    auto field = [&](int id, const std::string& text, DWORD align, int dx, int dy, int w) {
        make("Edit", text, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | align, x0 + dx, y0 + dy, w, 20, id + x);
    };
    const char* control = !present ? "不参戦" : country.control == CC_PERSON ? "USER" : "COMP";
    field(MSL_FIRST_CONTROL, control, ES_CENTER, 30, 13, 114);
    field(MSL_FIRST_NAME, FieldText(country.name, sizeof country.name), ES_CENTER, 30, 33, 114);
    field(MSL_FIRST_TYPE, FieldText(game.countryTables.productionTypes[x].name, 34), ES_CENTER, 30, 53, 114);
    char text[48];
    std::snprintf(text, sizeof text, "%8d/%d", static_cast<int>(country.funds), static_cast<int>(country.fundsCap));
    field(MSL_FIRST_FUNDS, text, ES_RIGHT, 30, 73, 114);
    field(MSL_FIRST_TROOPS, std::to_string(country.troopLimit), ES_RIGHT, 30, 93, simple ? 114 : 40);
    if (!simple) {
        make("Static", "生産", SS_LEFT, x0 + 78, y0 + 97, 24, 12, 1028 + 11 * x);
        field(MSL_FIRST_PRODUCTION, std::to_string(country.productionLimit), ES_RIGHT, 104, 93, 40);
    }
    field(MSL_FIRST_BGM, AnthemText(game, country.anthem), ES_CENTER, 30, 113, 114);
    field(MSL_FIRST_STANCE, VRHCGame::GetAiStanceName(country.aiStance), ES_CENTER, 30, 133, 114);
    if (!simple)
        field(MSL_FIRST_RATIO, RatioText(game, country.compositionPreset), ES_CENTER, 30, 153, 114);
    make("Static", "同盟", SS_LEFT, x0 + 4, y0 + 178 - up, 24, 12, 1026 + 11 * x);
    if (!simple)
        make("Static", "協定", SS_LEFT, x0 + 4, y0 + 204, 24, 12, 1027 + 11 * x);
    for (int k = 0; k < COUNTRY_COUNT; ++k) {
        const char letter[2] = {GetSideColorName(k)[0], '\0'};
        // Box ids run by country and then by k: country 2 and k 3 give 1178 + 19 = 1197. The 64
        // alliance ids end at 1241 and the 64 pact ids at 1305, just before MSL_OK.
        HWND ally = make("Button", letter, BS_CHECKBOX, x0 + 30 + 29 * (k % 4), y0 + 175 - up + 12 * (k / 4), 29, 12,
                         MSL_FIRST_ALLIANCE + 8 * x + k);
        // A country's own box is checked whatever its mask says.
        SendMessageA(ally, BM_SETCHECK, k == x || (country.allianceMask >> k & 1) ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(ally, FALSE);
        if (!simple) {
            // Pact boxes skip the collection because they are disabled right here for every
            // country.
            HWND pact = MakeControl(handle, "Button", letter, BS_CHECKBOX, x0 + 30 + 29 * (k % 4),
                                    y0 + 201 + 12 * (k / 4), 29, 12, MSL_FIRST_PACT + 8 * x + k, font);
            SendMessageA(pact, BM_SETCHECK, country.pactMask >> k & 1 ? BST_CHECKED : BST_UNCHECKED, 0);
            EnableWindow(pact, FALSE);
        }
    }
    if (!present)
        for (HWND item : made)
            EnableWindow(item, FALSE);
}

// Returns 1 for a handled command and 0 for any other.
int VRHCMapSettingListDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case MSL_VIEW_IMAGE:
    case MSL_VIEW_BUILDINGS:
        ApplyMapViewSwitch(*this, *thumbnail, VIEW_SWITCH);
        return 1;
    // This ends with the same result as OK; only the flag tells the two apart afterwards.
    case MSL_CHANGE:
        changeChosen = 1;
        End(1);
        return 1;
    case MSL_OK:
    // IDOK and IDCANCEL are what Windows sends for Enter and Escape, so they share the buttons'
    // cases.
    case IDOK:
        End(1);
        return 1;
    case MSL_CANCEL:
    case IDCANCEL:
        End(0);
        return 1;
    // The rules dialog works on a local entry filled from the game, and nothing is copied back
    // when it returns. The victory settings below are handled the same way.
    case MSL_RULES: {
        RuleFileEntry entry;
        entry.rules = game.rules;
        RunRuleSettingDialog(this, game, entry, RDM_CONFIRM);
        return 1;
    }
    case MSL_VICTORY: {
        VictoryConditionEntry settings[COUNTRY_COUNT];
        game.GetVictorySettings(settings);
        RunWinInfoDialog(this, game, settings, true);
        return 1;
    }
    default:
        return 0;
    }
}

// Closing the window counts as cancelling, even when no cancel button was created.
int VRHCMapSettingListDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return 0;
}

// Any result other than 1 is a cancel, so ChangeChosen is asked only after the dialog was
// accepted.
int RunMapSettingListDialog(qfCWindow* owner, VRHCGame& game, bool cancelButton, bool changeButton)
{
    VRHCMapSettingListDialog dialog(owner, game, cancelButton, changeButton);
    dialog.ShowModal();
    if (dialog.GetResult() != 1)
        return MSA_CANCELLED;
    return dialog.ChangeChosen() ? MSA_CHANGE_SETTINGS : MSA_ACCEPTED;
}
