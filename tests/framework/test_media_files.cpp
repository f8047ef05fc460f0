// Packed-image archives, WAV parsing and the blend arithmetic: the pure parts of graphics and sound.
#include "directdraw.h"
#include "error.h"
#include "flink.h"
#include "music.h"
#include "riff_fixture.h"
#include "sound.h"
#include "temp_dir.h"
#include "thrown_error.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

// Unpacks in two passes. With a null output Unpack only returns the size; the second call fills a
// buffer of exactly that size and must report the same number.
Bytes Decoded(const Bytes& in, int method)
{
    const int size = qfCFlinkFile::Unpack(nullptr, in.data(), method, static_cast<int>(in.size()));
    Bytes out(static_cast<size_t>(size));
    EXPECT_EQ(qfCFlinkFile::Unpack(out.data(), in.data(), method, static_cast<int>(in.size())), size);
    return out;
}

// Pads the text with zero bytes to the fixed 16-byte field. The text must not be longer than 16,
// since memcpy does not check.
std::string Signature(const char* text)
{
    std::string signature(16, '\0');
    memcpy(&signature[0], text, strlen(text));
    return signature;
}

// Kind 0: the offset table, then each entry's chunks (uint16 length, method byte, data).
std::string Version2Archive(const std::vector<std::vector<std::pair<int, std::string>>>& entries)
{
    // Bodies are built first because the offset table in front of them needs their sizes.
    std::vector<std::string> bodies;
    for (const auto& chunks : entries) {
        std::string body;
        for (const auto& [method, data] : chunks) {
            // The length field has 16 bits, so one chunk can carry at most 65535 bytes; longer
            // data needs several chunks.
            const uint16_t length = static_cast<uint16_t>(data.size());
            body.append(reinterpret_cast<const char*>(&length), 2);
            body.push_back(static_cast<char>(method));
            body += data;
        }
        bodies.push_back(body);
    }
    std::string out = Signature("FLINK2 ver.00");
    // The table has one offset more than there are entries. Two entries give 16 + 4 * 3 = 28 as
    // the first offset.
    uint32_t offset = static_cast<uint32_t>(16 + 4 * (entries.size() + 1));
    for (const std::string& body : bodies) {
        Append32(out, offset);
        offset += static_cast<uint32_t>(body.size());
    }
    // This last offset closes the final entry: entry i runs from offset i up to offset i + 1.
    Append32(out, offset);
    for (const std::string& body : bodies)
        out += body;
    return out;
}

// One entry for the older layout. Methods 0 and 1 are run-length packed, and unpacked limits the
// decoded size; the tests use 9 for bytes stored as they are.
struct Version1Entry {
    uint32_t method;
    uint32_t unpacked;
    std::string packed;
};

std::string Version1Archive(const std::vector<Version1Entry>& entries)
{
    std::string out = Signature("FLINK Ver1.00");
    Append32(out, 0);
    // Signature and one 32-bit field take 20 bytes, then each entry has a 16-byte record: method,
    // unpacked size, packed size, offset. With two entries the data starts at 52.
    uint32_t offset = static_cast<uint32_t>(20 + 16 * entries.size());
    for (const Version1Entry& entry : entries) {
        Append32(out, entry.method);
        Append32(out, entry.unpacked);
        Append32(out, static_cast<uint32_t>(entry.packed.size()));
        Append32(out, offset);
        offset += static_cast<uint32_t>(entry.packed.size());
    }
    for (const Version1Entry& entry : entries)
        out += entry.packed;
    return out;
}

// Copies by the returned size, not up to a zero byte, because entries are binary.
std::string EntryOf(qfCFlinkFile& archive, int index)
{
    const void* data = nullptr;
    const int size = archive.GetEntry(index, &data);
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The file error code of a refused entry, or -1 when it was read.
int RefusalOf(const std::string& bytes, int index)
{
    TempDir dir;
    dir.Write("damaged.flk", bytes);
    // The archive is opened outside the guarded call, so only an error thrown by GetEntry counts
    // as a refusal.
    qfCFlinkFile archive(dir.File("damaged.flk").c_str());
    auto error = ThrownError([&] {
        const void* data = nullptr;
        archive.GetEntry(index, &data);
    });
    if (!error)
        return -1;
    // 100 marks an error of another class, so it cannot be mistaken for a file error code.
    return dynamic_cast<qfCFileError*>(error.get()) ? error->GetCode() : 100;
}

} // namespace

