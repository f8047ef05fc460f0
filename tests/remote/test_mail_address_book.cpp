// The address book adrinfo.dat: its entries, and the incoming-mail password that lives in the
// credential store and never in a file of the program folder.
#include "data_path.h"
#include "fixture_game.h"
#include "mail_address_book.h"
#include "mail_dialog_support.h"
#include "mail_test_support.h"
#include "mail_turn_files.h"
#include "temp_dir.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Whether any file under folder (its subfolders included) holds the bytes.
bool FolderHolds(const std::string& folder, const std::string& bytes)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool holds = false;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            holds = holds || FolderHolds(path + "\\", bytes);
            continue;
        }
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        std::string content(GetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
        CloseHandle(file);
        holds = holds || content.find(bytes) != std::string::npos;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return holds;
}

class MailAddressBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareMailFolders(dir);
        // A server of this run's own, so that parallel runs in one prefix never share a stored password.
        snprintf(server, sizeof server, "pop%lu.example.test", GetCurrentProcessId());
    }
    void TearDown() override
    {
        ForgetMailAccountPassword(server, "alice");
        OverrideProgramFolder("");
    }
    std::vector<MailAddressEntry> Book(const char* password)
    {
        return {MailEntry("私", "me@example.test"), MailEntry(server, "smtp.example.test"), MailEntry("alice", password),
                MailEntry("相手", "you@example.test")};
    }
    std::vector<MailAddressEntry> Load()
    {
        std::vector<MailAddressEntry> book;
        fx.game.LoadMailAddressBook(book);
        return book;
    }

    TempDir dir;
    FixtureGame fx;
    char server[41] = {};
};

TEST_F(MailAddressBookTest, EntriesAreReadWholeAndWrittenInOrder)
{
    EXPECT_TRUE(Load().empty());   // no file: an empty book

    // 170 bytes: two whole entries, the trailing 6 bytes are ignored
    std::string bytes(170, '\0');
    memcpy(&bytes[0], "名前", strlen("名前"));
    memcpy(&bytes[82 + 41], "b@example.test", 14);
    dir.Write("mslot\\adrinfo.dat", bytes);
    std::vector<MailAddressEntry> book = Load();
    ASSERT_EQ(book.size(), 2u);
    EXPECT_STREQ(book[0].first, "名前");
    EXPECT_STREQ(book[1].second, "b@example.test");

    // a 40-character name is kept whole, followed by its NUL
    std::string forty(40, 'n');
    std::vector<MailAddressEntry> saved = Book("");
    saved[3] = MailEntry(forty.c_str(), "you@example.test");
    fx.game.SaveMailAddressBook(saved);
    std::string file = dir.Read("mslot\\adrinfo.dat");
    ASSERT_EQ(file.size(), 4 * sizeof(MailAddressEntry));
    EXPECT_EQ(file.substr(3 * 82, 41), forty + '\0');
    EXPECT_EQ(file.substr(82, 41).c_str(), std::string(server));
}

TEST_F(MailAddressBookTest, ThePasswordIsKeptInTheCredentialStoreNotInAFile)
{
    fx.game.SaveMailAddressBook(Book("pw-Zq81x"));
    std::string file = dir.Read("mslot\\adrinfo.dat");
    ASSERT_EQ(file.size(), 4 * sizeof(MailAddressEntry));
    EXPECT_EQ(file.substr(2 * 82 + 41, 41), std::string(41, '\0'));
    EXPECT_TRUE(FolderHolds(dir.Path(), "you@example.test"));
    EXPECT_FALSE(FolderHolds(dir.Path(), "pw-Zq81x"));

    std::vector<MailAddressEntry> book = Load();
    ASSERT_EQ(book.size(), 4u);
    EXPECT_STREQ(book[2].second, "pw-Zq81x");
    // another account of the same server has no password
    fx.game.SaveMailAddressBook({Book("")[0], Book("")[1], MailEntry("bob", "")});
    EXPECT_STREQ(Load()[2].second, "");
}

TEST_F(MailAddressBookTest, APasswordLeftInAnOlderFileMovesToTheStore)
{
    std::vector<MailAddressEntry> old = Book("old-pw-55");
    dir.Write("mslot\\adrinfo.dat", std::string(reinterpret_cast<const char*>(old.data()), old.size() * 82));
    std::vector<MailAddressEntry> book = Load();
    EXPECT_STREQ(book[2].second, "old-pw-55");
    fx.game.SaveMailAddressBook(book);
    EXPECT_FALSE(FolderHolds(dir.Path(), "old-pw-55"));
    EXPECT_STREQ(Load()[2].second, "old-pw-55");
}

} // namespace
