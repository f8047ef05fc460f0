// The mail settings, address input, mail server and automatic-send dialogs, run modally and answered
// by clicks, with the address book on disk and the send going to scripted servers on loopback.
#include "data_path.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "mail_address_book.h"
#include "mail_dialog_support.h"
#include "mail_dialogs.h"
#include "mail_test_support.h"
#include "message_box.h"
#include "resource.h"
#include "temp_dir.h"
#include <winsock2.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// A mail server on loopback that answers one connection from its script: the greeting, then one reply
// per command line (after DATA, one reply for the whole message). It keeps the lines it read.
class ScriptedServer {
public:
    // Everything Serve needs is ready before its thread starts, and the port is known when the
    // constructor returns, so a test can hand it straight to a dialog.
    explicit ScriptedServer(std::vector<std::string> replies) : replies(std::move(replies))
    {
        // Winsock counts its startups, so the servers of one test can overlap as long as each is
        // matched by its own WSACleanup in the destructor.
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address was zeroed, so the port asked for is 0 and the system picks a free one;
        // several servers can then listen at once without agreeing on numbers.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int size = sizeof address;
        // Reads back the port that bind picked. It comes in network byte order, hence the ntohs
        // below.
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        // Listening starts before the thread does: a client that connects before Serve reaches
        // accept waits in the queue and is not turned away.
        listen(listener, 1);
        worker = std::thread([this] { Serve(); });
    }
    // The join has to come before the members go, because Serve still uses the replies and the
    // lines, and destroying a std::thread that was not joined ends the program.
    ~ScriptedServer()
    {
        closesocket(listener);
        worker.join();
        WSACleanup();
    }
    int port = 0;
    // The worker stores a line before it sends the reply to it, so a client that has received the
    // reply knows its command is in here.
    std::vector<std::string> lines;

private:
    // Plays the script on the worker thread. Reply 0 is sent unasked; each later reply first waits
    // for one complete command, so the number of lines kept is one less than the number of replies
    // sent.
    void Serve()
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listener, &set);
        // A server that no client contacts gives up after 20 seconds, so the join in the
        // destructor cannot wait on it forever.
        timeval limit{20, 0};
        // Winsock ignores the first argument. A timeout gives 0 and an error a negative value;
        // both end the worker without a client.
        if (select(0, &set, nullptr, nullptr, &limit) <= 0)
            return;
        SOCKET client = accept(listener, nullptr, nullptr);
        std::string pending;
        bool inData = false;
        for (size_t next = 0; next < replies.size(); ++next) {
            if (next > 0) {   // the greeting needs no command
                size_t end;
                // One recv may bring half a command or several, so bytes collect in pending until
                // the terminator is there. For "QUIT\r\nX" the end is 4: the line is "QUIT", 6
                // bytes are erased and "X" stays for the next round.
                while ((end = pending.find(inData ? "\r\n.\r\n" : "\r\n")) == std::string::npos) {
                    char buffer[4096];
                    int got = recv(client, buffer, sizeof buffer, 0);
                    // The client closed the connection or it failed: the rest of the script is
                    // dropped, and the lines read so far remain.
                    if (got <= 0) {
                        closesocket(client);
                        return;
                    }
                    pending.append(buffer, got);
                }
                std::string line = pending.substr(0, end);
                pending.erase(0, end + (inData ? 5 : 2));
                // The whole message counts as one entry under a fixed name, so the positions in
                // lines still match the replies one to one.
                lines.push_back(inData ? "<message>" : line);
                // Only the command right after DATA is read as a message. The test of the old
                // inData switches the mode off again, even if the message text were itself "DATA".
                inData = !inData && line == "DATA";
            }
            send(client, replies[next].data(), static_cast<int>(replies[next].size()), 0);
        }
        char rest[256];
        // Reads on until the client closes. Closing with unread bytes could reset the connection
        // and lose the last reply; commands after the script's end get no reply and are not kept.
        while (recv(client, rest, sizeof rest, 0) > 0) {
        }
        closesocket(client);
    }

    std::vector<std::string> replies;
    SOCKET listener;
    std::thread worker;
};

class MailDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareMailFolders(dir);
        snprintf(server, sizeof server, "127.0.0.%lu", GetCurrentProcessId() % 200 + 1);
        MessageBoxScript::Begin(IDOK);
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        // Deleting the temporary folder would not remove this entry, so it is taken out by the
        // same server and account it was stored under.
        ForgetMailAccountPassword(server, "alice");
        OverrideProgramFolder("");
    }
    // Reads the book afresh from disk, so a check on it sees what was saved and not what a dialog
    // still holds.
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

} // namespace

// OK tests the four texts in order; an empty one, or one with a line break, is refused with its message.
TEST_F(MailDialogTest, TheServerDialogRefusesAMissingOrBrokenText)
{
    struct Case {
        const char* texts[4];
        const char* message;   // nullptr: accepted
    } cases[] = {
        {{"", "smtp", "alice", "pw"}, "[受信ﾒｰﾙｻｰﾊﾞｰ]を入力してください。"},
        {{"pop", "   ", "alice", "pw"}, "[送信ﾒｰﾙｻｰﾊﾞｰ]を入力してください。"},
        {{"pop", "smtp", "al\r\nRCPT", "pw"}, "[受信ﾒｰﾙｱｶｳﾝﾄ]を入力してください。"},
        {{"pop", "smtp", "alice", ""}, "[受信ﾒｰﾙﾊﾟｽﾜｰﾄﾞ]を入力してください。"},
        {{"pop", "smtp", "alice", "p\nw"}, "[受信ﾒｰﾙﾊﾟｽﾜｰﾄﾞ]を入力してください。"},
        {{"pop.example  ", "smtp", "alice", "pw"}, nullptr},
    };
    // In the order of Case::texts: incoming server, outgoing server, account, password. This
    // dialog uses the IDC_MAIL_NAME control for the incoming server.
    const int edits[4] = {IDC_MAIL_NAME, IDC_MAIL_SMTP_SERVER, IDC_MAIL_ACCOUNT, IDC_MAIL_PASSWORD};
    for (const Case& c : cases) {
        bool openAfterOk = false;
        // ShowModal does not return until the dialog closes, so the driver that answers it has to
        // be in place first.
        DialogDriver driver("ﾒｰﾙｻｰﾊﾞｰ情報", [&](HWND dialog) {
            for (int i = 0; i < 4; ++i)
                SetDlgItemTextA(dialog, edits[i], c.texts[i]);
            Press(dialog, IDOK);
            // Looked at before the cancel: a refusal must leave the dialog open for correction,
            // and an accepted OK must close it.
            openAfterOk = IsWindow(dialog) && IsWindowVisible(dialog);
            if (openAfterOk)
                Press(dialog, IDCANCEL);
        });
        VRHCMailServerDialog dialog(nullptr, "", "", "", "");
        dialog.ShowModal();
        // If the dialog was never found, nothing was typed or pressed and the checks below would
        // say nothing about it.
        ASSERT_TRUE(driver.FoundDialog());
        std::vector<std::string> boxes = TakeBoxTexts();
        if (c.message) {
            EXPECT_TRUE(openAfterOk) << c.message;
            EXPECT_EQ(dialog.GetResult(), 0);
            EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        } else {
            EXPECT_EQ(dialog.GetResult(), 1);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dialog.texts[0], "pop.example");   // trailing blanks trimmed
        }
    }
}

// Each refused row breaks one text only, so its message names the field at fault. In the third row
// the ">" would close the address of a mail command and the line break would begin a second RCPT
// TO.
TEST_F(MailDialogTest, TheAddressInputRefusesAnAddressThatCouldChangeTheMail)
{
    struct Case {
        const char* name;
        const char* address;
        const char* message;
    } cases[] = {
        {"", "a@b.test", "[名前]を入力してください。"},
        {"相手", "", "[メールアドレス]を入力してください。"},
        {"相手", "a@b.test>\r\nRCPT TO:<c@d.test", "[メールアドレス]を入力してください。"},
        {"相手", "a b@c.test", "[メールアドレス]を入力してください。"},
        {"相手", "あ@b.test", "[メールアドレス]を入力してください。"},
        {"相手  ", "a@b.test  ", nullptr},
    };
    for (const Case& c : cases) {
        DialogDriver driver("ﾒｰﾙｱﾄﾞﾚｽ入力", [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_MAIL_NAME, c.name);
            SetDlgItemTextA(dialog, IDC_MAIL_OWN_ADDRESS, c.address);
            Press(dialog, IDOK);
            // A refused input is still open here and needs the cancel, otherwise ShowModal would
            // not return.
            if (IsWindow(dialog) && IsWindowVisible(dialog))
                Press(dialog, IDCANCEL);
        });
        VRHCMailAddressInputDialog dialog(nullptr, "", "");
        dialog.ShowModal();
        ASSERT_TRUE(driver.FoundDialog());
        std::vector<std::string> boxes = TakeBoxTexts();
        if (c.message) {
            EXPECT_EQ(dialog.GetResult(), 0) << c.address;
            EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.address;
        } else {
            EXPECT_EQ(dialog.GetResult(), 1);
            // The last row was typed with two trailing blanks in both fields; the dialog hands
            // them back trimmed.
            EXPECT_EQ(dialog.name, "相手");
            EXPECT_EQ(dialog.address, "a@b.test");
        }
    }
}

