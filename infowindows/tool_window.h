// VRHCToolWindow: the small shaped panel floating over the map whose buttons repeat the most used menu
// functions. Every click becomes a request to the main window, which answers with the tool window's
// messages saying which buttons show pushed, enabled or hidden.
#pragma once
#include "tool_window_messages.h"
#include "window.h"
#include <memory>

class qfCBitmap;
class VRHCGame;

inline constexpr const char* VRHC_TOOLWINDOW_CNAME = "VRHC_TOOLWINDOW_CNAME";

class VRHCToolWindow : public qfCWindow {
public:
    explicit VRHCToolWindow(qfCWindow* parent);
    ~VRHCToolWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    void UpdatePhaseButtons();
    void UpdateInfoButtons();
    bool IsPushed(int id) const;

private:
    void CreateButtons();
    void SetPushed(int id, bool pushed);
    void FlipPushed(int id);
    void Enable(int id, bool enable);
    void Show(int id, bool show);
    void UpdateScale();
    void SetShadowRegion();
    void ClickSound();
    void Request(UINT message, WPARAM wParam = 0);

    VRHCGame* game = nullptr;
    std::unique_ptr<qfCBitmap> background;
};
