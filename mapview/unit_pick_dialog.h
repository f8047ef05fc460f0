// VRHCUnitPickDialog: the small frameless list opened at the pointer when a click leaves several
// candidates; one row per candidate, a wide entry button and a narrow status button. A carrier's status
// button opens its cargo as a nested list beside it; a right click anywhere closes without a choice.
#pragma once
#include "picture_dialog.h"
#include <cstdint>
#include <vector>

class VRHCGame;

inline constexpr int PICK_ROW_HEIGHT = 18;
inline constexpr int PICK_ENTRY_WIDTH = 260;
inline constexpr int PICK_FIRST_ENTRY = 1100;
inline constexpr int PICK_SECOND_ENTRY = 1201;
inline constexpr int PICK_SEPARATOR = 1302;
inline constexpr int PICK_FIRST_STATUS = 1303;
inline constexpr int PICK_SECOND_STATUS = 1404;
inline constexpr int PICK_FOCUS = 1505;
inline constexpr UINT UM_PICK_CLOSE = 1129;
inline constexpr UINT UM_PICK_CARGO = 1126;

class VRHCUnitPickDialog : public VRHCPictureDialog {
public:
    VRHCUnitPickDialog(qfCWindow* parent, VRHCGame& game, int mode, int x, int y, std::vector<int32_t> first,
                       std::vector<int32_t> second);
    ~VRHCUnitPickDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int32_t GetChosen() const { return chosen; }

    void DrawRow(const DRAWITEMSTRUCT& item);
    // The dialog the right-button hook serves.
    static VRHCUnitPickDialog* served;

private:
    int32_t EntryOfControl(int id) const;
    void OpenCargoList(int statusId);
    void InstallHook();
    void RemoveHook();
    void OnRightClick() override { End(0); }

    VRHCGame& game;
    int mode;
    POINT at;
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    int32_t chosen = 0;
    HHOOK hook = nullptr;
    VRHCUnitPickDialog* previousServed = nullptr;
};

// Runs the list modally; true with the chosen entry.
bool RunUnitPickDialog(qfCWindow* parent, VRHCGame& game, int mode, POINT at, const std::vector<int32_t>& first,
                       const std::vector<int32_t>& second, int32_t& chosen);
