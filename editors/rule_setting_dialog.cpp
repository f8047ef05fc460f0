// VRHCRuleSettingDialog: layout, the preset choice with its guards, the dependencies, OK and Cancel.
#include "rule_setting_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "message_box.h"
#include "resource.h"
#include "rule_option.h"
#include "text.h"

// Lets the user set, edit or just view one rule set in a modal dialog. It works on its own copy of
// the entry: choosing a preset replaces the rules in that copy, radio clicks change only the
// controls, and UpdateData(true) gathers the controls into the copy and ends with 1.
// RunRuleSettingDialog hands the copy back only for that result, so cancelling leaves the caller's
// entry untouched. The simple variant changes just the pages and the layout heights.
VRHCRuleSettingDialog::VRHCRuleSettingDialog(qfCWindow* parent, VRHCGame& game, const RuleFileEntry& entry,
                                             RuleDialogMode mode)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_RULE_SETTING), parent, nullptr), game(game), working(entry), mode(mode)
{
}

void VRHCRuleSettingDialog::BuildPages(bool editable, bool nameMode)
{
    pages.BuildRulePages(this, game, working.rules, editable, nameMode);
    // The pages are built hidden, so one must be shown here; -1 says there is no earlier page to
    // hide.
    pages.ShowRulePage(selectedTab, -1);
}

void VRHCSimpleRuleSettingDialog::BuildPages(bool editable, bool nameMode)
{
    pages.BuildSimpleRulePage(this, game, working.rules, editable, nameMode);
}

int VRHCRuleSettingDialog::OnInitDialog()
{
    PlaceOnOwner(*this, 400, ClientHeight());
    HFONT big = game.GetFont(4);
    MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 192, ButtonTop(), 96, 24, RP_OK, big);
    MakeControl(handle, "Button", "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 296, ButtonTop(), 96, 24, RP_CANCEL, big);
    BuildPages(mode != RDM_CONFIRM, mode == RDM_EDIT);
    // Indexed by mode, so the order must match RuleDialogMode.
    const char* titles[] = {"ルール設定", "ルール編集", "ルール確認"};
    SetWindowTextA(handle, titles[mode]);
    return 1;
}

int VRHCRuleSettingDialog::UpdateData(bool save)
{
    if (!save) {
        if (mode == RDM_EDIT) {
            // A stored preset is not tied to the map being set up, so it is editable whatever its
            // number and no placement guards apply.
            ShowRuleOptions(pages, working.rules, true, nullptr);
            SetDlgItemTextA(handle, RP_NAME, working.name.c_str());
        } else {
            // The preset number decides the lock: in RDM_SET number 2 shows disabled radios,
            // number 3 editable ones. RDM_CONFIRM is locked for both.
            ShowRuleOptions(pages, working.rules, Editable(working.rules.presetNumber), &game);
        }
        return 1;
    }
    // Collected in a local copy, so a refused empty name leaves the working entry unchanged and
    // the dialog open.
    RuleSetRecord rules = working.rules;
    StoreRuleOptions(pages, rules);
    if (mode == RDM_EDIT) {
        // Holds up to 63 bytes and the terminator; a longer name is cut.
        char text[64] = "";
        GetDlgItemTextA(handle, RP_NAME, text, sizeof text);
        const std::string name = TrimTrailingSpaces(text);
        if (name.empty()) {
            ShowMessageBox(handle, "ルール名を設定してください。", "注意", MB_OK);
            return 0;
        }
        working.name = name;
    }
    working.rules = rules;
    accepted = 1;
    End(1);
    return 1;
}

void VRHCRuleSettingDialog::SelectWorkingPreset()
{
    // One entry stands before the presets in the list. With 24 entries there are 23 presets:
    // number 5 selects index 6, and a number of 23 or more selects index 0.
    const int presets = static_cast<int>(SendDlgItemMessageA(handle, RP_PRESET_LIST, CB_GETCOUNT, 0, 0)) - 1;
    const int number = working.rules.presetNumber;
    SendDlgItemMessageA(handle, RP_PRESET_LIST, CB_SETCURSEL, number < presets ? number + 1 : 0, 0);
}

