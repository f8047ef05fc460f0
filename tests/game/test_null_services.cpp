// A game object without attached windows: every seam is there and answers as if nothing were shown.
#include "fake_windows.h"
#include "game.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "thread.h"
#include "ui_request.h"
#include <gtest/gtest.h>

namespace {

void ExpectEveryEntryFilled(const GameServices& services)
{
    EXPECT_NE(services.modeQuestion, nullptr);
    EXPECT_NE(services.graphics, nullptr);
    EXPECT_NE(services.mainWindow, nullptr);
    EXPECT_NE(services.computerPlayer, nullptr);
    EXPECT_NE(services.setupDialogs, nullptr);
    EXPECT_NE(services.network, nullptr);
    EXPECT_NE(services.combatDisplay, nullptr);
}

} // namespace

TEST(NullServicesTest, RequestsToAbsentWindowsAreRefusedSoNobodyWaits)
{
    VRHCGame game;
    ExpectEveryEntryFilled(game.GetServices());
    MainWindowServices& mainWindow = *game.GetServices().mainWindow;
    qfCEvent event(7, FALSE);
    // Either wait would block for ever if the do-nothing window accepted the post.
    EXPECT_FALSE(PostAndWait(&mainWindow, UM_MAIN_PHASE_NOTICE, reinterpret_cast<WPARAM>(&event), 0, event));
    EXPECT_FALSE(PostAndWait(mainWindow.GetMapWindow(), UM_MAP_REFRESH, reinterpret_cast<WPARAM>(&event), 0, event));
    EXPECT_EQ(event.tag, 7);
    EXPECT_FALSE(mainWindow.GetMapWindow()->IsPresent());
    EXPECT_EQ(mainWindow.GetOwnerWindow(), nullptr);
    EXPECT_FALSE(mainWindow.IsShownNormally());
    // Questions get the answer the rules take when nobody is asked.
    CombatPairRecord pair{};
    pair.sides[1].armamentSlot = 3;
    EXPECT_EQ(mainWindow.GetMapWindow()->RunAttackConfirm(pair, 0, ACM_COUNTER_ATTACK), 3);
    EXPECT_EQ(mainWindow.GetMapWindow()->RunAttackConfirm(pair, 0, ACM_INTERCEPT), 1);
}

TEST(NullServicesTest, AttachingKeepsWhatIsGivenAndFillsTheRest)
{
    VRHCGame game;
    InterfaceGraphics* ownGraphics = game.GetServices().graphics;
    FakeMainWindow window;
    GameServices attached;
    attached.mainWindow = &window;
    game.AttachServices(attached);
    EXPECT_EQ(game.GetServices().mainWindow, &window);
    EXPECT_EQ(game.GetServices().graphics, ownGraphics);
    ExpectEveryEntryFilled(game.GetServices());

    // Detaching everything returns to the do-nothing services, never to empty entries.
    game.AttachServices(GameServices{});
    ExpectEveryEntryFilled(game.GetServices());
    EXPECT_NE(game.GetServices().mainWindow, &window);
    EXPECT_EQ(game.GetServices().graphics, ownGraphics);
}
