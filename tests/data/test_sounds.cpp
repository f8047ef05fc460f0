// The generated sounds: every effect the main window loads, the fanfare, the jingles and the anthems
// that anthem.lst names load with the program's wave reader as plain PCM that a sound buffer takes,
// sound for a fitting time and are not silent.
#include "master_data_load.h"
#include "sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Heard {
    double seconds = 0;
    double peak = 0;  // share of full scale
};

// Loads the file with qfCWave and checks the format every back end of the program accepts.
Heard LoadWave(const std::string& path)
{
    qfCWave wave(path.c_str());
    const WAVEFORMATEX* format = wave.GetFormat();
    EXPECT_NE(format, nullptr) << path;
    EXPECT_NE(wave.GetData(), nullptr) << path;
    if (!format || !wave.GetData()) return {};
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM) << path;
    EXPECT_EQ(format->nChannels, 1) << path;
    EXPECT_EQ(format->wBitsPerSample, 16) << path;
    EXPECT_TRUE(format->nSamplesPerSec == 11025 || format->nSamplesPerSec == 22050) << path;
    EXPECT_EQ(format->nBlockAlign, 2) << path;
    EXPECT_EQ(format->nAvgBytesPerSec, format->nSamplesPerSec * 2) << path;
    const auto* samples = reinterpret_cast<const int16_t*>(wave.GetData());
    const size_t count = wave.GetDataSize() / 2;
    int loudest = 0;
    for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    return {static_cast<double>(count) / format->nSamplesPerSec, loudest / 32767.0};
}

class SoundFileTest : public DataFolderTest {};

TEST_F(SoundFileTest, EveryEffectLoadsAndSounds)
{
    // Sound numbers 1..20 of the main window: the fanfare, the move sounds of move-sound numbers 0..9,
    // the explosions and shot, the click, the chime, the call, the alarm and the level marks.
    std::vector<std::string> names = {"FANFARE.wav", "exp0.wav", "exp1.wav", "exp2.wav", "button.wav", "chime00.wav",
                                      "call00.wav", "alert00.wav", "Lvup.wav", "Lvdown.wav"};
    for (int i = 0; i <= 9; ++i) names.push_back("vhse0" + std::to_string(i) + ".wav");
    for (const std::string& name : names) {
        std::string path;
        BuildDataPath(path, name.c_str(), DF_WAVE);
        const Heard h = LoadWave(path);
        EXPECT_GE(h.seconds, 0.03) << name;
        EXPECT_LE(h.seconds, 8.0) << name;
        EXPECT_GE(h.peak, 0.3) << name << " is too quiet";
    }
}

TEST_F(SoundFileTest, JinglesAndTitleMusicLoad)
{
    // Track 0 is the title music, 9..12 the victory, defeat, start and ending jingles; "start.wav" and
    // "START.wav" are one file.
    for (int track : {0, 9, 10, 11, 12}) {
        std::string path;
        game.GetJinglePath(track, path);
        const Heard h = LoadWave(path);
        EXPECT_GE(h.seconds, 3.0) << path;
        EXPECT_LE(h.seconds, 60.0) << path;
        EXPECT_GE(h.peak, 0.3) << path;
    }
}

TEST_F(SoundFileTest, EveryAnthemOfTheListLoads)
{
    ASSERT_TRUE(LoadMasterData(game, false));
    ASSERT_EQ(game.catalogue.anthemNames.size(), 8u) << "an anthem for each country";
    std::vector<std::string> files;
    for (size_t i = 0; i < game.catalogue.anthemNames.size(); ++i) {
        std::string file, path;
        game.GetAnthemWaveFile(static_cast<int>(i), file);
        EXPECT_EQ(std::count(files.begin(), files.end(), file), 0) << file << " serves two anthems";
        files.push_back(file);
        BuildDataPath(path, file.c_str(), DF_ROOT);
        const Heard h = LoadWave(path);
        EXPECT_GE(h.seconds, 8.0) << file;
        EXPECT_LE(h.seconds, 60.0) << file;
        EXPECT_GE(h.peak, 0.3) << file;
    }
}

}  // namespace
