// The campaign deployment window.
#include "campaign_deploy_window.h"
#include "campaign_deployment.h"
#include "game.h"
#include "hex_grids.h"
#include "info_panel_window.h"
#include "ini.h"
#include "main_window_services.h"
#include "map_window.h"
#include "map_window_services.h"
#include "message_box.h"
#include "names.h"
#include "skin_button.h"
#include "troop_list_window.h"
#include "troop_ordering.h"
#include "work_area.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Lets the player sort the campaign troop pool, place or recall troops and start the game. The
// vector order ties the parts together: it maps each list row to a pool index, sorting rewrites
// it, and SelectedEntry reads it to find the chosen troop. Commands change the game's own pool,
// after which AfterPlacementChange brings map, lists, buttons and counter up to date. Placing by
// hand is split in two: the window hides while the map takes the click, and UM_CHILD_REBUILD shows
// it again.
constexpr int LIST_WIDTH = 742;
constexpr int LIST_TOP = 20;
constexpr int ROW_HEIGHT = 18;
constexpr int BELOW_LIST = 88;    // the header and the counter and button rows
constexpr int SORT_KEYS = 10;

int Border() { return GetSystemMetrics(SM_CYBORDER); }

// Status 0 stands for an empty pool entry and POOL_RESERVE for a troop still waiting; any other
// status counts as placed.
bool IsPlacedStatus(int status) { return status != 0 && status != POOL_RESERVE; }

HWND MakeButton(qfCWindow& window, HFONT font, const char* text, int id, int x, int y)
{
    HWND button = CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, y, 80, 20,
                                  window.GetHandle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  theApp.instance, nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

} // namespace

std::string DeployCounterText(int owned, int placed, int limit)
{
    char text[64];
    // The two counts are padded to four places, so the text does not shift as they grow.
    std::snprintf(text, sizeof text, "保有部隊数%4d  配置部隊数%4d/%d", owned, placed, limit);
    return text;
}

VRHCCampaignDeployWindow::VRHCCampaignDeployWindow(qfCWindow* owner, VRHCGame& game)
    : qfCWindow(VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME, owner, 0), game(game), country(game.campaign.state.country)
{
    // A constructor cannot return the failure of Create, so OpenCampaignDeployWindow tests the
    // handle afterwards.
    Create();
}

int VRHCCampaignDeployWindow::PoolCount() const
{
    // A negative count becomes 0; otherwise the cast in SortPoolList would turn it into a huge
    // size and the height limits would be reversed.
    return std::max(game.GetCampaignPoolCount(), 0);
}

bool VRHCCampaignDeployWindow::Create()
{
    title = "部隊配置";
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    x = y = 0;
    // A provisional size: the frame can only be measured on an existing window, and the real size
    // depends on it. The list does not exist yet, so the WM_SIZE handler has to test for it.
    width = height = 40;
    if (!qfCWindow::Create())
        return false;
    RECT outer{};
    RECT client{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    // Outer size less client size gives what borders and caption take up; Snap and the size limits
    // use these values later.
    frameWidth = (outer.right - outer.left) - client.right;
    frameHeight = (outer.bottom - outer.top) - client.bottom;
    const int b = Border();
    const std::string name = VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME;
    const int left = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosLeft").c_str()).ReadInt(0);
    const int top = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosTop").c_str()).ReadInt(0);
    const int right = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosRight").c_str()).ReadInt(left + frameWidth + LIST_WIDTH);
    const int bottom =
        qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosBottom").c_str()).ReadInt(top + frameHeight + 2 * b + 446);
    (void)right;   // the width is fixed
    // The height lies between no rows and one row for each pool entry. With 10 entries the upper
    // limit is 10 * 18 = 180 pixels above the lower one, so no blank space appears under the last
    // row.
    const int windowHeight = std::clamp(bottom - top, frameHeight + 2 * b + BELOW_LIST,
                                        frameHeight + 2 * b + BELOW_LIST + ROW_HEIGHT * PoolCount());
    MoveInWorkArea(left, top, frameWidth + LIST_WIDTH, windowHeight, TRUE, WAF_WHOLE);

    const int h = std::min(windowHeight - frameHeight - BELOW_LIST, 2 * b + ROW_HEIGHT * PoolCount());
    list = new VRHCTroopListBox(this, CD_LIST, game, order);
    list->CreateAt({0, LIST_TOP, LIST_WIDTH, std::max(h, 0)});
    SendMessageA(list->GetHandle(), LB_SETITEMHEIGHT, 0, ROW_HEIGHT);
    // The ten header buttons have consecutive ids in column order, because OnCommand gets the sort
    // key by subtracting the first id. They lie side by side, each starting where the one before
    // ends.
    new VRHCButton24x20(this, 0, 1001, 0, 0);
    new VRHCButton24x20(this, 1, 1002, 24, 0);
    new VRHCButton48x20(this, 4, 1003, 48, 0);
    new VRHCButton48x20(this, 5, 1004, 96, 0);
    new VRHCButton228x20(this, 1, 1005, 144, 0);
    new VRHCButton228x20(this, 0, 1006, 372, 0);
    new VRHCButton32x20(this, 0, 1007, 600, 0);
    new VRHCButton28x20(this, 0, 1008, 632, 0);
    new VRHCButton32x20(this, 1, 1009, 660, 0);
    new VRHCButton32x20(this, 2, 1010, 692, 0);

    // The counter and the first buttons start right below the list; the WM_SIZE handler moves them
    // when the height changes.
    const int row = std::max(h, 0) + LIST_TOP;
    HWND counter = CreateWindowExA(WS_EX_CLIENTEDGE, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, row, 252, 18,
                                   handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(CD_COUNTER)), theApp.instance,
                                   nullptr);
    SendMessageA(counter, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(4)), FALSE);
    HFONT small = game.GetFont(6);
    MakeButton(*this, small, "手動配置", CD_MANUAL, 2 * b + 548, row);
    MakeButton(*this, small, "配置ｷｬﾝｾﾙ", CD_RECALL, 2 * b + 548, row + 24);
    MakeButton(*this, small, "自動配置", CD_AUTO, 2 * b + 644, row);
    MakeButton(*this, small, "全配置ｷｬﾝｾﾙ", CD_RECALL_ALL, 2 * b + 644, row + 24);
    MakeButton(*this, small, "ｹﾞｰﾑ開始", CD_START, 2 * b + 644, row + 48);

    // Sorting comes before filling: it gives order its entries, and FillPoolList adds one row for
    // each of them.
    SelectSortColumn(0);
    FillPoolList();
    UpdateDeployButtons();
    BringWindowToTop(handle);
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
    return true;
}

