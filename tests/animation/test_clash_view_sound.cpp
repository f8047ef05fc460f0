// The combat sound: which sounds a side gets, the wave reader's limits, the 34-buffer budget, the
// round-robin copies and a fight's loading that stops at the first missing file; over Wine's
// DirectSound on a silent device, and without DirectSound.
#include "clash_view_sound.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Marks a slot without a sound, and keeps the rows of the choice table short enough to compare by
// eye.
constexpr int N = -1;

// Wave files store numbers low byte first whatever the machine: 11025 is 0x2B11 and becomes the
// bytes 11 2B.
void Put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    // The low half goes first, which together with Put16 gives the full little-endian order.
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

// A wave file: a format chunk of formatSize bytes with the tag, then a data chunk that claims
// claimedData bytes and holds dataBytes of them.
std::string Wave(int formatTag = 1, uint32_t formatSize = 16, uint32_t claimedData = 64, uint32_t dataBytes = 64)
{
    // Built apart from the body so that it can be cut or lengthened before its size is written.
    std::string format;
    Put16(format, formatTag);
    Put16(format, 1);           // mono
    Put32(format, 11025);
    // Bytes a second: with one channel of 8-bit samples this equals the sample rate.
    Put32(format, 11025);
    Put16(format, 1);
    Put16(format, 8);
    // A size of 15 cuts off the last byte of the 16 written above, and 18 adds two zero bytes. The
    // size field below states the same number, so the chunk is consistent and only its length is
    // on trial.
    format.resize(formatSize, '\0');
    std::string body = "WAVEfmt ";
    Put32(body, formatSize);
    body += format;
    body += "data";
    // Written independently of the bytes that follow, so a test can make the chunk claim more than
    // the file holds.
    Put32(body, claimedData);
    // 0x80 is the middle of the unsigned 8-bit range, so the samples are silence.
    body += std::string(dataBytes, '\x80');
    std::string out = "RIFF";
    // The size counts what follows these eight bytes and uses the real length, so a false data
    // claim is the only lie. The default wave has 100 here and is 108 bytes long.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

ClashWave Find(const std::string& bytes)
{
    // The wave found points into these bytes, so the string must outlive it.
    return FindClashWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class ClashSoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's one valid wave, loaded again and again by the budget test to fill buffers.
        dir.Write("wave.wav", Wave());
        // A fatal failure in SetUp makes the test body be skipped. The desktop window spares the
        // test from creating one of its own.
        ASSERT_TRUE(sound.Open(GetDesktopWindow())) << "the silent device did not open";
    }
    std::string File() const { return dir.File("wave.wav"); }

    // Declared before the sound, so the directory is destroyed after it.
    TempDir dir;
    ClashSound sound;
};

} // namespace

TEST(ClashSoundChoiceTest, SoundsByKindAndEffect)
{
    struct Case {
        // The opponent matters for the last two slots: kind 20 gets hit sound 14 against effect 13
        // but 16 against effect 1, and effect 62 has sound 13 against background 57 but none
        // against 58.
        int kind, effect, opponentEffect, opponentBackground;
        // The first slot is the side's own sound, the second its firing sound and the last its hit
        // sound.
        ClashSoundChoice expected;
    } cases[] = {
        {0, 1, 0, 0, {{0, 7, N, N, 16}}},          // a ground troop firing a gun
        {31, 1, 0, 0, {{N, 7, N, N, N}}},          // a missile: no own sound, no hit sound
        {0, 33, 0, 0, {{N, 18, N, N, 16}}},        // the blinding shot has no own sound
        {37, 11, 0, 0, {{1, 9, N, N, 16}}},
        {6, 16, 0, 0, {{2, 6, N, N, 16}}},
        {5, 23, 0, 0, {{3, 5, N, N, 16}}},
        {20, 19, 13, 0, {{N, 4, N, N, 14}}},       // a sea kind struck by a torpedo-like effect
        {20, 19, 1, 0, {{N, 4, N, N, 16}}},
        {26, 0, 77, 0, {{N, N, N, N, 14}}},
        {27, 0, 0, 0, {{N, N, N, N, 15}}},
        {33, 0, 0, 0, {{N, N, N, N, N}}},
        {10, 51, 0, 0, {{N, 8, N, 13, 16}}},
        {10, 62, 0, 57, {{N, 7, N, 13, 16}}},
        {10, 62, 0, 58, {{N, 7, N, N, 16}}},
        {10, 72, 0, 0, {{N, 7, 12, N, 16}}},
        {10, 75, 0, 0, {{N, 10, 11, 12, 16}}},
        {10, 80, 0, 0, {{N, 10, 11, N, 16}}},
        {10, 76, 0, 0, {{N, 10, N, N, 16}}},
        {10, 82, 0, 0, {{N, N, N, N, 16}}},
    };
    for (const Case& c : cases) {
        ClashSoundChoice choice = ChooseClashSounds(c.kind, c.effect, c.opponentEffect, c.opponentBackground);
        for (int slot = 0; slot < CLASH_SOUND_SLOTS; ++slot)
            EXPECT_EQ(choice.sounds[slot], c.expected.sounds[slot])
                << "kind " << c.kind << " effect " << c.effect << " slot " << slot;
    }
    // The last argument is the side: 0 gives the letter a and 1 gives b. Sound 18 has one file for
    // both sides and so no letter. Numbers below ten get a leading zero.
    EXPECT_EQ(ClashSoundFileName("cv\\", 7, 0), "cv\\07a.wav");
    EXPECT_EQ(ClashSoundFileName("cv\\", 7, 1), "cv\\07b.wav");
    EXPECT_EQ(ClashSoundFileName("cv\\", 18, 0), "cv\\18.wav");
    EXPECT_EQ(ClashSoundFileName("cv\\", 18, 1), "cv\\18.wav");
    // One side needs at most 1 + 5 + 1 + 5 + 5 = 17 buffers, so two sides fit the budget of 34
    // exactly.
    const int copies[] = {1, 5, 1, 5, 5};
    for (int slot = 0; slot < CLASH_SOUND_SLOTS; ++slot)
        EXPECT_EQ(ClashSoundCopies(slot), copies[slot]);
}

