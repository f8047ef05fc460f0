// The main window's sound: the background music, the fanfare and the numbered effects, played on
// DirectMusic when it can be set up, else on the sound player; MIDI music without DirectMusic goes to
// the MCI sequencer. A device that cannot open plays nothing; no error leaves these operations.
#pragma once
#include <windows.h>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class qfCDirectMusic;
class qfCMCIDevice;
class qfCSoundPlayer;
class VRHCGame;

enum SoundBackEnd {
    SBE_NONE = 0,
    SBE_DIRECT_MUSIC = 1,
    SBE_SOUND_PLAYER = 2,
};

// Sound numbers: DirectMusic segment ids and sound-player ids alike.
inline constexpr int SOUND_MUSIC = 0;
inline constexpr int SOUND_FANFARE = 1;
inline constexpr int SOUND_FIRST_EFFECT = 2;
inline constexpr int SOUND_LAST_EFFECT = 20;
inline constexpr int SOUND_EXPLOSION_0 = 12;   // the effect whose file decides DirectMusic
inline constexpr int SOUND_CHIME = 17;
// The jingle code of "start.wav".
inline constexpr int START_JINGLE_TRACK = 11;

// DirectMusic's audio paths.
inline constexpr int MUSIC_PATH = 0;
inline constexpr int EFFECT_PATH = 1;

// The lowest volume the fade-out reaches, in hundredths of a decibel.
inline constexpr LONG FADE_OUT_FLOOR = -4000;

// The wave folder's file of effect n (2..20), else an empty string.
std::string SoundEffectFileName(int n);

// The back end: the Environment setting CreateDirectMusic 1 refuses DirectMusic; otherwise
// setUpDirectMusic answers whether it was set up. A qfCError it throws is shown with no owner and then
// no back end plays at all.
SoundBackEnd ChooseSoundBackEnd(int createDirectMusicSetting, const std::function<bool()>& setUpDirectMusic);

class MainWindowSound {
public:
    MainWindowSound(VRHCGame& game, HWND window);
    ~MainWindowSound();
    MainWindowSound(const MainWindowSound&) = delete;
    MainWindowSound& operator=(const MainWindowSound&) = delete;

    // Sets up DirectMusic or the sound player once; later calls do nothing.
    void CreateSoundPlayers();
    void CreateFallbackSoundPlayer();
    SoundBackEnd GetBackEnd() const;

    // Any thread: false when there is no player; otherwise marks the request pending until it is played.
    bool BeginMusicRequest();
    void PlayMusic(int track, bool loop);
    // The opening's jingle, once, as the music: it plays even with the music switched off.
    void PlayStartJingle();
    void ReplayMusic();
    void StopMusicPlayers();
    void StopMusic(int n);
    bool IsMusicBusy();

    void PlaySoundEffect(int n);
    void StopSoundEffect(int n);
    bool IsSoundEffectPlaying(int n);

    void SetMusicVolume(LONG volume);
    void SetEffectVolume(LONG volume);
    // The volumes last handed to the players (the settings' until a preview changes them).
    LONG AppliedMusicVolume() const { return appliedMusicVolume; }
    LONG AppliedEffectVolume() const { return appliedEffectVolume; }
    // Blocks while the music falls to the floor in steps of 100 every 50 ms; the setting is kept.
    void FadeOutMusic();
    void ReapplyMusicVolume();

    void StartFanfare();
    void EndFanfare();

    // WM_DESTROY: the MIDI sequencer closes and the sound player goes; the close deletes DirectMusic.
    void CloseSequencerAndSoundPlayer();
    void DeleteDirectMusic();

    const std::string& MusicFile() const { return musicFile; }
    bool MusicLoops() const { return musicLoops != 0; }
    int MusicTrack() const { return musicTrack; }
    bool FanfarePlaying() const { return fanfarePlaying != 0; }
    bool HasSequencer() const { return sequencer != nullptr; }

private:
    bool SetUpDirectMusic();
    void CloseSequencer();
    // Starts the stored music file on whichever back end exists, when music is on and the file exists.
    void StartStoredMusic(bool evenWhenMusicIsOff = false);
    void PlayTrack(int track, bool loop, bool evenWhenMusicIsOff);
    void PlayMidi();

    VRHCGame& game;
    HWND window;
    std::recursive_mutex lock;
    std::unique_ptr<qfCDirectMusic> directMusic;
    std::unique_ptr<qfCSoundPlayer> soundPlayer;
    std::unique_ptr<qfCMCIDevice> sequencer;
    std::atomic<bool> hasPlayer{false};
    std::atomic<BYTE> musicRequestPending{0};
    std::string musicFile;
    BYTE musicLoops = 0;
    BYTE fanfarePlaying = 0;
    int musicTrack = 0;
    std::atomic<LONG> appliedMusicVolume{0};
    std::atomic<LONG> appliedEffectVolume{0};
};
