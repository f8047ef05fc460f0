// qfCFlinkFile: signature detection, the two table layouts and the run-length decoder.
#include "flink.h"
#include "error.h"
#include <cstring>
#include <vector>

namespace {

// Decodes the run-length code: every value goes out once; a repeat of it is a mark followed by a
// count. A null output only counts; output past the capacity ends the decoding.
template <typename Unit>
int Decode(unsigned char* out, size_t capacity, const unsigned char* in, size_t units)
{
    // Example with bytes: 5 5 3 7 gives 5 5 5 7. The first 5 goes out, the second is the mark, and
    // count 3 adds two more, because the count includes the value already written. Counts 0 and 1
    // add nothing. After a run the next unit starts afresh, even if it has the same value.
    uint64_t written = 0;
    bool full = false;
    auto emit = [&](Unit value, uint64_t times) {
        // Counting multiplies instead of looping, so the size of a long run costs nothing to find.
        if (!out) {
            written += times * sizeof(Unit);
            return;
        }
        for (uint64_t k = 0; k < times; ++k) {
            // The test covers a whole unit, so a 16-bit value is never half written at the end of
            // the buffer.
            if (written + sizeof(Unit) > capacity) {
                full = true;
                return;
            }
            memcpy(out + written, &value, sizeof(Unit));
            written += sizeof(Unit);
        }
    };
    auto at = [in](size_t i) {
        Unit value;
        // Copying through memcpy lets 16-bit units be read from a source of any alignment.
        memcpy(&value, in + i * sizeof(Unit), sizeof(Unit));
        return value;
    };
    size_t i = 0;
    while (i < units && !full) {
        const Unit value = at(i++);
        emit(value, 1);
        if (i >= units)
            break;
        if (at(i) == value) {
            ++i;
            if (i >= units)
                break;   // a mark without its count ends the block
            const Unit count = at(i++);
            if (count >= 2)
                emit(value, static_cast<uint64_t>(count) - 1);
        }
    }
    return written > INT32_MAX ? INT32_MAX : static_cast<int>(written);
}

} // namespace

qfCFlinkFile::qfCFlinkFile(const char* name) : qfCFile(name, FM_READ), fileName(name)
{
    // ReadAt checks ranges against this size, so it must be known before an entry is read.
    fileSize = GetSize();
    kind = DetectKind();
}

qfCFlinkFile::~qfCFlinkFile()
{
    delete[] entryBuffer;
}

void qfCFlinkFile::ThrowDamaged() const
{
    throw new qfCFileError(FE_READ, fileName.c_str());
}

void qfCFlinkFile::ReadAt(uint64_t offset, void* buffer, uint32_t count)
{
    // Testing the offset first keeps the subtraction from wrapping. With a 100-byte file, offset
    // 96 and count 8 fail because only 4 bytes remain.
    if (offset > fileSize || count > fileSize - offset)
        ThrowDamaged();
    Seek(static_cast<long>(offset), FILE_BEGIN);
    if (Read(buffer, count) != count)
        ThrowDamaged();
}

int qfCFlinkFile::DetectKind()
{
    // The zeroed 17th byte ends the string even when 16 bytes are read, and a shorter file simply
    // fails to match. Since strcmp compares to the terminator, the 13 signature characters must be
    // followed by a zero byte or the end of the file.
    char signature[17] = {};
    Seek(0, FILE_BEGIN);
    Read(signature, 16);
    if (strcmp(signature, "FLINK2 ver.00") == 0)
        return FK_VERSION2;
    if (strcmp(signature, "FLINK Ver1.00") == 0)
        return FK_VERSION1;
    return FK_NONE;
}

int qfCFlinkFile::Unpack(void* out, const void* in, int method, int length, size_t capacity)
{
    if (length <= 0)
        return 0;
    unsigned char* target = static_cast<unsigned char*>(out);
    const unsigned char* source = static_cast<const unsigned char*>(in);
    if (method == 0)
        return Decode<uint8_t>(target, capacity, source, static_cast<size_t>(length));
    // Lengths are in bytes, so 7 bytes make three 16-bit units and the odd last byte is ignored.
    // Every method other than 0 comes here; the callers pass on just 0 and 1 and copy other blocks
    // as stored.
    return Decode<uint16_t>(target, capacity, source, static_cast<size_t>(length) / 2);
}

