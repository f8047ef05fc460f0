// qfCWave, qfCDirectSound and qfCSoundPlayer.
#include "sound.h"
#include "error.h"
#include "file.h"
#include <cstdint>
#include <cstring>
#include <memory>

// Plays sound effects by id, through DirectSound buffers or, when the library cannot be loaded,
// through PlaySound. qfCWave finds the format and samples in a WAV image, qfCDirectSound copies
// them into a buffer of its own, and qfCSoundPlayer chooses the path once, in its constructor, and
// keeps the list of names and ids. A device needs Initialize before waves are added, and another
// Initialize drops the waves it had. Errors are thrown as pointers, which the catching code must
// delete.
const char* directSoundLibraryName = "dsound.dll";

namespace {

HMODULE directSoundModule = nullptr;
// Counts the living device objects; the module stays loaded while this is above 0. Both globals
// change without a lock, so devices must be created and destroyed on one thread.
int directSoundUsers = 0;

[[noreturn]] void ThrowSoundError(int code)
{
    throw new qfCDirectSoundError(code, static_cast<const char*>(nullptr));
}

// Copies the bytes because a chunk field need not be aligned. The caller must make sure that four
// bytes are present at the offset.
uint32_t ReadDword(const std::vector<BYTE>& bytes, size_t offset)
{
    uint32_t value;
    memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

qfCWave::qfCWave(const char* fileName)
{
    qfCFile file(fileName, FM_READ);
    const unsigned size = file.GetSize();
    bytes.resize(size);
    if (size)
        ReadExactly(file, bytes.data(), size);
    file.Close();
    Parse();
}

qfCWave::qfCWave(const void* image, size_t length)
    : bytes(static_cast<const BYTE*>(image), static_cast<const BYTE*>(image) + length)
{
    Parse();
}

// Leaves data pointing into bytes, so the vector must not change afterwards; copying the object is
// disabled for the same reason.
void qfCWave::Parse()
{
    // Sums are made in 64 bits so that a chunk size near 4 GB cannot wrap round in a 32-bit build
    // and pass the checks.
    const uint64_t size = bytes.size();
    // RIFF header (12 bytes, not examined), then the "fmt " chunk's size at 16 and its body at 20.
    if (size < 20)
        return;
    const uint64_t formatSize = ReadDword(bytes, 16);
    if (formatSize < 16 || 20 + formatSize > size)
        return;
    // WAVEFORMATEX is 18 bytes, but a plain PCM chunk may have only 16 and end before cbSize. Then
    // just those 16 are copied and cbSize is set to 0.
    const size_t copied = formatSize < sizeof format ? static_cast<size_t>(formatSize) : sizeof format;
    memcpy(&format, bytes.data() + 20, copied);
    if (formatSize < sizeof format)
        format.cbSize = 0;
    else if (sizeof format + static_cast<uint64_t>(format.cbSize) > formatSize)
        return;
    hasFormat = true;

    // With a 16-byte format the first chunk is at 36; if it is not "data" and holds 26 bytes, the
    // next is at 36 + 8 + 26 = 70. Every step moves at least 8 bytes, so the loop ends even on
    // empty chunks.
    for (uint64_t position = 20 + formatSize; position + 8 <= size;) {
        const uint64_t chunkSize = ReadDword(bytes, static_cast<size_t>(position) + 4);
        if (memcmp(bytes.data() + position, "data", 4) == 0) {
            // The loop condition guarantees the 8 header bytes, so this subtraction cannot go
            // below zero.
            if (chunkSize > size - position - 8)
                return;   // the data run past the end of the file
            data = bytes.data() + position + 8;
            dataSize = static_cast<DWORD>(chunkSize);
            return;
        }
        position += 8 + chunkSize;
    }
}

qfCDirectSound::qfCDirectSound()
{
    if (directSoundUsers == 0)
        directSoundModule = LoadLibraryA(directSoundLibraryName);
    if (!directSoundModule)
        ThrowSoundError(5);
    // Counted only after success: a constructor that throws gets no destructor call to take the
    // count back.
    ++directSoundUsers;
}

qfCDirectSound::~qfCDirectSound()
{
    // The sound objects run code inside the library, so they must be released before it may be
    // unloaded.
    ReleaseAll();
    if (--directSoundUsers == 0) {
        FreeLibrary(directSoundModule);
        directSoundModule = nullptr;
    }
}

int qfCDirectSound::GetUseCount()
{
    return directSoundUsers;
}

void qfCDirectSound::ReleaseAll()
{
    for (Buffer& entry : buffers) {
        DWORD status = 0;
        if (SUCCEEDED(entry.buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING))
            entry.buffer->Stop();
        entry.buffer->Release();
    }
    buffers.clear();
    if (primary) {
        primary->Release();
        primary = nullptr;
    }
    if (directSound) {
        directSound->Release();
        directSound = nullptr;
    }
}

void qfCDirectSound::Initialize(HWND window)
{
    ReleaseAll();
    typedef HRESULT(WINAPI * CreateFunction)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);
    auto create = reinterpret_cast<CreateFunction>(
        reinterpret_cast<void*>(GetProcAddress(directSoundModule, "DirectSoundCreate")));
    if (!create || FAILED(create(nullptr, &directSound, nullptr)) || !directSound) {
        // Cleared so that a later ReleaseAll does not release what a failed call left here.
        directSound = nullptr;
        ThrowSoundError(0);
    }
    directSound->SetCooperativeLevel(window, DSSCL_NORMAL);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(directSound->CreateSoundBuffer(&description, &primary, nullptr)))
        primary = nullptr;
}

