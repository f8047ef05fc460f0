// The chat window's lines: prefixes, the kept list, colours, layout and the log text.
#include "chat_lines.h"
#include "text.h"
#include <algorithm>
#include <cstring>

namespace {

// Turns chat text into stored lines, then into coloured runs, character positions and a row count.
// ChatLineList::Add writes the prefix into the stored text, and ChatLineRuns puts the speaker or
// recipients before it, so the two must agree on the punctuation. The log text and the row count
// are built from the same runs as the drawing, with default colouring, since colours alter neither
// the text nor its layout.
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF NOTICE_RED = RGB(224, 0, 0);

const COLORREF SPEAKER_COLOURS[PARTICIPANT_SLOTS] = {
    RGB(0, 80, 240), RGB(224, 0, 0),   RGB(0, 160, 80),  RGB(200, 160, 0),
    RGB(160, 0, 200), RGB(0, 200, 240), RGB(240, 144, 0), RGB(240, 48, 160),
};
// Indexed by side, like the table above, with components at half strength: side 0 goes from (0,
// 80, 240) to (0, 40, 120).
const COLORREF RECIPIENT_COLOURS[PARTICIPANT_SLOTS] = {
    RGB(0, 40, 120), RGB(112, 0, 0),  RGB(0, 80, 40),  RGB(100, 80, 0),
    RGB(80, 0, 100), RGB(0, 100, 120), RGB(120, 72, 0), RGB(120, 24, 80),
};

COLORREF Halved(COLORREF colour)
{
    return RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2);
}

bool HasSpeaker(const ChatLineRecord& line)
{
    return line.speakerName[0] != '\0';
}

} // namespace

// Closes what ChatLineRuns opens. "<" + name + ">:" gives "<Name>:text"; a received private line
// reads "Name>>:text", a typed one ">>A,B:text", and a notice with a speaker "<Name>text".
const char* ChatLinePrefix(uint8_t flags, bool hasSpeaker)
{
    if ((flags & CL_PRIVATE) && (flags & CL_OWN_RECIPIENTS))
        return ":";
    if (flags & CL_PRIVATE)
        return ">>:";
    if (!(flags & CL_NOTICE))
        return ">:";
    return hasSpeaker ? ">" : "";
}

// The returned reference points into the vector, so it holds until the next Add, which may erase
// or move lines.
const ChatLineRecord& ChatLineList::Add(const NetParticipantTable& table, int32_t speaker, const char* text,
                                        uint8_t flags, uint16_t recipientMask)
{
    if (lines.size() >= CHAT_LINES_KEPT)
        lines.erase(lines.begin());
    ChatLineRecord line;
    line.speaker = speaker;
    line.flags = flags;
    std::string name;
    if (speaker != 0)
        table.FormatPlayerNameById(speaker, name);
    CopyTextField(line.speakerName, sizeof line.speakerName, name.c_str());
    std::string body = text ? text : "";
    // The body is held to 256 bytes so that the longest prefix, ">>:", and the terminator still
    // fit: 3 + 256 + 1 fills the 260 bytes of line.text.
    if (body.size() > CHAT_TEXT_MAX) {
        char cut[CHAT_TEXT_MAX + 1];
        CopyTextField(cut, sizeof cut, body.c_str());
        body = cut;
    }
    // The speaker's name must be filled in by now, since a notice's prefix depends on it.
    const std::string whole = ChatLinePrefix(flags, HasSpeaker(line)) + body;
    CopyTextField(line.text, sizeof line.text, whole.c_str());
    if (flags & CL_OWN_RECIPIENTS) {
        int used = 0;
        for (int slot = 0; slot < PARTICIPANT_SLOTS && used < CHAT_RECIPIENTS_MAX; ++slot) {
            if (!(recipientMask >> slot & 1))
                continue;
            std::string recipient;
            table.FormatPlayerName(slot, recipient);
            CopyTextField(line.recipients[used].name, sizeof line.recipients[used].name, recipient.c_str());
            line.recipients[used].slot = slot;
            ++used;
        }
    }
    lines.push_back(line);
    return lines.back();
}

