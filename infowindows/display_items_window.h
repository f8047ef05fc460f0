// VRHCDisplayItemsWindow: the "表示項目" companion of a list window: one check box per item, each tied
// to bits of the owner's option word, docked at the owner's right edge.
#pragma once
#include "window.h"
#include <cstdint>
#include <vector>

struct DisplayItem {
    int id;
    const char* label;
    uint32_t mask;   // the option bits the box sets and clears
    int x;
    int y;
};

class VRHCDisplayItemsWindow : public qfCWindow {
public:
    // option: the owner's option word (an Environment setting), changed at once; redrawMessage is posted
    // to the owner after every change. Created hidden.
    VRHCDisplayItemsWindow(const char* className, qfCWindow* mainWindow, qfCWindow* owner, int captionId,
                           std::vector<DisplayItem> items, SIZE client, int32_t& option, UINT redrawMessage,
                           HFONT font);

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // At the owner's right edge, at the top of its client area, directly behind it; then into the work area.
    void Dock();
    // The owner's WM_MOVE, and its WM_WINDOWPOSCHANGED that changed its place in the z-order, dock it again.
    void FollowOwner(const WindowMessageRecord& message);

private:
    qfCWindow* owner;
    int captionId;
    std::vector<DisplayItem> items;
    SIZE client;
    int32_t& option;
    UINT redrawMessage;
    HFONT font;
};
