// The main window's music, fanfare and effects on DirectMusic, the sound player or the MCI sequencer.
#include "main_sound.h"
#include "data_path.h"
#include "error.h"
#include "ignore_errors.h"
#include "game.h"
#include "ini.h"
#include "music.h"
#include "sound.h"
#include <cstdio>

namespace {

// Plays one piece of music, the fanfare and the numbered effects on the back end that
// CreateSoundPlayers picks; until then the play calls do nothing. A music request goes through
// PlayTrack, which stores the file and the loop flag, and StartStoredMusic starts whatever is
// stored, so ReplayMusic can bring the same piece back after a fanfare. Where both players are
// candidates, DirectMusic is tested first. The lock is recursive because operations that hold it
// call one another. Player calls that may throw mostly run inside IgnoringFrameworkErrors, so a
// failed sound leaves silence.
bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    // A folder also has valid attributes, so its directory bit is tested to refuse it.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WavePath(const std::string& fileName)
{
    std::string path;
    BuildDataPath(path, fileName.c_str(), DF_WAVE);
    return path;
}

} // namespace

std::string SoundEffectFileName(int n)
{
    static const char* const named[] = {"exp0.wav",    "exp1.wav",    "exp2.wav",  "button.wav", "chime00.wav",
                                        "call00.wav",  "alert00.wav", "Lvup.wav",  "Lvdown.wav"};
    // The first ten effects are numbered from zero in their file names: 2 gives vhse00.wav and 11
    // gives vhse09.wav.
    if (n >= SOUND_FIRST_EFFECT && n < SOUND_EXPLOSION_0) {
        char name[16];
        std::snprintf(name, sizeof(name), "vhse%02d.wav", n - SOUND_FIRST_EFFECT);
        return name;
    }
    // The table needs one entry for each number from 12 to 20, in that order: 12 reads entry 0,
    // exp0.wav, and 20 reads entry 8, Lvdown.wav.
    if (n >= SOUND_EXPLOSION_0 && n <= SOUND_LAST_EFFECT)
        return named[n - SOUND_EXPLOSION_0];
    return {};
}

SoundBackEnd ChooseSoundBackEnd(int createDirectMusicSetting, const std::function<bool()>& setUpDirectMusic)
{
    // 1 means: do not use DirectMusic.
    if (createDirectMusicSetting == 1)
        return SBE_SOUND_PLAYER;
    try {
        return setUpDirectMusic() ? SBE_DIRECT_MUSIC : SBE_SOUND_PLAYER;
    } catch (qfCError* error) {
        error->Show(nullptr, nullptr);
        // The error arrives as a pointer, and this handler owns it once it is shown.
        delete error;
        return SBE_NONE;
    }
}

MainWindowSound::MainWindowSound(VRHCGame& game, HWND window) : game(game), window(window) {}

MainWindowSound::~MainWindowSound()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    CloseSequencer();
    IgnoringFrameworkErrors([&] {
        soundPlayer.reset();
        directMusic.reset();
    });
}

SoundBackEnd MainWindowSound::GetBackEnd() const
{
    if (directMusic)
        return SBE_DIRECT_MUSIC;
    return soundPlayer ? SBE_SOUND_PLAYER : SBE_NONE;
}

// The player is built in a local and moved into directMusic only at the end, so a failure on the
// way destroys it and leaves directMusic null for the fallback.
bool MainWindowSound::SetUpDirectMusic()
{
    auto player = std::make_unique<qfCDirectMusic>();
    if (!player->Initialize(window))
        return false;
    player->CreateAudioPath(MUSIC_PATH);
    player->CreateAudioPath(EFFECT_PATH);
    player->SetPathVolume(MUSIC_PATH, game.settings.waveVolume);
    player->SetPathVolume(EFFECT_PATH, game.settings.seVolume);
    if (!player->LoadSegment(SOUND_EXPLOSION_0, WavePath(SoundEffectFileName(SOUND_EXPLOSION_0)).c_str()))
        return false;
    // The results are ignored here: an effect that fails to load is missing alone and does not
    // reject DirectMusic.
    for (int n = SOUND_FIRST_EFFECT; n <= SOUND_LAST_EFFECT; ++n)
        if (n != SOUND_EXPLOSION_0)
            player->LoadSegment(n, WavePath(SoundEffectFileName(n)).c_str());
    directMusic = std::move(player);
    return true;
}

