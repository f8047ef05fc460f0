// The combat animation's sound: the choice of a side's sounds, the wave reader and the buffers.
#include "clash_view_sound.h"
#include "game.h"
#include <dsound.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

// Picks the numbered wave files each side of a fight uses and plays them through DirectSound. Open
// has to succeed first. ChooseClashSounds turns a side's kind and effect type into five sound
// numbers, LoadFight reads their files through FindClashWave into consecutive buffers, and Play
// restarts one of those. The steps share nextFree, sideSlots and counters, which ReleaseFight
// resets, so it has to run between two fights to give the buffers back. A sound that is absent or
// fails to load leaves its slot at -1, and Play skips it silently.
const char* clashSoundLibraryName = "dsound.dll";

namespace {

using DirectSoundCreateFunction = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

constexpr int NONE = -1;
constexpr uint32_t MAX_WAVE_BYTES = 16u << 20;   // far above any effect; a bigger file is not one

bool In(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool Between(int value, int low, int high)
{
    return value >= low && value <= high;
}

int OwnSound(int kind)
{
    if (In(kind, {0, 2, 3, 4, 9}))
        return 0;
    if (In(kind, {1, 8, 36, 37}))
        return 1;
    if (In(kind, {6, 7}))
        return 2;
    if (In(kind, {5, 38, 39}))
        return 3;
    return NONE;
}

// Kinds 20 and 22..26 are the ones whose hit sound depends on the opponent: kind 20 gives 14
// against effect 72 but 16 against effect 11.
int HitSound(int kind, int opponentEffect)
{
    if (Between(kind, 0, 19) || kind == 30 || kind == 32 || Between(kind, 36, 39))
        return 16;
    if (kind == 20 || Between(kind, 22, 26))
        return In(opponentEffect, {13, 72, 73, 76, 77}) ? 14 : 16;
    if (In(kind, {21, 27, 28, 29}))
        return 15;
    return NONE;
}

// Writes straight into the caller's slots, so all three are cleared first and an effect type
// outside the chain, such as 4, stays silent. Type 75 sets all three: fire 10, warning 11,
// incoming 12.
void ChooseByEffect(int e, int opponentBackground, int& fire, int& warning, int& incoming)
{
    fire = warning = incoming = NONE;
    if (Between(e, 1, 3) || Between(e, 6, 9) || e == 31 || e == 32 || Between(e, 36, 45) || e == 53 || e == 54 ||
        Between(e, 56, 59) || Between(e, 66, 71) || e == 81)
        fire = 7;
    else if (e == 11 || e == 12)
        fire = 9;
    else if (Between(e, 16, 18))
        fire = 6;
    else if (In(e, {19, 21, 22, 26, 27, 61, 63}))
        fire = 4;
    else if (Between(e, 23, 25))
        fire = 5;
    else if (e == 33)
        fire = 18;
    else if (e == 51 || e == 52)
        fire = 8, incoming = 13;
    else if (e == 62)
        fire = 7, incoming = opponentBackground == 58 ? NONE : 13;
    else if (e == 72 || e == 73)
        fire = 7, warning = 12;
    else if (In(e, {74, 78, 79, 80}))
        fire = 10, warning = 11;
    else if (e == 75)
        fire = 10, warning = 11, incoming = 12;
    else if (e == 76 || e == 77)
        fire = 10;
}

// Assembles the little-endian value byte by byte, because a tag found by scanning can lie at an
// unaligned address.
uint32_t Read32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The position of the first tag in the bytes, or length when there is none.
size_t FindTag(const uint8_t* bytes, size_t length, const char* tag)
{
    // The test adds to i rather than subtracting from length, which is unsigned and would wrap for
    // fewer than four bytes.
    for (size_t i = 0; i + 4 <= length; ++i)
        if (std::memcmp(bytes + i, tag, 4) == 0)
            return i;
    return length;
}

template <class T>
void ReleaseInterface(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

} // namespace

ClashSoundChoice ChooseClashSounds(int kind, int effectType, int opponentEffectType, int opponentBackground)
{
    ClashSoundChoice choice{};
    // Effect type 33 silences the side's own sound. Kind 0 with type 33 gives own -1 and fire 18,
    // where another type would give own 0.
    choice.sounds[CSS_OWN] = effectType == 33 ? NONE : OwnSound(kind);
    choice.sounds[CSS_HIT] = HitSound(kind, opponentEffectType);
    ChooseByEffect(effectType, opponentBackground, choice.sounds[CSS_FIRE], choice.sounds[CSS_WARNING],
                   choice.sounds[CSS_INCOMING]);
    return choice;
}

// LoadFight reserves this many buffers and Play cycles through the same number, so both must ask
// here. The worst case is 1 + 5 + 1 + 5 + 5 = 17 buffers a side, and two sides fill the 34 of
// CLASH_SOUND_BUFFERS exactly. Raising a count needs a larger budget.
int ClashSoundCopies(int slot)
{
    return slot == CSS_FIRE || slot == CSS_INCOMING || slot == CSS_HIT ? 5 : 1;
}

std::string ClashSoundFileName(const std::string& folder, int sound, int side)
{
    char name[16];
    if (sound == 18)
        std::snprintf(name, sizeof name, "%02d.wav", sound);
    else
        std::snprintf(name, sizeof name, "%02d%c.wav", sound, side == 0 ? 'a' : 'b');
    return folder + name;
}

// The returned pointers lead into bytes, so the caller's memory must outlive the result.
ClashWave FindClashWave(const uint8_t* bytes, size_t length)
{
    ClashWave wave;
    const size_t format = FindTag(bytes, length, "fmt ");
    const size_t data = FindTag(bytes, length, "data");
    // Both tags need eight bytes, the tag and its size field. Testing that here keeps the unsigned
    // subtractions below from wrapping.
    if (format == length || data == length || length - format < 8 || length - data < 8)
        return wave;
    // A format chunk describes PCM in at least 16 bytes, and the samples lie within the file.
    const uint32_t formatSize = Read32(bytes + format + 4);
    if (formatSize < 16 || length - format - 8 < 16)
        return wave;
    const uint8_t* formatBytes = bytes + format + 8;
    if ((formatBytes[0] | formatBytes[1] << 8) != WAVE_FORMAT_PCM)
        return wave;
    const uint32_t dataSize = Read32(bytes + data + 4);
    // Compared by subtraction, since adding a huge dataSize to the offset could overflow and pass.
    if (dataSize > length - data - 8)
        return wave;
    wave.format = reinterpret_cast<const WAVEFORMATEX*>(formatBytes);
    wave.data = bytes + data + 8;
    wave.dataSize = dataSize;
    return wave;
}

ClashSound::ClashSound()
{
    // The member has no initialiser, and 0 would be a valid buffer index, so each slot must be set
    // to -1 before Play can be called.
    std::fill(&sideSlots[0][0], &sideSlots[0][0] + 2 * CLASH_SOUND_SLOTS, NONE);
}

ClashSound::~ClashSound()
{
    Close();
}

bool ClashSound::Open(HWND owner)
{
    if (device)
        return true;
    // The library stays loaded when a later step fails, so another Open reuses it; Close frees it.
    if (!library)
        library = LoadLibraryA(clashSoundLibraryName);
    auto create = library ? reinterpret_cast<DirectSoundCreateFunction>(
                                reinterpret_cast<void*>(GetProcAddress(library, "DirectSoundCreate")))
                          : nullptr;
    if (!create || FAILED(create(nullptr, &device, nullptr)) || !device) {
        device = nullptr;
        return false;
    }
    DSBUFFERDESC description{};
    // The size is 36 only with 4-byte pointers, so this code builds for 32-bit targets alone.
    static_assert(sizeof description == 36);
    description.dwSize = sizeof description;
    // A primary buffer must be described with no size and no format, which the zeroed description
    // provides.
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(device->SetCooperativeLevel(owner, DSSCL_NORMAL)) ||
        FAILED(device->CreateSoundBuffer(&description, &primary, nullptr))) {
        primary = nullptr;
        ReleaseInterface(device);
        return false;
    }
    ReleaseFight();
    return true;
}

// The order matters: buffers go before the device, and the library last, because the Release calls
// run code inside it. Calling this again is harmless as each pointer is null by then.
void ClashSound::Close()
{
    ReleaseFight();
    ReleaseInterface(primary);
    ReleaseInterface(device);
    if (library)
        FreeLibrary(library);
    library = nullptr;
}

int ClashSound::LoadWave(const char* path, int copies)
{
    // With 30 buffers taken, five copies would need 35 and are refused as a whole; with 29 taken
    // they just fit.
    if (!device || copies < 1 || nextFree + copies > CLASH_SOUND_BUFFERS)
        return NONE;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return NONE;
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, so this test catches that as well as an empty file.
    if (size <= 0 || size > MAX_WAVE_BYTES)
        return NONE;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return NONE;
    const ClashWave wave = FindClashWave(bytes.data(), bytes.size());
    if (!wave.IsValid() || wave.dataSize == 0)
        return NONE;
    WAVEFORMATEX format{};
    // Copies the 16 bytes the file is sure to hold; cbSize, the field after them, stays 0 from the
    // initialiser.
    std::memcpy(&format, wave.format, 16);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    // SetVolume in PlayBuffer works only on a buffer created with DSBCAPS_CTRLVOLUME.
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    description.dwBufferBytes = wave.dataSize;
    description.lpwfxFormat = &format;
    const int first = nextFree;
    IDirectSoundBuffer*& buffer = buffers[first];
    if (FAILED(device->CreateSoundBuffer(&description, &buffer, nullptr)) || !buffer) {
        buffer = nullptr;
        return NONE;
    }
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0;
    DWORD size2 = 0;
    if (SUCCEEDED(buffer->Lock(0, wave.dataSize, &part1, &size1, &part2, &size2, 0))) {
        const DWORD first1 = std::min<DWORD>(size1, wave.dataSize);
        std::memcpy(part1, wave.data, first1);
        // A lock may come back in two parts when it wraps round the buffer's end; the second takes
        // up where the first stopped.
        if (part2)
            std::memcpy(part2, wave.data + first1, std::min<DWORD>(size2, wave.dataSize - first1));
        buffer->Unlock(part1, size1, part2, size2);
    }
    for (int copy = 1; copy < copies; ++copy) {
        // Duplicates share the first buffer's sample memory but have their own play position, so
        // the same sound can overlap itself.
        if (FAILED(device->DuplicateSoundBuffer(buffer, &buffers[first + copy])) || !buffers[first + copy]) {
            // Gives back the whole group; entries not yet made are null and are passed over.
            // nextFree has not moved, so the next load reuses these places.
            for (int made = first; made < first + copies; ++made)
                ReleaseInterface(buffers[made]);
            return NONE;
        }
    }
    nextFree = first + copies;
    return first;
}

void ClashSound::LoadFight(const std::string& folder, const ClashSoundChoice (&choices)[2])
{
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < CLASH_SOUND_SLOTS; ++slot) {
            const int sound = choices[side].sounds[slot];
            if (sound < 0)
                continue;
            const int first = LoadWave(ClashSoundFileName(folder, sound, side).c_str(), ClashSoundCopies(slot));
            if (first < 0)
                return;
            // Only the first index is kept, since the copies follow it. If side 0 has own, fire
            // and hit sounds, they start at 0, 1 and 6, and side 1 begins at 11.
            sideSlots[side][slot] = first;
        }
}

