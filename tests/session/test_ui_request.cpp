// A worker's request to a window: posted, answered on the window's thread, waited for.
#include "fake_windows.h"
#include "thread.h"
#include "ui_request.h"
#include <gtest/gtest.h>

TEST(UiRequestTest, TheSenderWaitsForTheAnswerInTheEvent)
{
    FakeMainWindow window;
    // Set before posting, because the window's own thread reads it while answering.
    window.askProductionAnswer = IDNO;
    qfCEvent event(0, FALSE);
    EXPECT_TRUE(PostAndWait(&window, UM_MAIN_ASK_PRODUCTION, reinterpret_cast<WPARAM>(&event), 0, event));
    EXPECT_EQ(event.tag, IDNO);

    // A request that carries its event in the pending slot.
    qfCEvent pending(7, FALSE);
    // The message parameters are both 0 here, so the window can find the event only in this slot.
    // The tag going from 7 to 0 proves it was answered.
    window.SetPendingUiEvent(&pending);
    EXPECT_TRUE(PostAndWait(&window, UM_MAIN_DEFEAT_NOTICE, 0, 0, pending));
    EXPECT_EQ(pending.tag, 0);
    // The event is set before the message is added to the handled list, so the sender may wake too
    // early to find it there.
    ASSERT_TRUE(window.WaitUntilHandled(2, 5000));
    EXPECT_EQ(window.Handled()[1].message, UM_MAIN_DEFEAT_NOTICE);
}

TEST(UiRequestTest, WithoutAWindowTheRequestCompletesAtOnce)
{
    qfCEvent event(3, FALSE);
    EXPECT_FALSE(PostAndWait(static_cast<MainWindowServices*>(nullptr), UM_MAIN_PHASE_NOTICE,
                             reinterpret_cast<WPARAM>(&event), 0, event));
    FakeMainWindow closed;
    closed.windowExists = false;
    EXPECT_FALSE(PostAndWait(&closed, UM_MAIN_PHASE_NOTICE, reinterpret_cast<WPARAM>(&event), 0, event));
    // The untouched tag shows that nobody answered; the calls returned without waiting.
    EXPECT_EQ(event.tag, 3);
    EXPECT_TRUE(closed.Handled().empty());

    FakeMainWindow window;
    window.hasMapWindow = false;
    EXPECT_FALSE(PostAndWait(window.GetMapWindow(), UM_MAP_CENTER_HEX, 4, 5, event));
}

TEST(UiRequestTest, TheMapWindowAnswersItsRequests)
{
    FakeMainWindow window;
    qfCEvent event(9, FALSE);
    // This message carries its event in the second parameter, unlike the main window requests
    // above.
    EXPECT_TRUE(PostAndWait(window.GetMapWindow(), UM_MAP_LEVEL_ICON, 0, reinterpret_cast<LPARAM>(&event), event));
    EXPECT_EQ(event.tag, 0);
    ASSERT_EQ(window.mapWindow.posted.size(), 1u);
    EXPECT_EQ(window.mapWindow.posted[0].message, UM_MAP_LEVEL_ICON);
}
