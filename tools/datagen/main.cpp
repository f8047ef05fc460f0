// datagen: writes the data set's master data from the readable sources in data/master.
//   datagen <source folder> <program folder>
// The build runs it under Wine and lays the files out beside the executable. A fault in a source ends it
// with "file:line: message" and exit code 1.
#include "game_files.h"
#include "source_table.h"
#include "text_catalogues.h"
#include <cstdio>
#include <string>

namespace {

std::string Folder(std::string path)
{
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: datagen <source folder> <program folder>\n", stderr);
        return 2;
    }
    try {
        std::string sources = Folder(argv[1]);
        std::string program = Folder(argv[2]);
        WriteTextCatalogues(sources, program);
        WriteGameFiles(sources, program);
    } catch (const DataError& error) {
        std::fprintf(stderr, "datagen: %s\n", error.what());
        return 1;
    }
    return 0;
}