void qfCDirectSound::AddWaveFile(int id, const char* fileName)
{
    qfCWave wave(fileName);
    // The samples are copied into the buffer, so the wave may go when this method returns.
    AddWave(wave, id);
}

void qfCDirectSound::AddWave(const qfCWave& wave, int id)
{
    if (!directSound || !wave.GetFormat() || !wave.GetData())
        ThrowSoundError(4);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    // SetFrequency and SetVolume work only on a buffer created with the matching control flag.
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    description.dwBufferBytes = wave.GetDataSize();
    description.lpwfxFormat = const_cast<WAVEFORMATEX*>(wave.GetFormat());
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(directSound->CreateSoundBuffer(&description, &buffer, nullptr)) || !buffer)
        ThrowSoundError(4);
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0, secondSize = 0;
    // Lock can return the range in two pieces, as the buffer is circular. For 1000 bytes split 600
    // and 400, the second copy goes on from byte 600 of the wave.
    if (SUCCEEDED(buffer->Lock(0, wave.GetDataSize(), &first, &firstSize, &second, &secondSize, 0))) {
        const DWORD total = wave.GetDataSize();
        const DWORD intoFirst = firstSize < total ? firstSize : total;
        memcpy(first, wave.GetData(), intoFirst);
        if (second && secondSize)
            memcpy(second, wave.GetData() + intoFirst, secondSize < total - intoFirst ? secondSize : total - intoFirst);
        buffer->Unlock(first, firstSize, second, secondSize);
    }
    buffers.push_back({buffer, id});
}

// Ids may repeat, and the first match wins: Play and RemoveWave act on the oldest buffer of an id,
// while SetVolume reaches all of them.
int qfCDirectSound::FindIndex(int id) const
{
    for (size_t i = 0; i < buffers.size(); ++i)
        if (buffers[i].id == id)
            return static_cast<int>(i);
    return -1;
}

HRESULT qfCDirectSound::Play(int id, int mode, DWORD frequency)
{
    const int index = FindIndex(id);
    if (index < 0)
        return -1;
    IDirectSoundBuffer* buffer = buffers[static_cast<size_t>(index)].buffer;
    // A frequency of 0, which qfCSoundPlayer passes, restores the rate of the wave's own format.
    buffer->SetFrequency(frequency);
    switch (mode) {
    case SPM_STOP:
        return buffer->Stop();
    case SPM_ONCE:
        buffer->Stop();
        return buffer->Play(0, 0, 0);
    case SPM_LOOP:
        return buffer->Play(0, 0, DSBPLAY_LOOPING);
    case SPM_FROM_START:
        buffer->Stop();
        // Stop leaves the play position where it was, so starting over needs this rewind.
        buffer->SetCurrentPosition(0);
        return buffer->Play(0, 0, 0);
    default:
        return mode;
    }
}

