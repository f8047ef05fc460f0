// mapwrite: turns a map, scenario or campaign description (the text form of README.md) into the file.
//   mapwrite <description.txt> <output file>
#include "map_text.h"
#include <cstdio>
#include <fstream>
#include <iterator>

// Reads the whole description into memory, builds the output bytes from it and writes them in one
// go. Nothing is written unless the build succeeded. Exit code 2 means wrong arguments, 1 a failed
// read, build or write, with the reason on stderr.
int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: mapwrite <description.txt> <output file>\n");
        return 2;
    }
    std::string input = argv[1];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        fprintf(stderr, "mapwrite: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the separator: "maps/a.txt" gives "maps/", a bare "a.txt" gives an empty folder.
    size_t separator = input.find_last_of("\\/");
    std::string folder = separator == std::string::npos ? std::string() : input.substr(0, separator + 1);

    std::vector<uint8_t> bytes;
    std::string error;
    bool built = IsCampaignDescription(text) ? BuildCampaignImage(text, folder, bytes, error)
                                             : BuildMapFileImage(input, bytes, error);
    if (!built || !WriteBytesToFile(argv[2], bytes, error)) {
        fprintf(stderr, "mapwrite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
