// Text helpers and weighted sums.
#include "text.h"
#include <windows.h>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Splits, trims, lowers, searches and cuts code page 932 text by walking it one character at a
// time, because a trail byte can have the same value as a letter or a backslash. SplitCsvLine and
// ToLowerAscii edit the caller's buffer, so they need writable text. The other parts build
// printf-style text, convert between code pages through UTF-16 and compute weighted sums over raw
// data.
int SplitCsvLine(char* line, std::vector<char*>& fields)
{
    fields.clear();
    // The fields point into line, which must outlive them. An empty line still gives one empty
    // field, and "a,,b" gives three.
    fields.push_back(line);
    for (char* cursor = line; *cursor; ++cursor) {
        unsigned char byte = static_cast<unsigned char>(*cursor);
        if (IsShiftJisLeadByte(byte)) {
            // A lead byte right before the terminator has no partner; skipping two bytes would run
            // past the end.
            if (cursor[1] == '\0')
                break;
            ++cursor;
        } else if (byte == ',') {
            *cursor = '\0';
            fields.push_back(cursor + 1);
        }
    }
    return static_cast<int>(fields.size());
}

int SplitCsvLine(char* line, CsvFields& fields)
{
    return SplitCsvLine(line, fields.fields);
}

// keep is the end of the last character that is not a space, so inner spaces survive: "A B  "
// keeps 3 bytes.
std::string TrimTrailingSpaces(const char* text)
{
    // Walk forward so that a trail byte is never mistaken for a space.
    size_t keep = 0;
    size_t index = 0;
    size_t length = strlen(text);
    while (index < length) {
        unsigned char byte = static_cast<unsigned char>(text[index]);
        if (byte == ' ') {
            index += 1;
        } else if (byte == 0x81 && index + 1 < length && static_cast<unsigned char>(text[index + 1]) == 0x40) {
            index += 2;   // full-width space
        } else if (IsShiftJisLeadByte(byte) && index + 1 < length) {
            index += 2;
            keep = index;
        } else {
            // A lead byte at the very end also lands here and is kept as a single byte.
            index += 1;
            keep = index;
        }
    }
    return std::string(text, keep);
}

// Trail bytes 0x41 to 0x5A look like capitals; changing them would turn a double-byte character
// into another one.
void ToLowerAscii(char* text)
{
    for (char* cursor = text; *cursor; ++cursor) {
        unsigned char byte = static_cast<unsigned char>(*cursor);
        if (IsShiftJisLeadByte(byte)) {
            if (cursor[1] == '\0')
                break;
            ++cursor;
        } else if (byte >= 'A' && byte <= 'Z') {
            *cursor = static_cast<char>(byte - 'A' + 'a');
        }
    }
}

// Returns -1 when there is none. Pairs are skipped whole because 0x5C is also a valid trail byte,
// as in 0x95 0x5C.
int FindLastBackslash(const char* text)
{
    int last = -1;
    for (int index = 0; text[index]; ++index) {
        unsigned char byte = static_cast<unsigned char>(text[index]);
        if (IsShiftJisLeadByte(byte)) {
            if (text[index + 1] == '\0')
                break;
            ++index;
        } else if (byte == '\\') {
            last = index;
        }
    }
    return last;
}

// A path without a backslash gives an empty string, not the path itself.
std::string GetFileNameFromPath(const char* path)
{
    int last = FindLastBackslash(path);
    if (last < 0)
        return std::string();
    return std::string(path + last + 1);
}

