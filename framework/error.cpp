// Error classes and their texts.
#include "error.h"
#include "app.h"
#include "message_box.h"
#include <cstdio>

// Holds a failure as a code plus its own copy of the caption and turns the code into the text of a
// message box. Show asks the virtual GetMessageText for the text and hands it to ShowText, so a
// subclass changes only the wording. The subclasses ignore the text passed in and look theirs up
// by code through PickText, except qfCDirectDrawError, which prints the code itself.
qfCError::qfCError(int errorCode, const qfCCharBuffer* errorCaption)
    : caption(errorCaption ? errorCaption->GetText() : ""), code(errorCode)
{
}

qfCError::qfCError(int errorCode, const char* errorCaption)
    : caption(errorCaption ? errorCaption : ""), code(errorCode)
{
}

std::string qfCError::GetMessageText(const char* text) const
{
    return text ? text : "";
}

int qfCError::Show(HWND owner, const char* text)
{
    return ShowText(owner, GetMessageText(text));
}

int qfCError::ShowText(HWND owner, const std::string& text)
{
    if (!owner)
        owner = GetMainWindowHandle();
    return ShowMessageBox(owner, text.c_str(), caption.c_str(), MB_OK);
}

namespace {

// Text of code in a table of texts; the fallback for any code outside it.
template <size_t N>
std::string PickText(int code, const char* const (&texts)[N], const char* fallback)
{
    // Valid codes run from 0 to N - 1: with the five file texts, code 4 picks the last one, while
    // FE_SIZE (5) and negative codes get the fallback.
    if (code >= 0 && static_cast<size_t>(code) < N)
        return texts[code];
    return fallback;
}

} // namespace

std::string qfCFileError::GetMessageText(const char*) const
{
    // The code is the index, so the order here must follow FileErrorCode.
    static const char* const texts[] = {
        "ファイルのオープンに失敗しました", "ファイルの読み込みに失敗しました",
        "ファイルの書き込みに失敗しました", "ファイルのシークに失敗しました",
        "ファイルのクローズに失敗しました"};
    return PickText(GetCode(), texts, "ファイルエラーが発生しました");
}

std::string qfCBitmapError::GetMessageText(const char*) const
{
    static const char* const texts[] = {"ビットマップの作成に失敗しました", "ビットマップの保存に失敗しました"};
    return PickText(GetCode(), texts, "qfCBitmapError");
}

std::string qfCDirectDrawError::GetMessageText(const char*) const
{
    char text[64];
    snprintf(text, sizeof text, "qfCDirectDrawError - %d", GetCode());
    return text;
}

std::string qfCDirectSoundError::GetMessageText(const char*) const
{
    static const char* const texts[] = {"DirectSoundの初期化に失敗しました\nサウンドデバイスは使用できません"};
    return PickText(GetCode(), texts, "DirectSoundでエラーが発生しました");
}

std::string qfCMCIError::GetMessageText(const char*) const
{
    static const char* const texts[] = {"マルチメディアデバイスをオープンできませんでした"};
    return PickText(GetCode(), texts, "マルチメディアデバイスにエラーが発生しました");
}

std::string qfCDirectPlayError::GetMessageText(const char*) const
{
    // The position is the code that is thrown: 4 from CreateDirectPlay picks the fifth text.
    // Inserting a line in the middle would shift the later messages.
    static const char* const texts[] = {
        "ロビーの作成に失敗しました",
        "ロビーの解放に失敗しました",
        "ロビーからの接続に失敗しました",
        "プレイヤの作成に失敗しました",
        "DirectPlay3Aの作成に失敗しました",
        "DirectPlayの作成に失敗しました",
        "DirectPlayのセッションの作成に失敗しました",
        "DirectPlayのセッションのオープンで失敗しました",
        "DirectPlayのプレイヤの破棄に失敗しました",
        "DirectPlayのグループ作成に失敗しました",
        "DirectPlayのプレイヤのグループへの追加に失敗しました"};
    return PickText(GetCode(), texts, "DirectPlayでエラーが発生しました");
}
