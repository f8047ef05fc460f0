// VRHCGameResultDialog: construction, layout, page navigation, the message table and the timers.
#include "result_window.h"
#include "booklet_drawing.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "main_window_services.h"
#include "resource.h"
#include "skin_button.h"
#include <string>

namespace {

constexpr int VICTORY_JINGLE = 9;
constexpr int DEFEAT_JINGLE = 10;

bool InPlay(const VRHCGame& game, int country)
{
    return game.countryTables.countries[country].control != CC_OUT_OF_PLAY;
}

} // namespace

// Members are initialised in the order the class declares them, and each step here uses earlier
// ones: the outcome and country decide campaignEndsHere, that decides whether a roll is built, and
// the pager takes the roll's emptiness. Moving these declarations would read values not yet set.
// Without a campaign ending the roll stays empty, so its page is skipped.
VRHCGameResultDialog::VRHCGameResultDialog(qfCWindow* parent, VRHCGame& game, ResultMusic music)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_GAME_RESULT), parent, nullptr), game(game), music(std::move(music)),
      outcome(GetResultOutcome(game)), playerCountry(GetResultPlayerCountry(game)),
      campaignEndsHere(CampaignEndsHere(game, outcome)),
      roll(campaignEndsHere ? BuildTroopRoll(game, playerCountry) : TroopRoll{}),
      pager(outcome, game.IsCampaignGame(), campaignEndsHere, roll.entries.empty())
{
    if (!roll.entries.empty())
        rollHeaders = LoadBookletPicture("end_campt.bmp");
    // One bit per country; every country in play starts selected.
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (InPlay(game, country))
            selection |= static_cast<uint8_t>(1 << country);
}

VRHCGameResultDialog::~VRHCGameResultDialog()
{
    ReleaseEvaluationImages();
    for (HBITMAP bitmap : {pageBitmap, rollHeaders})
        if (bitmap)
            DeleteObject(bitmap);
    device.reset();
}

// The framework throws its errors as pointers, so the handler must delete them. Only qfCError is
// caught; any other exception passes through to the caller.
void VRHCGameResultDialog::Guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (qfCError* error) {
        delete error;
    }
}

int VRHCGameResultDialog::OnInitDialog()
{
    SetWindowTextA(handle, "戦果報告");
    PlaceOnOwner(*this, RESULT_WIDTH, RESULT_HEIGHT);
    // Without a device the window still opens and its buttons work; Present then does nothing.
    try {
        device = std::make_unique<VRHCResultDirectDraw>(this);
        device->FollowClientOrigin(handle);
    } catch (qfCError* error) {
        delete error;
        device.reset();
    }
    int k = 0;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (!InPlay(game, country))
            continue;
        // Only countries in play advance k, so the marks stand without gaps, while the control id
        // keeps the country number. With countries 0, 2 and 5 in play they stand at x 71, 89 and
        // 107, and OnCommand gets the country back by subtracting RC_FIRST_COUNTRY.
        toggles[country] = new VRHCCountryMarkButton(this, country, RC_FIRST_COUNTRY + country, 71 + 18 * k++, 480);
        toggles[country]->alwaysPushed = 1;
    }
    // Comes after the toggles are made, because showing the summary also hides them.
    ShowPage();
    const int y = game.program.simpleMode ? 480 : 487;
    // Next and Close share one place; UpdateButtons shows one of them and hides the other.
    new VRHCEndButton(this, 1, RC_NEXT, 544, y);
    new VRHCEndButton(this, 2, RC_CLOSE, 544, y);
    new VRHCEndButton(this, 0, RC_BACK, 440, y);
    UpdateButtons();
    // The second jingle plays for a game with neither victory nor defeat as well.
    game.services.mainWindow->PostPlayMusic(outcome == RO_VICTORY ? VICTORY_JINGLE : DEFEAT_JINGLE, 1);
    return 0;
}

