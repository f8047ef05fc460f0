// The mail slot dialog's rows by mode and its deletion, and the password dialog's set and check, with
// the slot files on disk and the kept number in the credential store.
#include "data_path.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "mail_dialog_support.h"
#include "mail_file_io.h"
#include "mail_files.h"
#include "mail_slot_dialog.h"
#include "mail_slots.h"
#include "names.h"
#include "mail_test_support.h"
#include "message_box.h"
#include "remote_play.h"
#include "resource.h"
#include "save_game.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The texts of the dialogs' own boxes (not the notices of button pictures missing from the test folder).
std::vector<std::string> BoxTexts()
{
    // Boxes with other captions are skipped, so a test can compare the whole list with the texts
    // it expects and nothing else.
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        if (box.caption == "確認" || box.caption == "注意")
            texts.push_back(box.text);
    // The record is emptied on every call, skipped notices included, so each call reports just the
    // boxes shown since the one before. That is why a test can check one dialog after another.
    MessageBoxScript::ClearTaken();
    return texts;
}

// Every test starts with slot files 1 to 3 on disk and a script that answers message boxes. The
// dialogs are modal, so a DialogDriver is set up before ShowModal and its callback works the
// controls while ShowModal is still running.
class MailSlotDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareMailFolders(dir);
        MessageBoxScript::Begin(IDOK);
        // slot 1 plays turn 5, slot 2 is over, slot 3 lost; the others are free
        const uint16_t turns[] = {0, 5, 1000, 1001};
        // The slot number indexes turns directly, so its first element is only padding. Slots 0
        // and 4 get no file, which is what the dialog shows as free.
        for (int slot = 1; slot <= 3; ++slot) {
            MailSlotRecord record{};
            record.inUse = 1;
            snprintf(record.matchName, sizeof record.matchName, "試合%d", slot);
            strcpy(record.mapName, "北の島");
            record.saveYear = 2026;
            record.turnWord = turns[slot];
            record.sideInCharge = 2;
            fx.game.WriteMailSlot(slot, record);
        }
    }
    void TearDown() override
    {
        // The kept number lives in the credential store, not in the temporary folder, so it would
        // outlast the test unless forgotten here. It is filed under both slot and match name, and
        // both must match what SetUp wrote.
        ForgetMailPassword(1, "試合1");
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
    // Which of the first five rows can be chosen.
    std::vector<bool> ChoosableRows(int mode, bool network)
    {
        // The callback fills rows while ShowModal runs, then leaves by button 1026, which gives
        // result 0. Without that press ShowModal would not return. Row buttons have the ids 1000
        // plus the slot, so slot 4 is 1004.
        std::vector<bool> rows;
        DialogDriver driver("メール対戦", [&](HWND dialog) {
            for (int slot = 0; slot < 5; ++slot)
                rows.push_back(IsWindowEnabled(GetDlgItem(dialog, 1000 + slot)) != FALSE);
            Press(dialog, 1026);
        });
        VRHCMailSlotDialog dialog(nullptr, fx.game, mode, network);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_EQ(dialog.GetResult(), 0);
        return rows;
    }

    // Members are destroyed in reverse order, so the game goes before the folder its files lie in.
    TempDir dir;
    FixtureGame fx;
};

} // namespace