TEST(PackedArchive, RunLengthVectors)
{
    struct Case {
        Bytes in;
        int method;
        Bytes out;
    };
    // Two equal units in a row announce a run, and the next unit is its total length: 41 41 05
    // gives five bytes. Units are bytes in method 0 and 16-bit little-endian words in method 1.
    // After a count the comparison starts afresh; otherwise the third 0x41 of the second case
    // would count as a repeat. Counts 1 and 0 there add no further copies.
    const Case cases[] = {
        {{0x41, 0x41, 0x05, 0x42}, 0, {0x41, 0x41, 0x41, 0x41, 0x41, 0x42}},
        {{0x41, 0x41, 0x01, 0x41, 0x41, 0x00}, 0, {0x41, 0x41}},
        {{0x41, 0x42, 0x43}, 0, {0x41, 0x42, 0x43}},
        {{0x41, 0x41}, 0, {0x41}},                                   // a mark without its count ends the block
        {{0x07, 0x07, 0xFF}, 0, Bytes(255, 0x07)},
        {{0x34, 0x12, 0x34, 0x12, 0x03, 0x00, 0x99, 0x88}, 1, {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x99, 0x88}},
        {{0x01, 0x00, 0x02}, 1, {0x01, 0x00}},                      // an odd last byte is not a unit
        {{}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.in, c.method), c.out);
}

TEST(PackedArchive, OutputStopsAtTheCapacity)
{
    const Bytes in{0x07, 0x07, 0xFF};
    Bytes out(10, 0);
    // The run asks for 255 bytes but the capacity is 4, so 4 is returned and the other six bytes
    // stay zero.
    EXPECT_EQ(qfCFlinkFile::Unpack(out.data(), in.data(), 0, 3, 4), 4);
    EXPECT_EQ(out, (Bytes{7, 7, 7, 7, 0, 0, 0, 0, 0, 0}));
}

TEST(PackedArchive, BothSignaturesAndTheirEntries)
{
    TempDir dir;
    // The chunks of one entry are decoded separately and joined: AAAAAB, then ten bytes copied
    // under method 7. The first body has 3 + 4 + 3 + 10 = 20 bytes, so the offsets are 28, 48 and
    // 57. Explicit lengths keep zero bytes inside the strings.
    dir.Write("v2.flk", Version2Archive({
                            {{0, std::string("\x41\x41\x05\x42", 4)}, {7, "0123456789"}},
                            {{1, std::string("\x10\x20\x10\x20\x02\x00", 6)}},
                        }));
    qfCFlinkFile v2(dir.File("v2.flk").c_str());
    EXPECT_EQ(v2.GetKind(), FK_VERSION2);
    EXPECT_EQ(EntryOf(v2, 0), "AAAAAB0123456789");
    EXPECT_EQ(EntryOf(v2, 1), std::string("\x10\x20\x10\x20", 4));

    dir.Write("v1.flk", Version1Archive({
                            {0, 5, std::string("\x41\x41\x05", 3)},
                            {1, 4, std::string("\x10\x20\x10\x20\x05\x00", 6)},   // decodes to 10, kept to 4
                            {9, 3, "xyz"},
                        }));
    qfCFlinkFile v1(dir.File("v1.flk").c_str());
    EXPECT_EQ(v1.GetKind(), FK_VERSION1);
    EXPECT_EQ(EntryOf(v1, 0), "AAAAA");
    // The count of five 16-bit units would give 10 bytes; the unpacked size in the record cuts
    // this to 4.
    EXPECT_EQ(EntryOf(v1, 1), std::string("\x10\x20\x10\x20", 4));
    EXPECT_EQ(EntryOf(v1, 2), "xyz");
}

TEST(PackedArchive, OtherSignaturesAreNoArchive)
{
    TempDir dir;
    std::string bytes = Version2Archive({{{9, "abc"}}});
    // Only the letter case of the signature differs from a valid archive, so the comparison must
    // be exact.
    memcpy(&bytes[0], "flink2 VER.00", 13);
    dir.Write("other.flk", bytes);
    qfCFlinkFile archive(dir.File("other.flk").c_str());
    EXPECT_EQ(archive.GetKind(), FK_NONE);
    // Starts as a recognisable address, so that a write to the pointer would be noticed.
    const void* data = &archive;
    EXPECT_EQ(archive.GetEntry(0, &data), 0);
    EXPECT_EQ(data, &archive);   // left unchanged
}