void VRHCCampaignDeployWindow::SelectSortColumn(int key)
{
    if (key < 0 || key >= SORT_KEYS)
        return;
    sortColumn = key;
    // Choosing the held column again turns the direction round, while another column starts
    // ascending.
    if (key == heldKey) {
        descending = !descending;
    } else {
        descending = 0;
        heldKey = key;
    }
    for (int k = 0; k < SORT_KEYS; ++k)
        if (HWND button = GetDlgItem(handle, CD_SORT_FIRST + k)) {
            // The button of the held column stays drawn as pressed, showing which key is in force.
            SendMessageA(button, BM_SETSTATE, k == heldKey, 0);
            InvalidateRect(button, nullptr, FALSE);
        }
    SortPoolList();
    if (list) {
        InvalidateRect(list->GetHandle(), nullptr, FALSE);
        // Clicking a header takes the focus away, so it is given back for the arrow keys to move
        // in the list again.
        SetFocus(list->GetHandle());
    }
}

void VRHCCampaignDeployWindow::SortPoolList()
{
    const int count = PoolCount();
    // Starts again from 0, 1, 2 and so on at each sort, so the result does not depend on the
    // previous order and follows a changed pool size.
    order.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    const int key = sortColumn;
    SelectionSortIds(order, [this, key](const int32_t* a, const int32_t* b) {
        return CompareTroopPoolEntries(game, key, a, b);
    });
    if (!descending)
        return;
    // Column 0 is simply turned round whole, empty entries included.
    if (sortColumn == 0) {
        std::reverse(order.begin(), order.end());
        return;
    }
    // For the other columns only the entries before the first empty one are reversed, so empty
    // entries at the end stay there: 4, 1, 3, empty becomes 3, 1, 4, empty. With no empty entry
    // the search returns the end and all are reversed.
    auto firstEmpty = std::find_if(order.begin(), order.end(), [this](int32_t index) {
        const TroopRecord* troop = game.GetCampaignPoolTroop(index);
        return !troop || troop->GetStatus() == 0;
    });
    std::reverse(order.begin(), firstEmpty);
}

