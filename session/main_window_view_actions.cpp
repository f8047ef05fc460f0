// VRHCMainWindow: the View menu's and the function keys' changes of what the map shows, and the Help
// menu's pages.
#include "dialog_helpers.h"
#include "game.h"
#include "hex_grids.h"
#include "info_panel_window.h"
#include "ini.h"
#include "main_window.h"
#include "map_sheets.h"
#include "map_window.h"
#include "resource.h"
#include "rule_option.h"
#include "tool_window.h"
#include "view_cycles.h"
#include <cctype>
#include <shellapi.h>

namespace {

// The Environment key of the maker's page; the program opens only what is configured there.
constexpr const char* WEB_PAGE_KEY = "WebPage";

} // namespace

// Accepts an address only if it begins with one of the two web schemes, has at least one character
// after it, and holds no blank, control character or quote. Other schemes and plain file paths are
// refused, because the shell would open or run whatever they name.
bool IsOpenableWebAddress(const std::string& address)
{
    auto startsWith = [&address](const char* scheme) {
        const size_t length = std::char_traits<char>::length(scheme);
        if (address.size() <= length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // No blanks or control characters: the address goes to the shell as one argument.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F || c == '"')
            return false;
    return true;
}

// Flips one bit of the mask, so a second call with the same bit restores it: bit 2 turns 0x05 into
// 0x01 and back. The info panel is told afterwards so that its buttons follow the new mask.
void VRHCMainWindow::ToggleViewMask(uint8_t& mask, int bit, UINT panelSync)
{
    // The mask has eight bits; a shift by a negative count would be undefined.
    if (bit < 0 || bit > 7)
        return;
    mask ^= static_cast<uint8_t>(1u << bit);
    RedrawWholeMap();
    children.Post(CWK_INFO_PANEL, panelSync);
}

// Converts the hex size to the stored scale and stops if that is already in use. The new scale is
// not written here but posted to the map window, so zoomSize may still hold the old value when
// this returns.
void VRHCMainWindow::SetViewScale(int hexSize)
{
    const int scale = ViewScaleForHexSize(hexSize);
    if (game.view.options.zoomSize == scale)
        return;
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    if (VRHCMapWindow* map = VRHCMapWindow::Current()) {
        map->PostRequest(UM_MAP_SET_ZOOM, static_cast<WPARAM>(scale), 0);
        map->PostRefresh(nullptr);
    }
    PostToToolWindow(UM_TOOL_UPDATE_SCALE);
}

// The menu identifiers must stay consecutive: the mode is the distance from IDM_ANALYSIS_NONE, so
// that command gives 0 and the next one 1. Commands outside the range change nothing.
void VRHCMainWindow::SetAnalysisMap(int command)
{
    if (command < IDM_ANALYSIS_NONE || command > IDM_ANALYSIS_LAST)
        return;
    game.view.analysisMapMode = command - IDM_ANALYSIS_NONE;
    RedrawWholeMap();
}

// Any value but 0 counts as on, so a stored 3 becomes 0 and then 1.
void VRHCMainWindow::FlipSwitch(uint8_t& value)
{
    value = value ? 0 : 1;
    RedrawWholeMap();
}

void VRHCMainWindow::SetMapLabels(uint8_t terrain, uint8_t victory)
{
    game.settings.mapOnLabel = terrain;
    game.settings.mapOnWinLabel = victory;
    RedrawWholeMap();
}

// Used by the menu command, so the tool window is told to update its label button. ToggleMapLabels
// serves the tool window's own request and sends nothing back.
void VRHCMainWindow::CycleMapLabels()
{
    const LabelPair next = NextLabelPair({game.settings.mapOnLabel, game.settings.mapOnWinLabel});
    SetMapLabels(next.terrain, next.victory);
    PostToToolWindow(UM_TOOL_LABELS);
}

void VRHCMainWindow::ToggleMapLabels()
{
    const LabelPair next = ToggledLabelPair({game.settings.mapOnLabel, game.settings.mapOnWinLabel});
    SetMapLabels(next.terrain, next.victory);
}

void VRHCMainWindow::NextOverlay(uint8_t& mask, UINT panelSync)
{
    mask = NextOverlayMask(mask);
    RedrawWholeMap();
    children.Post(CWK_INFO_PANEL, panelSync);
}

void VRHCMainWindow::OpenHelp()
{
    std::string path;
    VRHCGame::BuildDataPath(path, "help\\index.html", DF_ROOT);
    // A page that is not there, or that nothing can show, is said so rather than silently not opened.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A folder of that name also has attributes, so the directory bit is tested as well as the
    // failure value.
    const bool present = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // ShellExecuteA reports success with a value above 32. The call is skipped when the page is
    // absent, so both failures end in the same message.
    if (!present ||
        reinterpret_cast<INT_PTR>(ShellExecuteA(handle, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32) {
        const std::string text = path + "\nヘルプを開けませんでした。";
        MessageBoxWithMapInputOff(game, handle, text.c_str(), "注意", MB_OK);
    }
}

void VRHCMainWindow::OpenWebPage()
{
    std::string address;
    qfCIniEntry entry(INI_ENVIRONMENT, WEB_PAGE_KEY);
    entry.ReadString(address);
    // The address comes from the settings, so it is checked before the shell sees it; an absent or
    // refused one ends in the message below.
    if (!IsOpenableWebAddress(address)) {
        MessageBoxWithMapInputOff(game, handle, "インターネットに接続されていません。", "注意", MB_SYSTEMMODAL);
        return;
    }
    ShellExecuteA(handle, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void VRHCMainWindow::AddViewActionCommands()
{
    // The action is copied into the handler, which runs long after this function and its lambdas
    // are gone. The actions capture this, so the handlers must not outlive the window.
    auto command = [this](int id, auto run) {
        SetCommandHandler(id, [run](WindowMessageRecord&, int) {
            run();
            return 1;
        });
    };
    auto message = [this](UINT id, auto run) {
        SetMessageHandler(id, [run](WindowMessageRecord& m) {
            run(m);
            m.result = 0;
            return 1;
        });
    };
    // The position in both arrays is the bit number in the layer mask, so the two must keep the
    // same layer order.
    const int sightCommands[6] = {IDM_SIGHT_VERY_HIGH, IDM_SIGHT_HIGH, IDM_SIGHT_LOW, IDM_SIGHT_GROUND, IDM_SIGHT_SEA,
                                  IDM_SIGHT_UNDERWATER};
    const int troopCommands[6] = {IDM_TROOP_VERY_HIGH, IDM_TROOP_HIGH, IDM_TROOP_LOW, IDM_TROOP_GROUND, IDM_TROOP_SEA,
                                  IDM_TROOP_UNDERWATER};
    for (int layer = 0; layer < 6; ++layer) {
        // The layer is captured by value; a reference would point to a loop variable that no
        // longer exists when the command arrives.
        command(sightCommands[layer], [this, layer] {
            ToggleViewMask(game.view.options.layerMasks[MVL_SIGHT], layer, UM_PANEL_SYNC_SIGHT_BUTTONS);
        });
        command(troopCommands[layer], [this, layer] {
            ToggleViewMask(game.view.options.layerMasks[MVL_TROOPS], layer, UM_PANEL_SYNC_UNIT_BUTTONS);
        });
    }
    command(IDM_SCALE_LARGE, [this] { SetViewScale(16); });
    command(IDM_SCALE_MIDDLE, [this] { SetViewScale(32); });
    command(IDM_SCALE_SMALL, [this] { SetViewScale(48); });
    // Checked when the command arrives, not when it is registered, so the handler stays bound and
    // does nothing while no game runs.
    command(IDM_NEXT_SCALE, [this] {
        if (game.turn.gameRunning)
            SetViewScale(NextHexSize(game.view.options.zoomSize));
    });
    command(IDM_HEX_FRAME, [this] {
        FlipSwitch(game.view.options.switches[MVS_HEX_FRAME]);
        PostToToolWindow(UM_TOOL_TOGGLE_HEX_FRAME);
    });
    command(IDM_SUPPLY_LINES, [this] { FlipSwitch(game.settings.supplyLine); });
    command(IDM_BORDERS, [this] {
        FlipSwitch(game.view.options.switches[MVS_BORDERS]);
        PostToToolWindow(UM_TOOL_TOGGLE_BORDERS);
    });
    command(IDM_MAP_LABELS, [this] {
        FlipSwitch(game.settings.mapOnLabel);
        PostToToolWindow(UM_TOOL_LABELS);
    });
    command(IDM_WIN_LABELS, [this] {
        FlipSwitch(game.settings.mapOnWinLabel);
        PostToToolWindow(UM_TOOL_LABELS);
    });
    command(IDM_CYCLE_LABELS, [this] {
        if (game.turn.gameRunning)
            CycleMapLabels();
    });
    command(IDM_NEXT_AREA_OVERLAY, [this] {
        if (game.turn.gameRunning)
            NextOverlay(game.view.options.smallMasks[MVO_JAMMING], UM_PANEL_SYNC_ECM_BUTTONS);
    });
    command(IDM_NEXT_INTERCEPT_OVERLAY, [this] {
        // The rule option is read on each use, so the overlay follows the rules of the game now
        // loaded.
        if (game.turn.gameRunning && game.GetRuleOption(RO_INTERCEPTION))
            NextOverlay(game.view.options.smallMasks[MVO_INTERCEPTION], UM_PANEL_SYNC_INTERCEPT_BUTTONS);
    });
    for (int id = IDM_ANALYSIS_NONE; id <= IDM_ANALYSIS_LAST; ++id)
        command(id, [this, id] { SetAnalysisMap(id); });
    command(IDM_HELP, [this] { OpenHelp(); });
    command(IDM_WEB_PAGE, [this] { OpenWebPage(); });
    // The tool window's requests (it has already flipped its own button).
    message(UM_MAIN_SET_VIEW_SCALE, [this](WindowMessageRecord& m) { SetViewScale(static_cast<int>(m.wParam)); });
    // Unlike the menu commands, these requests post nothing back: the tool window would otherwise
    // flip its button a second time.
    message(UM_MAIN_TOGGLE_HEX_FRAME, [this](WindowMessageRecord&) { FlipSwitch(game.view.options.switches[MVS_HEX_FRAME]); });
    message(UM_MAIN_TOGGLE_BORDERS, [this](WindowMessageRecord&) { FlipSwitch(game.view.options.switches[MVS_BORDERS]); });
    message(UM_MAIN_TOGGLE_SUPPLY_LINES, [this](WindowMessageRecord&) { FlipSwitch(game.settings.supplyLine); });
    message(UM_MAIN_TOGGLE_MAP_LABELS, [this](WindowMessageRecord&) { ToggleMapLabels(); });
}
