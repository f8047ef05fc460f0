// Checksum trailers, the interrupted-match file and the password check value.
#include "mail_files.h"
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "text.h"
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The whole file in memory; throws qfCFileError.
std::vector<uint8_t> ReadWholeFile(const char* path)
{
    qfCFile file(path, FM_READ);
    // An empty file gives an empty vector and skips the read.
    std::vector<uint8_t> bytes(file.GetSize());
    if (!bytes.empty())
        ReadExactly(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    return bytes;
}

// A short write counts as a failure. The error carries no path, since only the open file is known
// here.
void WriteAll(qfCFile& file, const void* data, unsigned count)
{
    if (file.Write(data, count) != count)
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}

// Takes ownership of the caught error: it must not be used after this call.
void ShowAndDelete(qfCError* error)
{
    error->Show(nullptr, nullptr);
    delete error;
}

} // namespace

// When the file cannot be read, the error is shown and out keeps what the caller had in it.
void VRHCGame::ComputeFileChecksum(const char* path, FileChecksumRecord& out) const
{
    try {
        std::vector<uint8_t> bytes = ReadWholeFile(path);
        out = ComputeChecksumRecord(bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (qfCError* error) {
        ShowAndDelete(error);
    }
}

// The checksum covers all bytes present at the call, so the body must be complete. A second call
// would add another trailer, computed over the body and the first one.
void VRHCGame::AppendFileChecksum(const char* path) const
{
    try {
        std::vector<uint8_t> bytes = ReadWholeFile(path);
        FileChecksumRecord trailer = ComputeChecksumRecord(bytes.data(), static_cast<uint32_t>(bytes.size()));
        qfCFile file(path, FM_WRITE);
        // Positions at the end, so the trailer follows the body.
        file.Seek(0, 2);
        WriteAll(file, &trailer, sizeof trailer);
        file.Close();
    } catch (qfCError* error) {
        ShowAndDelete(error);
    }
}

std::string& VRHCGame::BuildInterruptedMatchPath(std::string& out)
{
    return BuildDataPath(out, "vrhmm.dms", DF_ROOT);
}

// Replaces the file with zeros of its fixed size, without a trailer. Unlike the checksum methods
// it throws on failure, so the caller must catch.
void VRHCGame::ResetInterruptedMatchFile() const
{
    std::string path;
    BuildInterruptedMatchPath(path);
    std::vector<uint8_t> zeros(INTERRUPTED_MATCH_FILE_SIZE, 0);
    if (!WriteFileReplacing(path.c_str(), zeros.data(), zeros.size()))
        throw new qfCFileError(FE_WRITE, path.c_str());
}

// A missing or unreadable file simply counts as invalid; no message is shown.
bool VerifyFileChecksum(const char* path)
{
    if (!FileExists(path))
        return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (qfCError* error) {
        delete error;
        return false;
    }
    return HasValidChecksumTrailer(bytes.data(), bytes.size());
}

bool HasValidChecksumTrailer(const uint8_t* bytes, size_t size)
{
    // Without this test the unsigned subtraction below would wrap for a short file.
    if (size < sizeof(FileChecksumRecord))
        return false;
    uint32_t bodySize = static_cast<uint32_t>(size - sizeof(FileChecksumRecord));
    FileChecksumRecord expected = ComputeChecksumRecord(bytes, bodySize);
    return memcmp(&expected, bytes + bodySize, sizeof expected) == 0;
}

// The result depends on every constant and on the order of the steps; changing any of them makes
// check values computed earlier stop matching.
int32_t ScrambleMailPassword(int32_t number)
{
    // Three weighted sums over the number's bytes and a salted copy, folded with rotations and
    // multiplications so that neighbouring numbers give unrelated check values.
    uint8_t bytes[8];
    uint32_t value = static_cast<uint32_t>(number);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        // The cast keeps the low byte of the salt, giving A5, E0, 1B and 56. Number 0 therefore
        // still yields the bytes 00 00 00 00 A5 E0 1B 56.
        bytes[4 + i] = static_cast<uint8_t>(bytes[i] ^ (0xA5u + 0x3Bu * static_cast<unsigned>(i)));
    }
    uint32_t byteSum = static_cast<uint32_t>(ComputeWeightedSum(bytes, 8, 0));
    uint32_t wordSum = static_cast<uint32_t>(ComputeWeightedSum(bytes, 8, 1));
    uint32_t dwordSum = static_cast<uint32_t>(ComputeWeightedSum(bytes, 8, 2));
    uint32_t mixed = value * 0x9E3779B1u ^ byteSum;
    // The shifts add up to 32, which makes a rotation that loses no bits; unsigned arithmetic lets
    // the products wrap.
    mixed = (mixed << 13 | mixed >> 19) * 0x85EBCA77u ^ wordSum;
    mixed = (mixed << 7 | mixed >> 25) * 0xC2B2AE3Du ^ dwordSum;
    mixed ^= mixed >> 16;
    return static_cast<int32_t>(mixed);
}
