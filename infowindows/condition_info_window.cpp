// VRHCConditionInfoWindow: the situation chart's window, its page and its country toggles.
#include "condition_info_window.h"
#include "condition_chart.h"
#include "game.h"
#include "info_panel_window.h"
#include "skin_button.h"
#include <commctrl.h>

namespace {

constexpr UINT UM_REFRESH_PAGE = 1131;
constexpr UINT UM_PAGE_COMMAND = 1229;
constexpr int CLIENT_WIDTH = 590;
constexpr int CLIENT_HEIGHT = 470;
constexpr int FONT_14 = 4;
constexpr int FONT_12 = 6;

// Shared by every instance and read by DrawChart, so a new tab must be stored here before the
// chart is redrawn.
int selectedTab = 0;

} // namespace

// ---- the page ----

VRHCConditionInfoPageWindow::VRHCConditionInfoPageWindow(qfCWindow* parent, HBITMAP chart)
    : qfCWindow(VRHC_CONDITIONINFOPAGEWINDOW_CNAME, parent, 0), chart(chart)
{
}

bool VRHCConditionInfoPageWindow::Create()
{
    // The page is created without WS_VISIBLE; the owner shows it once it has been placed above the
    // tab control.
    style = WS_CHILD | WS_CLIPSIBLINGS;
    // No class brush, because WM_ERASEBKGND copies the chart itself and a brush would flash
    // through first.
    windowClass.hbrBackground = nullptr;
    x = 4;
    y = 24;
    width = CONDITION_CHART_WIDTH;
    height = CONDITION_CHART_HEIGHT;
    return qfCWindow::Create();
}

int VRHCConditionInfoPageWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, chart);
        BitBlt(dc, 0, 0, CONDITION_CHART_WIDTH, CONDITION_CHART_HEIGHT, source, 0, 0, SRCCOPY);
        // The bitmap must be released from this DC at once, since DrawChart selects the same
        // bitmap to draw into it.
        SelectObject(source, old);
        DeleteDC(source);
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT update{};
        // Copies just the invalid rectangle, and nothing when there is none. Source and target
        // coordinates match because the bitmap and the page have the same size.
        if (GetUpdateRect(handle, &update, FALSE)) {
            HDC source = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(source, chart);
            BitBlt(reinterpret_cast<HDC>(message.wParam), update.left, update.top, update.right - update.left,
                   update.bottom - update.top, source, update.left, update.top, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        message.result = 1;
        return 1;
    }
    default:
        return qfCWindow::OnMessage(message);
    }
}

int VRHCConditionInfoPageWindow::OnCommand(WindowMessageRecord&, int id, int code)
{
    // The toggle buttons are children of the page, but the window keeps their state, so their
    // commands are posted on to it.
    if (parent)
        PostMessageA(parent->GetHandle(), UM_PAGE_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(code));
    return 1;
}

// ---- the window ----

int VRHCConditionInfoWindow::SelectedTab() { return selectedTab; }

VRHCConditionInfoWindow::VRHCConditionInfoWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_CONDITIONINFOWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_CONDITION_INFO)
{
    // A virtual call inside a constructor resolves to this class's own Create.
    Create();
}

VRHCConditionInfoWindow::~VRHCConditionInfoWindow()
{
    // The window owns the bitmap; the page merely holds the same handle and must not delete it.
    if (chart)
        DeleteObject(chart);
}

HWND VRHCConditionInfoWindow::GetPage() const { return page ? page->GetHandle() : nullptr; }

// The order matters: the page receives the bitmap handle in its constructor, the buttons need the
// page as their parent, UpdateAllowed needs the buttons, and DrawChart needs the mask that
// UpdateAllowed computes. The window is shown last, with the chart already drawn.
bool VRHCConditionInfoWindow::Create()
{
    if (!CreateFixedFrame("状況表", CLIENT_WIDTH, CLIENT_HEIGHT))
        return false;

    HDC screen = GetDC(handle);
    // Made from the window's DC, because a fresh memory DC holds a monochrome bitmap and would
    // yield a black and white chart.
    chart = CreateCompatibleBitmap(screen, CONDITION_CHART_WIDTH, CONDITION_CHART_HEIGHT);
    ReleaseDC(handle, screen);

    HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER, 0, 0,
                                CLIENT_WIDTH, CLIENT_HEIGHT, handle,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(CONDITION_TAB_CONTROL_ID)),
                                GetModuleHandleA(nullptr), nullptr);
    SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(FONT_14)), FALSE);
    for (int tab = 0; tab < CONDITION_TAB_COUNT; ++tab) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(ConditionTabCaption(tab));
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    }
    // Setting the selection by message sends no TCN_SELCHANGE, so OnNotify does not run before the
    // page and buttons exist.
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(selectedTab), 0);

    page = new VRHCConditionInfoPageWindow(this, chart);
    page->Create();
    // The page and the tab control are siblings that overlap, so the page has to be on top to be
    // seen.
    SetWindowPos(page->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);

    int made = 0;
    shown = allowed = 0;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (game.countryTables.countries[country].control == 0)
            continue;
        // The counter advances only for countries in play, so the buttons close up: with countries
        // 0, 2 and 5 they stand at x 8, 26 and 44. Entries of countries out of play stay null,
        // which the other methods test for.
        buttons[country] =
            new VRHCCountryMarkButton(page, country, CONDITION_FIRST_COUNTRY_ID + country, 8 + 18 * made++, 424);
        shown = static_cast<uint8_t>(shown | 1 << country);
        allowed = static_cast<uint8_t>(allowed | 1 << country);
    }

    UpdateAllowed();
    DrawChart();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

