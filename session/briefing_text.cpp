// Line breaking and page layout of the briefing and debriefing texts.
#include "briefing_text.h"

namespace {

// Cuts Shift_JIS text into lines by byte width and stacks them into pages. BreakBriefingLine
// returns the offset of the next line, or -1 when no text is left, and the layout functions feed
// it back until it turns negative. Widths belong to positions on the page, so a line's length
// depends on where it lands.
bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

// A character that does not fit is left for the next call: at 49 of 50 bytes, a two-byte character
// starts the next line. maxBytes must be at least 2, or such a character would never fit and the
// offset would stop advancing.
int BreakBriefingLine(std::string& line, const std::string& text, int start, int maxBytes, bool keepReturn)
{
    line.clear();
    if (start < 0)
        return -1;
    size_t at = static_cast<size_t>(start);
    while (true) {
        if (at >= text.size() || text[at] == '\0')
            return line.empty() ? -1 : static_cast<int>(at);
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // Tested before the width, so a newline right after a full line is used up with it.
        // Newlines on an empty line are skipped: "A\n\nB" gives two lines, not three.
        if (c == '\n') {
            ++at;
            if (!line.empty())
                return static_cast<int>(at);
            continue;
        }
        if (c == '\r' && !keepReturn) {
            ++at;
            continue;
        }
        // A lead byte with its trail byte is one character; one cut off at the text's end stands alone.
        const size_t length = IsLeadByte(c) && at + 1 < text.size() && text[at + 1] != '\0' ? 2 : 1;
        if (line.size() + length > static_cast<size_t>(maxBytes))
            return static_cast<int>(at);
        line.append(text, at, length);
        at += length;
    }
}

const std::vector<int>& NewsLineWidths()
{
    static const std::vector<int> widths = {50, 50, 50, 50, 50, 50, 50, 50, 48, 48, 48, 48, 48, 48, 48};
    return widths;
}

const std::vector<int>& MissionLineWidths()
{
    static const std::vector<int> widths = {74, 74, 74, 74, 74, 74, 74, 48, 48, 48, 48, 48, 48, 48};
    return widths;
}

std::vector<BriefingPage> LayOutPages(const std::string& text, const std::vector<int>& widths, bool keepReturn)
{
    std::vector<BriefingPage> pages;
    int offset = 0;
    std::string line;
    while (offset >= 0 && static_cast<int>(pages.size()) < BRIEFING_PAGE_LIMIT) {
        BriefingPage page;
        for (size_t i = 0; i < widths.size() && offset >= 0; ++i) {
            offset = BreakBriefingLine(line, text, offset, widths[i], keepReturn);
            if (offset >= 0 || !line.empty())
                page.push_back({line, false});
        }
        // When the text ends exactly with a full page, one more round finds nothing, and its empty
        // page is not kept.
        if (page.empty())
            break;
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<BriefingPage> LayOutNewsPages(const std::string& text, bool keepReturn)
{
    return LayOutPages(text, NewsLineWidths(), keepReturn);
}

std::vector<BriefingPage> LayOutMissionPages(const std::string& text)
{
    return LayOutPages(text, MissionLineWidths(), false);
}

std::vector<BriefingPage> LayOutFinalPages(const std::string& textA, const std::string& textB)
{
    constexpr size_t linesPerPage = 16;
    std::vector<BriefingPage> pages = LayOutPages(textA, std::vector<int>(linesPerPage, 74), false);
    std::vector<BriefingPage> tail = LayOutPages(textB, std::vector<int>(1, 74), false);
    std::vector<BriefingLine> linesB{{"参戦陣営", true}};
    for (BriefingPage& page : tail)
        linesB.insert(linesB.end(), page.begin(), page.end());
    if (pages.empty() || pages.back().size() >= 14)
        pages.emplace_back();
    for (const BriefingLine& line : linesB) {
        if (pages.back().size() >= linesPerPage) {
            if (static_cast<int>(pages.size()) >= BRIEFING_PAGE_LIMIT)
                break;
            pages.emplace_back();
        }
        pages.back().push_back(line);
    }
    return pages;
}

ScrollingText LayOutScrollingText(const std::string& text, const std::vector<int>& firstPageWidths)
{
    ScrollingText layout;
    int offset = 0;
    std::string line;
    for (size_t i = 0; i < firstPageWidths.size() && offset >= 0; ++i) {
        offset = BreakBriefingLine(line, text, offset, firstPageWidths[i], false);
        if (offset >= 0 || !line.empty())
            layout.firstPage.push_back({line, false});
    }
    // Below the first page nothing stands beside the text, so all further lines take the full 74
    // bytes, with no page limit.
    while (offset >= 0) {
        offset = BreakBriefingLine(line, text, offset, 74, false);
        if (offset >= 0 || !line.empty())
            layout.extraLines.push_back(line);
    }
    return layout;
}

// Shrinks to fit 216 x 160 but never enlarges. 432 x 400 would be 200 high at full width, so the
// height decides and gives 172 x 160; 648 x 300 gives 216 x 100.
FittedSize FitPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {0, 0};
    if (width <= 216 && height <= 160)
        return {width, height};
    if (width <= 216)
        return {width * 160 / height, 160};
    const int scaledHeight = height * 216 / width;
    if (scaledHeight > 160)
        return {width * 160 / height, 160};
    return {216, scaledHeight};
}
