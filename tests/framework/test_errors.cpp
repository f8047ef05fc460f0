// Error texts and the scripted message box.
#include "error.h"
#include "message_box.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Shows errors and plain message boxes while a script answers for the user, then compares the
// recorded text, caption and style. The script is global state behind static calls: Begin comes
// before the first box, and Taken is read before End. This guard begins it with IDOK as the answer
// and ends it when the scope closes, even when an ASSERT leaves the test early. A second script,
// driven by environment variables, writes its boxes to a log file.
struct ScriptedBoxes {
    ScriptedBoxes() { MessageBoxScript::Begin(IDOK); }
    ~ScriptedBoxes() { MessageBoxScript::End(); }
};

} // namespace

TEST(Errors, EachClassShowsTheTextOfItsCode)
{
    // Of these classes only the base shows the text handed to Show; the derived ones choose by
    // code. A code without its own text falls back to a general one, as 5 and -1 do for files.
    // DirectDraw joins class name and code, hence the two minus signs for -5.
    struct Case {
        qfCError* error;
        const char* text;
    } cases[] = {
        {new qfCFileError(0, "a.dat"), "ファイルのオープンに失敗しました"},
        {new qfCFileError(4, "x"), "ファイルのクローズに失敗しました"},
        {new qfCFileError(5, "x"), "ファイルエラーが発生しました"},
        {new qfCFileError(-1, "x"), "ファイルエラーが発生しました"},
        {new qfCBitmapError(1, "x"), "ビットマップの保存に失敗しました"},
        {new qfCBitmapError(7, "x"), "qfCBitmapError"},
        {new qfCDirectDrawError(-5, "x"), "qfCDirectDrawError - -5"},
        {new qfCDirectSoundError(0, "x"), "DirectSoundの初期化に失敗しました\nサウンドデバイスは使用できません"},
        {new qfCDirectSoundError(3, "x"), "DirectSoundでエラーが発生しました"},
        {new qfCMCIError(0, "movie.mpg"), "マルチメディアデバイスをオープンできませんでした"},
        {new qfCMCIError(2, "x"), "マルチメディアデバイスにエラーが発生しました"},
        {new qfCDirectPlayError(10, "x"), "DirectPlayのプレイヤのグループへの追加に失敗しました"},
        {new qfCDirectPlayError(11, "x"), "DirectPlayでエラーが発生しました"},
        {new qfCError(0, "x"), "passed text"},
    };
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        // The table holds raw pointers, so each error is deleted here, at the end of its pass.
        std::unique_ptr<qfCError> owned(c.error);
        owned->Show(nullptr, "passed text");
    }
    auto taken = MessageBoxScript::Taken();
    // Must be fatal: the lines below index both lists by the same position.
    ASSERT_EQ(taken.size(), std::size(cases));
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].text, cases[i].text) << "case " << i;
        EXPECT_EQ(taken[i].style, static_cast<UINT>(MB_OK));
    }
    EXPECT_EQ(taken[0].caption, "a.dat");
    EXPECT_EQ(taken[9].caption, "movie.mpg");
}

TEST(Errors, BaseErrorWithoutTextOrCaptionShowsEmptyBox)
{
    ScriptedBoxes boxes;
    // The typed null selects the constructor that takes a buffer pointer; a bare nullptr would not
    // say which pointer type is meant.
    qfCCharBuffer* noCaption = nullptr;
    qfCError error(3, noCaption);
    error.Show(nullptr, nullptr);
    auto taken = MessageBoxScript::Taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].text, "");
    EXPECT_EQ(taken[0].caption, "");
}

TEST(MessageBoxScriptTest, AnswersInOrderThenTheDefault)
{
    MessageBoxScript::Begin(IDNO);
    // Queued answers are used up first, so the second box gets IDNO from Begin.
    MessageBoxScript::PushAnswer(IDYES);
    EXPECT_EQ(ShowMessageBox(nullptr, "one", "確認", MB_YESNO), IDYES);
    EXPECT_EQ(ShowMessageBox(nullptr, "two", "確認", MB_YESNO), IDNO);
    auto taken = MessageBoxScript::Taken();
    MessageBoxScript::End();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].text, "two");
    EXPECT_EQ(taken[1].caption, "確認");
    EXPECT_FALSE(MessageBoxScript::IsActive());
}

// The environment's script answers with its number and appends each box to the named log, the
// out-of-memory box included; without a log name nothing is written.
TEST(MessageBoxScriptTest, EnvironmentScriptLogsEveryBox)
{
    char tempFolder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, tempFolder), 0u);
    const std::string log = std::string(tempFolder) + "boxlog_test.txt";
    // Boxes are appended, so a log left by an earlier run would spoil the comparison.
    DeleteFileA(log.c_str());
    char before[16] = {};
    const DWORD beforeLength = GetEnvironmentVariableA("QF_SCRIPTED_MESSAGEBOX", before, sizeof before);
    // 7 is the value of IDNO, which is why the boxes below return it.
    SetEnvironmentVariableA("QF_SCRIPTED_MESSAGEBOX", "7");
    SetEnvironmentVariableA("QF_MESSAGEBOX_LOG", log.c_str());
    EXPECT_EQ(ShowMessageBox(nullptr, "一つ目", "確認", MB_YESNO), IDNO);
    EXPECT_EQ(ShowOutOfMemoryBox("x", MB_OK), IDNO);
    SetEnvironmentVariableA("QF_MESSAGEBOX_LOG", nullptr);
    EXPECT_EQ(ShowMessageBox(nullptr, "unlogged", "注意", MB_OK), IDNO);
    // Length 0 means the variable was not set, and passing null removes it again.
    SetEnvironmentVariableA("QF_SCRIPTED_MESSAGEBOX", beforeLength ? before : nullptr);

    std::string text;
    if (FILE* file = fopen(log.c_str(), "rb")) {
        char buffer[256];
        size_t read = fread(buffer, 1, sizeof buffer, file);
        text.assign(buffer, read);
        fclose(file);
    }
    DeleteFileA(log.c_str());
    EXPECT_EQ(text, "message box: 確認: 一つ目\nmessage box: out of memory\n");
}

TEST(CharBuffer, LengthTextAndReallocation)
{
    qfCCharBuffer empty(0);
    EXPECT_STREQ(empty.GetText(), "");
    qfCCharBuffer text("鉄道\\");
    // The length counts bytes: two double-byte characters and one backslash make 5.
    EXPECT_EQ(text.GetLength(), 5);
    EXPECT_STREQ(text.GetText(), "鉄道\\");
    qfCCharBuffer copy = text;
    text.Reallocate(3);
    // The terminator sits at the index equal to the new length, and the copy made before keeps its
    // own text.
    EXPECT_EQ(text.GetBuffer()[3], '\0');
    EXPECT_STREQ(copy.GetText(), "鉄道\\");
}
