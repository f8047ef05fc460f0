// VRHCCampaignDeployWindow: "部隊配置", the campaign player's troop pool before the first turn of a
// campaign map: sorted rows, placement by hand on the map or of the whole pool at once, recalls, the
// counter of owned and placed troops, and the game start. The player cannot close it.
#pragma once
#include "control.h"
#include "window.h"
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;
class VRHCTroopListBox;

inline constexpr const char* VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME = "VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME";

enum CampaignDeployControl {
    CD_LIST = 1000,
    CD_SORT_FIRST = 1001,     // header buttons 1001..1010: sort keys 0..9
    CD_SORT_LAST = 1010,
    CD_COUNTER = 1015,
    CD_MANUAL = 1016,
    CD_AUTO = 1017,
    CD_RECALL = 1018,
    CD_RECALL_ALL = 1019,
    CD_START = 1020,
};

class VRHCCampaignDeployWindow : public qfCWindow {
public:
    VRHCCampaignDeployWindow(qfCWindow* owner, VRHCGame& game);

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    const std::vector<int32_t>& GetOrder() const { return order; }
    int GetSortColumn() const { return sortColumn; }
    bool IsDescending() const { return descending != 0; }

private:
    void SelectSortColumn(int key);
    void SortPoolList();
    void FillPoolList();
    void UpdateDeployCounter();
    void UpdateDeployButtons();
    int SelectedEntry() const;
    void PlaceByHand();
    void AfterPlacementChange();
    void Snap(RECT& rect, WPARAM edge) const;
    int PoolCount() const;

    VRHCGame& game;
    int country = 0;
    std::vector<int32_t> order;
    int sortColumn = 0;
    uint8_t descending = 0;
    int heldKey = -1;
    int frameWidth = 0;
    int frameHeight = 0;
    VRHCTroopListBox* list = nullptr;
};

// The counter's text: "保有部隊数%4d  配置部隊数%4d/%d".
std::string DeployCounterText(int owned, int placed, int limit);

// Opens the window over the main window; its handle, null when it could not be made.
HWND OpenCampaignDeployWindow(qfCWindow* mainWindow, VRHCGame& game);