// The settings show the book, add a row through the input dialog, delete one after the question, take
// the servers from the server dialog, and save the whole book when they close.
TEST_F(MailDialogTest, TheSettingsEditTheBookAndSaveItWhenClosed)
{
    // The first three rows are fixed: own name and address, the two servers, then account and
    // password. Recipients start at row 3, so these five rows show as two in the list.
    fx.game.SaveMailAddressBook({MailEntry("私", "me@example.test"), MailEntry(server, "smtp.example.test"),
                                 MailEntry("alice", "old-pw"), MailEntry("甲", "ko@example.test"), MailEntry("乙", "otsu@example.test")});
    std::string shownName;
    int rowsAtStart = 0;
    // Starts as the opposite of what is expected, as the name and the row count do, so a driver
    // that never ran cannot pass the checks.
    bool editEnabledAtStart = true;
    DialogDriver driver("ﾒｰﾙ送信設定", [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_MAIL_LIST);
        shownName = DialogItemText(dialog, IDC_MAIL_NAME);
        rowsAtStart = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        editEnabledAtStart = IsWindowEnabled(GetDlgItem(dialog, IDC_MAIL_EDIT));
        {
            // The inner dialog runs modally inside the click that opens it, so its own driver must
            // exist before the click; the block limits it to that one dialog.
            DialogDriver input("ﾒｰﾙｱﾄﾞﾚｽ入力", [](HWND inner) {
                SetDlgItemTextA(inner, IDC_MAIL_NAME, "丙");
                SetDlgItemTextA(inner, IDC_MAIL_OWN_ADDRESS, "hei@example.test");
                Press(inner, IDOK);
            });
            ClickDialogButton(dialog, IDC_MAIL_ADD);
        }
        {
            // Only two of the four texts are replaced. The incoming server and the account keep
            // what the dialog was opened with, which is why book[1].first is still the old server.
            DialogDriver servers("ﾒｰﾙｻｰﾊﾞｰ情報", [this](HWND inner) {
                SetDlgItemTextA(inner, IDC_MAIL_SMTP_SERVER, "smtp2.example.test");
                SetDlgItemTextA(inner, IDC_MAIL_PASSWORD, "new-pw-7");
                Press(inner, IDOK);
            });
            ClickDialogButton(dialog, IDC_MAIL_SERVER_BUTTON);
        }
        PumpMessages(100);
        // Select the first row ("甲") and delete it; the question is answered yes.
        LVITEMA item{};
        // The list view changes only the state bits named in the mask; with an empty mask the
        // selection would not change.
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        // The question appears while the button press is being handled, so the answer is queued
        // first. The script was begun with IDOK, which is not a yes.
        MessageBoxScript::PushAnswer(IDYES);
        Press(dialog, IDC_MAIL_REMOVE);
        Press(dialog, IDOK);
    });
    VRHCMailAddressDialog dialog(nullptr, fx.game);
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(shownName, "私");
    EXPECT_EQ(rowsAtStart, 2);
    EXPECT_FALSE(editEnabledAtStart);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"甲 : ko@example.test\n削除します。よろしいですか？"});

    std::vector<MailAddressEntry> book = Load();
    // Five rows before, one added and one deleted: the three fixed rows, then 乙 and 丙.
    ASSERT_EQ(book.size(), 5u);
    EXPECT_STREQ(book[1].first, server);
    EXPECT_STREQ(book[1].second, "smtp2.example.test");
    EXPECT_STREQ(book[2].second, "new-pw-7");   // from the credential store
    EXPECT_STREQ(book[3].first, "乙");
    EXPECT_STREQ(book[4].first, "丙");
    EXPECT_STREQ(book[4].second, "hei@example.test");
    // The password must not stand as plain text in the address file, although loading the book
    // gives it back.
    EXPECT_EQ(dir.Read("mslot\\adrinfo.dat").find("new-pw-7"), std::string::npos);
}

