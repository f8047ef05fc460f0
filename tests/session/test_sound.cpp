// The main window's sound on the real players under Wine with the silent sound device: the back-end
// choice, music with and without DirectMusic, the fanfare, and devices that cannot open.
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "ini.h"
#include "main_sound.h"
#include "message_box.h"
#include "data_path.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <string>

namespace {

// A short 8-bit mono PCM wave of silence.
std::string WaveBytes(int samples)
{
    // Numbers are stored low byte first, as RIFF wants them: 11025 is 0x2B11 and becomes 11 2B 00
    // 00.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string fmt = le16(1) + le16(1) + le32(11025) + le32(11025) + le16(1) + le16(8);
    // 8-bit PCM is unsigned with its middle at 0x80, so silence is this byte and not zero.
    std::string data(static_cast<size_t>(samples), char(0x80));
    std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(static_cast<uint32_t>(samples)) + data;
    // The length leaves out "RIFF" and itself: 4 + 8 + 16 + 8 + samples, so 22050 samples give
    // 22086. Pass an even count, because RIFF pads an odd chunk and no pad byte is added here.
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

// Each test keeps its MainWindowSound as a local, so it is gone before TearDown resets the setting
// and before the window, game and folder it works with are destroyed.
class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript::Begin(IDOK);
        CreateDirectoryA((folder.Path() + "wave").c_str(), nullptr);
        CreateDirectoryA((folder.Path() + "bgm").c_str(), nullptr);
        OverrideProgramFolder(folder.Path());
        fixture.game.settings.playBgm = 1;
        fixture.game.settings.playSe = 1;
        // At 11025 samples a second this lasts two seconds, and the fanfare about 0.18.
        WriteWave("START.wav", 22050);
        WriteWave("FANFARE.wav", 2000);
    }
    void TearDown() override
    {
        // The setting lives in the ini file and outlasts the fixture, so it is put back to zero
        // for the next test.
        qfCIniEntry(INI_ENVIRONMENT, "CreateDirectMusic").WriteInt(0);
        OverrideProgramFolder("");
        MessageBoxScript::End();
    }
    void WriteWave(const char* name, int samples) { folder.Write(("wave\\" + std::string(name)).c_str(), WaveBytes(samples)); }
    void UseDirectMusicSetting(int value) { qfCIniEntry(INI_ENVIRONMENT, "CreateDirectMusic").WriteInt(value); }

    TempDir folder;
    FixtureGame fixture;
    RecordingWindow window;
};

} // namespace

TEST(SoundBackEnd, TheSettingTheSetUpAndItsErrorChooseTheBackEnd)
{
    MessageBoxScript::Begin(IDOK);
    enum SetUp { SUCCEEDS, FAILS, THROWS };
    // Settings 0 and 2 run the set-up and 1 does not, which is why {1, THROWS} still gives the
    // sound player. A set-up that returns false falls back to the sound player, while one that
    // throws leaves no back end.
    struct Case {
        int setting;
        SetUp setUp;
        SoundBackEnd backEnd;
        bool triesDirectMusic;
    } cases[] = {
        {0, SUCCEEDS, SBE_DIRECT_MUSIC, true}, {0, FAILS, SBE_SOUND_PLAYER, true}, {0, THROWS, SBE_NONE, true},
        {1, SUCCEEDS, SBE_SOUND_PLAYER, false}, {1, THROWS, SBE_SOUND_PLAYER, false},
        {2, SUCCEEDS, SBE_DIRECT_MUSIC, true},
    };
    for (const Case& c : cases) {
        bool tried = false;
        const SoundBackEnd backEnd = ChooseSoundBackEnd(c.setting, [&] {
            tried = true;
            // The error is thrown as a pointer, so the chooser has to catch a pointer. Only {0,
            // THROWS} gets here, hence the single message box counted below.
            if (c.setUp == THROWS)
                throw new qfCError(0, "DirectMusic");
            return c.setUp == SUCCEEDS;
        });
        EXPECT_EQ(backEnd, c.backEnd) << c.setting << " " << c.setUp;
        EXPECT_EQ(tried, c.triesDirectMusic) << c.setting << " " << c.setUp;
    }
    // The thrown error was shown with no owner.
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
    MessageBoxScript::End();
}

TEST(SoundBackEnd, EffectFilesByNumber)
{
    // For 2 and 11 the two digits are the number minus 2: 00 and 09. Numbers 1 and 21, just
    // outside the range, give an empty name rather than an error.
    EXPECT_EQ(SoundEffectFileName(2), "vhse00.wav");
    EXPECT_EQ(SoundEffectFileName(11), "vhse09.wav");
    EXPECT_EQ(SoundEffectFileName(12), "exp0.wav");
    EXPECT_EQ(SoundEffectFileName(16), "chime00.wav");
    EXPECT_EQ(SoundEffectFileName(20), "Lvdown.wav");
    EXPECT_EQ(SoundEffectFileName(1), "");
    EXPECT_EQ(SoundEffectFileName(21), "");
}

