// The chat window's lines without the window: prefixes and the kept 50, wrapping at 64 columns with
// double-byte characters, speaker and recipient colours, the log text and when a line rings.
#include "chat_lines.h"
#include "remote_play.h"
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t CLIENT = 200;

struct Session {
    NetParticipantTable table;
    Session()
    {
        table.sessionActive = 1;
        table.SetHostId(HOST);
        ParticipantRecord host;
        host.playerId = HOST;
        host.side = 3;
        table.AddParticipant(host, "taro", HOST);
        ParticipantRecord client;
        client.playerId = CLIENT;
        client.side = 5;
        table.AddParticipant(client, "hana", HOST);
    }
};

TEST(ChatLines, PrefixesBySpeakerAndFlags)
{
    Session s;
    ChatLineList list;
    const struct {
        int32_t speaker;
        uint8_t flags;
        const char* text;
        const char* log;
    } cases[] = {
        {0, 0, ">:hello", ">:hello"},                                    // typed, public, no speaker
        {CLIENT, 0, ">:hello", "<①hana>:hello"},                          // a line from a peer
        {CLIENT, CL_PRIVATE, ">>:hello", "①hana>>:hello"},                 // a private line from a peer
        {CLIENT, CL_NOTICE, ">hello", "<①hana>hello"},                    // a notice about a player
        {0, CL_NOTICE, "hello", "hello"},                                  // a notice of the system
        {0, CL_PRIVATE | CL_OWN_RECIPIENTS, ":hello", ">>★taro,①hana:hello"},   // typed to some
    };
    for (const auto& c : cases) {
        const ChatLineRecord& line = list.Add(s.table, c.speaker, "hello", c.flags, 0x0003);
        EXPECT_STREQ(line.text, c.text) << c.log;
        EXPECT_EQ(ChatLogText(line), c.log);
    }
}

TEST(ChatLines, TheFiftyFirstLineDropsTheFirst)
{
    Session s;
    ChatLineList list;
    for (int i = 1; i <= 51; ++i)
        list.Add(s.table, 0, std::to_string(i).c_str(), CL_NOTICE, 0);
    ASSERT_EQ(list.Count(), 50u);
    EXPECT_STREQ(list.Line(0).text, "2");
    EXPECT_STREQ(list.Line(49).text, "51");
}

TEST(ChatLines, LongTextAndNamesAreCut)
{
    Session s;
    ChatLineList list;
    std::string text(300, 'a');
    text[255] = static_cast<char>(0x82);   // a double-byte character across the 256th byte
    text[256] = static_cast<char>(0xA0);
    const ChatLineRecord& line = list.Add(s.table, 0, text.c_str(), 0, 0);
    EXPECT_EQ(std::string(line.text), ">:" + std::string(255, 'a'));   // cut before the character
}

TEST(ChatLines, WrapsAtTheSixtyFourthColumnKeepingDoubleByteCharactersWhole)
{
    const std::string wide = "\x82\xA0";   // one double-byte character
    const struct {
        std::string text;
        int lastRow;
        int lastColumn;
    } cases[] = {
        {std::string(64, 'a'), 0, 63},                 // 64 columns: one row
        {std::string(65, 'a'), 1, 0},                  // the 65th starts the second
        {std::string(62, 'a') + wide, 0, 62},          // columns 63 and 64 hold it
        {std::string(63, 'a') + wide, 1, 0},           // at column 64 it moves down whole
    };
    for (const auto& c : cases) {
        const auto glyphs = LayoutChatRuns({{c.text, 0}});
        ASSERT_FALSE(glyphs.empty());
        EXPECT_EQ(glyphs.back().row, c.lastRow) << c.text.size();
        EXPECT_EQ(glyphs.back().column, c.lastColumn) << c.text.size();
    }
    // The count runs across the runs of one line.
    const auto glyphs = LayoutChatRuns({{std::string(40, 'a'), 0}, {std::string(24, 'b'), 0}, {"c", 0}});
    EXPECT_EQ(glyphs.back().row, 1);
}