TEST(ClashWaveTest, TheSamplesLieInTheFileAndTheFormatIsPcm)
{
    struct Case {
        const char* name;
        // The cuts follow the layout: the format chunk ends at byte 36, so a cut there leaves no
        // data tag, and one at 26 ends six bytes into the format. The huge size guards against
        // wrapping: the samples start at 44, and 44 + 0xFFFFFFF0 in 32 bits is 28, which would
        // seem to lie inside the file.
        std::string bytes;
        bool valid;
    } cases[] = {
        {"a plain PCM wave", Wave(), true},
        {"data size to the file's last byte", Wave(1, 16, 64, 64), true},
        {"data size one byte past the file", Wave(1, 16, 65, 64), false},
        {"a huge data size", Wave(1, 16, 0xFFFFFFF0u, 64), false},
        {"a 16-byte format", Wave(1, 16), true},
        {"a 15-byte format", Wave(1, 15), false},
        {"an 18-byte format", Wave(1, 18), true},
        {"a compressed format", Wave(2), false},
        {"no data tag", Wave().substr(0, 36), false},
        {"cut inside the format", Wave().substr(0, 26), false},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        ClashWave wave = Find(c.bytes);
        EXPECT_EQ(wave.IsValid(), c.valid) << c.name;
        if (wave.IsValid()) {
            const uint8_t* begin = reinterpret_cast<const uint8_t*>(c.bytes.data());
            // Equality is allowed, as samples may end exactly at the file's last byte.
            EXPECT_LE(wave.data + wave.dataSize, begin + c.bytes.size()) << c.name;
            EXPECT_EQ(wave.format->nChannels, 1) << c.name;
        }
    }
}

TEST_F(ClashSoundTest, TheBudgetTakesThirtyFourBuffersAndRefusesTheNext)
{
    struct Case {
        int used, copies;
        bool accepted;
    } cases[] = {{29, 5, true}, {30, 5, false}, {33, 1, true}, {34, 1, false}, {0, 5, true}};
    for (const Case& c : cases) {
        // Starts the case from an empty budget; otherwise the buffers of the case before would
        // count too.
        sound.ReleaseFight();
        for (int i = 0; i < c.used; ++i)
            ASSERT_EQ(sound.LoadWave(File().c_str(), 1), i);
        // A load is taken whole or not at all: 29 + 5 fills the budget to 34, while 30 + 5 is
        // refused although four buffers are free.
        const int first = sound.LoadWave(File().c_str(), c.copies);
        EXPECT_EQ(first, c.accepted ? c.used : -1) << c.used << "+" << c.copies;
        // A refused load must leave the count as it was, with no partial set of copies.
        EXPECT_EQ(sound.NextFreeBuffer(), c.accepted ? c.used + c.copies : c.used) << c.used << "+" << c.copies;
    }
    sound.ReleaseFight();
    EXPECT_EQ(sound.NextFreeBuffer(), 0);
    dir.Write("bad.wav", Wave(1, 16, 65, 64));
    EXPECT_EQ(sound.LoadWave(dir.File("bad.wav").c_str(), 1), -1);
    EXPECT_EQ(sound.LoadWave(dir.File("missing.wav").c_str(), 1), -1);
    // Neither the malformed file nor the missing one may use up a buffer.
    EXPECT_EQ(sound.NextFreeBuffer(), 0);
}

