// The rule option pages: building the header, tabs and option rows, and the radios' states.
#include "rule_option_pages.h"
#include "dialog_helpers.h"
#include "game.h"
#include "presets.h"
#include <algorithm>
#include <cstring>

namespace {

// The data is attached through the index CB_ADDSTRING returns, so it lands on the right entry
// wherever the list puts it.
void AddListItem(HWND list, const char* text, LPARAM data)
{
    const LRESULT index = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

// Assumes a fixed-pitch font with 6 pixels per byte: four bytes give 24, and a character stored in
// two bytes counts as 12.
int TextWidth(const char* text) { return 6 * static_cast<int>(std::strlen(text)); }

} // namespace

int VRHCRulePage::OnMessage(WindowMessageRecord& message)
{
    // Controls up to id 1201 are drawn transparently over the page. The value texts that BuildRow
    // numbers from base id + 201 are left to the base page.
    if (message.msg == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(message.lParam)) <= 1201) {
        SetBkMode(reinterpret_cast<HDC>(message.wParam), TRANSPARENT);
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    }
    return VRHCCommandPage::OnMessage(message);
}

void RuleOptionPageSet::BuildHeader(qfCWindow* dialog, VRHCGame& game, const RuleSetRecord& rules, bool editable,
                                    bool nameMode, bool simple)
{
    HWND owner = dialog->GetHandle();
    HFONT font = game.GetFont(6);
    MakeControl(owner, "Static", "ルール：", SS_LEFT, 8, 11, 56, 12, RP_LABEL, font);
    // Name mode puts an edit box where the preset list would be and returns early, so a dialog has
    // one or the other. The box is created empty, and filling it is left to the caller.
    if (nameMode) {
        HWND name = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                    68, 8, 96, 24, owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(RP_NAME)),
                                    nullptr, nullptr);
        SendMessageA(name, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageA(name, EM_LIMITTEXT, 12, 0);
        // The simple page never lets the name be changed, whatever editable says.
        EnableWindow(name, editable && !simple);
        return;
    }
    HWND list = MakeControl(owner, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 68, 8, 112, 240,
                            RP_PRESET_LIST, font);
    AddListItem(list, "カスタム", RULE_PRESET_CUSTOM);
    const int presets = simple ? 1 : RULE_PRESET_COUNT;
    for (int n = 0; n < presets; ++n)
        AddListItem(list, game.GetRulePreset(n).name.c_str(), n);
    const int shown = rules.presetNumber < presets ? rules.presetNumber + 1 : 0;
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    EnableWindow(list, editable);
}

// Each option has a base id a for its label, a + 1 and a + 2 for its radios, and a + 201 and a +
// 202 for the value texts. OptionOfRadio undoes this numbering, so the two must change together.
void RuleOptionPageSet::BuildRow(HWND page, const RuleOptionRow& row, HFONT font)
{
    const int a = RuleOptionBaseId(row.option);
    const int x = row.x;
    const int y = row.y;
    // The second column is at least 96 wide and grows with its text. 14 bytes need 84 pixels,
    // giving w = 102 and a text box of 86.
    const int w = std::max(96, TextWidth(row.value1) + 18);
    MakeControl(page, "Static", row.label, SS_LEFT, x, y, TextWidth(row.label), 12, a, font);
    // WS_GROUP on the first radio alone ties the row's two radios together and ends the previous
    // row's group. Without it, choosing a value in one row would clear another row. The radios
    // carry no text of their own, so the value beside them can be greyed separately.
    radios[row.option][0] =
        MakeControl(page, "Button", "", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, x + 16, y + 13, 96, 12, a + 1, font);
    texts[row.option][0] = MakeControl(page, "Static", row.value0, SS_LEFT, x + 32, y + 13, 80, 12, a + 201, font);
    radios[row.option][1] = MakeControl(page, "Button", "", BS_AUTORADIOBUTTON, x + 112, y + 13, w, 12, a + 2, font);
    texts[row.option][1] = MakeControl(page, "Static", row.value1, SS_LEFT, x + 128, y + 13, w - 16, 12, a + 202, font);
}

