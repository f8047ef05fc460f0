// The ground of the map window tests on the data set under Xvfb: master data loaded, and for the tests
// on the medium map the map loaded, the window made for a person's phase, and hex positions and pixels
// as drawn.
#pragma once
#include "game.h"
#include "interface_graphics.h"
#include "gui_support.h"
#include "map_window.h"
#include "master_data_load.h"
#include "thread.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

// Master data loaded with the panels and labels off, at the middle zoom; the map window is the test's.
class MapWindowDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        AllocateGameBuffers(game);
        ASSERT_TRUE(LoadMasterData(game, false));
        game.settings.fixedInfoPanel = 0;
        game.settings.leftInfoPanel = 0;
        game.settings.mapOnLabel = 0;
        game.settings.mapOnWinLabel = 0;
        game.view.options.zoomSize = 1;
    }
    void TearDown() override
    {
        if (map && IsWindow(map->GetHandle()))
            DestroyWindow(map->GetHandle());
        game.ClearGame();
        DataFolderTest::TearDown();
    }

    RecordingWindow parent{800, 600};
    VRHCMapWindow* map = nullptr;
};

class MediumMapScreenTest : public MapWindowDataTest {
protected:
    void SetUp() override
    {
        MapWindowDataTest::SetUp();
        if (HasFatalFailure())
            return;
        game.settings.troopMoveAnim = 2;
        std::string path;
        ASSERT_TRUE(game.LoadMapFile(VRHCGame::BuildDataPath(path, "medium.dxm", DF_MAP).c_str()));
        game.PrepareForPlay();
        // The sheets the dialogs and the unit pictures cut their parts from.
        game.GetServices().graphics->LoadInterfaceBitmap(IB_CATEGORY, "category.bmp");
        game.GetServices().graphics->LoadInterfaceBitmap(IB_PANEL_BUTTONS, "panel_btn.bmp");
        game.GetServices().graphics->LoadInterfaceBitmap(IB_INFO_BUTTONS, "info_btn.bmp");
    }

    // The country's phase waiting for input, with the view around the hex, and the map window made.
    void StartPhase(int phase, int country, HexPoint hex)
    {
        game.turn.state.currentCountry = static_cast<uint16_t>(country);
        game.turn.state.viewpointCountry = static_cast<int8_t>(country);
        game.turn.state.phase = static_cast<uint8_t>(phase);
        game.turn.gameRunning = 1;
        game.view.inputEnabled = 1;
        game.command.waitingForPhase = 1;
        game.view.col = std::max(0, hex.col - 6);
        game.view.row = std::max(0, hex.row - 5);
        map = new VRHCMapWindow(&parent);
        qfCEvent done(0, TRUE);
        map->SetResetDoneEvent(&done);
        PostMessageA(map->GetHandle(), UM_MAP_RESET, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(done.handle, 0) == WAIT_OBJECT_0; }, 10000));
        PumpMessages(100);
    }
    POINT HexCentre(int col, int row) const
    {
        const MapViewGeometry view = map->Geometry();
        ViewPixel at = view.HexToPoint(col, row);
        return {at.x + view.d / 2, at.y + view.d / 2};
    }
    // The hex's box as drawn, every other pixel.
    std::vector<COLORREF> HexPixels(int col, int row) const
    {
        const MapViewGeometry view = map->Geometry();
        ViewPixel at = view.HexToPoint(col, row);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < view.d; y += 2)
            for (int x = 0; x < view.d; x += 2)
                pixels.push_back(ScreenPixel(map->GetHandle(), at.x + x, at.y + y));
        return pixels;
    }
};
