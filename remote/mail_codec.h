// The text forms of an outgoing mail: base64, Shift-JIS to ISO-2022-JP, encoded header words, and the
// checks that keep a typed address or server name from changing the mail dialogue.
#pragma once
#include <cstddef>
#include <string>

// RFC 4648 base64 with padding; returns the output length, 4 * ceil(length / 3).
size_t EncodeBase64(std::string& out, const void* data, size_t length);
// Base64 in lines of 76 characters, each followed by CR LF; nothing for empty data.
std::string EncodeBase64Lines(const void* data, size_t length);

// Shift-JIS to ISO-2022-JP: double-byte runs between ESC $ B and ESC ( B. Half-width katakana become
// their full-width characters (a following voiced mark is folded in), since the 7-bit form has none.
// Returns the output length.
size_t ConvertToJis(std::string& out, const char* text, size_t length);
// "=?ISO-2022-JP?B?" + base64(JIS(text)) + "?=".
std::string EncodeMailWord(const char* text);
// The message text as mail lines: each line converted on its own (so every line ends in ASCII), ended
// by CR LF, a leading "." doubled.
std::string BuildMailBody(const char* text);

// Whether text can stand in a mail command: not empty, no CR, LF or NUL within length bytes, and no
// other control character. An address further refuses '<', '>', blanks and bytes of 0x80 and above.
enum MailTextKind { MTK_SERVER, MTK_ACCOUNT, MTK_PASSWORD, MTK_ADDRESS };
bool IsSafeMailText(const std::string& text, MailTextKind kind);
