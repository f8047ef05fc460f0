// The combat animation's own sound effects: DirectSound loaded at run time, five sounds per side
// chosen by its kind and effect type, wave files of the animation folder, round-robin copies and a
// budget of 34 buffers. Without a device every request does nothing.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>

struct IDirectSound;
struct IDirectSoundBuffer;

inline constexpr int CLASH_SOUND_SLOTS = 5;
inline constexpr int CLASH_SOUND_BUFFERS = 34;

// The sound slots: what each side's five sounds are for.
enum ClashSoundSlot {
    CSS_OWN = 0,        // the troop's own sound, once when the film starts
    CSS_FIRE = 1,       // each firing member
    CSS_WARNING = 2,    // a submarine weapon's launch warning
    CSS_INCOMING = 3,   // an opposing shooter's impact begins
    CSS_HIT = 4,        // a counting shot lands
};

// The library the device comes from; tests name a missing one to play without DirectSound.
extern const char* clashSoundLibraryName;

// The sound numbers (-1: none) of a side's five slots.
struct ClashSoundChoice {
    int sounds[CLASH_SOUND_SLOTS];
};
ClashSoundChoice ChooseClashSounds(int kind, int effectType, int opponentEffectType, int opponentBackground);
// The copies each slot's sound is loaded with.
int ClashSoundCopies(int slot);
// "<folder>07a.wav" for the attacker (side 0), "...b.wav" for the defender; sound 18 has no letter.
std::string ClashSoundFileName(const std::string& folder, int sound, int side);

// Where a wave file's format and samples lie. The tags are found by scanning the bytes; a format that
// is not PCM in at least 16 bytes, or a data size beyond the bytes after its tag, leaves it empty.
struct ClashWave {
    const WAVEFORMATEX* format = nullptr;   // into the bytes: copy before use (it may be unaligned)
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    bool IsValid() const { return format && data; }
};
ClashWave FindClashWave(const uint8_t* bytes, size_t length);

class ClashSound {
public:
    ClashSound();
    ~ClashSound();
    ClashSound(const ClashSound&) = delete;
    ClashSound& operator=(const ClashSound&) = delete;

    // Loads the library, makes the device for the owner and its primary buffer; false leaves sound off.
    bool Open(HWND owner);
    void Close();
    bool IsOpen() const { return device != nullptr; }

    // Reads a wave file into the next free buffers (copies of them); the first buffer's index, or -1
    // without a device, when the copies would not fit the budget or the file is missing or damaged.
    int LoadWave(const char* path, int copies);
    // Both sides' sounds of a fight, side 0 first, in slot order; the first sound that cannot be
    // loaded leaves it and every later one at -1.
    void LoadFight(const std::string& folder, const ClashSoundChoice (&choices)[2]);
    // Plays the side's sound of the slot: the next copy when it has several.
    void Play(int side, int slot);
    // Stops and frees every buffer; the sides' slots become -1 and the counters 0.
    void ReleaseFight();

    int SideBuffer(int side, int slot) const { return sideSlots[side][slot]; }
    int NextFreeBuffer() const { return nextFree; }
    // The buffer the last request played (-1: none), for the tests.
    int LastPlayedBuffer() const { return lastPlayed; }

private:
    void PlayBuffer(int index);

    HMODULE library = nullptr;
    IDirectSound* device = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* buffers[CLASH_SOUND_BUFFERS] = {};
    int nextFree = 0;
    int sideSlots[2][CLASH_SOUND_SLOTS];
    int counters[CLASH_SOUND_SLOTS] = {};
    int lastPlayed = -1;
};