TEST(PackedArchive, DamagedArchivesAreRefused)
{
    // The layout the patches rely on: start offset 24 at byte 16, end offset 33 at byte 20, chunk
    // header at 24, data from 27 to 32.
    const std::string v2 = Version2Archive({{{9, "abcdef"}}});
    // Takes the bytes by value, so each patch works on a fresh copy and the valid archive stays
    // intact.
    auto patched = [](std::string bytes, size_t offset, uint32_t value) {
        memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    std::string cutChunk = v2;
    // Two bytes go missing while the table still gives 33 as the end, so the entry reaches past
    // the 31 bytes left.
    cutChunk.resize(cutChunk.size() - 2);
    // The records start at 20 and 36. Within a record the unpacked size is at + 4 and the offset
    // at + 12, which explains the sums in the patched cases.
    const std::string v1 = Version1Archive({{9, 3, "xyz"}, {0, 3, "ab"}});
    struct Case {
        const char* what;
        std::string bytes;
        int index;
    };
    // Each case breaks one rule and must end in FE_READ. In the chunk case the value is stored low
    // byte first: FF FF becomes the length 65535 and 09 stays the method.
    const Case cases[] = {
        {"index past the table", v2, 5},
        {"negative index", v2, -1},
        {"start after end", patched(v2, 16, 100), 0},
        {"end past the file", patched(v2, 20, 5000), 0},
        {"chunk longer than its entry", patched(v2, 24, 0x0009FFFF), 0},
        {"cut file", cutChunk, 0},
        {"version 1: entry past the table", v1, 7},
        {"version 1: offset past the file", patched(v1, 20 + 12, 9999), 0},
        {"version 1: stored entry longer than its bytes", patched(v1, 20 + 4, 10), 0},
        {"version 1: huge unpacked size", patched(v1, 20 + 16 + 4, 0x7FFFFFFF), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalOf(c.bytes, c.index), FE_READ) << c.what;
}

TEST(Wave, FormatAndDataAcrossOtherChunks)
{
    const std::string samples = "\x80\x90\xA0\xB0";
    // The LIST chunk stands between format and data, so the parser has to step over chunks it does
    // not use.
    const std::string withList = Riff(Chunk("fmt ", PcmFormat()) + Chunk("LIST", "INFOabcd") + Chunk("data", samples));
    qfCWave wave(withList.data(), withList.size());
    ASSERT_NE(wave.GetFormat(), nullptr);
    EXPECT_EQ(wave.GetFormat()->nSamplesPerSec, 8000u);
    EXPECT_EQ(wave.GetFormat()->cbSize, 0);
    ASSERT_NE(wave.GetData(), nullptr);
    EXPECT_EQ(wave.GetDataSize(), 4u);
    EXPECT_EQ(memcmp(wave.GetData(), samples.data(), 4), 0);
}

TEST(Wave, ShortOrDamagedFilesHaveNoFormatOrNoData)
{
    const std::string format = Chunk("fmt ", PcmFormat());
    struct Case {
        const char* what;
        std::string bytes;
        bool format, data;
    };
    // Format and data are judged separately: damage after a good format chunk leaves the format
    // usable. In the last case a step of 8 header bytes plus 0xFFFFFFF8 is 0 in 32 bits, so an
    // unchecked walk would stay on the same chunk for ever.
    const Case cases[] = {
        {"short file", Riff("fmt "), false, false},
        {"format larger than the file", Riff(Chunk("fmt ", PcmFormat(), 400)), false, false},
        {"format smaller than PCM", Riff(Chunk("fmt ", "abcd")), false, false},
        {"data larger than the file", Riff(format + Chunk("data", "abcd", 5000)), true, false},
        {"no data chunk", Riff(format + Chunk("LIST", "abcd")), true, false},
        {"chunk size that wraps", Riff(format + Chunk("LIST", "abcd", 0xFFFFFFF8u) + Chunk("data", "ab")), true, false},
    };
    for (const Case& c : cases) {
        qfCWave wave(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(wave.GetFormat() != nullptr, c.format) << c.what;
        EXPECT_EQ(wave.GetData() != nullptr, c.data) << c.what;
    }
}

TEST(Blend, PixelArithmetic)
{
    // The weight runs from 0 to 16, and r, g and bl are the channel masks of the pixel format.
    struct Case {
        DWORD a, b;
        int weight;
        DWORD r, g, bl;
        DWORD out;
    };
    // Half of 0xFF is 127.5 and is cut to 0x7F. In 5-6-5 a full channel of 31 becomes 15, so red
    // gives 0x7800 and blue 0x000F, together 0x780F.
    const Case cases[] = {
        {0x00FF8040, 0x00000000, 0, 0xFF0000, 0xFF00, 0xFF, 0x00FF8040},   // weight 0 copies A
        {0x00FF8040, 0x00102030, 16, 0xFF0000, 0xFF00, 0xFF, 0x00102030},  // weight 16 copies B
        {0x00FF0000, 0x0000FF00, 8, 0xFF0000, 0xFF00, 0xFF, 0x007F7F00},
        {0xFFFFFFFF, 0xFFFFFFFF, 8, 0xFF0000, 0xFF00, 0xFF, 0x00FFFFFF},   // bits outside the masks drop
        {0xF800, 0x001F, 8, 0xF800, 0x07E0, 0x001F, 0x780F},                // 5-6-5
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendMaskedPixel(c.a, c.b, c.weight, c.r, c.g, c.bl), c.out) << std::hex << c.a << "/" << c.b;
    EXPECT_EQ(BlendChannel(200, 100, 0), 200);
    EXPECT_EQ(BlendChannel(200, 100, 16), 100);
    // (200 * 12 + 100 * 4) / 16 = 2800 / 16 = 175.
    EXPECT_EQ(BlendChannel(200, 100, 4), 175);
}

TEST(Blend, InterlacedRows)
{
    std::vector<int> written;
    for (int row = 0; row < 12; ++row)
        if (IsBlendRowWritten(row, 5, true))
            written.push_back(row);
    // With interlacing, weight 5 writes every fourth row, starting at row 3. Weight 16, or
    // interlacing switched off, writes all rows.
    EXPECT_EQ(written, (std::vector<int>{3, 7, 11}));
    for (int row = 0; row < 8; ++row) {
        EXPECT_TRUE(IsBlendRowWritten(row, 16, true));
        EXPECT_TRUE(IsBlendRowWritten(row, 5, false));
    }
    EXPECT_TRUE(IsBlendRowWritten(0, 4, true));   // phase 0 on the first row
}

TEST(DirectDrawRecovery, BusyLostAndStillDrawingSurfaces)
{
    struct Case {
        const char* what;
        std::vector<HRESULT> results;   // what the call answers, attempt by attempt (the last repeats)
        bool forDC;
        HRESULT returned;               // or 1: throws qfCDirectDrawError 7
        int attempts, restores;
    };
    // Busy returns at once, while still drawing and lost are tried again up to DD_MAX_ATTEMPTS, so
    // neither can hang the program. Only lost calls the restore step, once per failed attempt. A
    // missing DC is handed back to callers that asked for one and is an error for others.
    const Case cases[] = {
        {"done", {DD_OK}, false, DD_OK, 1, 0},
        {"busy: skipped without an error", {DDERR_SURFACEBUSY}, false, DDERR_SURFACEBUSY, 1, 0},
        {"still drawing, then done", {DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING, DD_OK}, false, DD_OK, 3, 0},
        {"lost: restored, then done", {DDERR_SURFACELOST, DD_OK}, false, DD_OK, 2, 1},
        {"no DC", {DDERR_CANTCREATEDC}, true, DDERR_CANTCREATEDC, 1, 0},
        {"no DC outside GetDC", {DDERR_CANTCREATEDC}, false, 1, 1, 0},
        {"any other failure", {DDERR_INVALIDRECT}, false, 1, 1, 0},
        {"still drawing for ever", {DDERR_WASSTILLDRAWING}, false, 1, DD_MAX_ATTEMPTS, 0},
        {"lost for ever", {DDERR_SURFACELOST}, false, 1, DD_MAX_ATTEMPTS, DD_MAX_ATTEMPTS},
    };
    for (const Case& c : cases) {
        int attempts = 0, restores = 0;
        HRESULT returned = 0;
        auto error = ThrownError([&] {
            returned = CallWithRecovery(
                [&] { return c.results[std::min<size_t>(attempts++, c.results.size() - 1)]; }, [&] { ++restores; },
                c.forDC);
        });
        // 1 can serve as the mark for a throw because DD_OK is 0 and the DDERR codes are negative.
        if (c.returned == 1) {
            EXPECT_TRUE(IsErrorOf<qfCDirectDrawError>(error, 7)) << c.what;
        } else {
            EXPECT_EQ(error, nullptr) << c.what;
            EXPECT_EQ(returned, c.returned) << c.what;
        }
        EXPECT_EQ(attempts, c.attempts) << c.what;
        EXPECT_EQ(restores, c.restores) << c.what;
    }
}

TEST(Music, MidiNames)
{
    // The extension is matched without regard to case and needs a name in front of it, so ".mid"
    // alone fails.
    EXPECT_TRUE(IsMidiFileName("bgm01.mid"));
    EXPECT_TRUE(IsMidiFileName("BGM01.MID"));
    EXPECT_FALSE(IsMidiFileName(".mid"));
    EXPECT_FALSE(IsMidiFileName("anthem.wav"));
    EXPECT_FALSE(IsMidiFileName("mid"));
}