void MainWindowSound::CreateSoundPlayers()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (directMusic || soundPlayer)
        return;
    const int setting = qfCIniEntry(INI_ENVIRONMENT, "CreateDirectMusic").ReadInt(0);
    const SoundBackEnd backEnd = ChooseSoundBackEnd(setting, [this] { return SetUpDirectMusic(); });
    if (backEnd == SBE_SOUND_PLAYER)
        CreateFallbackSoundPlayer();
    // Taken from the pointers themselves, so it is also right when an error left no back end.
    hasPlayer = directMusic || soundPlayer;
}

void MainWindowSound::CreateFallbackSoundPlayer()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (soundPlayer)
        return;
    soundPlayer = std::make_unique<qfCSoundPlayer>(window);
    // Each file has its own guard, so one that cannot be added does not keep the later ones out.
    for (int n = SOUND_FIRST_EFFECT; n <= SOUND_LAST_EFFECT; ++n)
        IgnoringFrameworkErrors([&] { soundPlayer->Add(WavePath(SoundEffectFileName(n)).c_str(), n); });
    for (int n = SOUND_FIRST_EFFECT; n <= SOUND_LAST_EFFECT; ++n)
        soundPlayer->SetVolume(n, game.settings.seVolume);
    hasPlayer = true;
}

// Takes no lock, only atomics, so the caller does not wait for a sound operation in progress.
// After true, a PlayTrack call must follow, because only that clears the flag and IsMusicBusy
// answers true until then.
bool MainWindowSound::BeginMusicRequest()
{
    if (!hasPlayer)
        return false;
    musicRequestPending = 1;
    return true;
}

// The caller holds the lock.
void MainWindowSound::CloseSequencer()
{
    if (!sequencer)
        return;
    IgnoringFrameworkErrors([&] {
        sequencer->SendSimple(MCI_STOP, nullptr);
        sequencer->Close();
    });
    // Outside the guarded block, so the device is dropped even when the stop or the close throws.
    sequencer.reset();
}

void MainWindowSound::PlayMidi()
{
    CloseSequencer();
    IgnoringFrameworkErrors([&] {
        // Held in a local until it plays: if opening or playing throws, sequencer stays null and
        // IsMusicBusy does not ask a dead device.
        auto device = std::make_unique<qfCMCIDevice>("sequencer", musicFile.c_str());
        device->SetTimeFormat(MCI_FORMAT_MILLISECONDS, nullptr);
        // Without DirectMusic a MIDI file plays once; the end reaches the main window.
        device->Play(window);
        sequencer = std::move(device);
    });
}

// The caller holds the lock and has already emptied the SOUND_MUSIC slot. DirectMusic takes every
// file, MIDI too; without it the file name decides between the sequencer and the sound player.
void MainWindowSound::StartStoredMusic(bool evenWhenMusicIsOff)
{
    if ((!game.settings.playBgm && !evenWhenMusicIsOff) || !FileExists(musicFile))
        return;
    if (directMusic) {
        if (directMusic->LoadSegment(SOUND_MUSIC, musicFile.c_str())) {
            // Starting a piece returns to the volume of the settings, which undoes an earlier
            // FadeOutMusic.
            directMusic->SetPathVolume(MUSIC_PATH, game.settings.waveVolume);
            if (musicLoops)
                directMusic->PlayLoop(MUSIC_PATH, SOUND_MUSIC);
            else
                directMusic->PlayOnce(MUSIC_PATH, SOUND_MUSIC);
        }
    } else if (IsMidiFileName(musicFile.c_str())) {
        PlayMidi();
    } else if (soundPlayer) {
        IgnoringFrameworkErrors([&] {
            soundPlayer->Add(musicFile.c_str(), SOUND_MUSIC);
            soundPlayer->SetVolume(SOUND_MUSIC, game.settings.waveVolume);
            soundPlayer->Play(SOUND_MUSIC, musicLoops ? SPM_LOOP : SPM_ONCE);
        });
    }
}

