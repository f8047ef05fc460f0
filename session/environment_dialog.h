// VRHCEnvironmentDialog: the environment settings dialog over the main window. Its face is env.bmp,
// which carries every caption; the controls are made in code, loaded from the game's Environment
// settings and stored back only on OK. The sliders play the volumes while they move.
#pragma once
#include "bitmap.h"
#include "dialog.h"
#include "environment_controls.h"

class MainWindowSound;
class VRHCGame;
class VRHCMainWindow;
class qfCToolTip;

inline constexpr const char* ENV_DIALOG_TITLE = "環境設定";
inline constexpr int ENV_CLIENT_WIDTH = 456;
inline constexpr int ENV_CLIENT_HEIGHT = 600;
// The opaque body; the rest of the client area is the dithered shadow.
inline constexpr int ENV_BODY_WIDTH = 448;
inline constexpr int ENV_BODY_HEIGHT = 592;
inline constexpr int ENV_SHADOW_TOP = 16;
inline constexpr int ENV_SHADOW_LEFT = 8;

class VRHCEnvironmentDialog : public qfCModalDialog {
public:
    // sound: the players whose volumes the sliders preview; null plays nothing.
    VRHCEnvironmentDialog(qfCWindow* parent, VRHCGame& game, MainWindowSound* sound);
    ~VRHCEnvironmentDialog() override;

    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnInitDialog() override;
    int UpdateData(bool save) override;

    bool ColoursChanged() const { return coloursChanged != 0; }

private:
    void CreateControls();
    void ApplyShadowRegion();
    EnvironmentContext Context() const;
    // The dialog's controls as values, and back.
    EnvironmentControls ReadControls() const;
    void WriteControls(const EnvironmentControls& controls);
    void ApplyEnables(const EnvironmentControls& controls);
    void OnSlider(int id, int code);
    int OnColourMessage(WindowMessageRecord& message);
    void Paint();
    void EraseBackground(HDC dc);

    VRHCGame& game;
    MainWindowSound* sound;
    qfCBitmap face;
    HBRUSH backgroundBrush = nullptr;
    qfCToolTip* toolTip = nullptr;
    BYTE coloursChanged = 0;
    BYTE savedMapInput = 0;
};

struct EnvironmentDialogOutcome {
    bool accepted = false;
    bool coloursChanged = false;
};

// The environment settings command: runs the dialog modally over the main window. After Cancel the live
// music and effect volumes return to the stored settings, since the sliders change them while moved.
// Applying an accepted change to the map, the panels and the music is left to the caller.
EnvironmentDialogOutcome RunEnvironmentSettingsDialog(VRHCMainWindow& mainWindow);
// The same over any parent, with the players the sliders preview (null: none).
EnvironmentDialogOutcome RunEnvironmentSettingsDialog(qfCWindow* parent, VRHCGame& game, MainWindowSound* sound);
