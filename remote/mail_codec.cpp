/*
 * Turns Shift-JIS text into the 7-bit ISO-2022-JP form used in mail, and bytes into base64.
 * ConvertToJis does the character work for both header words and the body; EncodeMailWord then
 * passes its result through EncodeBase64, while BuildMailBody joins the converted lines with CRLF.
 * Attachments take the separate path of EncodeBase64Lines. No state is kept between calls.
 */
#include "mail_codec.h"
#include "text.h"
#include <cstdint>
#include <cstring>

namespace {

const char BASE64_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Full-width forms of the half-width katakana 0xA1..0xDF, in code page 932 (the build converts them).
const char FULL_WIDTH_KANA[] =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// 63 kana of two bytes each plus the terminator make 127. The build stops here if the string is
// compiled in an encoding with another width, such as UTF-8, because the index arithmetic below
// would then pick wrong bytes.
static_assert(sizeof FULL_WIDTH_KANA == 2 * (0xDF - 0xA1 + 1) + 1);

// The JIS X 0208 code of a Shift-JIS double-byte character.
uint16_t ShiftJisToJis(unsigned char lead, unsigned char trail)
{
    // One lead byte covers two JIS rows, and the lead bytes skip 0xA0..0xDF, hence two offsets.
    // For 0x82 0xA0 the row is 0x12, high 0x24 and low 0x22, giving 0x2422. A trail below 0x9F
    // belongs to the lower row of the pair, and trails from 0x80 up lose one more because 0x7F is
    // not used.
    int row = lead < 0xA0 ? lead - 0x70 : lead - 0xB0;
    int high = row * 2;
    int low;
    if (trail < 0x9F) {
        --high;
        low = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
    } else {
        low = trail - 0x7E;
    }
    return static_cast<uint16_t>(high << 8 | low);
}

// The JIS code of the half-width katakana at text[i]; consumes a following voiced or semi-voiced mark
// when the kana takes it.
uint16_t HalfWidthKanaToJis(const unsigned char* text, size_t length, size_t& i)
{
    unsigned char kana = text[i];
    size_t index = (kana - 0xA1) * 2;
    uint16_t code = ShiftJisToJis(static_cast<unsigned char>(FULL_WIDTH_KANA[index]),
                                  static_cast<unsigned char>(FULL_WIDTH_KANA[index + 1]));
    if (i + 1 < length) {
        unsigned char mark = text[i + 1];
        // JIS places the voiced form right after the plain one, and the semi-voiced form after
        // that. 0xB6 followed by 0xDE gives 0x252B + 1 = 0x252C; the step of i keeps the caller
        // from converting the mark again.
        bool voicable = (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
        if (mark == 0xDE && voicable) {
            ++i;
            return code + 1;
        }
        if (mark == 0xDE && kana == 0xB3) {   // ｳﾞ
            ++i;
            // The voiced form of this kana lies at the end of the katakana row, so adding one
            // would give another character.
            return 0x2574;
        }
        if (mark == 0xDF && kana >= 0xCA && kana <= 0xCE) {
            ++i;
            return code + 2;
        }
    }
    return code;
}

} // namespace

// The output is cleared before the input is read, so data must not point into out. Missing bytes
// of the last group count as zero bits and their digits become '=': the single byte 0x41 gives
// "QQ==".
size_t EncodeBase64(std::string& out, const void* data, size_t length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out.clear();
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < length)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < length)
            group |= bytes[i + 2];
        out += BASE64_DIGITS[group >> 18 & 63];
        out += BASE64_DIGITS[group >> 12 & 63];
        out += i + 1 < length ? BASE64_DIGITS[group >> 6 & 63] : '=';
        out += i + 2 < length ? BASE64_DIGITS[group & 63] : '=';
    }
    return out.size();
}

std::string EncodeBase64Lines(const void* data, size_t length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::string lines, line;
    // 57 input bytes make one line of 76 characters.
    for (size_t i = 0; i < length; i += 57) {
        // 57 is a multiple of 3, so padding can appear in the last line alone.
        EncodeBase64(line, bytes + i, length - i < 57 ? length - i : 57);
        lines += line;
        lines += "\r\n";
    }
    return lines;
}

size_t ConvertToJis(std::string& out, const char* text, size_t length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    out.clear();
    bool doubleByte = false;
    auto emitDouble = [&](uint16_t code) {
        // The escape is written just when the character set changes: "A", 0x82 0xA0, "B" becomes
        // A, ESC $B, 0x24 0x22, ESC (B, B.
        if (!doubleByte)
            out += "\x1B$B";
        doubleByte = true;
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    };
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = bytes[i];
        // A lead byte without a valid trail falls through to the branches below, which consume
        // that one byte; the next is then judged by itself.
        if (IsShiftJisLeadByte(byte) && i + 1 < length && bytes[i + 1] >= 0x40 && bytes[i + 1] != 0x7F &&
            bytes[i + 1] <= 0xFC) {
            // User-defined and vendor rows past 0xEF have no JIS X 0208 code: they become the geta mark.
            emitDouble(byte <= 0xEF ? ShiftJisToJis(byte, bytes[i + 1]) : 0x222E);
            ++i;
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            emitDouble(HalfWidthKanaToJis(bytes, length, i));
        } else if (byte >= 0x80) {
            emitDouble(0x222E);   // a broken or stray byte would leave the 7-bit form
        } else {
            if (doubleByte)
                out += "\x1B(B";
            doubleByte = false;
            out += static_cast<char>(byte);
        }
    }
    // Text must end in ASCII, so that the line break or header text after it is not read as
    // double-byte codes.
    if (doubleByte)
        out += "\x1B(B";
    return out.size();
}

// The escape sequences end up inside the base64 data, so the header itself stays plain ASCII.
std::string EncodeMailWord(const char* text)
{
    std::string jis, encoded;
    ConvertToJis(jis, text, strlen(text));
    EncodeBase64(encoded, jis.data(), jis.size());
    return "=?ISO-2022-JP?B?" + encoded + "?=";
}

std::string BuildMailBody(const char* text)
{
    std::string body, jis;
    const char* line = text;
    while (*line) {
        const char* end = strchr(line, '\n');
        size_t length = end ? static_cast<size_t>(end - line) : strlen(line);
        // Drops the CR of a CRLF, so both kinds of line end come out as one CRLF. A final line
        // break adds no empty line.
        size_t textLength = length > 0 && line[length - 1] == '\r' ? length - 1 : length;
        ConvertToJis(jis, line, textLength);
        // The receiving server strips one leading dot from a line, so it is doubled here; "."
        // alone would end the mail.
        if (!jis.empty() && jis[0] == '.')
            body += '.';
        body += jis;
        body += "\r\n";
        if (!end)
            break;
        line = end + 1;
    }
    return body;
}

bool IsSafeMailText(const std::string& text, MailTextKind kind)
{
    if (text.empty())
        return false;
    for (unsigned char byte : text) {
        // Refuses control characters, as a CR or LF would split the command or header line that
        // carries the text. Bytes from 0x80 up are refused for addresses alone.
        if (byte < 0x20 || byte == 0x7F)
            return false;
        if (kind == MTK_ADDRESS && (byte >= 0x80 || byte == ' ' || byte == '<' || byte == '>'))
            return false;
    }
    return true;
}