std::string ConvertNewlinesToCrLf(const char* text)
{
    std::string out;
    size_t length = strlen(text);
    // The worst case is a text of bare newlines, where each byte becomes two.
    out.reserve(length * 2);
    for (size_t index = 0; index < length; ++index) {
        unsigned char byte = static_cast<unsigned char>(text[index]);
        if (IsShiftJisLeadByte(byte) && index + 1 < length) {
            out += text[index];
            out += text[++index];
        } else if (byte == '\n' && (index == 0 || text[index - 1] != '\r')) {
            // Only a newline without a carriage return before it is expanded, so text that already
            // has CR LF stays unchanged.
            out += "\r\n";
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// Creates just the last level of the path, so its parent must exist; a failure is not reported.
void EnsureDirectory(const char* path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        return;
    }
    CreateDirectoryA(path, nullptr);
}

// With size 4 and two double-byte characters, the second would need bytes 2 and 3, but byte 3 is
// kept for the terminator, so only the first is copied.
void CopyTextField(char* field, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t index = 0;
    while (text[index]) {
        size_t step = IsShiftJisLeadByte(static_cast<unsigned char>(text[index])) && text[index + 1] ? 2 : 1;
        if (index + step > size - 1)
            break;
        index += step;
    }
    memcpy(field, text, index);
    // Clearing the whole rest terminates the text and leaves no old bytes in a stored record.
    memset(field + index, 0, size - index);
}

namespace {

// Fixed weights, the same on every machine; odd numbers so that no unit is ever ignored.
const int32_t byteWeights[8] = {3, 5, 7, 11, 13, 17, 19, 23};
const int32_t wordWeights[8] = {29, 31, 37, 41, 43, 47, 53, 59};
const int32_t dwordWeights[8] = {61, 67, 71, 73, 79, 83, 89, 97};

} // namespace

// The bytes 1, 2 give 1*3 + 2*5 = 13 for kind 0 and 0x0201 * 29 = 14877 for kind 1.
int32_t ComputeWeightedSum(const void* data, uint32_t byteCount, int kind)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t unit = kind == 1 ? 2 : kind == 2 ? 4 : 1;
    const int32_t* weights = kind == 1 ? wordWeights : kind == 2 ? dwordWeights : byteWeights;
    uint32_t sum = 0;
    // Bytes that do not fill a last unit are left out: of 7 bytes, kind 2 reads the first 4.
    uint32_t count = byteCount / unit;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* p = bytes + i * unit;
        // Building the value byte by byte, low byte first, lets data start at an unaligned
        // address.
        uint32_t value = p[0];
        if (unit >= 2)
            value |= static_cast<uint32_t>(p[1]) << 8;
        if (unit == 4)
            value |= static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        // Unsigned arithmetic makes an overflowing sum wrap in a defined way.
        sum += value * static_cast<uint32_t>(weights[i % 8]);
    }
    return static_cast<int32_t>(sum);
}

FileChecksumRecord ComputeChecksumRecord(const void* data, uint32_t byteCount)
{
    return {ComputeWeightedSum(data, byteCount, 0), ComputeWeightedSum(data, byteCount, 1),
            ComputeWeightedSum(data, byteCount, 2)};
}

namespace {

// Empty input and failure both return an empty string; ok tells them apart.
std::wstring Widen(const std::string& text, UINT codePage, DWORD flags, bool& ok)
{
    ok = true;
    if (text.empty())
        return {};
    int count = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (count <= 0) {
        ok = false;
        return {};
    }
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(), count);
    return wide;
}

} // namespace

bool Utf8ToCodePage932(const std::string& utf8, std::string& out)
{
    out.clear();
    bool ok = false;
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail instead of being replaced.
    std::wstring wide = Widen(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, ok);
    if (!ok)
        return false;
    if (wide.empty())
        return true;
    BOOL usedDefault = FALSE;
    int count = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, &usedDefault);
    // usedDefault reports a character that code page 932 lacks, which would otherwise be stored as
    // a substitute.
    if (count <= 0 || usedDefault)
        return false;
    out.resize(static_cast<size_t>(count));
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(), count,
                        nullptr, &usedDefault);
    return !usedDefault;
}

// Text that cannot be converted gives an empty string, the same as empty input.
std::string CodePage932ToUtf8(const std::string& text)
{
    bool ok = false;
    std::wstring wide = Widen(text, 932, 0, ok);
    if (wide.empty())
        return {};
    int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(count > 0 ? count : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), count, nullptr, nullptr);
    return out;
}

namespace {

void AppendFormatList(std::string& out, const char* format, va_list arguments)
{
    va_list again;
    // The measuring pass uses up arguments, so the writing pass needs its own copy, taken
    // beforehand.
    va_copy(again, arguments);
    int length = vsnprintf(nullptr, 0, format, arguments);
    if (length > 0) {
        size_t start = out.size();
        // The extra byte holds the terminator vsnprintf writes and is dropped again below. Growing
        // out may move its buffer, so no argument may point into it.
        out.resize(start + static_cast<size_t>(length) + 1);
        vsnprintf(&out[start], static_cast<size_t>(length) + 1, format, again);
        out.resize(start + static_cast<size_t>(length));
    }
    va_end(again);
}

} // namespace

void AppendFormat(std::string& out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    AppendFormatList(out, format, arguments);
    va_end(arguments);
}

std::string FormatText(const char* format, ...)
{
    std::string out;
    va_list arguments;
    va_start(arguments, format);
    AppendFormatList(out, format, arguments);
    va_end(arguments);
    return out;
}
