// The event notice's texts by kind, its icon and its three-second timer.
#include "event_notice_dialog.h"
#include "data_path.h"
#include "game.h"
#include "resource.h"
#include <cstdio>
#include <string>

namespace {

constexpr UINT_PTR CLOSE_TIMER = 1;
constexpr int TEXT_FONT = 4;   // the game's 14-pixel font

// An index outside 0 to COUNTRY_COUNT - 1 gives an empty name, so the sentence is drawn without
// one instead of reading past the table. strnlen stops at the field's size because a name that
// fills the field has no terminator.
std::string CountryName(const VRHCGame& game, int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return {};
    const char* name = game.countryTables.countries[country].name;
    return std::string(name, strnlen(name, sizeof(CountryRecord::name)));
}

} // namespace

// The kind is the index into the table, so the order of the texts is the numbering of kinds 0 to
// 16 and a new text may only go at the end. The numbers returned are the left and right edge of
// the first line.
EventNoticeLayout VRHCEventDialog::Layout(int kind)
{
    static const char* const texts[] = {
        "燃料切れで墜落しました。",       "増援部隊が到着しました。",       "民間人を目標地点に輸送しました。",
        "民間人を目標地点に輸送しました。", "避難目標地点に到着しました。",   "誤射が発生しました。",
        "敵部隊に遭遇しました。",         "敵部隊の迎撃に遇いました。",     "輸送目標地点に到着しました。",
        "オート移動で移動できませんでした。", "オート追尾目標部隊を見失いました。", "地雷を除去しました。",
        "機雷を除去しました。",           "%s陣営が",                       "%s陣営のミサイルが",
        "地雷原に進入しました。",         "機雷原に進入しました。",
    };
    // An unknown kind keeps troopKind true with no text, which makes DrawTexts draw the troop's
    // icon and then stop.
    if (kind < 0 || kind > 16)
        return {nullptr, 0, 0, true};
    if (kind == 0)
        return {texts[kind], 48, 216, true};
    if (kind == 1)
        return {texts[kind], 48, 258, true};
    // These two texts are printf formats taking one country name. They have no icon, so the line
    // starts at 12 instead of 46 or 48.
    if (kind == 13 || kind == 14)
        return {texts[kind], 12, 272, false};
    return {texts[kind], 46, 286, true};
}

VRHCEventDialog::VRHCEventDialog(qfCWindow* parent, VRHCGame& game, int kind, int a, int b)
    : VRHCPictureDialog(IDD_FOREGROUND_POPUP, parent), game(game), kind(kind), a(a), b(b)
{
    std::string path;
    BuildDataPath(path, "event_s.bmp", DF_BMP);
    LoadPicture(path.c_str(), RECT{0, 0, EVENT_NOTICE_WIDTH, EVENT_NOTICE_HEIGHT}, false);
}

// Draws straight onto the loaded picture, so the constructor must have loaded it first. The icon
// comes before the test for a missing text, because a notice without text still shows its icon.
void VRHCEventDialog::DrawTexts()
{
    const EventNoticeLayout layout = Layout(kind);
    HFONT font = game.GetFont(TEXT_FONT);
    const UINT format = DT_LEFT | DT_SINGLELINE;
    const COLORREF white = RGB(255, 255, 255);
    if (layout.troopKind) {
        if (const TroopRecord* troop = game.GetTroop(a, b))
            DrawOnPicture([&](qfCDC& dc) { game.DrawUnitIcon(dc, 12, 12, a, troop->weaponId, false); });
    }
    if (!layout.line1)
        return;
    if (layout.troopKind) {
        DrawPictureText(layout.line1, RECT{layout.x1, 14, layout.right, 28}, font, white, format);
        // The troop is looked up and may be absent; then the first line stands alone, without icon
        // or name.
        if (const TroopRecord* troop = game.GetTroop(a, b)) {
            const std::string name(troop->name, strnlen(troop->name, sizeof(troop->name)));
            DrawPictureText(name.c_str(), RECT{layout.x1, 29, 272, 43}, font, white, format);
        }
        return;
    }
    // Kinds 13 and 14 name a country on each line. With kind 13, a named X and b named Y, the
    // lines read "X陣営が" and "Y陣営領に進入しました。". snprintf cuts a long name to fit the buffer.
    char line[96];
    std::snprintf(line, sizeof(line), layout.line1, CountryName(game, a).c_str());
    DrawPictureText(line, RECT{layout.x1, 14, layout.right, 28}, font, white, format);
    std::snprintf(line, sizeof(line), kind == 13 ? "%s陣営領に進入しました。" : "%s陣営領に着弾しました。",
                  CountryName(game, b).c_str());
    DrawPictureText(line, RECT{layout.x1, 29, 272, 43}, font, white, format);
}

int VRHCEventDialog::OnInitDialog()
{
    DrawTexts();
    PlaceOverParent(EVENT_NOTICE_WIDTH, EVENT_NOTICE_HEIGHT, false);
    // The timer is set on the dialog's own window, so it needs the handle and cannot start in the
    // constructor.
    SetTimer(handle, CLOSE_TIMER, EVENT_NOTICE_MS, nullptr);
    return 0;
}

int VRHCEventDialog::OnMessage(WindowMessageRecord& message)
{
    // Running out of time ends the dialog with 1, the same result as a click, so the caller cannot
    // tell the two apart.
    if (message.msg == WM_TIMER && message.wParam == CLOSE_TIMER) {
        End(1);
        message.result = 0;
        return 1;
    }
    // Stopping the timer here covers both ways of closing. After a click it is still pending.
    if (message.msg == WM_DESTROY) {
        KillTimer(handle, CLOSE_TIMER);
        return 0;
    }
    return VRHCPictureDialog::OnMessage(message);
}