void VRHCGameResultDialog::UpdateButtons()
{
    ShowWindow(GetDlgItem(handle, RC_NEXT), pager.CloseShown() ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(handle, RC_CLOSE), pager.CloseShown() ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(handle, RC_BACK), pager.BackEnabled());
}

// Timers stop before the page changes, so a step of the old page cannot run on the new one. The
// page is then prepared, painted, and last the buttons follow the pager's new state.
void VRHCGameResultDialog::NextPage()
{
    KillAllTimers();
    if (!pager.Next()) {
        End(1);
        return;
    }
    ShowPage();
    Refresh(nullptr);
    UpdateButtons();
}

void VRHCGameResultDialog::PreviousPage()
{
    KillAllTimers();
    // On the summary the pager refuses and nothing is redrawn.
    if (!pager.Back())
        return;
    ShowPage();
    Refresh(nullptr);
    UpdateButtons();
}

// Prepares the page the pager stands on but does not repaint the window; the callers do that with
// Refresh. A graph page starts its timed wipe here and returns early, while the other pages hide
// the country marks first.
void VRHCGameResultDialog::ShowPage()
{
    if (wipeRunning) {
        KillTimerChecked(RT_WIPE);
        wipeRunning = false;
    }
    const int page = pager.Page();
    if (page >= RP_FIRST_GRAPH && page <= RP_LAST_GRAPH) {
        Guarded([this] { DrawGraphPage(); });
        ShowCountryToggles(true);
        // Each visit to a graph restarts the wipe from the left edge value 0; from then on OnTimer
        // calls WipeStep about every 50 milliseconds.
        wipePosition = 0;
        wipeRunning = true;
        SetTimerChecked(RT_WIPE, 50);
        return;
    }
    ShowCountryToggles(false);
    if (page == RP_SUMMARY)
        Guarded([this] { DrawSummaryPage(); });
    else if (page == RP_EVALUATION)
        Guarded([this] { DrawEvaluationPage(); });
    else if (page == RP_ROLL)
        Guarded([this] { DrawRollBlock(true); });
    else if (page == RP_ENDING)
        Guarded([this] { StartEnding(); });
}

void VRHCGameResultDialog::ShowCountryToggles(bool show)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        qfCBitmapButton* toggle = toggles[country];
        if (!toggle)
            continue;
        // The button's pressed look is copied from the selection bit, so selection alone decides
        // which countries count as chosen.
        toggle->alwaysPushed = static_cast<BYTE>(selection >> country & 1);
        ShowWindow(toggle->GetHandle(), show ? SW_SHOW : SW_HIDE);
        InvalidateRect(toggle->GetHandle(), nullptr, FALSE);
    }
}

// Flips the country's bit: a selection of binary 101 with country 2 becomes 001. Countries out of
// play have no toggle and are ignored, so their bits stay 0.
void VRHCGameResultDialog::ToggleCountry(int country)
{
    qfCBitmapButton* toggle = country >= 0 && country < COUNTRY_COUNT ? toggles[country] : nullptr;
    if (!toggle)
        return;
    selection ^= static_cast<uint8_t>(1 << country);
    toggle->alwaysPushed = static_cast<BYTE>(selection >> country & 1);
    InvalidateRect(toggle->GetHandle(), nullptr, FALSE);
    const int page = pager.Page();
    if (page < RP_FIRST_GRAPH || page > RP_LAST_GRAPH)
        return;
    // The graph is redrawn with the new selection and then copied at the present wipe position, so
    // a wipe under way goes on from where it was.
    Guarded([this] {
        DrawGraphPage();
        CopyPlot(wipePosition);
    });
    Refresh(nullptr);
}

int VRHCGameResultDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case RC_NEXT:
    case RC_CLOSE:
        NextPage();
        return 1;
    case RC_BACK:
        PreviousPage();
        return 1;
    // Enter and Escape arrive from the dialog manager as these ids. Answering 1 without acting
    // keeps them from closing the window.
    case IDOK:
    case IDCANCEL:
        return 1;
    default:
        if (id >= RC_FIRST_COUNTRY && id < RC_FIRST_COUNTRY + COUNTRY_COUNT)
            ToggleCountry(id - RC_FIRST_COUNTRY);
        return 0;
    }
}

