// Sound effects: DirectSound loaded at run time (qfCDirectSound), WAV files (qfCWave), and the player
// that falls back to PlaySound when dsound.dll is missing (qfCSoundPlayer).
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
#include <string>
#include <vector>

// The library DirectSound is loaded from; tests name a missing one to take the PlaySound path.
extern const char* directSoundLibraryName;

// Play modes.
enum SoundPlayMode { SPM_STOP = 0, SPM_ONCE = 1, SPM_LOOP = 2, SPM_FROM_START = 3 };

// A whole WAV file in memory. The "fmt " chunk comes first after the RIFF header; the chunk sizes are
// checked against the bytes present, so a short or damaged file has no format or no data.
class qfCWave {
public:
    explicit qfCWave(const char* fileName);
    qfCWave(const void* bytes, size_t length);
    qfCWave(const qfCWave&) = delete;
    qfCWave& operator=(const qfCWave&) = delete;

    // Null when the file has no complete "fmt " chunk.
    const WAVEFORMATEX* GetFormat() const { return hasFormat ? &format : nullptr; }
    // Null when no complete "data" chunk follows.
    const BYTE* GetData() const { return data; }
    DWORD GetDataSize() const { return dataSize; }

private:
    void Parse();

    std::vector<BYTE> bytes;
    WAVEFORMATEX format{};
    bool hasFormat = false;
    const BYTE* data = nullptr;
    DWORD dataSize = 0;
};

class qfCDirectSound {
public:
    // Loads dsound.dll with the first device object; throws qfCDirectSoundError 5 when it is missing.
    qfCDirectSound();
    ~qfCDirectSound();
    qfCDirectSound(const qfCDirectSound&) = delete;
    qfCDirectSound& operator=(const qfCDirectSound&) = delete;

    // Throws qfCDirectSoundError 0 when DirectSound cannot be created.
    void Initialize(HWND window);
    void AddWaveFile(int id, const char* fileName);
    // Throws qfCDirectSoundError 4 when the buffer cannot be made (a damaged wave among the reasons).
    void AddWave(const qfCWave& wave, int id);
    HRESULT Play(int id, int mode, DWORD frequency);
    void SetVolume(int id, LONG volume);
    int RemoveWave(int id);
    DWORD GetStatus(int id);
    int FindIndex(int id) const;

    static int GetUseCount();

private:
    void ReleaseAll();

    struct Buffer {
        IDirectSoundBuffer* buffer;
        int id;
    };
    IDirectSound* directSound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    std::vector<Buffer> buffers;
};

struct SoundEntryRecord {
    std::string fileName;
    int id;
};

class qfCSoundPlayer {
public:
    // DirectSound when it works, PlaySound when dsound.dll is missing, silence when DirectSound fails.
    explicit qfCSoundPlayer(HWND window);
    ~qfCSoundPlayer();
    qfCSoundPlayer(const qfCSoundPlayer&) = delete;
    qfCSoundPlayer& operator=(const qfCSoundPlayer&) = delete;

    void Add(const char* fileName, int id);
    int Remove(int id);
    void RemoveAll();
    int Play(int id, int mode);
    bool IsPlaying(int id);
    void SetVolume(int id, LONG volume);
    int FindIndex(int id) const;

    bool UsesDirectSound() const { return directSound != nullptr; }
    bool IsDisabled() const { return disabled != 0; }

private:
    qfCDirectSound* directSound = nullptr;
    std::vector<SoundEntryRecord> entries;
    BYTE disabled = 0;
};