TEST_F(MailSlotDialogTest, EachModeOffersItsOwnRows)
{
    // New and convert take free slots only, and deletion takes occupied ones only, finished or
    // not. Loading locally takes free slots as well as the running match, while loading for a
    // network session takes the running match alone.
    struct Case {
        int mode;
        bool network;
        std::vector<bool> rows;   // slots 0 free, 1 turn 5, 2 End, 3 lost, 4 free
    } cases[] = {
        {MSD_NEW, false, {true, false, false, false, true}},
        {MSD_CONVERT, false, {true, false, false, false, true}},
        {MSD_LOAD, false, {true, true, false, false, true}},
        {MSD_LOAD, true, {false, true, false, false, false}},
        {MSD_DELETE, false, {false, true, true, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosableRows(c.mode, c.network), c.rows) << c.mode << " " << c.network;
}

TEST_F(MailSlotDialogTest, ARowIsChosenAndTheActionActs)
{
    // Both flags start at the opposite of what is expected, so a step that never ran cannot pass.
    bool actBefore = true, actAfter = false;
    DialogDriver driver("メール対戦", [&](HWND dialog) {
        // Button 1020 carries out the mode's action and stays disabled until a row is chosen. Row
        // 1001 is slot 1, the one running match, and pressing 1020 then closes the dialog with
        // result 1.
        actBefore = IsWindowEnabled(GetDlgItem(dialog, 1020));
        Press(dialog, 1001);
        actAfter = IsWindowEnabled(GetDlgItem(dialog, 1020));
        Press(dialog, 1020);
    });
    VRHCMailSlotDialog dialog(nullptr, fx.game, MSD_LOAD, false);
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_FALSE(actBefore);
    EXPECT_TRUE(actAfter);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.GetSelected(), 1);
}

// The question names the match; no keeps it, yes deletes its files and frees the row.
TEST_F(MailSlotDialogTest, DeletingAsksAndFreesTheRow)
{
    dir.Write("mail\\試合1.mxs", "turn");
    // Again each flag starts at the value that would fail.
    bool rowAfterNo = false, rowAfterYes = true, actAfterYes = true;
    DialogDriver driver("メール対戦", [&](HWND dialog) {
        Press(dialog, 1001);
        // The answer has to be queued before the press that raises the question.
        MessageBoxScript::PushAnswer(IDNO);
        Press(dialog, 1020);
        rowAfterNo = IsWindowEnabled(GetDlgItem(dialog, 1001));
        MessageBoxScript::PushAnswer(IDYES);
        // The row is not pressed again: after a no it is still chosen, so the action asks a second
        // time about the same slot.
        Press(dialog, 1020);
        rowAfterYes = IsWindowEnabled(GetDlgItem(dialog, 1001));
        actAfterYes = IsWindowEnabled(GetDlgItem(dialog, 1020));
        // Deleting does not end the dialog, so it has to be left explicitly.
        Press(dialog, 1026);
    });
    VRHCMailSlotDialog dialog(nullptr, fx.game, MSD_DELETE, false);
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    // The text is built from the slot record: turn word 5 is padded to 005, and the country in
    // charge, 2, appears as its colour name.
    const std::string question = "試合1.mxs [北の島] ターン:005 担当国:" + std::string(GetSideColorName(2)) +
                                 "\n上記対戦データを削除しますか？";
    // One question for each press of the action, both with the same text; the deletion itself adds
    // no further box.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{question, question}));
    EXPECT_TRUE(rowAfterNo);
    EXPECT_FALSE(rowAfterYes);
    EXPECT_FALSE(actAfterYes);
    // Windows returns INVALID_FILE_ATTRIBUTES for a path that does not exist, so the first two
    // files must be gone while slot 2 is untouched.
    EXPECT_EQ(GetFileAttributesA(dir.File("mslot\\slot1.slt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(dir.File("mail\\試合1.mxs").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(dir.File("mslot\\slot2.slt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MailSlotDialogTest, ThePasswordIsSetAndChecked)
{
    // Setting: an empty entry is refused; leading zeros do not count.
    VRHCMailPasswordDialog set(nullptr, fx.game, MPD_SET, 1);
    // The refused empty entry leaves the dialog open, so one callback can go on to the valid one.
    // There "0012a3" loses its letter to become 00123, which reads as 123.
    DialogDriver setter("パスワード設定", [&](HWND dialog) {
        Press(dialog, IDC_MAIL_PASSWORD_OK);
        SetDlgItemTextA(dialog, IDC_MAIL_PASSWORD_NUMBER, "0012a3");   // the letter is dropped
        CheckDlgButton(dialog, IDC_MAIL_PASSWORD_KEEP, BST_CHECKED);
        Press(dialog, IDC_MAIL_PASSWORD_OK);
    });
    set.ShowModal();
    ASSERT_TRUE(setter.FoundDialog());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"パスワードを設定してください。"});
    EXPECT_EQ(set.GetResult(), 1);
    // The set mode hands the number and the tick back in these fields. It keeps nothing itself:
    // the check below opens with an empty entry although the box was ticked here.
    EXPECT_EQ(set.password, 123);
    EXPECT_TRUE(set.keepPassword);

    // Checking against the local side's check value; a ticked box keeps the number for the next check.
    fx.game.turn.state.localMailCountry = 2;
    // The entry is compared with the check value at the local country's index, here 2, and that
    // value holds the scrambled number, not the number.
    fx.game.remotePlay.mailMatchState.passwordChecks[2] = ScrambleMailPassword(4711);
    VRHCMailPasswordDialog check(nullptr, fx.game, MPD_CHECK, 1);
    // A start value other than empty shows that the field was really read.
    std::string prefilled = "?";
    DialogDriver checker("パスワード設定", [&](HWND dialog) {
        prefilled = DialogItemText(dialog, IDC_MAIL_PASSWORD_NUMBER);
        // 4712 misses by one and is refused with the dialog left open; 004711 then reads as 4711,
        // whose scrambled form matches.
        SetDlgItemTextA(dialog, IDC_MAIL_PASSWORD_NUMBER, "4712");
        Press(dialog, IDC_MAIL_PASSWORD_OK);
        SetDlgItemTextA(dialog, IDC_MAIL_PASSWORD_NUMBER, "004711");
        CheckDlgButton(dialog, IDC_MAIL_PASSWORD_KEEP, BST_CHECKED);
        Press(dialog, IDC_MAIL_PASSWORD_OK);
    });
    check.ShowModal();
    ASSERT_TRUE(checker.FoundDialog());
    EXPECT_EQ(prefilled, "");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"パスワードが違います。"});
    EXPECT_EQ(check.GetResult(), 1);
    MailSlotRecord record;
    fx.game.ReadMailSlot(1, record);
    // The slot file records only that a number is kept. The number itself goes to the credential
    // store.
    EXPECT_EQ(record.keepPassword, 1);
    const int32_t stored = record.storedPassword;   // a packed field: copied, never bound by reference
    EXPECT_EQ(stored, 0);
    const int32_t number = 4711;
    // These are the four bytes the number would have if written as a plain integer, 67 12 00 00 in
    // hex. Searching the whole file for them also covers fields other than storedPassword.
    const std::string numberBytes(reinterpret_cast<const char*>(&number), sizeof number);
    const std::string slotFile = dir.Read("mslot\\slot1.slt");
    EXPECT_EQ(slotFile.find(numberBytes), std::string::npos);

    // A new dialog on the same slot has to find the kept number by itself. It shows 4711 without
    // the zeros that were typed, and cancelling gives result 0.
    VRHCMailPasswordDialog again(nullptr, fx.game, MPD_CHECK, 1);
    bool ticked = false;
    DialogDriver reopened("パスワード設定", [&](HWND dialog) {
        prefilled = DialogItemText(dialog, IDC_MAIL_PASSWORD_NUMBER);
        ticked = IsDlgButtonChecked(dialog, IDC_MAIL_PASSWORD_KEEP) == BST_CHECKED;
        Press(dialog, IDC_MAIL_PASSWORD_CANCEL);
    });
    again.ShowModal();
    EXPECT_EQ(prefilled, "4711");
    EXPECT_TRUE(ticked);
    EXPECT_EQ(again.GetResult(), 0);
}