void MainWindowSound::PlayMusic(int track, bool loop)
{
    PlayTrack(track, loop, false);
}

void MainWindowSound::PlayStartJingle()
{
    PlayTrack(START_JINGLE_TRACK, false, true);
}

void MainWindowSound::PlayTrack(int track, bool loop, bool evenWhenMusicIsOff)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (directMusic || soundPlayer) {
        IgnoringFrameworkErrors([&] {
            if (directMusic)
                directMusic->UnloadSegment(SOUND_MUSIC);
            else
                soundPlayer->Remove(SOUND_MUSIC);
            CloseSequencer();
            game.GetJinglePath(track, musicFile);
            // The path and the loop flag are stored even when the music is off, so a later
            // ReplayMusic can start this piece; musicTrack changes only when a start is attempted.
            musicLoops = loop ? 1 : 0;
            if ((game.settings.playBgm || evenWhenMusicIsOff) && FileExists(musicFile)) {
                musicTrack = track;
                StartStoredMusic(evenWhenMusicIsOff);
            }
        });
    }
    // Cleared on every path, also without a player or after an error, or IsMusicBusy would stay
    // true.
    musicRequestPending = 0;
}

void MainWindowSound::ReplayMusic()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    IgnoringFrameworkErrors([&] {
        if (directMusic)
            directMusic->UnloadSegment(SOUND_MUSIC);
        else if (soundPlayer)
            soundPlayer->Remove(SOUND_MUSIC);
        else
            return;
        // The default argument applies, so the music setting counts here even if the stored piece
        // is the start jingle.
        StartStoredMusic();
    });
}

// Stops the music but leaves it loaded in the player, unlike StopMusic, which removes it; the
// sequencer is closed in either case.
void MainWindowSound::StopMusicPlayers()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    IgnoringFrameworkErrors([&] {
        if (directMusic)
            directMusic->StopSegment(SOUND_MUSIC);
        if (soundPlayer)
            soundPlayer->Play(SOUND_MUSIC, SPM_STOP);
    });
    CloseSequencer();
}

void MainWindowSound::StopMusic(int n)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    IgnoringFrameworkErrors([&] {
        if (directMusic)
            directMusic->UnloadSegment(n);
        else if (soundPlayer)
            soundPlayer->Remove(n);
    });
    // The sequencer carries only the music, so removing the fanfare or an effect must not close
    // it.
    if (n == SOUND_MUSIC)
        CloseSequencer();
}

bool MainWindowSound::IsMusicBusy()
{
    // Tested before the lock, so a request that is posted but not yet played already counts as
    // busy.
    if (musicRequestPending)
        return true;
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (directMusic)
        return directMusic->IsPlaying(SOUND_MUSIC);
    if (!soundPlayer)
        return false;
    // While a sequencer exists the music is MIDI, and the sound player's music slot says nothing
    // about it.
    if (sequencer)
        return sequencer->GetStatus(MCI_STATUS_MODE) == MCI_MODE_PLAY;
    return soundPlayer->IsPlaying(SOUND_MUSIC);
}

void MainWindowSound::PlaySoundEffect(int n)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    IgnoringFrameworkErrors([&] {
        if (directMusic)
            directMusic->PlayOnce(EFFECT_PATH, n);
        else if (soundPlayer)
            soundPlayer->Play(n, SPM_ONCE);
    });
}

