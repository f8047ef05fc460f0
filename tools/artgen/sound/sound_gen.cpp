// soundgen: synthesises the default data set's sound effects and music from their readable sources
// (data/sounds) and writes them as wave files into the runnable tree.
//   soundgen --out <program folder> <source.txt>...
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "sound_source.h"
#include "synth.h"

namespace {

// Only "wave\", "bgm\" and "cv\" (the combat animation's) files with plain names: a section name becomes a path on disk.
std::filesystem::path OutputPath(const std::string& out, const SoundSource& s) {
    const size_t slash = s.file.find('\\');
    const std::string folder = slash == std::string::npos ? "" : s.file.substr(0, slash);
    const std::string name = slash == std::string::npos ? "" : s.file.substr(slash + 1);
    const bool plain = !name.empty() && name.size() <= 64 && name.front() != '.' &&
                       std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
    const bool wave = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
    if ((folder != "wave" && folder != "bgm" && folder != "cv") || !plain || !wave)
        throw std::runtime_error(s.where + ": " + s.file + " is not wave\\<name>.wav, bgm\\<name>.wav or cv\\<name>.wav");
    return std::filesystem::path(out) / folder / name;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int first = 1;
    if (argc >= 3 && !std::strcmp(argv[1], "--out")) out = argv[2], first = 3;
    if (out.empty() || first >= argc) {
        std::fprintf(stderr, "usage: soundgen --out <program folder> <source.txt>...\n");
        return 2;
    }
    try {
        std::set<std::string> written;
        size_t bytes = 0;
        for (int i = first; i < argc; ++i)
            for (const SoundSource& s : ReadSoundSources(argv[i])) {
                // The program's folders are case-blind: two names differing in case would be one file.
                if (!written.insert(Lower(s.file)).second) throw std::runtime_error(s.where + ": " + s.file + " is made twice");
                const std::filesystem::path path = OutputPath(out, s);
                std::filesystem::create_directories(path.parent_path());
                const std::vector<float> samples = Render(s);
                WriteWave(path.string(), samples, s.rate);
                bytes += 44 + 2 * samples.size();
            }
        std::printf("soundgen: %zu sounds written to %s (%zu kB)\n", written.size(), out.c_str(), bytes / 1024);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
