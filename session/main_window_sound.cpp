// The main window's sound messages: music requests from other threads, the fanfare of the
// announcements, the volume re-application, and the effects the rules play.
#include "main_window.h"

// Passes music, fanfare and effect requests to the sound object, which may be absent; then actions
// do nothing and queries answer false. Music takes two steps: PostPlayMusic registers the request
// with the sound object and posts a message, and the handler bound here calls PlayMusic when that
// message is processed.
void VRHCMainWindow::AddSoundHandlers()
{
    SetMessageHandler(UM_MAIN_PLAY_MUSIC, [this](WindowMessageRecord& m) {
        PlayMusic(static_cast<int>(m.wParam), m.lParam != 0);
        return 1;
    });
    SetMessageHandler(UM_MAIN_STOP_MUSIC, [this](WindowMessageRecord&) {
        StopMusicPlayers();
        return 1;
    });
    SetMessageHandler(UM_MAIN_REAPPLY_MUSIC_VOLUME, [this](WindowMessageRecord&) {
        ReapplyMusicVolume();
        return 1;
    });
    SetMessageHandler(UM_MAIN_FANFARE_START, [this](WindowMessageRecord&) {
        StartFanfare();
        return 1;
    });
    SetMessageHandler(UM_MAIN_FANFARE_END, [this](WindowMessageRecord&) {
        EndFanfare();
        return 1;
    });
}

void VRHCMainWindow::CreateSoundPlayers()
{
    if (sound)
        sound->CreateSoundPlayers();
}

// The loop value travels in lParam, and the handler treats anything but 0 as looping. When
// BeginMusicRequest refuses, no message is posted.
void VRHCMainWindow::PostPlayMusic(int track, int loop)
{
    // Without a player nothing is asked, so nobody is told the music is busy.
    if (sound && sound->BeginMusicRequest())
        PostRequest(UM_MAIN_PLAY_MUSIC, static_cast<WPARAM>(track), loop);
}

void VRHCMainWindow::PlayMusic(int track, bool loop)
{
    if (sound)
        sound->PlayMusic(track, loop);
}

void VRHCMainWindow::StopMusicPlayers()
{
    if (sound)
        sound->StopMusicPlayers();
}

bool VRHCMainWindow::IsMusicBusy()
{
    return sound && sound->IsMusicBusy();
}

void VRHCMainWindow::StartFanfare()
{
    if (sound)
        sound->StartFanfare();
}

void VRHCMainWindow::EndFanfare()
{
    if (sound)
        sound->EndFanfare();
}

void VRHCMainWindow::ReapplyMusicVolume()
{
    if (sound)
        sound->ReapplyMusicVolume();
}

// Each tick applies the volume once more and uses up one count: from 3, the third tick stops the
// timer.
void VRHCMainWindow::OnMusicVolumeTimer()
{
    --musicVolumeCountdown;
    ReapplyMusicVolume();
    // Testing for zero or less also covers a tick already queued when the timer was killed: it
    // counts to -1 and is set back to 0 here.
    if (musicVolumeCountdown <= 0) {
        KillTimer(handle, MAIN_TIMER_MUSIC_VOLUME);
        musicVolumeCountdown = 0;
    }
}

void VRHCMainWindow::PlaySoundEffect(int effect)
{
    if (sound)
        sound->PlaySoundEffect(effect);
}

bool VRHCMainWindow::IsSoundEffectPlaying(int effect)
{
    return sound && sound->IsSoundEffectPlaying(effect);
}

void VRHCMainWindow::PlayTurnStartSound()
{
    PlaySoundEffect(SE_TURN_START);
}
