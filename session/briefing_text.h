// The pages of the briefing and debriefing texts: breaking a Shift-JIS text into lines of a byte
// width, and the page sets the booklets show.
#pragma once
#include <string>
#include <vector>

// Pages beyond this are not shown.
inline constexpr int BRIEFING_PAGE_LIMIT = 600;

// Copies one line of at most maxBytes from text at start into line and gives the offset where the
// next line starts; -1 when there is none. A double-byte character that does not fit ends the line
// before it; "\n" ends a non-empty line and is skipped at a line's start, so no empty lines are made.
// "\r" is dropped unless keepReturn (the debriefing keeps it in the line).
int BreakBriefingLine(std::string& line, const std::string& text, int start, int maxBytes, bool keepReturn = false);

struct BriefingLine {
    std::string text;
    bool heading = false;   // the final set's heading "参戦陣営"
};
using BriefingPage = std::vector<BriefingLine>;

// Pages whose line i holds at most widths[i] bytes (lines past the table the last width).
std::vector<BriefingPage> LayOutPages(const std::string& text, const std::vector<int>& widths, bool keepReturn);
// The news pages (15 lines: 8 of 50 bytes, 7 of 48) and the debriefing's, which keeps "\r".
std::vector<BriefingPage> LayOutNewsPages(const std::string& text, bool keepReturn = false);
// The mission pages: 14 lines, 7 of 74 bytes and 7 of 48.
std::vector<BriefingPage> LayOutMissionPages(const std::string& text);
// The final pages: text A, then the heading and text B, in lines of 74 bytes, 16 lines a page. B follows
// on A's last page when that page has fewer than 14 lines, else it starts a page with the heading.
std::vector<BriefingPage> LayOutFinalPages(const std::string& textA, const std::string& textB);
// Scrolling layout: the first page as in pages mode, then the rest of the text in lines of 74 bytes.
struct ScrollingText {
    BriefingPage firstPage;
    std::vector<std::string> extraLines;
};
ScrollingText LayOutScrollingText(const std::string& text, const std::vector<int>& firstPageWidths);

const std::vector<int>& NewsLineWidths();
const std::vector<int>& MissionLineWidths();

// The picture fitted into the 216 x 160 box: its drawn size.
struct FittedSize {
    int width;
    int height;
};
FittedSize FitPicture(int width, int height);