int qfCFlinkFile::GetEntry(int index, const void** out)
{
    if (kind == FK_NONE)
        return 0;
    if (index < 0)
        ThrowDamaged();
    const int size = kind == FK_VERSION2 ? GetVersion2Entry(index) : GetVersion1Entry(index);
    *out = entryBuffer;
    return size;
}

int qfCFlinkFile::GetVersion2Entry(int index)
{
    uint32_t bounds[2];
    // The table of 32-bit offsets starts at byte 16, and an entry ends where the next one starts:
    // index 3 reads bytes 28 to 35. The last entry therefore needs one more offset after its own.
    ReadAt(16 + 4 * static_cast<uint64_t>(index), bounds, sizeof bounds);
    const uint32_t start = bounds[0];
    const uint32_t end = bounds[1];
    if (start > end || end > fileSize)
        ThrowDamaged();

    struct Chunk {
        int method;
        std::vector<unsigned char> data;
    };
    std::vector<Chunk> chunks;
    uint64_t total = 0;
    for (uint32_t position = start; position < end;) {
        unsigned char header[3];
        if (end - position < sizeof header)
            ThrowDamaged();
        ReadAt(position, header, sizeof header);
        // Each chunk starts with its length, low byte first, and then its method: 34 12 00 in hex
        // means 4660 bytes of method 0.
        const uint32_t length = header[0] | header[1] << 8;
        position += sizeof header;
        if (length > end - position)
            ThrowDamaged();
        Chunk chunk{header[2], std::vector<unsigned char>(length)};
        if (length)
            ReadAt(position, chunk.data.data(), length);
        position += length;
        const bool packed = chunk.method == 0 || chunk.method == 1;
        // This first pass only counts, so that the buffer can be allocated once at its exact size
        // before the second pass fills it.
        total += packed ? static_cast<uint32_t>(Unpack(nullptr, chunk.data.data(), chunk.method,
                                                       static_cast<int>(length)))
                        : length;
        if (total > FLINK_MAX_ENTRY)
            ThrowDamaged();
        chunks.push_back(std::move(chunk));
    }

    // The old buffer goes only after the whole entry has been read and checked, so a damaged entry
    // leaves the previous result intact.
    delete[] entryBuffer;
    entryBuffer = new unsigned char[total ? total : 1];
    size_t written = 0;
    for (const Chunk& chunk : chunks) {
        const int length = static_cast<int>(chunk.data.size());
        if (chunk.method == 0 || chunk.method == 1) {
            written += static_cast<size_t>(
                Unpack(entryBuffer + written, chunk.data.data(), chunk.method, length, total - written));
        } else if (length) {
            memcpy(entryBuffer + written, chunk.data.data(), chunk.data.size());
            written += chunk.data.size();
        }
    }
    return static_cast<int>(total);
}

int qfCFlinkFile::GetVersion1Entry(int index)
{
    uint32_t entry[4];   // method, unpacked size, packed size, offset
    // Records are 16 bytes long and start at byte 20, so index 2 is read from byte 52.
    ReadAt(20 + 16 * static_cast<uint64_t>(index), entry, sizeof entry);
    const int method = static_cast<int>(entry[0] & 0xFF);
    const uint32_t unpacked = entry[1];
    const uint32_t packedSize = entry[2];
    if (unpacked > FLINK_MAX_ENTRY || packedSize > fileSize)
        ThrowDamaged();
    std::vector<unsigned char> packed(packedSize);
    if (packedSize)
        ReadAt(entry[3], packed.data(), packedSize);

    delete[] entryBuffer;
    // Cleared because the stored branch can still throw, and the destructor would otherwise delete
    // the old buffer a second time.
    entryBuffer = nullptr;
    if (method == 0 || method == 1) {
        // The buffer starts zeroed: if the code unpacks to less than the declared size, the rest
        // stays zero and the declared size is still returned.
        entryBuffer = new unsigned char[unpacked ? unpacked : 1]();
        Unpack(entryBuffer, packed.data(), method, static_cast<int>(packedSize), unpacked);
        return static_cast<int>(unpacked);
    }
    // Stored: the packed bytes are the entry; its size is bounded by what the archive holds.
    if (unpacked > packedSize)
        ThrowDamaged();
    entryBuffer = new unsigned char[packedSize ? packedSize : 1];
    if (packedSize)
        memcpy(entryBuffer, packed.data(), packedSize);
    return static_cast<int>(unpacked);
}
