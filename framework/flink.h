// qfCFlinkFile: reader of the packed-image archives ("FLINK2 ver.00" and "FLINK Ver1.00").
#pragma once
#include "file.h"
#include <cstddef>
#include <cstdint>
#include <string>

// Archive kinds.
enum FlinkKind { FK_VERSION2 = 0, FK_VERSION1 = 1, FK_NONE = 2 };

// Largest unpacked entry the reader makes; a bigger one counts as damaged.
inline constexpr uint32_t FLINK_MAX_ENTRY = 64u * 1024 * 1024;

class qfCFlinkFile : public qfCFile {
public:
    // Opens the archive (a missing file throws qfCFileError 0 with its name) and detects its kind.
    explicit qfCFlinkFile(const char* fileName);
    ~qfCFlinkFile() override;

    int DetectKind();
    int GetKind() const { return kind; }
    // Unpacks an entry into the reader's buffer (valid until the next call) and returns its size;
    // 0 for a file that is not an archive. An index or table outside the archive throws qfCFileError 1.
    int GetEntry(int index, const void** out);
    // Decodes one block; a null output only counts. At most capacity bytes are written.
    static int Unpack(void* out, const void* in, int method, int length, size_t capacity = SIZE_MAX);

private:
    [[noreturn]] void ThrowDamaged() const;
    void ReadAt(uint64_t offset, void* buffer, uint32_t count);
    int GetVersion2Entry(int index);
    int GetVersion1Entry(int index);

    unsigned char* entryBuffer = nullptr;
    int kind = FK_NONE;
    const void* memoryImage = nullptr;   // the archive is read from its file
    std::string fileName;
    uint32_t fileSize = 0;
};
