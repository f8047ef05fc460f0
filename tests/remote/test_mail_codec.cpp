// The mail text forms that the loopback run does not isolate: the body's lines (each ends in ASCII, a
// leading dot doubled), the encoded header word, and what a mail command may carry.
#include "mail_codec.h"
#include <gtest/gtest.h>
#include <string>

TEST(MailCodec, BodyLinesEndInAsciiAndALeadingDotIsDoubled)
{
    struct Case {
        const char* text;
        const char* mail;
    } cases[] = {
        {"", ""},
        {".", "..\r\n"},
        {"a\r\n.\r\n..b", "a\r\n..\r\n...b\r\n"},
        {"x\ny", "x\r\ny\r\n"},   // a bare line feed ends a line too
        {"全\r\n.", "\x1B$BA4\x1B(B\r\n..\r\n"},
        {"ｱ.", "\x1B$B%\"\x1B(B.\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildMailBody(c.text), c.mail) << c.text;
}

TEST(MailCodec, AnAsciiWordIsStillEncodedWithoutEscapes)
{
    EXPECT_EQ(EncodeMailWord("Varnhold"), "=?ISO-2022-JP?B?VmFybmhvbGQ=?=");
    EXPECT_EQ(EncodeMailWord("全"), "=?ISO-2022-JP?B?GyRCQTQbKEI=?=");   // ESC $ B 41 34 ESC ( B
}

TEST(MailCodec, MailCommandTextsRefuseWhatCouldEndOrChangeACommand)
{
    struct Case {
        std::string text;
        MailTextKind kind;
        bool safe;
    } cases[] = {
        {"mail.example.test", MTK_SERVER, true},   {"", MTK_SERVER, false},
        {"a\r\nQUIT", MTK_ACCOUNT, false},        {std::string("a\0b", 3), MTK_PASSWORD, false},
        {"pass word!", MTK_PASSWORD, true},       {"太郎", MTK_ACCOUNT, true},
        {"a@b.test", MTK_ADDRESS, true},          {"a b@c.test", MTK_ADDRESS, false},
        {"a@b.test>", MTK_ADDRESS, false},        {"<a@b.test", MTK_ADDRESS, false},
        {"太@b.test", MTK_ADDRESS, false},        {"a@b.test\t", MTK_ADDRESS, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeMailText(c.text, c.kind), c.safe) << c.text;
}
