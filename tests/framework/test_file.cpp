// qfCFile modes, reads past the end, closing, FileExists.
#include "error.h"
#include "file.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs action and returns the code and caption of the qfCFileError it throws (code -100 when none).
template <typename Action>
std::pair<int, std::string> CatchFileError(Action action)
{
    // Errors are thrown as pointers, so the handler must take ownership. The returned pair holds
    // its own string, built before owned deletes the error. A wrong error class is reported
    // without stopping the test.
    try {
        action();
    } catch (qfCError* error) {
        std::unique_ptr<qfCError> owned(error);
        EXPECT_NE(dynamic_cast<qfCFileError*>(error), nullptr);
        return {error->GetCode(), error->GetCaption()};
    }
    return {-100, ""};
}

} // namespace

// The inner braces matter: each file object is destroyed, and so closed, before the contents are
// read back through dir.
TEST(File, ModesAgainstMissingAndExistingFiles)
{
    TempDir dir;
    std::string missing = dir.File("missing.dat");
    auto refused = CatchFileError([&] { qfCFile file(missing.c_str(), FM_READ); });
    EXPECT_EQ(refused.first, FE_OPEN);
    EXPECT_EQ(refused.second, missing);
    // The refused open must not have created the file as a side effect.
    EXPECT_FALSE(FileExists(missing.c_str()));

    // Mode 2 creates a missing file; mode 1 empties an existing one.
    { qfCFile file(missing.c_str(), FM_WRITE); file.Write("abcdef", 6); }
    EXPECT_EQ(dir.Read("missing.dat"), "abcdef");
    { qfCFile file(missing.c_str(), FM_WRITE); file.Write("XY", 2); }
    EXPECT_EQ(dir.Read("missing.dat"), "XYcdef");   // starts at the beginning, keeps the rest
    { qfCFile file(missing.c_str(), FM_READ_WRITE); file.Seek(0, 2); file.Write("!", 1); }
    // Origin 2 counts from the end, so the mark lands after the six bytes already there.
    EXPECT_EQ(dir.Read("missing.dat"), "XYcdef!");
    { qfCFile file(missing.c_str(), FM_CREATE); file.Write("z", 1); }
    EXPECT_EQ(dir.Read("missing.dat"), "z");

    // An unknown mode reads like mode 0.
    qfCFile reader(missing.c_str(), 7);
    char byte = 0;
    EXPECT_EQ(reader.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'z');
}

TEST(File, ReadPastEndKeepsTheRestOfTheBuffer)
{
    TempDir dir;
    dir.Write("short.dat", "abc");
    qfCFile file(dir.File("short.dat").c_str(), FM_READ);
    char buffer[8] = {'1', '2', '3', '4', '5', '6', '7', '\0'};
    // Seven bytes are asked for and three exist. Only indices 0 to 2 change, so "4567" and the
    // terminator stay.
    EXPECT_EQ(file.Read(buffer, 7), 3u);
    EXPECT_STREQ(buffer, "abc4567");
    EXPECT_EQ(file.GetSize(), 3u);
    // Seek returns the new position. Origin 0 counts from the start, 1 from the current position
    // and 2 from the end: 1, then 1 + 1 = 2, then 3 + 0 = 3.
    EXPECT_EQ(file.Seek(1, 0), 1);
    EXPECT_EQ(file.Seek(1, 1), 2);
    EXPECT_EQ(file.Seek(0, 2), 3);
    // Read may return fewer bytes than asked, while ReadExactly turns the same shortage, 3 of 4,
    // into an error.
    auto shortRead = CatchFileError([&] { file.Seek(0, 0); char four[4]; ReadExactly(file, four, 4); });
    EXPECT_EQ(shortRead.first, FE_READ);
}

TEST(File, CloseTwiceAndWritingToAReadOnlyFile)
{
    TempDir dir;
    dir.Write("a.dat", "a");
    qfCFile file(dir.File("a.dat").c_str(), FM_READ);
    EXPECT_EQ(file.Close(), 1);
    // A second Close is harmless and reports 0 because nothing was open.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_FALSE(file.IsOpen());

    qfCFile reader(dir.File("a.dat").c_str(), FM_READ);
    auto failed = CatchFileError([&] { reader.Write("b", 1); });
    EXPECT_EQ(failed.first, FE_WRITE);
    auto badSeek = CatchFileError([&] { reader.Seek(-10, 0); });
    EXPECT_EQ(badSeek.first, FE_SEEK);
    EXPECT_FALSE(reader.IsOpen());   // a failed seek closes the file
}

TEST(File, FileExistsIsFalseForDirectories)
{
    TempDir dir;
    std::string folder = dir.Path();
    // Drops the separator at the end of the path, so that the bare folder name is tested.
    folder.pop_back();
    EXPECT_FALSE(FileExists(folder.c_str()));
    dir.Write("here.txt", "x");
    EXPECT_TRUE(FileExists(dir.File("here.txt").c_str()));
    // A pattern counts as existing when some file matches it, so a true result does not prove that
    // the name itself can be opened.
    EXPECT_TRUE(FileExists(dir.File("*.txt").c_str()));
}