void VRHCCampaignDeployWindow::FillPoolList()
{
    UpdateDeployCounter();
    if (!list)
        return;
    HWND box = list->GetHandle();
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    // Each item holds its row number, not a pool index, so a new sort needs only a repaint. An
    // owner-drawn list without LBS_HASSTRINGS keeps this number as item data; a list with strings
    // would read it as a text pointer.
    for (size_t i = 0; i < order.size(); ++i)
        SendMessageA(box, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
}

void VRHCCampaignDeployWindow::UpdateDeployCounter()
{
    int owned = 0;
    int placed = 0;
    for (int index = 0; index < PoolCount(); ++index) {
        const TroopRecord* troop = game.GetCampaignPoolTroop(index);
        const int status = troop ? troop->GetStatus() : 0;
        // Each comparison adds 0 or 1. An empty entry, a reserve and a placed troop together give
        // 2 owned and 1 placed.
        owned += status != 0;
        placed += IsPlacedStatus(status);
    }
    SetDlgItemTextA(handle, CD_COUNTER, DeployCounterText(owned, placed, game.deployment.allowed).c_str());
}

int VRHCCampaignDeployWindow::SelectedEntry() const
{
    if (!list)
        return -1;
    const LRESULT row = SendMessageA(list->GetHandle(), LB_GETCURSEL, 0, 0);
    // Without a selection the list answers LB_ERR. The negative test must come before the cast,
    // which would turn -1 into a very large number.
    if (row == LB_ERR || row < 0 || static_cast<size_t>(row) >= order.size())
        return -1;
    return order[static_cast<size_t>(row)];
}

void VRHCCampaignDeployWindow::UpdateDeployButtons()
{
    bool anyPlaced = false;
    for (int index = 0; index < PoolCount(); ++index)
        if (const TroopRecord* troop = game.GetCampaignPoolTroop(index))
            anyPlaced = anyPlaced || IsPlacedStatus(troop->GetStatus());
    // Depends on the whole pool, unlike the two buttons below, which follow the selected row.
    EnableWindow(GetDlgItem(handle, CD_RECALL_ALL), anyPlaced);
    const int entry = SelectedEntry();
    const TroopRecord* troop = entry >= 0 ? game.GetCampaignPoolTroop(entry) : nullptr;
    const int status = troop ? troop->GetStatus() : 0;
    // The status is tested first, so CanDeployPoolTroop is not asked about entry -1. As a status
    // is either reserve or placed, at most one of the two buttons is enabled.
    const bool deployable = status != 0 && game.CanDeployPoolTroop(entry);
    EnableWindow(GetDlgItem(handle, CD_MANUAL), deployable && status == POOL_RESERVE);
    EnableWindow(GetDlgItem(handle, CD_RECALL), deployable && IsPlacedStatus(status));
}

void VRHCCampaignDeployWindow::PlaceByHand()
{
    const int entry = SelectedEntry();
    const TroopRecord* troop = entry >= 0 ? game.GetCampaignPoolTroop(entry) : nullptr;
    // The conditions are tested again here because a double click arrives even while the manual
    // button is disabled.
    if (!troop || troop->GetStatus() != POOL_RESERVE || troop->HasFlag(TF_BOARDED) || !game.CanDeployPoolTroop(entry))
        return;
    // With no places left the window stays open and the map is not switched to placement.
    if (game.deployment.remaining == 0) {
        ShowMessageBox(handle, "これ以上部隊を配置することはできません。", "注意", MB_OK);
        return;
    }
    // The map places it on a clicked deployment hex and asks for this window again.
    game.services.mainWindow->SetMapPlacementMode(entry);
    ShowWindow(handle, SW_HIDE);
}

void VRHCCampaignDeployWindow::AfterPlacementChange()
{
    // The grid is set before the map is asked to refresh, so that the request finds it complete.
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    game.services.mainWindow->GetMapWindow()->PostRefresh(nullptr);
    game.services.mainWindow->RefreshTroopLists(0);
    if (list)
        InvalidateRect(list->GetHandle(), nullptr, FALSE);
    UpdateDeployButtons();
    UpdateDeployCounter();
}

int VRHCCampaignDeployWindow::OnCommand(WindowMessageRecord& message, int id, int code)
{
    // Set once for all the commands below; the return value tells whether the command was handled.
    message.result = 0;
    switch (id) {
    case CD_LIST:
        // A new selection only changes which buttons are enabled, while a double click acts like
        // the manual button.
        if (code == LBN_SELCHANGE && country < COUNTRY_COUNT)
            UpdateDeployButtons();
        else if (code == LBN_DBLCLK)
            PlaceByHand();
        return 1;
    case CD_MANUAL:
        PlaceByHand();
        return 1;
    case CD_AUTO:
        game.AutoDeployPoolTroops();
        AfterPlacementChange();
        return 1;
    case CD_RECALL: {
        const int entry = SelectedEntry();
        const TroopRecord* troop = entry >= 0 ? game.GetCampaignPoolTroop(entry) : nullptr;
        // The status is read again at the moment of the command, so an empty or reserve entry is
        // not recalled. The refresh below runs in either case.
        if (troop && IsPlacedStatus(troop->GetStatus()))
            game.RecallDeployedTroop(entry);
        AfterPlacementChange();
        return 1;
    }
    case CD_RECALL_ALL:
        game.RecallAllDeployedTroops();
        AfterPlacementChange();
        return 1;
    case CD_START:
        // Only asks the main window to end the deployment; this window does not close itself.
        game.services.mainWindow->PostRequest(UM_MAIN_END_DEPLOYMENT, 1, 0);
        return 1;
    default:
        if (id >= CD_SORT_FIRST && id <= CD_SORT_LAST) {
            SelectSortColumn(id - CD_SORT_FIRST);
            return 1;
        }
        // Enter and Escape count as handled although nothing is done, so they neither start the
        // game nor close the window.
        return id == IDOK || id == IDCANCEL;
    }
}

void VRHCCampaignDeployWindow::Snap(RECT& rect, WPARAM edge) const
{
    const int base = frameHeight + 2 * Border() + BELOW_LIST;
    // Whole rows only, rounded down: 50 pixels above the base give 2 rows and a height of base +
    // 36. A frame smaller than the base gives 0 rows.
    const int rows = std::max<int>(0, (rect.bottom - rect.top - base) / ROW_HEIGHT);
    const int height = base + ROW_HEIGHT * rows;
    // The edge being dragged is the one corrected. Moving the opposite edge would make the window
    // creep while it is resized.
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        rect.top = rect.bottom - height;
    else
        rect.bottom = rect.top + height;
}

int VRHCCampaignDeployWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // Done here because the window still exists and its rectangle can be read.
        SavePlacement(VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME);
        return 0;
    case WM_SIZE: {
        const int w = LOWORD(message.lParam);
        const int h = HIWORD(message.lParam);
        // The list takes all but 88 pixels. With a client height of 268 it is 180 high, ends at
        // 200, and the rows below start at 200, 224 and 248.
        if (list)
            MoveWindow(list->GetHandle(), 0, LIST_TOP, w, std::max<int>(h - BELOW_LIST, 0), TRUE);
        auto move = [this](int id, int left, int top) {
            // SWP_NOSIZE makes the two zeros count for nothing, so each control keeps its size.
            SetWindowPos(GetDlgItem(handle, id), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        };
        move(CD_MANUAL, 548, h - 68);
        move(CD_RECALL, 548, h - 44);
        move(CD_AUTO, 644, h - 68);
        move(CD_RECALL_ALL, 644, h - 44);
        move(CD_START, 644, h - 20);
        move(CD_COUNTER, 0, h - 68);
        return 0;
    }
    // Both are swallowed without action, so neither the close command nor a right click ends the
    // deployment.
    case WM_CLOSE:
    case WM_RBUTTONUP:
        message.result = 0;
        return 1;
    case WM_PARENTNOTIFY:
        // A right press on a row or a button is not a request to close some other window.
        if (LOWORD(message.wParam) == WM_LBUTTONDOWN)
            BringWindowToTop(handle);
        return 0;
    case WM_LBUTTONDOWN:
        BringWindowToTop(handle);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(message.lParam);
        const int fixed = frameWidth + LIST_WIDTH;
        const int base = frameHeight + 2 * Border() + BELOW_LIST;
        // Equal limits fix the width, while the height may run from no rows to the whole pool.
        info->ptMaxSize.x = info->ptMinTrackSize.x = info->ptMaxTrackSize.x = fixed;
        info->ptMinTrackSize.y = base;
        info->ptMaxTrackSize.y = base + ROW_HEIGHT * PoolCount();
        message.result = 0;
        return 1;
    }
    case WM_SIZING:
        // The rectangle belongs to the system and is changed in place; the TRUE result reports
        // that it was handled.
        Snap(*reinterpret_cast<RECT*>(message.lParam), message.wParam);
        message.result = TRUE;
        return 1;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case UM_CHILD_REBUILD:
        // A nonzero wParam means the pool may have changed, so marks, buttons and counter are
        // renewed; zero only shows the window again. The rows are not sorted anew.
        if (message.wParam) {
            if (list)
                InvalidateRect(list->GetHandle(), nullptr, FALSE);
            UpdateDeployButtons();
            UpdateDeployCounter();
        }
        ShowWindow(handle, SW_SHOW);
        return 1;
    default:
        return 0;
    }
}

HWND OpenCampaignDeployWindow(qfCWindow* mainWindow, VRHCGame& game)
{
    auto* window = new VRHCCampaignDeployWindow(mainWindow, game);
    // On success only the handle is returned and the window object lives on; on failure it is
    // deleted here and the caller gets null.
    if (window->GetHandle())
        return window->GetHandle();
    delete window;
    return nullptr;
}
