// Sound and music: a wave with a LIST chunk plays, the PlaySound path without dsound.dll, damaged
// waves refused, the library's use count, and the MCI error of a missing file.
#include "error.h"
#include "gui_support.h"
#include "message_box.h"
#include "music.h"
#include "riff_fixture.h"
#include "sound.h"
#include "temp_dir.h"
#include "thrown_error.h"
#include <gtest/gtest.h>

namespace {

// A short 8-bit mono wave; list adds a LIST chunk between "fmt " and "data".
std::string WaveFile(bool list, uint32_t dataSize = UINT32_MAX)
{
    // The format chunk comes first; a chunk between it and the data makes a reader search by chunk
    // name instead of by a fixed offset.
    std::string chunks = Chunk("fmt ", PcmFormat());
    if (list)
        chunks += Chunk("LIST", "INFOabcd");
    // 0x80 is the middle of unsigned 8-bit samples, so these 800 samples are silence.
    return Riff(chunks + Chunk("data", std::string(800, '\x80'), dataSize));
}

} // namespace

TEST(Sound, WaveWithAListChunkPlays)
{
    TempDir dir;
    dir.Write("list.wav", WaveFile(true));
    RecordingWindow window;
    // Started before the player is made, because the constructor reports a failed set-up in a
    // message box instead of throwing.
    MessageBoxScript::Begin(IDOK);
    qfCSoundPlayer player(window.GetHandle());
    ASSERT_TRUE(MessageBoxScript::Taken().empty()) << MessageBoxScript::Taken()[0].text;
    ASSERT_TRUE(player.UsesDirectSound());
    player.Add(dir.File("list.wav").c_str(), 7);
    // FindIndex gives the place in the player's list, 0 for the first sound, not the id 7.
    EXPECT_EQ(player.FindIndex(7), 0);
    EXPECT_EQ(player.Play(7, SPM_ONCE), DS_OK);
    EXPECT_EQ(player.Play(7, SPM_FROM_START), DS_OK);
    EXPECT_EQ(player.Play(7, SPM_STOP), DS_OK);
    // Playing an id that was never added gives -1, and so does removing one a second time below.
    EXPECT_EQ(player.Play(8, SPM_ONCE), -1);
    EXPECT_EQ(player.Remove(7), 0);
    EXPECT_EQ(player.Remove(7), -1);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

TEST(Sound, DamagedWavesAreRefused)
{
    TempDir dir;
    std::string cut = WaveFile(false);
    // Leaves 700 of the 800 bytes that the chunk header announces.
    cut.resize(cut.size() - 100);   // the data chunk claims 800 bytes
    dir.Write("cut.wav", cut);
    // The RIFF header has 12 bytes, a chunk header 8 and a plain PCM format 16: 36 bytes end just
    // before the data chunk.
    dir.Write("nodata.wav", WaveFile(false).substr(0, 36));
    RecordingWindow window;
    qfCSoundPlayer player(window.GetHandle());
    ASSERT_TRUE(player.UsesDirectSound());
    for (const char* name : {"cut.wav", "nodata.wav"}) {
        auto error = ThrownError([&] { player.Add(dir.File(name).c_str(), 3); });
        EXPECT_TRUE(IsErrorOf<qfCDirectSoundError>(error, 4)) << name;
        // The refused wave leaves no entry behind under its id.
        EXPECT_EQ(player.FindIndex(3), -1) << name;
    }
}

TEST(Sound, WithoutTheLibraryPlaySoundPlays)
{
    TempDir dir;
    dir.Write("plain.wav", WaveFile(false));
    // The library must not be in use yet: a copy already loaded would be shared, and the changed
    // name below would not be tried.
    ASSERT_EQ(qfCDirectSound::GetUseCount(), 0);
    const char* const saved = directSoundLibraryName;
    directSoundLibraryName = "qf_no_such_dsound.dll";
    MessageBoxScript::Begin(IDOK);
    {
        RecordingWindow window;
        qfCSoundPlayer player(window.GetHandle());
        const auto boxes = MessageBoxScript::Taken();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "DirectSoundでエラーが発生しました");
        EXPECT_FALSE(player.UsesDirectSound());
        // Without DirectSound the player is still enabled and takes the other path.
        EXPECT_FALSE(player.IsDisabled());
        player.Add(dir.File("plain.wav").c_str(), 1);
        // On this path Play hands back TRUE for success, where the DirectSound path gives DS_OK.
        EXPECT_EQ(player.Play(1, SPM_LOOP), TRUE);
        // False even during a loop: PlaySound has no way to ask whether a sound is still running.
        EXPECT_FALSE(player.IsPlaying(1));
        EXPECT_EQ(player.Play(1, SPM_STOP), TRUE);
        EXPECT_EQ(player.Play(2, SPM_ONCE), -1);
    }
    // Restored after the block, when the player made under the changed name is gone.
    directSoundLibraryName = saved;
    // Still the one box from the constructor; adding and playing showed no more.
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
}

TEST(Sound, TheLibraryIsLoadedOnceForAllDevices)
{
    ASSERT_EQ(qfCDirectSound::GetUseCount(), 0);
    auto first = std::make_unique<qfCDirectSound>();
    auto second = std::make_unique<qfCDirectSound>();
    EXPECT_EQ(qfCDirectSound::GetUseCount(), 2);
    EXPECT_NE(GetModuleHandleA("dsound.dll"), nullptr);
    first.reset();
    // The second device still holds the library; the count reaches 0 when the last one goes.
    EXPECT_EQ(qfCDirectSound::GetUseCount(), 1);
    second.reset();
    EXPECT_EQ(qfCDirectSound::GetUseCount(), 0);
}

TEST(Music, OpeningAMissingFileNamesItInTheError)
{
    TempDir dir;
    const std::string missing = dir.File("missing.mid");
    auto error = ThrownError([&] { qfCMCIDevice device("sequencer", missing.c_str()); });
    ASSERT_TRUE(IsErrorOf<qfCMCIError>(error, 0));
    // The caption is the full path, so the message names the file.
    EXPECT_EQ(error->GetCaption(), missing);
}

TEST(Music, SegmentsThatWereNeverLoadedDoNothing)
{
    RecordingWindow window;
    qfCDirectMusic music;
    music.Initialize(window.GetHandle());
    // The audio path does exist, so the calls below fail to find the segment and nothing else.
    music.CreateAudioPath(1);
    music.PlayLoop(1, 99);
    music.PlayOnce(1, 99);
    music.StopSegment(99);
    EXPECT_FALSE(music.IsPlaying(99));
    TempDir dir;
    EXPECT_FALSE(music.LoadSegment(5, dir.File("missing.mid").c_str()));
    // A failed load must not leave an entry that later calls would try to play.
    EXPECT_FALSE(music.HasSegment(5));
}
