// artgen: draws the default data set's pictures and writes them into the runnable tree.
//   artgen --font <TrueType file> --out <program folder> [--only <text in the file name>]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "catalogue.h"
#include "paint.h"
#include "truetype.h"

// Reads the options, lets each registered family fill a catalogue, then draws and writes the
// pictures, followed by the raw files. Drawing happens one entry at a time in the write loop, so
// an entry that fails leaves the files before it on disk. The exit code is 2 for missing options,
// 1 for an exception and 0 for success.
int main(int argc, char** argv) {
    std::string fontPath, outDir, only;
    // Options are read in pairs: an unknown one is skipped with its value, and a last one without
    // a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--font")) fontPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) outDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    }
    if (fontPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: artgen --font <file.ttf> --out <program folder> [--only <name part>]\n");
        return 2;
    }
    try {
        const TrueTypeFont font(fontPath);
        // The font is handed over by address, so it has to stay alive until the last picture is
        // drawn.
        SetInterfaceFont(&font);
        Catalogue catalogue;
        for (const RegisteredFamily& family : PictureFamilies()) {
            try {
                family.add(catalogue);
            } catch (const std::exception& e) {
                // Puts the family's name in front, since the message alone may not tell which one
                // failed.
                throw std::runtime_error(std::string(family.name) + ": " + e.what());
            }
        }
        int written = 0;
        for (const Picture& picture : catalogue.All()) {
            // Tested before draw is called, so pictures left out cost no drawing time.
            if (!only.empty() && picture.name.find(only) == std::string::npos) continue;
            const std::filesystem::path folder = std::filesystem::path(outDir) / picture.folder;
            std::filesystem::create_directories(folder);
            WriteBmp((folder / picture.name).string(), picture.draw(), picture.depth);
            ++written;
        }
        for (const Catalogue::RawFile& file : catalogue.AllRaw()) {
            if (!only.empty() && file.name.find(only) == std::string::npos) continue;
            const std::filesystem::path folder = std::filesystem::path(outDir) / file.folder;
            std::filesystem::create_directories(folder);
            const std::vector<unsigned char> bytes = file.bytes();
            std::FILE* out = std::fopen((folder / file.name).string().c_str(), "wb");
            // The result of fclose counts too, because buffered bytes may reach the disk only
            // then.
            if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
                throw std::runtime_error("cannot write " + (folder / file.name).string());
            ++written;
        }
        std::printf("artgen: %d pictures written to %s\n", written, outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