TEST(ChatLines, RowsCountTheSpeakerPartAndNeverClipTheDrawing)
{
    Session s;
    ChatLineList list;
    // No speaker: ">:" + 61 = 63 bytes, +1 counted for the speaker mark = 64: one row; one more, two.
    EXPECT_EQ(ChatLineRows(list.Add(s.table, 0, std::string(61, 'a').c_str(), 0, 0)), 1);
    EXPECT_EQ(ChatLineRows(list.Add(s.table, 0, std::string(62, 'a').c_str(), 0, 0)), 2);
    // A private typed line counts ">>", the names ("★taro", "①hana": 6 bytes each) and the separator:
    // 2 + 6 + 1 + 6 + ":" + 48 = 64.
    EXPECT_EQ(ChatLineRows(list.Add(s.table, 0, std::string(48, 'a').c_str(), CL_PRIVATE | CL_OWN_RECIPIENTS, 3)), 1);
    EXPECT_EQ(ChatLineRows(list.Add(s.table, 0, std::string(49, 'a').c_str(), CL_PRIVATE | CL_OWN_RECIPIENTS, 3)), 2);
    // Three double-byte characters pushed down in a line that counts 192: the drawing needs a fourth row.
    std::string wide;
    for (int i = 0; i < 31; ++i)
        wide += "\x82\xA0";
    const std::string pushed = "a" + wide + "\x82\xA0" + "b" + wide + "c" + wide;
    ASSERT_EQ(pushed.size(), 191u);
    EXPECT_EQ(ChatLineRows(list.Add(s.table, 0, pushed.c_str(), CL_NOTICE, 0)), 4);
}

TEST(ChatLines, SpeakerAndRecipientColours)
{
    ChatColouring coloured;
    coloured.bySide = true;
    coloured.speakerSide = 3;
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot)
        coloured.recipientSides[slot] = slot == 1 ? 5 : slot;
    const ChatColouring plain;
    const struct {
        const ChatColouring* colouring;
        uint8_t flags;
        COLORREF speaker;
    } speakers[] = {
        {&coloured, 0, RGB(200, 160, 0)},
        {&coloured, CL_PRIVATE, RGB(100, 80, 0)},   // halved
        {&coloured, CL_NOTICE, RGB(224, 0, 0)},
        {&coloured, CL_NOTICE | CL_PRIVATE, RGB(112, 0, 0)},
        {&plain, 0, RGB(0, 0, 0)},
    };
    for (const auto& c : speakers)
        EXPECT_EQ(ChatSpeakerColour(*c.colouring, c.flags), c.speaker) << int(c.flags);
    EXPECT_EQ(ChatRecipientColour(coloured, 0), RGB(0, 40, 120));
    EXPECT_EQ(ChatRecipientColour(coloured, 1), RGB(0, 100, 120));   // slot 1 plays side 5
    EXPECT_EQ(ChatRecipientColour(coloured, 7), RGB(120, 24, 80));
    EXPECT_EQ(ChatRecipientColour(plain, 1), RGB(0, 0, 0));

    Session s;
    ChatLineList list;
    const ChatLineRecord& line = list.Add(s.table, 0, "x", CL_PRIVATE | CL_OWN_RECIPIENTS, 3);
    const auto runs = ChatLineRuns(line, coloured);
    ASSERT_EQ(runs.size(), 5u);   // ">>", name, ",", name, text
    EXPECT_EQ(runs[1].colour, RGB(0, 40, 120));
    EXPECT_EQ(runs[2].colour, RGB(0, 0, 0));
    EXPECT_EQ(runs[3].colour, RGB(0, 100, 120));
}

TEST(ChatLines, OnlyAHiddenOrInactiveWindowRings)
{
    const struct {
        bool checked, visible, active, rings;
    } cases[] = {
        {true, true, true, false}, {true, true, false, true}, {true, false, false, true},
        {true, false, true, true}, {false, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatLineRings(c.checked, c.visible, c.active), c.rings) << c.checked << c.visible << c.active;
}

} // namespace