// Recomputes what the current viewpoint may see and hides the other buttons. The toggles in shown
// are left alone, so a country that becomes visible again returns with its earlier setting.
void VRHCConditionInfoWindow::UpdateAllowed()
{
    allowed = ConditionAllowedMask(game, game.turn.state.viewpointCountry);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        qfCBitmapButton* button = buttons[country];
        if (!button)
            continue;
        const bool permitted = (allowed >> country & 1) != 0;
        button->alwaysPushed = static_cast<BYTE>(permitted && (shown >> country & 1));
        ShowWindow(button->GetHandle(), permitted ? SW_SHOW : SW_HIDE);
        InvalidateRect(button->GetHandle(), nullptr, FALSE);
    }
}

// Draws into the bitmap and not onto the screen, so callers follow it with RefreshPage. A country
// needs both its toggle and permission: shown 1011 and allowed 0011 in binary leave 0011.
void VRHCConditionInfoWindow::DrawChart()
{
    if (!chart)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, chart);
    DrawConditionChart(dc, game.turnStatistics.CopyRows(), selectedTab, static_cast<uint8_t>(shown & allowed),
                       game.turn.state.turn, game.GetFont(FONT_12));
    SelectObject(dc, old);
    DeleteDC(dc);
}

void VRHCConditionInfoWindow::RefreshPage()
{
    if (HWND pageWindow = GetPage()) {
        InvalidateRect(pageWindow, nullptr, FALSE);
        // UpdateWindow paints the page immediately instead of waiting for the message queue to run
        // empty.
        UpdateWindow(pageWindow);
    }
}

int VRHCConditionInfoWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_ERASEBKGND:
        // Posted, so the page is repainted after the erasing and painting now in progress.
        PostMessageA(handle, UM_REFRESH_PAGE, 0, 0);
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(message.lParam);
        // Without SWP_NOZORDER the window may change its place in the stack, and the page is
        // repainted then; plain moves and resizes skip it.
        if (position && !(position->flags & SWP_NOZORDER))
            RefreshPage();
        return 0;
    }
    case UM_CHILD_REBUILD:
        // The rebuild message alone recomputes the permissions. It then falls through the redraw
        // and refresh cases, so the three share one ending and one result.
        UpdateAllowed();
        DrawChart();
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
        RefreshPage();
        [[fallthrough]];
    case UM_CHILD_REDRAW:
        DrawChart();
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
        [[fallthrough]];
    case UM_REFRESH_PAGE:
        RefreshPage();
        message.result = 0;
        return 1;
    case UM_PAGE_COMMAND:
        OnCommand(message, static_cast<int>(message.wParam), static_cast<int>(message.lParam));
        message.result = 0;
        return 1;
    default:
        return qfCWindow::OnMessage(message);
    }
}

int VRHCConditionInfoWindow::OnCommand(WindowMessageRecord&, int id, int)
{
    const int country = id - CONDITION_FIRST_COUNTRY_ID;
    // Other ids and countries without a button are reported as not handled, which also keeps the
    // shift and the array index in range.
    if (country < 0 || country >= COUNTRY_COUNT || !buttons[country])
        return 0;
    // Exclusive or flips a single bit: shown 0111 in binary with country 1 becomes 0101, and a
    // second click restores it.
    shown = static_cast<uint8_t>(shown ^ 1 << country);
    buttons[country]->alwaysPushed = static_cast<BYTE>(shown >> country & 1);
    InvalidateRect(buttons[country]->GetHandle(), nullptr, FALSE);
    DrawChart();
    RefreshPage();
    return 1;
}

int VRHCConditionInfoWindow::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (!header || header->idFrom != CONDITION_TAB_CONTROL_ID || header->code != TCN_SELCHANGE)
        return 0;
    const int tab = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    // TCM_GETCURSEL answers -1 when no tab is selected; stored, it would leave the chart without a
    // column to draw.
    if (tab == -1 || tab == selectedTab)
        return 0;
    selectedTab = tab;
    // The viewpoint may have changed since the last drawing, so the permissions are taken afresh
    // before the new statistic is drawn.
    UpdateAllowed();
    DrawChart();
    RefreshPage();
    return 1;
}
