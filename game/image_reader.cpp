// Reading a whole map, scenario or campaign file into memory.
#include "image_reader.h"
#include "error.h"
#include "file.h"

// Loads a file whole, refusing an oversized one before memory is reserved and turning a thrown
// error into a message.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    try {
        qfCFile file(path, FM_READ);
        unsigned size = file.GetSize();
        if (size > MAX_MAP_FILE_BYTES) {
            error = "ファイルが大きすぎます。";
            return false;
        }
        bytes.resize(size);
        if (size)
            ReadExactly(file, bytes.data(), size);
    } catch (qfCError* failure) {
        error = failure->GetMessageText(nullptr);
        // The error was thrown as a pointer, so this handler must free it.
        delete failure;
        bytes.clear();
        return false;
    }
    return true;
}