void MainWindowSound::StopSoundEffect(int n)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    IgnoringFrameworkErrors([&] {
        if (directMusic)
            directMusic->StopSegment(n);
        else if (soundPlayer)
            soundPlayer->Play(n, SPM_STOP);
    });
}

bool MainWindowSound::IsSoundEffectPlaying(int n)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (directMusic)
        return directMusic->IsPlaying(n);
    return soundPlayer && soundPlayer->IsPlaying(n);
}

void MainWindowSound::SetMusicVolume(LONG volume)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    appliedMusicVolume = volume;
    if (directMusic)
        directMusic->SetPathVolume(MUSIC_PATH, volume);
    else if (soundPlayer)
        soundPlayer->SetVolume(SOUND_MUSIC, volume);
}

void MainWindowSound::SetEffectVolume(LONG volume)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    appliedEffectVolume = volume;
    if (directMusic) {
        // One path volume covers the effects and the fanfare; the sound player below keeps a
        // volume for each sound.
        directMusic->SetPathVolume(EFFECT_PATH, volume);
        return;
    }
    if (soundPlayer)
        for (int n = SOUND_FIRST_EFFECT; n <= SOUND_LAST_EFFECT; ++n)
            soundPlayer->SetVolume(n, volume);
}

void MainWindowSound::FadeOutMusic()
{
    // From 0 this takes 41 steps, about two seconds; from -250 the last step is -3950, as -4050
    // would pass the floor. The lock is held only inside each step, so other threads can use the
    // sound during the sleeps.
    for (LONG volume = game.settings.waveVolume; volume >= FADE_OUT_FLOOR; volume -= 100) {
        SetMusicVolume(volume);
        Sleep(50);
    }
}

void MainWindowSound::ReapplyMusicVolume()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!soundPlayer)
        return;
    // Going one below first makes the second call a real change of value, even when the player
    // already had the setting's volume.
    soundPlayer->SetVolume(SOUND_MUSIC, game.settings.waveVolume - 1);
    soundPlayer->SetVolume(SOUND_MUSIC, game.settings.waveVolume);
}

void MainWindowSound::StartFanfare()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!directMusic && !soundPlayer)
        return;
    // Set before the effects setting is tested: with effects off the music still stops, and
    // EndFanfare is still needed to bring it back.
    fanfarePlaying = 1;
    StopMusicPlayers();
    if (!game.settings.playSe)
        return;
    const std::string path = WavePath("FANFARE.wav");
    IgnoringFrameworkErrors([&] {
        if (directMusic) {
            directMusic->UnloadSegment(SOUND_FANFARE);
            if (directMusic->LoadSegment(SOUND_FANFARE, path.c_str()))
                directMusic->PlayOnce(EFFECT_PATH, SOUND_FANFARE);
        } else {
            soundPlayer->Remove(SOUND_FANFARE);
            soundPlayer->Add(path.c_str(), SOUND_FANFARE);
            // The fanfare is number 1, outside the range SetEffectVolume covers, so it gets its
            // volume each time it is added.
            soundPlayer->SetVolume(SOUND_FANFARE, game.settings.seVolume);
            soundPlayer->Play(SOUND_FANFARE, SPM_ONCE);
        }
    });
}

void MainWindowSound::EndFanfare()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!directMusic && !soundPlayer)
        return;
    StopMusic(SOUND_FANFARE);
    ReplayMusic();
    fanfarePlaying = 0;
}

void MainWindowSound::CloseSequencerAndSoundPlayer()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    CloseSequencer();
    IgnoringFrameworkErrors([&] { soundPlayer.reset(); });
    // DirectMusic survives this call, so music requests are still accepted until
    // DeleteDirectMusic. Each of the two recomputes the flag from the other player, so they work
    // in either order.
    hasPlayer = directMusic != nullptr;
}

void MainWindowSound::DeleteDirectMusic()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    IgnoringFrameworkErrors([&] { directMusic.reset(); });
    hasPlayer = soundPlayer != nullptr;
}
