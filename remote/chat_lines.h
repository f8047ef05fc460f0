// The chat window's lines without the window: the 50 kept lines with their prefixes, speakers and
// recipients, the rows a line needs at 64 columns, its coloured runs and where each character stands,
// the text the session log receives, and when an arriving line rings.
#pragma once
#include "remote_play.h"
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ChatLineFlags : uint8_t {
    CL_PRIVATE = 1,          // meant for some participants only
    CL_NOTICE = 2,           // a notice of the system
    CL_OWN_RECIPIENTS = 4,   // a typed private line that lists its recipients
};

inline constexpr size_t CHAT_LINES_KEPT = 50;
inline constexpr int CHAT_COLUMNS = 64;
inline constexpr int CHAT_ROW_HEIGHT = 12;
inline constexpr int CHAT_RECIPIENTS_MAX = 6;
inline constexpr size_t CHAT_TEXT_MAX = 256;

struct ChatRecipient {
    char name[16] = {};
    int32_t slot = -1;   // -1 = unused
};

struct ChatLineRecord {
    int32_t speaker = 0;          // 0 = the local player or no speaker
    char speakerName[16] = {};
    char text[260] = {};          // the line with its prefix
    uint8_t flags = 0;
    ChatRecipient recipients[CHAT_RECIPIENTS_MAX];
};

// What a poster hands the chat window with UM_CHAT_LINE (wParam = speaker): the window frees it.
struct ChatPostRecord {
    char text[257];
    int value;   // ChatLineFlags
};

// The prefix put before a line's text.
const char* ChatLinePrefix(uint8_t flags, bool hasSpeaker);

class ChatLineList {
public:
    // Adds a line (the oldest goes when 50 are kept). Names come from the table; a CL_OWN_RECIPIENTS
    // line lists the players of the set bits of recipientMask (slots 0..7, at most six).
    const ChatLineRecord& Add(const NetParticipantTable& table, int32_t speaker, const char* text, uint8_t flags,
                              uint16_t recipientMask);
    size_t Count() const { return lines.size(); }
    const ChatLineRecord& Line(size_t index) const { return lines[index]; }

private:
    std::vector<ChatLineRecord> lines;
};

// A piece of a drawn line in one colour.
struct ChatRun {
    std::string text;
    COLORREF colour;
};

// How names are coloured: by side only while a network game runs and the list's plain flag is clear.
struct ChatColouring {
    bool bySide = false;
    int speakerSide = -1;                        // the speaker's side (or slot) when known
    int recipientSides[PARTICIPANT_SLOTS] = {};  // per slot: its side from the start on, else the slot
};

COLORREF ChatSpeakerColour(const ChatColouring& colouring, uint8_t flags);
COLORREF ChatRecipientColour(const ChatColouring& colouring, int slot);

// The speaker part and the line text as coloured runs, in drawing order.
std::vector<ChatRun> ChatLineRuns(const ChatLineRecord& line, const ChatColouring& colouring);
// What the session log receives: the speaker part followed by the line text.
std::string ChatLogText(const ChatLineRecord& line);

// One character of a drawn line: its run, its bytes in the run's text, and its row and column.
struct ChatGlyph {
    size_t run;
    size_t offset;
    int bytes;
    int row;
    int column;
};
// Characters run left to right over 64 columns; a double-byte character takes two and moves to the
// next row when it would not fit. The column count runs across the runs of one line.
std::vector<ChatGlyph> LayoutChatRuns(const std::vector<ChatRun>& runs);
// Rows of the list item: the counted characters at 64 columns, and never fewer than the drawing needs.
int ChatLineRows(const ChatLineRecord& line);

// An arriving line rings when the chime box is checked and the window is not both visible and active.
inline bool ChatLineRings(bool chimeChecked, bool visible, bool active)
{
    return chimeChecked && !(visible && active);
}
