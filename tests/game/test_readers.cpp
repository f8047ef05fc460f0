// Line reading, the memory file and data paths.
#include "byte_buffer.h"
#include "error.h"
#include "game.h"
#include "memory_file.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

std::vector<std::string> Lines(const std::string& bytes, int capacity = 1024)
{
    ByteBuffer buffer;
    buffer.LoadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::vector<std::string> lines;
    std::vector<char> out(static_cast<size_t>(capacity));
    while (!buffer.AtEnd()) {
        int stored = buffer.ReadLine(out.data(), capacity);
        EXPECT_EQ(stored, static_cast<int>(strlen(out.data())) + 1);
        lines.push_back(out.data());
    }
    return lines;
}

using L = std::vector<std::string>;

} // namespace

TEST(ByteBufferTest, LineEnds)
{
    struct Case { std::string bytes; L lines; } cases[] = {
        {std::string("a\r\nb"), L{"a", "b"}},
        {std::string("a\nb\n"), L{"a", "b"}},
        {std::string("a\0b", 3), L{"a", "b"}},
        {std::string("a\rb\n"), L{"a\rb"}},
        {std::string(""), L{}},
        {std::string("\n\nx"), L{"", "", "x"}},
        {std::string("ソ\r\n表"), L{"ソ", "表"}},
        // a lead byte whose trail byte is LF keeps them together
        {std::string("\x82\n" "a\nb"), L{"\x82\n" "a", "b"}},
        // a lead byte as the last byte of the file is copied as a single byte
        {std::string("a\n\x82"), L{"a", "\x82"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(ByteBufferTest, OverLongLinesAreCutOnACharacterBoundary)
{
    std::string line(2000, 'x');
    L lines = Lines(line + "\nnext", 1024);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(1023, 'x'));
    EXPECT_EQ(lines[1], "next");
    // Six bytes of buffer hold "ab" and one double-byte character; the next one would split.
    EXPECT_EQ(Lines("ab戦車隊\nz", 6), (L{"ab戦", "z"}));
    // After a character that did not fit, later single bytes are not appended to the cut line.
    EXPECT_EQ(Lines("ab戦車xy\nz", 6), (L{"ab戦", "z"}));
}

TEST(ByteBufferTest, LoadFileReadsTheWholeFile)
{
    TempDir dir;
    dir.Write("land.dat", "one\r\ntwo");
    ByteBuffer buffer;
    buffer.LoadFile(dir.File("land.dat").c_str());
    EXPECT_EQ(buffer.size, 8);
    char out[16];
    buffer.ReadLine(out, sizeof out);
    EXPECT_STREQ(out, "one");
    try {
        buffer.LoadFile(dir.File("none.dat").c_str());
        ADD_FAILURE() << "no error for a missing file";
    } catch (qfCError* error) {
        std::unique_ptr<qfCError> owned(error);
        EXPECT_EQ(error->GetCode(), FE_OPEN);
    }
}

TEST(MemoryFile, ReadsSeeksAndFailsAtItsEnd)
{
    const char image[] = "0123456789";
    VRHCMemoryFile file(image, 10);
    char out[4] = {};
    EXPECT_EQ(file.Read(out, 3), 3u);
    EXPECT_STREQ(out, "012");
    EXPECT_EQ(file.Seek(5, 0), 5);
    EXPECT_EQ(file.Seek(2, 1), 2);   // returns the offset, not the position
    EXPECT_EQ(file.GetPosition(), 7u);
    EXPECT_EQ(file.Seek(0, 2), 0);
    EXPECT_EQ(file.GetPosition(), 7u);   // origin 2 changes nothing
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.GetSize(), 10u);
    try {
        file.Read(out, 4);
        ADD_FAILURE() << "read past the end succeeded";
    } catch (qfCError* error) {
        std::unique_ptr<qfCError> owned(error);
        EXPECT_EQ(error->GetCode(), FE_READ);
    }
    file.Seek(-100, 1);   // a position before the start cannot read either
    EXPECT_THROW(
        {
            try {
                file.Read(out, 1);
            } catch (qfCError* error) {
                delete error;
                throw 1;
            }
        },
        int);
}

TEST(DataPath, EveryKind)
{
    std::string folder;
    theApp.GetModuleDirectory(folder);
    const char* expected[] = {"",       "",      "bmp\\", "unit\\",  "wave\\", "mslot\\",  "mail\\", "map\\",
                              "cv\\",   "NetSave\\", "munit\\", "bgm\\", "rule\\", "product\\", "", ""};
    int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        std::string out = "junk";
        VRHCGame::BuildDataPath(out, "bg.bmp", kinds[i]);
        EXPECT_EQ(out, folder + expected[i] + "bg.bmp") << kinds[i];
    }
    std::string out;
    EXPECT_EQ(BuildDataPathIn("C:\\game", out, "save\\autosave", DF_ROOT), "C:\\game\\save\\autosave");
    EXPECT_EQ(BuildDataPathIn("", out, "*.slt", DF_MSLOT), "\\mslot\\*.slt");
}
