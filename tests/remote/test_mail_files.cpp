// Mail-file helpers: checksum trailers, the interrupted-match file, the password check value, and the
// lobby question.
#include "game.h"
#include "mail_files.h"
#include "message_box.h"
#include "net_session.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

class MailFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript::Begin(IDOK);
        // The game's own file paths now lead into the temporary folder, so the reset of the
        // interrupted match touches no real file.
        OverrideProgramFolder(dir.Path());
    }
    void TearDown() override
    {
        OverrideProgramFolder("");
        MessageBoxScript::End();
    }

    TempDir dir;
    std::unique_ptr<VRHCGame> game = std::make_unique<VRHCGame>();
};

} // namespace

TEST_F(MailFilesTest, TheTrailerHoldsTheSumsOfEverythingBeforeIt)
{
    std::string body = "VARNHOLD2DXMSD01 some match data";
    dir.Write("data0.slt", body);
    // Without a trailer the last 12 bytes, "e match data", are taken for the sums and do not fit.
    EXPECT_FALSE(VerifyFileChecksum(dir.File("data0.slt").c_str()));
    game->AppendFileChecksum(dir.File("data0.slt").c_str());
    std::string stored = dir.Read("data0.slt");
    ASSERT_EQ(stored.size(), body.size() + 12);
    FileChecksumRecord expected = ComputeChecksumRecord(body.data(), static_cast<uint32_t>(body.size()));
    EXPECT_EQ(memcmp(stored.data() + body.size(), &expected, 12), 0);
    EXPECT_TRUE(VerifyFileChecksum(dir.File("data0.slt").c_str()));

    // One bit of the body changes, 'N' to 'O', while the trailer keeps the old sums.
    stored[3] ^= 1;
    dir.Write("data0.slt", stored);
    EXPECT_FALSE(VerifyFileChecksum(dir.File("data0.slt").c_str()));
}

TEST_F(MailFilesTest, ShortAndMissingFiles)
{
    // Twelve zero bytes are an empty body with its trailer: the sums of nothing are zero. Eleven
    // bytes cannot hold a trailer at all.
    dir.Write("twelve", std::string(12, '\0'));
    dir.Write("eleven", std::string(11, '\0'));
    EXPECT_TRUE(VerifyFileChecksum(dir.File("twelve").c_str()));
    EXPECT_FALSE(VerifyFileChecksum(dir.File("eleven").c_str()));
    EXPECT_FALSE(VerifyFileChecksum(dir.File("missing").c_str()));

    // A file that cannot be read: the error is shown and the record keeps what it held.
    FileChecksumRecord record = {1, 2, 3};
    game->ComputeFileChecksum(dir.File("missing").c_str(), record);
    // The plus passes the value itself, so the check does not bind a reference to the record's
    // field.
    EXPECT_EQ(+record.byteSum, 1);
    EXPECT_EQ(+record.dwordSum, 3);
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
    game->AppendFileChecksum(dir.File("missing").c_str());
    // Taken still counts the earlier box, so two means that the append showed exactly one of its
    // own.
    EXPECT_EQ(MessageBoxScript::Taken().size(), 2u);
    EXPECT_FALSE(VerifyFileChecksum(dir.File("missing").c_str()));
}

TEST_F(MailFilesTest, TheEmptyInterruptedMatchFile)
{
    std::string path;
    EXPECT_EQ(VRHCGame::BuildInterruptedMatchPath(path), dir.Path() + "vrhmm.dms");
    // Something other than zeros stands in the file first, so the reset has to replace it and fill
    // the full 51200 bytes.
    dir.Write("vrhmm.dms", "a parked match");
    game->ResetInterruptedMatchFile();
    EXPECT_EQ(dir.Read("vrhmm.dms"), std::string(51200, '\0'));
    // Its all-zero form carries a valid trailer (the sums of zeros are zero).
    EXPECT_TRUE(VerifyFileChecksum(path.c_str()));
}

TEST(MailPasswordTest, CheckValuesAreStableAndTellNumbersApart)
{
    EXPECT_EQ(ScrambleMailPassword(123456), ScrambleMailPassword(123456));
    std::set<int32_t> values;
    for (int32_t number = 0; number < 20000; ++number)
        values.insert(ScrambleMailPassword(number));
    // Of 20000 numbers at most 10 may be lost to collisions. With many more, a wrong password
    // would too often pass as the right one.
    EXPECT_GE(values.size(), 19990u);   // a one-way scramble may collide, but rarely
    EXPECT_NE(ScrambleMailPassword(1), 1);
    EXPECT_NE(ScrambleMailPassword(0), 0);
}

TEST(NetSessionTest, AProgramNotStartedByALobbyIsNotLobbyLaunched)
{
    EXPECT_FALSE(VRHCNetSession::IsLobbyLaunched());
}