TEST_F(ClashSoundTest, CopiesTakeTurnsAndAFightStopsLoadingAtItsFirstMissingSound)
{
    // Side 0 has its three files, but side 1 lacks 07b.wav. 16b.wav is there on purpose: its sound
    // staying unloaded shows that loading stops at the gap instead of skipping it.
    for (const char* name : {"00a.wav", "07a.wav", "16a.wav", "00b.wav", "16b.wav"})
        dir.Write(name, Wave());
    const ClashSoundChoice choice = ChooseClashSounds(0, 1, 1, 0);   // own 0, fire 7, hit 16
    const ClashSoundChoice choices[2] = {choice, choice};
    sound.LoadFight(dir.Path(), choices);
    // Buffers are handed out in slot order, side 0 first: own takes 0, the five firing copies 1 to
    // 5, the five hit copies 6 to 10, and side 1's own sound 11.
    EXPECT_EQ(sound.SideBuffer(0, CSS_OWN), 0);
    EXPECT_EQ(sound.SideBuffer(0, CSS_FIRE), 1);
    EXPECT_EQ(sound.SideBuffer(0, CSS_HIT), 6);
    EXPECT_EQ(sound.SideBuffer(1, CSS_OWN), 11);
    // 07b.wav is missing: the defender's firing and hit sounds stay silent.
    EXPECT_EQ(sound.SideBuffer(1, CSS_FIRE), -1);
    EXPECT_EQ(sound.SideBuffer(1, CSS_HIT), -1);
    EXPECT_EQ(sound.NextFreeBuffer(), 12);

    // Two members firing in one frame play two copies; the counter goes round the five.
    std::vector<int> played;
    for (int shot = 0; shot < 6; ++shot) {
        sound.Play(0, CSS_FIRE);
        played.push_back(sound.LastPlayedBuffer());
    }
    // The counter moves on before it plays, so the first shot uses the second copy, buffer 2, and
    // buffer 1 comes fifth.
    EXPECT_EQ(played, (std::vector<int>{2, 3, 4, 5, 1, 2}));
    sound.Play(0, CSS_OWN);
    EXPECT_EQ(sound.LastPlayedBuffer(), 0);
    sound.Play(1, CSS_FIRE);   // nothing loaded: nothing plays
    // Still the buffer of the own sound played before, since a silent slot leaves the record
    // alone.
    EXPECT_EQ(sound.LastPlayedBuffer(), 0);

    sound.ReleaseFight();
    EXPECT_EQ(sound.SideBuffer(0, CSS_FIRE), -1);
    sound.LoadFight(dir.Path(), choices);
    sound.Play(0, CSS_FIRE);
    // Six plays came before, so a counter that survived the release would give buffer 3 here.
    EXPECT_EQ(sound.LastPlayedBuffer(), 2);   // a new fight starts its counters at 0
}

TEST(ClashSoundOffTest, WithoutDirectSoundNothingLoadsOrPlays)
{
    TempDir dir;
    dir.Write("07a.wav", Wave());
    // The library name is shared by the whole program, so it is put back right after Open for the
    // tests that run later. The check in between is not fatal, so the name is restored even if it
    // fails.
    const char* kept = clashSoundLibraryName;
    clashSoundLibraryName = "no_such_dsound.dll";
    ClashSound sound;
    EXPECT_FALSE(sound.Open(GetDesktopWindow()));
    clashSoundLibraryName = kept;
    EXPECT_FALSE(sound.IsOpen());
    // The file exists and is a valid wave, so the refusal can come only from the sound not being
    // open.
    EXPECT_EQ(sound.LoadWave(dir.File("07a.wav").c_str(), 5), -1);
    const ClashSoundChoice choices[2] = {ChooseClashSounds(0, 1, 1, 0), ChooseClashSounds(0, 1, 1, 0)};
    sound.LoadFight(dir.Path(), choices);
    sound.Play(0, CSS_FIRE);
    EXPECT_EQ(sound.SideBuffer(0, CSS_FIRE), -1);
    // With no sound ever played, the record keeps its starting value.
    EXPECT_EQ(sound.LastPlayedBuffer(), -1);
}
