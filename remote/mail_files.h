// What every mail-match file shares: the 12-byte checksum trailer and the password check value.
#pragma once
#include <cstddef>
#include <cstdint>

// Size of the empty interrupted-match file vrhmm.dms.
inline constexpr uint32_t INTERRUPTED_MATCH_FILE_SIZE = 51200;

// True when the file exists, is at least 12 bytes long and its last 12 bytes are the sums of the rest.
bool VerifyFileChecksum(const char* path);
// The same test on bytes in memory.
bool HasValidChecksumTrailer(const uint8_t* bytes, size_t size);

// The check value stored for a mail-match password; one-way, the same on every machine.
int32_t ScrambleMailPassword(int32_t number);