void VRHCRuleSettingDialog::OnPresetChange()
{
    HWND list = GetDlgItem(handle, RP_PRESET_LIST);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // The preset number comes from the item data, since the list index is shifted by the entry in
    // front.
    const int b = index == CB_ERR ? 0 : static_cast<int>(SendMessageA(list, CB_GETITEMDATA, index, 0));
    if (b < RULE_PRESET_COUNT) {
        const RuleSetRecord& preset = game.GetRulePreset(b).rules;
        bool refused = false;
        // Only the change to no housing is refused, as stored troops would lose their place. The
        // stack test below refuses a change in either direction, and both messages can appear for
        // one choice.
        if (preset.options[RO_HOUSING] != working.rules.options[RO_HOUSING] && preset.options[RO_HOUSING] == 0 &&
            !game.NoTroopsStored()) {
            ShowMessageBox(handle, "収納部隊が配置されているために、収納なしに設定できません。", "注意", MB_OK);
            refused = true;
        }
        if (preset.options[RO_STACK] != working.rules.options[RO_STACK] && !game.NoTroopsOnMap()) {
            ShowMessageBox(handle, "部隊が配置されているために、スタックありなしの変更はできません。", "注意", MB_OK);
            refused = true;
        }
        if (refused) {
            // The list already shows the refused choice, so it is set back. CB_SETCURSEL sends no
            // CBN_SELCHANGE, so this does not run the handler again.
            SelectWorkingPreset();
        } else {
            working.rules = preset;
            // The assignment above also copied the number held in the preset's own block, so the
            // chosen one is written after it.
            working.rules.presetNumber = static_cast<uint8_t>(b);
        }
    } else {
        // Only the number changes; the working values remain as the starting point for custom
        // rules.
        working.rules.presetNumber = RULE_PRESET_CUSTOM;
    }
    ShowRuleOptions(pages, working.rules, Editable(working.rules.presetNumber), &game);
}

int VRHCRuleSettingDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    pages.UpdateRuleOptionTexts(id);
    if (id == RP_PRESET_LIST) {
        if (code == CBN_SELCHANGE)
            OnPresetChange();
        return 1;
    }
    int value = 0;
    const int option = RuleOptionPageSet::OptionOfRadio(id, &value);
    if (option >= 0) {
        // The value is the one the clicked radio stands for, so it is the option's new state only
        // if that radio is really checked.
        if (IsRuleDependencyTrigger(option) && pages.GetRuleOptionRadio(option, value) == 1)
            ApplyRuleDependency(pages, option, value);
        return 1;
    }
    // IDOK and IDCANCEL are accepted too because the dialog manager sends them for Enter and Esc.
    if (id == RP_OK || id == IDOK) {
        UpdateData(true);
        return 1;
    }
    if (id == RP_CANCEL || id == IDCANCEL) {
        End(0);
        return 1;
    }
    return 0;
}

int VRHCRuleSettingDialog::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (header && header->idFrom == RP_TABS && header->code == TCN_SELCHANGE) {
        const int shown = static_cast<int>(SendDlgItemMessageA(handle, RP_TABS, TCM_GETCURSEL, 0, 0));
        // TCM_GETCURSEL gives -1 when no tab is selected, and the number is used to pick a page.
        if (shown != selectedTab && shown >= 0 && shown < RULE_PAGE_COUNT) {
            const int old = selectedTab;
            selectedTab = shown;
            pages.ShowRulePage(shown, old);
        }
        return 1;
    }
    return 0;
}

int VRHCRuleSettingDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CLOSE:
    case WM_RBUTTONUP:
        End(0);
        return 1;
    case WM_PARENTNOTIFY:
        // A right click on a child goes to that child, so the dialog learns of it only here.
        // Posting lets this notification finish before the dialog ends.
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN)
            PostMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    // Radios on a page send their commands to the page panel, which passes them on with the id in
    // wParam and the code in lParam. They then take the same path as the dialog's own controls.
    case UM_PAGE_COMMAND:
        OnCommand(message, static_cast<int>(message.wParam), static_cast<int>(message.lParam));
        return 1;
    default:
        return 0;
    }
}

bool RunRuleSettingDialog(qfCWindow* parent, VRHCGame& game, RuleFileEntry& entry, RuleDialogMode mode)
{
    int result = 0;
    RuleFileEntry edited;
    if (game.program.simpleMode) {
        VRHCSimpleRuleSettingDialog dialog(parent, game, entry, mode);
        dialog.ShowModal();
        result = dialog.GetResult();
        // Copied because GetEntry returns a reference into the dialog, which is gone after this
        // block.
        edited = dialog.GetEntry();
    } else {
        VRHCRuleSettingDialog dialog(parent, game, entry, mode);
        dialog.ShowModal();
        result = dialog.GetResult();
        edited = dialog.GetEntry();
    }
    if (result != 1)
        return false;
    entry = edited;
    return true;
}