void ClashSound::Play(int side, int slot)
{
    if (side < 0 || side > 1 || slot < 0 || slot >= CLASH_SOUND_SLOTS || sideSlots[side][slot] < 0)
        return;
    const int copies = ClashSoundCopies(slot);
    if (copies > 1) {
        // The counter belongs to the slot and is shared by both sides. It moves before playing:
        // from 0, a sound starting at buffer 6 plays 7, 8, 9, 10, then 6.
        counters[slot] = (counters[slot] + 1) % copies;
        PlayBuffer(sideSlots[side][slot] + counters[slot]);
    } else {
        PlayBuffer(sideSlots[side][slot]);
    }
}

void ClashSound::PlayBuffer(int index)
{
    IDirectSoundBuffer* buffer = index >= 0 && index < CLASH_SOUND_BUFFERS ? buffers[index] : nullptr;
    // Stopping and rewinding makes a copy that is still sounding start again from the beginning.
    if (!device || !buffer || FAILED(buffer->Stop()))
        return;
    buffer->SetCurrentPosition(0);
    const VRHCGame* game = GetGame();
    // The volume is read at each play, so a changed setting applies from the next sound. Without a
    // game the sound plays at full volume.
    const LONG volume = game ? std::clamp<LONG>(game->GetSeVolume(), DSBVOLUME_MIN, DSBVOLUME_MAX) : DSBVOLUME_MAX;
    buffer->SetVolume(volume);
    if (SUCCEEDED(buffer->Play(0, 0, 0)))
        lastPlayed = index;
}

// Open calls this on a new device and Close before releasing it, so no index outlives the buffers
// it names.
void ClashSound::ReleaseFight()
{
    for (IDirectSoundBuffer*& buffer : buffers) {
        if (buffer)
            buffer->Stop();
        ReleaseInterface(buffer);
    }
    std::fill(std::begin(counters), std::end(counters), 0);
    std::fill(&sideSlots[0][0], &sideSlots[0][0] + 2 * CLASH_SOUND_SLOTS, NONE);
    nextFree = 0;
    lastPlayed = -1;
}