void RuleOptionPageSet::BuildRulePages(qfCWindow* dialog, VRHCGame& game, const RuleSetRecord& rules, bool editable,
                                       bool nameMode)
{
    BuildHeader(dialog, game, rules, editable, nameMode, false);
    HWND owner = dialog->GetHandle();
    HFONT font = game.GetFont(6);
    // WS_CLIPSIBLINGS keeps the tab control from painting over the pages, which are its siblings
    // and lie on top of it.
    HWND tabs = MakeControl(owner, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, 0, 36, 400, 360, RP_TABS, font);
    for (int p = 0; p < RULE_PAGE_COUNT; ++p) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(ruleOptionPageTitles[p]);
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(p), reinterpret_cast<LPARAM>(&item));
    }
    // All pages must exist before the rows are built, because each row names the page that becomes
    // its parent.
    for (int p = 0; p < RULE_PAGE_COUNT; ++p)
        pages[p] = (new VRHCRulePage(dialog, RP_FIRST_PAGE + p, {8, 60, 384, 330}, false))->GetHandle();
    for (int i = 0; i < ruleOptionRowCount; ++i)
        BuildRow(pages[ruleOptionRows[i].page], ruleOptionRows[i], font);
}

void RuleOptionPageSet::BuildSimpleRulePage(qfCWindow* dialog, VRHCGame& game, const RuleSetRecord& rules,
                                            bool editable, bool nameMode)
{
    BuildHeader(dialog, game, rules, editable, nameMode, true);
    HWND page = (new VRHCRulePage(dialog, RP_FIRST_PAGE, {0, 40, 400, 90}, true))->GetHandle();
    // Every page index leads to the one window, so code that looks up a page by number works here
    // as well.
    for (HWND& slot : pages)
        slot = page;
    for (int i = 0; i < simpleRuleOptionRowCount; ++i)
        BuildRow(page, simpleRuleOptionRows[i], game.GetFont(6));
}

int RuleOptionPageSet::GetRuleOptionRadio(int n, int v) const
{
    // -1 means there is no such radio, which is different from 0 for an unchecked one.
    if (n < 0 || n >= RULE_OPTIONS || v < 0 || v > 1 || !radios[n][v])
        return -1;
    return SendMessageA(radios[n][v], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void RuleOptionPageSet::SetRuleOptionValue(int n, int v)
{
    if (n < 0 || n >= RULE_OPTIONS || !radios[n][0])
        return;
    // Any value other than 1 selects the first choice.
    const int chosen = v == 1 ? 1 : 0;
    SendMessageA(radios[n][chosen], BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(texts[n][chosen], TRUE);
    // BM_SETCHECK neither clears the other radio nor sends a click, so both radios and both texts
    // are set by hand.
    SendMessageA(radios[n][1 - chosen], BM_SETCHECK, BST_UNCHECKED, 0);
    EnableWindow(texts[n][1 - chosen], FALSE);
}

void RuleOptionPageSet::EnableRuleOption(int n, bool enable)
{
    if (n < 0 || n >= RULE_OPTIONS || !radios[n][0])
        return;
    // Only the radios are switched. The texts keep showing which value is chosen.
    EnableWindow(radios[n][0], enable);
    EnableWindow(radios[n][1], enable);
}

int RuleOptionPageSet::OptionOfRadio(int controlId, int* value)
{
    // Ids run in threes from 1002: label, first radio, second radio. Id 1010 gives offset 8, so
    // option 2 with value 1, while 1008 is that option's label and is refused. On -1, value is
    // left untouched.
    const int offset = controlId - 1002;
    if (offset < 0 || offset >= 3 * RULE_OPTIONS || offset % 3 == 0)
        return -1;
    if (value)
        *value = offset % 3 - 1;
    return offset / 3;
}

void RuleOptionPageSet::UpdateRuleOptionTexts(int controlId)
{
    const int n = OptionOfRadio(controlId, nullptr);
    if (n < 0 || !radios[n][0])
        return;
    // Called after a click, when the automatic radios have already switched, so each text simply
    // follows the state of its radio.
    for (int v = 0; v < 2; ++v)
        EnableWindow(texts[n][v], GetRuleOptionRadio(n, v) == 1);
}

void RuleOptionPageSet::ShowRulePage(int shown, int old)
{
    // The old page is hidden even if the new index turns out to be invalid, in which case no page
    // is shown.
    if (old >= 0 && old < RULE_PAGE_COUNT && pages[old] && old != shown)
        ShowWindow(pages[old], SW_HIDE);
    if (shown < 0 || shown >= RULE_PAGE_COUNT || !pages[shown])
        return;
    // Raising the page to the top puts it above the tab control. Position and size stay as they
    // were when it was created.
    SetWindowPos(pages[shown], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(pages[shown]);
}