void qfCDirectSound::SetVolume(int id, LONG volume)
{
    // An id of -1 addresses every buffer, so no wave should use it as its own.
    for (Buffer& entry : buffers)
        if (id == -1 || entry.id == id)
            entry.buffer->SetVolume(volume);
}

int qfCDirectSound::RemoveWave(int id)
{
    const int index = FindIndex(id);
    if (index < 0)
        return -1;
    IDirectSoundBuffer* buffer = buffers[static_cast<size_t>(index)].buffer;
    DWORD status = 0;
    if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING))
        buffer->Stop();
    buffer->Release();
    // Later buffers move down by one, so an index from FindIndex is not valid after a removal.
    buffers.erase(buffers.begin() + index);
    return 0;
}

// Returns 0 for an unknown id or a failed query too, which callers see as not playing.
DWORD qfCDirectSound::GetStatus(int id)
{
    const int index = FindIndex(id);
    DWORD status = 0;
    if (index < 0 || FAILED(buffers[static_cast<size_t>(index)].buffer->GetStatus(&status)))
        return 0;
    return status;
}

qfCSoundPlayer::qfCSoundPlayer(HWND window)
{
    try {
        // The unique_ptr destroys the device if Initialize throws, which also gives back its use
        // of the library; directSound then stays null.
        std::unique_ptr<qfCDirectSound> device(new qfCDirectSound);
        device->Initialize(window);
        directSound = device.release();
    } catch (qfCError* error) {
        // No dsound.dll: PlaySound plays instead. DirectSound present but failing: no sound at all.
        if (error->GetCode() != 5)
            disabled = 1;
        error->Show(window, nullptr);
        delete error;
    }
}

qfCSoundPlayer::~qfCSoundPlayer()
{
    RemoveAll();
    delete directSound;
}

int qfCSoundPlayer::FindIndex(int id) const
{
    if (disabled)
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void qfCSoundPlayer::Add(const char* fileName, int id)
{
    if (disabled)
        return;
    // The wave is loaded before the entry is stored, so an error leaves no entry without a buffer.
    // Without DirectSound only the name is kept, and the file is opened at play time.
    if (directSound)
        directSound->AddWaveFile(id, fileName);
    entries.push_back({fileName, id});
}

int qfCSoundPlayer::Remove(int id)
{
    const int index = FindIndex(id);
    if (index < 0)
        return -1;
    // PlaySound knows no ids: the purge stops whatever it is playing, even another entry's sound.
    if (directSound)
        directSound->RemoveWave(id);
    else
        PlaySoundA(nullptr, nullptr, SND_PURGE);
    entries.erase(entries.begin() + index);
    return 0;
}

void qfCSoundPlayer::RemoveAll()
{
    if (disabled)
        return;
    // RemoveWave takes one buffer at a time, so an id added twice is cleared by its two entries.
    for (const SoundEntryRecord& entry : entries) {
        if (directSound)
            directSound->RemoveWave(entry.id);
        else
            PlaySoundA(nullptr, nullptr, SND_PURGE);
    }
    entries.clear();
}

// The result depends on the path: 1 when disabled, an HRESULT (0 for success) from DirectSound, a
// BOOL (nonzero for success) from PlaySound, and -1 for an unknown id.
int qfCSoundPlayer::Play(int id, int mode)
{
    if (disabled)
        return 1;
    if (directSound)
        return static_cast<int>(directSound->Play(id, mode, 0));
    const int index = FindIndex(id);
    if (index < 0)
        return -1;
    const char* file = entries[static_cast<size_t>(index)].fileName.c_str();
    if (mode == SPM_STOP)
        return PlaySoundA(nullptr, nullptr, SND_PURGE);
    // SND_LOOP needs SND_ASYNC; the sound repeats until another PlaySound call ends it.
    if (mode == SPM_LOOP)
        return PlaySoundA(file, nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC);
    return PlaySoundA(file, nullptr, SND_FILENAME | SND_ASYNC);
}

// False on the PlaySound path, even while a sound is heard.
bool qfCSoundPlayer::IsPlaying(int id)
{
    return directSound && (directSound->GetStatus(id) & DSBSTATUS_PLAYING);
}

void qfCSoundPlayer::SetVolume(int id, LONG volume)
{
    if (directSound)
        directSound->SetVolume(id, volume);
}