// For a network session the chosen match must have a country for every participant.
TEST_F(MailSlotDialogTest, ANetworkSessionNeedsACountryForEachParticipant)
{
    std::string dataPath;
    VRHCGame::BuildMailSlotDataPath(1, dataPath);
    // SetUp writes slot records only, so the data file must be made here before the summary can be
    // read from it.
    WriteMailFileWithTrailer(fx.game, dataPath, [this](qfCFile& file) { fx.game.WriteMailMatchGame(file); });
    SaveSummaryRecord summary;
    ASSERT_TRUE(fx.game.ReadMailMatchSummary(1, summary));
    ASSERT_GT(summary.countriesAlive, 0);
    NetParticipantTable& table = fx.game.remotePlay.participants;
    table.hostPlayerId = 100;
    // Participants add up in the table from pass to pass, and the dialog opens only for the last
    // two counts. With 3 countries alive, counts 1 and 2 just fill the table, 3 is accepted and 4
    // is refused.
    for (int count = 1; count <= summary.countriesAlive + 1; ++count) {
        ParticipantRecord record;
        record.playerId = 100 + count - 1;
        table.AddParticipant(record, "peer", 100);
        if (count < summary.countriesAlive)
            continue;
        bool stayed = false;
        DialogDriver driver("メール対戦", [&](HWND dialog) {
            Press(dialog, 1001);
            Press(dialog, 1020);
            // An ended dialog can be hidden before its window is destroyed, so both are asked.
            // Only a dialog that stayed needs the closing press.
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            if (stayed)
                Press(dialog, 1026);
        });
        VRHCMailSlotDialog dialog(nullptr, fx.game, MSD_LOAD, true);
        dialog.ShowModal();
        ASSERT_TRUE(driver.FoundDialog());
        // As many participants as living countries is still allowed; one more keeps the dialog
        // open with a message.
        const bool tooMany = count > summary.countriesAlive;
        EXPECT_EQ(stayed, tooMany) << count;
        EXPECT_EQ(dialog.GetResult(), tooMany ? 0 : 1) << count;
        EXPECT_EQ(BoxTexts(), tooMany ? std::vector<std::string>{"参加人数が多すぎます。\nマップを選択しなおしてください。"}
                                      : std::vector<std::string>{});
    }
}
