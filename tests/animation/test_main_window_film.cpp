// A fight handed to the main window from the turn thread plays as a film in the fight windows; the
// waiting thread's flag is set only when the film has ended; closing the main window during a film
// ends it cleanly.
#include "clash_view.h"
#include "clash_view_units.h"
#include "film_records.h"
#include "gui_support.h"
#include "main_window_fixture.h"
#include "main_window_services.h"
#include <gtest/gtest.h>

namespace {

class MainWindowFilmTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        FillFilmRecords(units, records);
    }
    bool CloseGreyed() const { return GetMenuState(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED; }
    bool FilmShown() const { return ClashViewWindow(1) && IsWindowVisible(ClashViewWindow(1)); }

    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};
    volatile LONG done = 0;
};

} // namespace

TEST_F(MainWindowFilmTest, AHandedOverFightPlaysItsFilmBeforeTheWaitEnds)
{
    window->SetFightDoneFlag(&done);
    DWORD start = GetTickCount();
    ASSERT_TRUE(window->PostRequest(UM_MAIN_PLAY_FIGHT, reinterpret_cast<WPARAM>(records), 0));
    ASSERT_TRUE(PumpUntil([&] { return FilmShown(); }, 3000));
    EXPECT_TRUE(CloseGreyed());
    PumpMessages(1000);
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(PumpUntil([&] { return InterlockedCompareExchange(&done, 0, 0) == 1; }, 10000));
    EXPECT_GE(GetTickCount() - start, 4900u);
    EXPECT_FALSE(FilmShown());
    EXPECT_FALSE(CloseGreyed());
}

TEST_F(MainWindowFilmTest, ClosingTheMainWindowDuringAFilmEndsItCleanly)
{
    window->SetFightDoneFlag(&done);
    ASSERT_TRUE(window->PostRequest(UM_MAIN_PLAY_FIGHT, reinterpret_cast<WPARAM>(records), 0));
    ASSERT_TRUE(PumpUntil([&] { return FilmShown() && ClashViewLastDrawnFrame() > 10; }, 3000));
    DWORD start = GetTickCount();
    DestroyWindow(handle);
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(ClashViewWindow(0), nullptr);
    EXPECT_EQ(ClashViewWindow(1), nullptr);
    PumpMessages(100);
}