// A notice's red takes precedence over the side colour, and a private line halves whichever was
// picked: (224, 0, 0) becomes (112, 0, 0), while black stays black.
COLORREF ChatSpeakerColour(const ChatColouring& colouring, uint8_t flags)
{
    COLORREF colour = BLACK;
    if (flags & CL_NOTICE)
        colour = NOTICE_RED;
    else if (colouring.bySide && colouring.speakerSide >= 0 && colouring.speakerSide < PARTICIPANT_SLOTS)
        colour = SPEAKER_COLOURS[colouring.speakerSide];
    return (flags & CL_PRIVATE) ? Halved(colour) : colour;
}

COLORREF ChatRecipientColour(const ChatColouring& colouring, int slot)
{
    if (!colouring.bySide || slot < 0 || slot >= PARTICIPANT_SLOTS)
        return BLACK;
    const int side = colouring.recipientSides[slot];
    return side >= 0 && side < PARTICIPANT_SLOTS ? RECIPIENT_COLOURS[side] : BLACK;
}

std::vector<ChatRun> ChatLineRuns(const ChatLineRecord& line, const ChatColouring& colouring)
{
    const COLORREF base = (line.flags & CL_NOTICE) ? NOTICE_RED : BLACK;
    std::vector<ChatRun> runs;
    if (!(line.flags & CL_PRIVATE)) {
        if (HasSpeaker(line)) {
            runs.push_back({"<", base});
            runs.push_back({line.speakerName, ChatSpeakerColour(colouring, line.flags)});
        }
    } else if (line.flags & CL_OWN_RECIPIENTS) {
        runs.push_back({">>", base});
        bool first = true;
        for (const ChatRecipient& recipient : line.recipients) {
            if (recipient.slot < 0)
                continue;
            if (!first)
                runs.push_back({",", BLACK});
            runs.push_back({recipient.name, ChatRecipientColour(colouring, recipient.slot)});
            first = false;
        }
    } else {
        // A received private line has no opening mark; its stored text begins with ">>:", which
        // sets the name off.
        runs.push_back({line.speakerName, ChatSpeakerColour(colouring, line.flags)});
    }
    runs.push_back({line.text, base});
    return runs;
}

std::string ChatLogText(const ChatLineRecord& line)
{
    std::string out;
    for (const ChatRun& run : ChatLineRuns(line, ChatColouring{}))
        out += run.text;
    return out;
}

// Row and column carry on from one run to the next, while each glyph's offset is relative to its
// own run. Empty runs add nothing.
std::vector<ChatGlyph> LayoutChatRuns(const std::vector<ChatRun>& runs)
{
    std::vector<ChatGlyph> glyphs;
    int row = 0;
    int column = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& text = runs[r].text;
        for (size_t i = 0; i < text.size();) {
            // A lead byte at the very end of a run has no partner and is taken as one single-byte
            // character, so no glyph reaches past its run.
            const bool wide = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
            const int bytes = wide ? 2 : 1;
            // With 63 columns used, a double-byte character would need 65, so it opens the next
            // row and leaves one column blank.
            if (column + bytes > CHAT_COLUMNS) {
                ++row;
                column = 0;
            }
            glyphs.push_back({r, i, bytes, row, column});
            column += bytes;
            i += static_cast<size_t>(bytes);
        }
    }
    return glyphs;
}

// Counts bytes as columns: name and text, 1 for "<" on a line that is not private, or 2 for ">>"
// plus names and commas on a typed private one.
int ChatLineRows(const ChatLineRecord& line)
{
    size_t counted = std::strlen(line.text) + std::strlen(line.speakerName);
    if (!(line.flags & CL_PRIVATE)) {
        counted += 1;
    } else if (line.flags & CL_OWN_RECIPIENTS) {
        counted += 2;
        int names = 0;
        for (const ChatRecipient& recipient : line.recipients)
            if (recipient.slot >= 0) {
                counted += std::strlen(recipient.name) + (names > 0 ? 1 : 0);
                ++names;
            }
    }
    // Division rounding up: 64 counted columns give 1 row, 65 give 2, and an empty line still gets
    // 1.
    int rows = std::max(1, static_cast<int>((counted + CHAT_COLUMNS - 1) / CHAT_COLUMNS));
    // Double-byte characters pushed to the next row can need one row more than the count says.
    const std::vector<ChatGlyph> glyphs = LayoutChatRuns(ChatLineRuns(line, ChatColouring{}));
    if (!glyphs.empty())
        rows = std::max(rows, glyphs.back().row + 1);
    return rows;
}
