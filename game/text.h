// Shift-JIS aware text helpers of the data readers, and the weighted sums that fingerprint files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Lead byte of a double-byte character in code page 932.
inline bool IsShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Fields of one comma-separated line; a field past the last one reads as empty.
class CsvFields {
public:
    const char* operator[](size_t index) const { return index < fields.size() ? fields[index] : ""; }
    size_t size() const { return fields.size(); }
    std::vector<char*> fields;
};

// Replaces each comma outside double-byte characters with a zero and lists the field starts.
int SplitCsvLine(char* line, std::vector<char*>& fields);
int SplitCsvLine(char* line, CsvFields& fields);

std::string TrimTrailingSpaces(const char* text);   // half-width and full-width spaces
void ToLowerAscii(char* text);
int FindLastBackslash(const char* text);
std::string GetFileNameFromPath(const char* path);
// IsMidiFileName is the framework's (music.h).
bool IsMidiFileName(const char* name);
std::string ConvertNewlinesToCrLf(const char* text);
void EnsureDirectory(const char* path);

// Appends printf-style text to out, whole.
void AppendFormat(std::string& out, const char* format, ...);
// Printf-style text, whole.
std::string FormatText(const char* format, ...);

// Copies text into a field of size bytes, cut on a character boundary, always zero-terminated.
void CopyTextField(char* field, size_t size, const char* text);

// Weighted sum over bytes (kind 0), 16-bit words (kind 1) or 32-bit words (kind 2).
int32_t ComputeWeightedSum(const void* data, uint32_t byteCount, int kind);

#pragma pack(push, 1)
struct FileChecksumRecord {
    int32_t byteSum;
    int32_t wordSum;
    int32_t dwordSum;
};
#pragma pack(pop)
static_assert(sizeof(FileChecksumRecord) == 12);

FileChecksumRecord ComputeChecksumRecord(const void* data, uint32_t byteCount);

// UTF-8 to code page 932, for the tools that write the data set from readable sources; false for text
// that is not UTF-8 or that code page 932 cannot hold (no best-fit substitutes).
bool Utf8ToCodePage932(const std::string& utf8, std::string& out);
// Code page 932 to UTF-8, for the tools' messages.
std::string CodePage932ToUtf8(const std::string& text);