void VRHCGameResultDialog::Present()
{
    if (device)
        Guarded([this] { device->Present(0); });
}

// UpdateWindow has the paint message handled before it returns, so the new picture is on screen
// when the caller goes on. A null area means the whole client area.
void VRHCGameResultDialog::Refresh(const RECT* area)
{
    if (!handle)
        return;
    InvalidateRect(handle, area, FALSE);
    UpdateWindow(handle);
}

int VRHCGameResultDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    // Timers are killed here while the window handle still exists. The destructor releases the
    // evaluation images again, so that release must stand being called twice.
    case WM_DESTROY:
        wipeRunning = false;
        KillAllTimers();
        ReleaseEvaluationImages();
        if (music.stopPlayers)
            music.stopPlayers();
        return 0;
    case WM_MOVE:
        if (device)
            device->FollowClientOrigin(handle);
        return 0;
    case WM_PAINT: {
        // The picture comes from the device, not from the paint DC. BeginPaint and EndPaint are
        // still needed: they validate the window, and without them Windows would keep sending
        // WM_PAINT.
        Present();
        PAINTSTRUCT paint;
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        // Presents only when part of the window needs updating. Result 1 tells Windows the
        // background is done, so it does not fill it with a brush and cause flicker.
        RECT area{};
        if (GetUpdateRect(handle, &area, FALSE))
            Present();
        message.result = 1;
        return 1;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // A cleared SWP_NOZORDER means the stacking order may change, which can uncover parts of
        // the window.
        if (!(reinterpret_cast<const WINDOWPOS*>(message.lParam)->flags & SWP_NOZORDER))
            Present();
        return 0;
    case WM_CLOSE:
    // Closing or a right click ends with 0, which the caller can tell from the 1 of the last Next.
    case WM_RBUTTONDOWN:
        End(0);
        message.result = 0;
        return 1;
    case WM_TIMER:
        OnTimer(static_cast<int>(message.wParam));
        message.result = 0;
        return 1;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    default:
        return 0;
    }
}

void VRHCGameResultDialog::OnTimer(int id)
{
    switch (id) {
    case RT_WIPE:
        Guarded([this] { WipeStep(); });
        break;
    case RT_ENDING:
        Guarded([this] { EndingStep(); });
        break;
    case RT_ROLL:
        Guarded([this] { RollStep(); });
        break;
    case RT_EVALUATION:
        Guarded([this] { EvaluationStep(); });
        break;
    default:
        break;
    }
}

// Stops a running timer of the same id first, so the interval starts afresh. The id indexes
// timerRunning without a check here, so it must be a ResultTimer value below RT_COUNT.
void VRHCGameResultDialog::SetTimerChecked(int id, UINT milliseconds)
{
    KillTimerChecked(id);
    SetTimer(handle, static_cast<UINT_PTR>(id), milliseconds, nullptr);
    timerRunning[id] = true;
}

// Ids out of range and timers not running are ignored, which lets KillAllTimers go through every
// index, including the unused 0.
void VRHCGameResultDialog::KillTimerChecked(int id)
{
    if (id < 0 || id >= RT_COUNT || !timerRunning[id])
        return;
    KillTimer(handle, static_cast<UINT_PTR>(id));
    timerRunning[id] = false;
}

void VRHCGameResultDialog::KillAllTimers()
{
    for (int id = 0; id < RT_COUNT; ++id)
        KillTimerChecked(id);
}

int RunGameResultDialog(qfCWindow* owner, VRHCGame& game, ResultMusic music)
{
    VRHCGameResultDialog dialog(owner, game, std::move(music));
    dialog.ShowModal();
    return dialog.GetResult();
}