TEST_F(SoundTest, WithoutDirectMusicTheSoundPlayerLoopsTheTitleMusicAndTheFanfareInterruptsIt)
{
    UseDirectMusicSetting(1);
    MainWindowSound sound(fixture.game, window.GetHandle());
    EXPECT_FALSE(sound.BeginMusicRequest());   // no player yet: nobody is told the music is busy
    sound.CreateSoundPlayers();
    ASSERT_EQ(sound.GetBackEnd(), SBE_SOUND_PLAYER);

    // A request is busy from the moment it is made, before the window plays it.
    ASSERT_TRUE(sound.BeginMusicRequest());
    EXPECT_TRUE(sound.IsMusicBusy());
    sound.PlayMusic(0, true);
    EXPECT_EQ(sound.MusicTrack(), 0);
    EXPECT_TRUE(sound.MusicLoops());
    EXPECT_NE(sound.MusicFile().find("wave\\START.wav"), std::string::npos) << sound.MusicFile();
    EXPECT_TRUE(PumpUntil([&] { return sound.IsMusicBusy(); }, 2000));

    sound.StartFanfare();
    EXPECT_TRUE(sound.FanfarePlaying());
    // The music does not count as busy during the fanfare, although it is only interrupted and
    // comes back with EndFanfare.
    EXPECT_FALSE(sound.IsMusicBusy());
    sound.EndFanfare();
    EXPECT_FALSE(sound.FanfarePlaying());
    // The looping music starts again from its file.
    EXPECT_TRUE(PumpUntil([&] { return sound.IsMusicBusy(); }, 2000));

    sound.StopMusicPlayers();
    EXPECT_FALSE(sound.IsMusicBusy());
}

TEST_F(SoundTest, WithoutExplosionEffectDirectMusicFallsBackToTheSoundPlayer)
{
    UseDirectMusicSetting(0);
    MainWindowSound sound(fixture.game, window.GetHandle());
    sound.CreateSoundPlayers();
    // SetUp writes no exp0.wav, and without it the DirectMusic set-up does not succeed. The same
    // setting gives DirectMusic in the test that adds the file.
    EXPECT_EQ(sound.GetBackEnd(), SBE_SOUND_PLAYER);
    // Created once: a second call changes nothing.
    sound.CreateSoundPlayers();
    EXPECT_EQ(sound.GetBackEnd(), SBE_SOUND_PLAYER);
}

TEST_F(SoundTest, MissingOrSilencedMusicPlaysNothingAndClearsTheRequest)
{
    UseDirectMusicSetting(1);
    MainWindowSound sound(fixture.game, window.GetHandle());
    sound.CreateSoundPlayers();
    struct Case {
        int track;
        int playBgm;
    } cases[] = {{9, 1} /* VICTORY.wav is missing */, {0, 0} /* music off */};
    for (const Case& c : cases) {
        fixture.game.settings.playBgm = static_cast<uint8_t>(c.playBgm);
        // The request makes the music busy first, so the check after PlayMusic shows that a call
        // that plays nothing clears it. A request left standing would keep the music busy with
        // nothing to end it.
        ASSERT_TRUE(sound.BeginMusicRequest());
        sound.PlayMusic(c.track, true);
        EXPECT_FALSE(sound.IsMusicBusy()) << c.track;
        EXPECT_EQ(sound.MusicTrack(), 0) << "the last track that started stays";
    }
}

TEST_F(SoundTest, AMidiAnthemThatNoDeviceCanOpenPlaysNothingAndRaisesNoError)
{
    UseDirectMusicSetting(1);
    // The file is there but is not MIDI, so the failure comes from opening it and not from a
    // missing file.
    folder.Write("bgm\\anthem.mid", "not a MIDI file");
    fixture.game.catalogue.bgmPaths = {"bgm\\anthem.mid"};
    fixture.game.countryTables.countries[0].anthem = 50;
    MainWindowSound sound(fixture.game, window.GetHandle());
    sound.CreateSoundPlayers();
    ASSERT_TRUE(sound.BeginMusicRequest());
    sound.PlayMusic(1, true);
    EXPECT_FALSE(sound.HasSequencer());
    EXPECT_FALSE(sound.IsMusicBusy());
    // Unlike missing or silenced music, a file that fails to open still moves the track number.
    EXPECT_EQ(sound.MusicTrack(), 1);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    // The next music plays as usual.
    sound.PlayMusic(0, true);
    EXPECT_TRUE(PumpUntil([&] { return sound.IsMusicBusy(); }, 2000));
}

TEST_F(SoundTest, WithTheExplosionEffectDirectMusicIsChosenAndCarriesMusicAndFanfare)
{
    UseDirectMusicSetting(0);
    // This one file is what turns the result from the sound player to DirectMusic under setting 0.
    WriteWave("exp0.wav", 2000);
    folder.Write("bgm\\anthem.mid", "not a MIDI file");
    fixture.game.catalogue.bgmPaths = {"bgm\\anthem.mid"};
    fixture.game.countryTables.countries[0].anthem = 50;
    MainWindowSound sound(fixture.game, window.GetHandle());
    sound.CreateSoundPlayers();
    ASSERT_EQ(sound.GetBackEnd(), SBE_DIRECT_MUSIC);

    ASSERT_TRUE(sound.BeginMusicRequest());
    sound.PlayMusic(0, true);
    EXPECT_EQ(sound.MusicTrack(), 0);
    EXPECT_NE(sound.MusicFile().find("START.wav"), std::string::npos);
    // With DirectMusic a MIDI anthem is DirectMusic's too: no MCI sequencer, and a file it cannot read
    // raises nothing.
    sound.PlayMusic(1, true);
    EXPECT_EQ(sound.MusicTrack(), 1);
    EXPECT_FALSE(sound.HasSequencer());
    sound.StartFanfare();
    EXPECT_TRUE(sound.FanfarePlaying());
    sound.EndFanfare();
    EXPECT_FALSE(sound.FanfarePlaying());
    // The check comes last so that it also covers EndFanfare, called here while the current
    // looping track is the unreadable anthem.
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}
