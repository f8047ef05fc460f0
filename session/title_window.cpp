// The opening: movie, title, cross-fade and hold, then the game screen.
#include "title_window.h"
#include "app.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "ignore_errors.h"
#include "file.h"
#include "game.h"
#include "ini.h"
#include "main_sound.h"
#include "main_window.h"
#include "movie_player.h"
#include "resource.h"

namespace {

// Runs the opening as a chain of messages and timers. OnInitDialog plays the movie and posts
// UM_TITLE_START, whose StartTitle creates the device, shows the first picture and arms a one-time
// timer. That timer starts the fade timer, whose ticks ask TitleFade what to draw until the hold
// is over and the music is quiet, or a click cuts it short; either way Finish notifies the main
// window. The device is null before StartTitle and after WM_DESTROY, so drawing checks it first.
VRHCTitleWindow* currentTitle = nullptr;

RECT WorkArea()
{
    // Zeroed first, so a failed query gives an empty rectangle instead of random coordinates.
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

std::string BitmapPath(const char* name)
{
    std::string path;
    BuildDataPath(path, name, DF_BMP);
    return path;
}

} // namespace

VRHCTitleDirectDraw::VRHCTitleDirectDraw(qfCWindow* window, int width, int height, bool emulation)
    : qfCDirectDraw(window, false, emulation)
{
    AddScreen(window, 0, width, height, width, height);
    // Screen 0 must have been added before its DC can be taken. Without a DC the clearing is
    // skipped and the pictures still load.
    if (HDC dc = GetScreenDC(0)) {
        PatBlt(dc, 0, 0, width, height, BLACKNESS);
        ReleaseScreenDC(0, dc);
    }
    AddImageSurface(BitmapPath("title_0.bmp").c_str(), 0, nullptr, nullptr, 0);
    AddImageSurface(BitmapPath("title_1.bmp").c_str(), 1, nullptr, nullptr, 0);
}

VRHCTitleDirectDraw::~VRHCTitleDirectDraw()
{
    RemoveSurface(0);
    RemoveSurface(1);
    ReleaseAll();
}

void VRHCTitleDirectDraw::CrossFade(int counter)
{
    // The mix goes to the back buffer, so it shows only after Present. TitleFade asks for it only
    // while the counter is below 16.
    const RECT whole{0, 0, TITLE_WIDTH, TITLE_HEIGHT};
    BlendSurfaces(-1, &whole, 0, &whole, 1, &whole, counter, false);
}

void VRHCTitleDirectDraw::DrawPicture(int id)
{
    const POINT origin{0, 0};
    const RECT whole{0, 0, TITLE_WIDTH, TITLE_HEIGHT};
    BltToScreen(0, &origin, id, &whole, 0);
}

// The step is read once, so a changed setting does not affect a running opening. The default 3500
// ms gives 3500 / 16 = 218 ms a step.
VRHCTitleWindow::VRHCTitleWindow(VRHCMainWindow* mainWindow)
    : qfCModelessDialog(MAKEINTRESOURCEA(IDD_PICTURE_POPUP), mainWindow, nullptr),
      mainWindow(mainWindow),
      fade(TitleFadeStep(qfCIniEntry(INI_ENVIRONMENT, "OpeningTransitionTime").ReadInt(DEFAULT_OPENING_TRANSITION_MS)))
{
    deleteOnDestroy = 1;
    currentTitle = this;
    theApp.AddModelessDialog(this);
}

VRHCTitleWindow::~VRHCTitleWindow()
{
    // A newer title may have registered itself meanwhile; only the registered one clears the
    // pointer.
    if (currentTitle == this)
        currentTitle = nullptr;
}

VRHCTitleWindow* VRHCTitleWindow::Current()
{
    return currentTitle;
}

int VRHCTitleWindow::OnInitDialog()
{
    SetWindowTextA(handle, "");
    PlayOpeningMovie();
    return TRUE;
}

void VRHCTitleWindow::PlayOpeningMovie()
{
    mainWindow->CreateSoundPlayers();
    std::string movie;
    BuildDataPath(movie, OPENING_MOVIE_FILE, DF_ROOT);
    if (FileExists(movie.c_str())) {
        // A file that cannot be read is no movie.
        HANDLE probe = CreateFileA(movie.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            const RECT area = WorkArea();
            PlayMovie(handle, (area.right - area.left - 640) / 2, (area.bottom - area.top - 480) / 2, 640, 480,
                      OPENING_MOVIE_FILE);
        }
        ShowWindow(handle, SW_HIDE);
    }
    // Posted, not called, so that the dialog's initialization ends before the title starts. It is
    // sent with or without a movie.
    PostMessageA(handle, UM_TITLE_START, 0, 0);
}

void VRHCTitleWindow::StartTitle()
{
    // The start jingle is the music of the opening: IsMusicBusy then tells whether it still plays.
    if (MainWindowSound* sound = mainWindow->GetSound())
        sound->PlayStartJingle();
    const RECT area = WorkArea();
    // On a work area of 1920 x 1040 the offsets are 560 and 220. The window moves before the
    // device reads its client origin.
    MoveInWorkArea((area.right - area.left - TITLE_WIDTH) / 2, (area.bottom - area.top - TITLE_HEIGHT) / 2,
                   TITLE_WIDTH, TITLE_HEIGHT, TRUE, WAF_NONE);
    BringToForegroundAttached(handle);
    IgnoringFrameworkErrors([&] {
        device = std::make_unique<VRHCTitleDirectDraw>(this, TITLE_WIDTH, TITLE_HEIGHT,
                                                       mainWindow->game.settings.emulationOnlyDirectDraw != 0);
        device->FollowClientOrigin(handle);
        device->DrawPicture(0);
        device->Present(0);
    });
    // Given a window handle, SetTimer returns nonzero on success even for timer id 0, so the flag
    // is right for this id too.
    shownTimerOn = SetTimer(handle, TITLE_TIMER_SHOWN, TITLE_FIRST_PICTURE_MS, nullptr) != 0;
    ShowWindow(handle, SW_SHOW);
    BringToForegroundAttached(handle);
    PostMessageA(handle, UM_TITLE_PRESENT, 0, 0);
}

void VRHCTitleWindow::Present()
{
    if (device)
        IgnoringFrameworkErrors([&] { device->Present(0); });
}

void VRHCTitleWindow::OnFadeTick()
{
    switch (fade.Tick(timeGetTime())) {
    case TTA_BLEND:
        if (device)
            IgnoringFrameworkErrors([&] { device->CrossFade(fade.Counter()); });
        Present();
        break;
    // Comes once per fade, on the tick that reaches step 16 or passes it.
    case TTA_FINAL:
        if (device)
            IgnoringFrameworkErrors([&] { device->DrawPicture(1); });
        Present();
        break;
    case TTA_HOLD:
        break;
    case TTA_ASK_MUSIC:
        // The fade timer keeps running, so a busy answer is simply asked again one step later.
        if (!mainWindow->IsMusicBusy())
            Finish();
        break;
    }
}

void VRHCTitleWindow::StopTimers()
{
    // The flags let Finish and WM_DESTROY both call this without killing a timer twice.
    if (shownTimerOn)
        KillTimer(handle, TITLE_TIMER_SHOWN);
    if (fadeTimerOn)
        KillTimer(handle, TITLE_TIMER_FADE);
    shownTimerOn = fadeTimerOn = false;
}

void VRHCTitleWindow::Finish()
{
    StopTimers();
    // Once: a click after the end must not lay the game screen out twice.
    if (finished)
        return;
    finished = true;
    PostMessageA(mainWindow->GetHandle(), UM_MAIN_OPENING_DONE, 0, 0);
}

int VRHCTitleWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam == TITLE_TIMER_SHOWN) {
            // Windows timers repeat; without this the first picture's timer would start the fade
            // timer anew every two seconds.
            KillTimer(handle, TITLE_TIMER_SHOWN);
            shownTimerOn = false;
            fadeTimerOn = SetTimer(handle, TITLE_TIMER_FADE, fade.Step(), nullptr) != 0;
        } else if (message.wParam == TITLE_TIMER_FADE) {
            OnFadeTick();
        }
        message.result = 0;
        return 1;
    case WM_LBUTTONDOWN:
        Finish();
        message.result = 0;
        return 1;
    case WM_DESTROY:
        StopTimers();
        if (MainWindowSound* sound = mainWindow->GetSound())
            if (sound->GetBackEnd() == SBE_SOUND_PLAYER)
                sound->StopMusic(SOUND_MUSIC);
        device.reset();
        return 0;
    case WM_MOVE:
        if (device)
            device->FollowClientOrigin(handle);
        return 0;
    case WM_PAINT: {
        // No BeginPaint is called here, so the update region must be cleared by hand, or Windows
        // would keep sending WM_PAINT.
        ValidateRect(handle, nullptr);
        // The device draws; a repaint shows its last frame again.
        Present();
        message.result = 0;
        return 1;
    }
    case WM_CTLCOLORDLG:
        message.result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        return 1;
    case WM_ACTIVATEAPP:
        message.result = 0;
        return 1;
    case UM_TITLE_PRESENT:
        Present();
        return 1;
    case UM_TITLE_START:
        StartTitle();
        return 1;
    default:
        return 0;
    }
}
