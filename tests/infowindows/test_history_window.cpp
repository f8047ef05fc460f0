// The history window: its pages, what a viewer may see of a record, the cells' elements, the text
// export read back as code page 932, and the window filled, filtered and exported under Xvfb.
#include "display_items_window.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "history_view.h"
#include "history_window.h"
#include "message_box.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <cstring>

namespace {

// Builds a record between two countries, value and form left at zero. Countries 0 and 1 give
// involvedCountries 0x03. Each party is at first seen by its own country alone, so a test that
// needs other sight sets the viewer masks afterwards.
HistoryRecord Record(int kind, int turn, int country0, int country1)
{
    HistoryRecord record{};
    record.kind = static_cast<uint8_t>(kind);
    record.turn = static_cast<uint16_t>(turn);
    record.country0 = static_cast<uint8_t>(country0);
    record.country1 = static_cast<uint8_t>(country1);
    record.involvedCountries = static_cast<uint8_t>(1 << country0 | 1 << country1);
    record.viewers0 = static_cast<uint8_t>(1 << country0);
    record.viewers1 = static_cast<uint8_t>(1 << country1);
    std::strcpy(record.name0, "第1歩兵");
    std::strcpy(record.name1, "第2戦車");
    return record;
}

// Elements without text, such as icons, give an empty string, so positions in the result match
// those in the layout.
std::vector<std::string> Texts(const std::vector<HistoryCellElement>& elements)
{
    std::vector<std::string> texts;
    for (const HistoryCellElement& element : elements)
        texts.push_back(element.text);
    return texts;
}

class HistoryTest : public testing::Test {
protected:
    void SetUp() override { OverrideProgramFolder(ExecutableFolder()); }
    void TearDown() override
    {
        // Done here and not at the end of a test, because a failed ASSERT leaves the test body
        // early while TearDown still runs.
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
    VRHCGame& game() { return fixture.game; }
    // Records are numbered in the order they are added, from 0; the window test checks a row
    // against that number.
    void Add(const HistoryRecord& record) { game().history->Append(record); }
    FixtureGame fixture;
};

} // namespace

TEST(HistoryPages, TurnRangesOfTenEndAtTheCurrentTurn)
{
    // Page n covers turns 10n to 10n + 9, except that page 0 starts at 1 and the last page stops
    // at the current turn. Turn 10 therefore opens a second page.
    const std::vector<std::string> expected = {"001-009ターン", "010-019ターン", "020-023ターン"};
    EXPECT_EQ(HistoryPageLabels(23), expected);
    EXPECT_EQ(HistoryPageLabels(9).size(), 1u);
    EXPECT_EQ(HistoryPageLabels(10).size(), 2u);
    EXPECT_EQ(HistoryPageTurns(0, 23).first, 1);   // turn 0 is never on page 0
    EXPECT_EQ(HistoryPageTurns(2, 23).last, 23);
    EXPECT_EQ(HistoryPageTurns(1, 23).last, 19);
}

TEST(HistoryRows, TheViewerAndTheDisplayOptionChooseTheRows)
{
    const HistoryRecord combat = Record(HK_COMBAT, 5, 0, 1);
    const HistoryTurnRange page0{1, 9};
    EXPECT_TRUE(IsHistoryRowShown(combat, page0, HistoryViewerMask(1), 0xFFFFFFFF));
    EXPECT_FALSE(IsHistoryRowShown(combat, page0, HistoryViewerMask(2), 0xFFFFFFFF));   // not involved
    EXPECT_TRUE(IsHistoryRowShown(combat, page0, HistoryViewerMask(8), 0xFFFFFFFF));    // no viewer: all
    // The option holds one bit for each record kind, and a cleared bit hides that kind even from a
    // country that took part.
    EXPECT_FALSE(IsHistoryRowShown(combat, page0, HistoryViewerMask(0), ~(1u << HK_COMBAT)));
    // Turn 5 lies outside this page, whatever the viewer and the option allow.
    EXPECT_FALSE(IsHistoryRowShown(combat, HistoryTurnRange{10, 19}, HistoryViewerMask(0), 0xFFFFFFFF));
    HistoryRecord turnZero = combat;
    turnZero.turn = 0;
    EXPECT_FALSE(IsHistoryRowShown(turnZero, page0, HistoryViewerMask(0), 0xFFFFFFFF));
}

TEST(HistoryCells, AnUnseenDefenderIsDrawnAsUnknown)
{
    HistoryRecord combat = Record(HK_COMBAT, 3, 0, 1);
    combat.viewers1 = 0;                         // country 0 never saw the defender
    // The four counts take a byte each, old before new, with the defender in the high half. In the
    // cell each is padded to two places, so 8 prints with a space before it.
    combat.value = 0x0504u << 16 | 0x0A08u;      // defender 5 -> 4, attacker 10 -> 8
    const auto event = LayoutHistoryEvent(combat, HistoryViewerMask(0), 0);
    // The checks below index the elements, so a wrong count has to stop the test here.
    ASSERT_EQ(event.size(), 4u);
    EXPECT_EQ(event[0].text, "戦闘発生");
    EXPECT_EQ(event[1].kind, HistoryCellElement::PARTY);
    EXPECT_EQ(event[1].x, 49);
    EXPECT_EQ(event[2].text, " vs ");
    // 49 for the party's start, 17 before its name and 7 bytes of 6 pixels make 108. The four
    // characters of " vs " add 24, so the unknown party starts at 132.
    EXPECT_EQ(event[2].x, 49 + 17 + 6 * 7);      // after the 7-byte name
    EXPECT_EQ(event[3].kind, HistoryCellElement::UNKNOWN_PARTY);
    EXPECT_EQ(event[3].text, "Unknwon");
    EXPECT_EQ(event[3].x, event[2].x + 24);
    const auto result = LayoutHistoryResult(combat, HistoryViewerMask(0), 0);
    EXPECT_EQ(Texts(result), (std::vector<std::string>{"", "10 →  8", "", " ? →  ?"}));
    EXPECT_EQ(result[2].kind, HistoryCellElement::UNKNOWN_ICON);
    // The defender's own country knows both parties; the arrow form shows only the defender's change.
    combat.formFlag = 1;
    const auto seen = LayoutHistoryResult(combat, HistoryViewerMask(1), 0);
    // Two elements in place of four: the attacker's icon and counts are gone.
    EXPECT_EQ(Texts(seen), (std::vector<std::string>{"", " 5 →  4"}));
    EXPECT_EQ(LayoutHistoryEvent(combat, HistoryViewerMask(1), 0)[2].text, " → ");
}

TEST(HistoryCells, CaptionsFollowTheRecordedValues)
{
    // A null result stands for an empty cell. Most values hold two numbers, as in 3 << 16 | 8, a
    // repair from 3 to 8: reaching 8 reads as finished, 7 as under way. Packs count from 0, so 0
    // and 2 show as PACK1 and PACK3, while equal halves mean that no exchange took place. A merge
    // with all bits set is a failed one.
    struct Case {
        int kind;
        uint32_t value;
        int country1;
        const char* event;
        const char* result;
    } cases[] = {
        {HK_RESTORE, 3u << 16 | 8u, 8, "修復完了", "耐久度 3 → 8"},
        {HK_RESTORE, 3u << 16 | 7u, 8, "修復実行", "耐久度 3 → 7"},
        {HK_MERGE, 0xFFFFFFFFu, 0, "合流失敗", nullptr},
        {HK_MERGE, 4u << 16 | 9u, 0, "合流完了", "合流後機数 9  合流元残機数 4"},
        {HK_SUPPLY, 0, 0, "補給不可", "軍資金不足"},
        {HK_SUPPLY, 1, 0, "補給完了", nullptr},
        {HK_EXCHANGE, 1u << 16 | 1u, 0, "交換不可", nullptr},
        {HK_EXCHANGE, 0u << 16 | 2u, 0, "交換完了", "PACK1 → PACK3"},
        {HK_MINE_REMOVED, 0, 1, "地雷除去", "除去完了"},
        {HK_MINE_SWEPT, 0, 0, "機雷掃海", "未確認"},
        {HK_CRASH, 0, 0, "燃料切れ", "墜落"},
    };
    for (const Case& c : cases) {
        HistoryRecord record = Record(c.kind, 2, 0, 0);
        // Set after Record has built its masks, so that involvement and sight stay with country 0,
        // the viewer used here.
        record.country1 = static_cast<uint8_t>(c.country1);
        record.value = c.value;
        const auto event = LayoutHistoryEvent(record, HistoryViewerMask(0), 0);
        EXPECT_EQ(event[0].text, c.event) << c.kind;
        // The texts are joined because a result may be spread over several elements, some of them
        // without text.
        std::string result;
        for (const HistoryCellElement& element : LayoutHistoryResult(record, HistoryViewerMask(0), 0))
            result += element.text;
        EXPECT_EQ(result, c.result ? c.result : "") << c.kind;
    }
}

TEST_F(HistoryTest, TheExportWritesEveryTurnAsCodePage932Lines)
{
    game().turn.state.viewpointCountry = 0;
    // Four records, of which two must reach the file: the third fails on the viewer and the fourth
    // on the cleared option bit.
    Add(Record(HK_COMBAT, 2, 0, 1));
    Add(Record(HK_PRODUCED, 15, 0, 0));
    Add(Record(HK_COMBAT, 25, 1, 2));   // country 0 is not involved
    Add(Record(HK_GROUND_ATTACK, 31, 0, 1));
    TempDir folder;
    const std::string path = folder.File("history.txt");
    std::string error;
    ASSERT_TRUE(ExportHistoryText(game(), path, HistoryViewerMask(0), ~(1u << HK_GROUND_ATTACK), error)) << error;
    const std::string bytes = folder.Read("history.txt");
    // Read back by the system's own code page 932 decoder, not the program's.
    const int wide = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                         nullptr, 0);
    EXPECT_GT(wide, 0) << "not valid code page 932";
    int lines = 0;
    // A plain byte search is enough, since 0x0A is never the second byte of a code page 932
    // character. The ++at steps past the newline just found; the ASSERT guards the read of the
    // byte before it.
    for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at) {
        ASSERT_GT(at, 0u);
        EXPECT_EQ(bytes[at - 1], '\r');
        ++lines;
    }
    EXPECT_EQ(lines, 2);   // turns 2 and 15; the other country's fight and the unticked kind left out
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    // The parent folder does not exist, so the export must fail, name the full path in its error
    // and leave no file behind.
    const std::string missing = folder.Path() + "no such folder\\history.txt";
    EXPECT_FALSE(ExportHistoryText(game(), missing, HistoryViewerMask(0), 0xFFFFFFFF, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HistoryTest, TheWindowFillsPagesFiltersAndExports)
{
    RecordingWindow owner(900, 600);
    game().turn.state.viewpointCountry = 0;
    game().turn.state.turn = 23;
    // -1 sets all the bits, so the test starts with no kind hidden.
    game().settings.historyOption = -1;
    Add(Record(HK_COMBAT, 21, 0, 1));
    Add(Record(HK_PRODUCED, 22, 0, 0));
    Add(Record(HK_GROUND_ATTACK, 22, 0, 1));
    Add(Record(HK_COMBAT, 3, 0, 1));   // page 0
    auto* window = new VRHCHistoryWindow(&owner, game());
    ASSERT_TRUE(window->GetHandle());
    HWND pages = GetDlgItem(window->GetHandle(), HISTORY_PAGE_LIST_ID);
    EXPECT_EQ(SendMessageA(pages, CB_GETCOUNT, 0, 0), 3);
    // The window opens on the page of the current turn: turn 23 is on page 2, which holds the
    // first three records.
    EXPECT_EQ(window->GetPage(), 2);
    auto rows = [&] { return static_cast<int>(SendMessageA(window->GetList(), LVM_GETITEMCOUNT, 0, 0)); };
    EXPECT_EQ(rows(), 3);
    // LVM_GETITEMRECT reads the wanted part of the item from the left field, so that field is
    // filled before the call.
    RECT first{LVIR_BOUNDS}, second{LVIR_BOUNDS};
    SendMessageA(window->GetList(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageA(window->GetList(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(second.top - first.top, 18);   // whole rows of 18 pixels
    PumpMessages(100);
    SaveWindowPicture(window->GetHandle(), ExecutableFolder() + "history_window.bmp");

    // A record added later is appended by the rebuild message.
    Add(Record(HK_PRODUCED, 23, 0, 0));
    SendMessageA(window->GetHandle(), 1129, 0, 0);
    EXPECT_EQ(rows(), 4);
    // The fourth row is record 4, not 3, because record 3 belongs to page 0. Rows and records
    // therefore have separate numbers.
    EXPECT_EQ(window->GetRowRecord(3), 4);

    // Unticking "戦闘" hides kinds 14 and 28 at once.
    HWND optionWindow = window->GetOptionWindow()->GetHandle();
    HWND fight = GetDlgItem(optionWindow, HISTORY_FIRST_OPTION_ID + 4);
    ASSERT_TRUE(fight);
    // BM_SETCHECK changes the box without notifying anyone, so the click is sent separately. The
    // order matters if the handler reads the box's state.
    SendMessageA(fight, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(optionWindow, WM_COMMAND, MAKEWPARAM(HISTORY_FIRST_OPTION_ID + 4, BN_CLICKED),
                 reinterpret_cast<LPARAM>(fight));
    EXPECT_EQ(static_cast<uint32_t>(game().settings.historyOption) & (1u << HK_COMBAT | 1u << HK_GROUND_ATTACK), 0u);
    // The new option may reach the list only once messages are pumped, hence the wait. What
    // remains are the two production records of turns 22 and 23.
    ASSERT_TRUE(PumpUntil([&] { return rows() == 2; }, 2000)) << rows();

    // Page 0 holds the early fight only when fights are shown again.
    SendMessageA(pages, CB_SETCURSEL, 0, 0);
    SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(HISTORY_PAGE_LIST_ID, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(pages));
    EXPECT_EQ(rows(), 0);
    SendMessageA(fight, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(optionWindow, WM_COMMAND, MAKEWPARAM(HISTORY_FIRST_OPTION_ID + 4, BN_CLICKED),
                 reinterpret_cast<LPARAM>(fight));
    ASSERT_TRUE(PumpUntil([&] { return rows() == 1; }, 2000)) << rows();

    // An export that cannot write its file says so, naming the path.
    MessageBoxScript::Begin(IDOK);
    TempDir folder;
    const std::string missing = folder.Path() + "gone\\h.txt";
    window->ExportText(missing);
    const auto boxes = MessageBoxScript::Taken();
    // boxes[0] is read next, so a missing message box must end the test here.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "警告");
    EXPECT_NE(boxes[0].text.find(missing), std::string::npos);
    // Over an existing file it asks first; "No" leaves the file as it was.
    folder.Write("h.txt", "old");
    // The answer is queued before the call, because ExportText asks its question before it
    // returns.
    MessageBoxScript::PushAnswer(IDNO);
    window->ExportText(folder.File("h.txt"));
    EXPECT_EQ(folder.Read("h.txt"), "old");
    MessageBoxScript::PushAnswer(IDYES);
    window->ExportText(folder.File("h.txt"));
    EXPECT_NE(folder.Read("h.txt"), "old");

    // Its close request goes to the owner.
    SendMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
    // The owner receives the request and the window itself stays, so it is destroyed explicitly
    // afterwards.
    EXPECT_TRUE(PumpUntil([&] { return owner.Count(UM_MAIN_CLOSE_HISTORY) > 0; }, 2000));
    DestroyWindow(window->GetHandle());
}