// Without server information the send stops at its message; a refused recipient shows the error and
// leaves the dialog open, and the retry that the server accepts reports the mail as sent.
TEST_F(MailDialogTest, TheSendDialogReportsARefusalAndSendsOnTheRetry)
{
    dir.Write("turn.mxs", "turn file bytes");
    // No book has been saved yet at this point, so the dialog finds no server information.
    VRHCMailSendDialog incomplete(nullptr, fx.game, dir.File("turn.mxs").c_str(), "ko@example.test");
    DialogDriver first("ﾒｰﾙ対戦自動送信", [](HWND dialog) {
        Press(dialog, IDOK);
        // The message leaves the dialog open, so it has to be cancelled.
        Press(dialog, IDCANCEL);
    });
    incomplete.ShowModal();
    EXPECT_EQ(incomplete.GetResult(), 0);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"メールサーバー情報が設定されていません。\n[メール送信設定]の[ﾒｰﾙｻｰﾊﾞｰ]よりサーバー情報を設定してください。"});

    fx.game.SaveMailAddressBook({MailEntry("私", "me@example.test"), MailEntry("127.0.0.1", "127.0.0.1"),
                                 MailEntry("alice", "pw-9"), MailEntry("甲", "ko@example.test")});
    // Five replies for four commands: the greeting, then USER, PASS, STAT and QUIT.
    const std::vector<std::string> pop = {"+OK\r\n", "+OK\r\n", "+OK\r\n", "+OK 0 0\r\n", "+OK\r\n"};
    // Each attempt logs in to the incoming server before it sends, and a scripted server takes a
    // single connection, so the refused attempt and the retry need one each.
    ScriptedServer pop1(pop), pop2(pop);
    // The fifth reply answers the fourth command, RCPT TO, so the sender has been accepted and
    // only the recipient is refused.
    ScriptedServer refusing({"220 hi\r\n", "250 hi\r\n", "250 hi\r\n", "250 ok\r\n", "550 no such user\r\n"});
    // The reply with "250-" runs over two lines and must be read as one; otherwise all later
    // replies would be taken for the wrong commands.
    ScriptedServer accepting({"220 hi\r\n", "250-hi\r\n250 8BITMIME\r\n", "250 hi\r\n", "250 ok\r\n", "250 ok\r\n",
                              "354 go\r\n", "250 queued\r\n"});
    std::string recipientShown;
    VRHCMailSendDialog dialog(nullptr, fx.game, dir.File("turn.mxs").c_str(), "ko@example.test");
    dialog.popPort = pop1.port;
    dialog.smtpPort = refusing.port;
    std::vector<std::string> afterRefusal;
    bool openAfterRefusal = false;
    DialogDriver driver("ﾒｰﾙ対戦自動送信", [&](HWND dialog_) {
        recipientShown = DialogItemText(dialog_, IDC_MAIL_LIST);
        Press(dialog_, IDOK);
        // Taken between the two presses, so the error of the first attempt is not mixed with the
        // success message of the second.
        afterRefusal = TakeBoxTexts();
        openAfterRefusal = IsWindowVisible(dialog_) && IsWindowEnabled(GetDlgItem(dialog_, IDOK));
        // The ports are exchanged while the dialog is open; the retry reaches the new servers only
        // because the dialog uses the ports as they are when OK is pressed.
        dialog.popPort = pop2.port;
        dialog.smtpPort = accepting.port;
        Press(dialog_, IDOK);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(recipientShown, "甲:ko@example.test");
    EXPECT_EQ(afterRefusal, std::vector<std::string>{"メール送信中にエラーが発生しました。"});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"メールを送信しました。"});
    const std::vector<std::string> popLines = {"USER alice", "PASS pw-9", "STAT", "QUIT"};
    EXPECT_EQ(pop2.lines, popLines);
    ASSERT_GE(accepting.lines.size(), 6u);
    EXPECT_EQ(accepting.lines[3], "RCPT TO: <ko@example.test>");   // the address part of the chosen row
    EXPECT_EQ(accepting.lines[5], "<message>");
}
