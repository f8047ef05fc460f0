// The scroll control in a window: thumb size and place, drags, auto-repeat and notifications.
#include "gui_support.h"
#include "scroll.h"
#include <gtest/gtest.h>

namespace {

// A vertical control of 20 x 220 whose track is rows 10..209 (200 pixels).
struct ScrollFixture {
    // The order of the members matters: the control is built on the parent and the thumb on the
    // control.
    RecordingWindow parent{100, 300};
    qfCScrollControl* control = new qfCScrollControl(&parent, 33, 0, 0, 20, 220, false);
    qfCScrollThumb* thumb = new qfCScrollThumb(control, 0, 10, 20, 20, false);

    ScrollFixture()
    {
        control->SetThumb(thumb);
        // The last row, 209, belongs to the track, whereas the bottom of a window rectangle is one
        // past its last row; a thumb at the end therefore has bottom 210.
        control->SetTrack(RECT{0, 10, 19, 209});
        // 100 values with a page of 10 on 200 pixels give a thumb of 200 * 10 / 100 = 20 pixels.
        // The last position is 100 - 10 = 90 and the thumb can travel 180 pixels, so one position
        // is 2 pixels: top = 10 + 2 * position.
        control->SetRange(0, 99, 10);
        // With false as second argument no notification is sent, so the tests start with none
        // recorded.
        control->SetPosition(0, false);
        ShowWindow(control->GetHandle(), SW_SHOW);
    }
    RECT Thumb() const { return control->GetThumbRect(); }
    // Collects the reported positions in order of arrival. The tests pump messages before they
    // call it.
    std::vector<LPARAM> Notifications() const
    {
        std::vector<LPARAM> positions;
        for (const RecordedMessage& m : parent.received)
            if (m.msg == UM_SCROLL_POSITION) {
                // wParam carries the control's id, as given to its constructor.
                EXPECT_EQ(m.wParam, 33u);
                positions.push_back(m.lParam);
            }
        return positions;
    }
};

} // namespace

TEST(ScrollControl, PositionNearTheEndPutsTheThumbAtTheTrackEnd)
{
    ScrollFixture f;
    EXPECT_EQ(f.Thumb().bottom - f.Thumb().top, 20);
    // 95 is cut to 90, the last position that still shows a full page; the notification carries
    // the cut value.
    f.control->SetPosition(95, true);
    EXPECT_EQ(f.control->GetPosition(), 90);
    EXPECT_EQ(f.Thumb().top, 190);
    EXPECT_EQ(f.Thumb().bottom, 210);
    f.control->SetPosition(45, false);
    EXPECT_EQ(f.Thumb().top, 10 + 90);
    PumpMessages(20);
    EXPECT_EQ(f.Notifications(), std::vector<LPARAM>{90});
}

TEST(ScrollControl, RangeChangesResizeTheThumbOnlyWhenTheyDiffer)
{
    ScrollFixture f;
    f.control->SetRange(0, 9, 20);   // page cut to the range count: the thumb fills the track
    EXPECT_EQ(f.control->GetPage(), 10);
    EXPECT_EQ(f.Thumb().bottom - f.Thumb().top, 200);
    f.control->SetRange(0, 9999, 1);
    // In proportion the thumb would be 200 / 10000 of a pixel, so the minimum of 3 pixels applies.
    EXPECT_EQ(f.Thumb().bottom - f.Thumb().top, 3);
    // Puts the thumb where the control would not, so a needless new layout would show.
    SetWindowPos(f.thumb->GetHandle(), nullptr, 0, 50, 20, 77, SWP_NOZORDER);
    f.control->SetRange(0, 9999, 1);   // the same range again: nothing moves
    EXPECT_EQ(f.Thumb().top, 50);
    EXPECT_EQ(f.Thumb().bottom - f.Thumb().top, 77);
    // A maximum below the minimum is raised to the minimum.
    f.control->SetRange(5, 2, 1);
    EXPECT_EQ(f.control->GetMaximum(), 5);
}

TEST(ScrollControl, DragPastTheEndStopsThereAndReportsTheLastPage)
{
    ScrollFixture f;
    f.control->DragBy(1000);
    EXPECT_EQ(f.Thumb().top, 190);
    EXPECT_EQ(f.control->GetPosition(), 90);
    // From the end at 190 the thumb goes to 100, and (100 - 10) / 2 = 45.
    f.control->DragBy(-90);
    EXPECT_EQ(f.Thumb().top, 100);
    EXPECT_EQ(f.control->GetPosition(), 45);
    f.control->DragBy(-1000);
    EXPECT_EQ(f.control->GetPosition(), 0);
    PumpMessages(20);
    EXPECT_EQ(f.Notifications(), (std::vector<LPARAM>{90, 45, 0}));
}

TEST(ScrollControl, HoldingBeforeTheTrackStepsBackUntilTheMinimum)
{
    ScrollFixture f;
    f.control->SetPosition(2, false);
    HWND window = f.control->GetHandle();
    // Row 3 lies above the track, which starts at row 10, so the press steps back by one.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    EXPECT_EQ(f.control->GetPosition(), 1);   // the first step at once
    PumpUntil([&] { return f.control->GetPosition() == 0; }, 3000);
    // Holds the button for two more repeat periods at the minimum, where a repeated report would
    // turn up in the list below.
    PumpMessages(2 * ScrollRepeatPeriod(0));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 3));
    EXPECT_EQ(f.control->GetPosition(), 0);
    PumpMessages(20);
    EXPECT_EQ(f.Notifications(), (std::vector<LPARAM>{1, 0}));   // nothing while it stays at 0
    EXPECT_EQ(f.control->repeatTimer, 0);
}

TEST(ScrollControl, ClickInTheTrackPagesTowardsIt)
{
    ScrollFixture f;
    f.control->SetPosition(50, false);   // thumb at 110..129
    HWND window = f.control->GetHandle();
    // At position 50 the thumb's top is 10 + 2 * 50 = 110, so row 150 is below it and the click
    // pages forward.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 150));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 150));
    EXPECT_EQ(f.control->GetPosition(), 59);   // page step: page - 1
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 20));
    // Row 20 is above the thumb, so it pages back by the same 9: 59 - 9 = 50.
    EXPECT_EQ(f.control->GetPosition(), 50);
}

TEST(ScrollControl, ThumbDragFollowsTheMouse)
{
    ScrollFixture f;
    HWND thumb = f.thumb->GetHandle();
    SendMessageA(thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The thumb moves with the mouse, so each move is relative to its new place.
    SendMessageA(thumb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5 + 40));
    // The mouse went 40 pixels down from where it gripped the thumb: 10 + 40 = 50, and 40 / 2 =
    // position 20.
    EXPECT_EQ(f.Thumb().top, 50);
    EXPECT_EQ(f.control->GetPosition(), 20);
    SendMessageA(thumb, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(thumb, WM_MOUSEMOVE, 0, MAKELPARAM(5, 100));   // not captured: no drag
    EXPECT_EQ(f.control->GetPosition(), 20);
}
