// VRHCAutoMoveSetWindow: the small "オート移動" window with which a person gives several troops one
// automatic-move target and starts the pending automatic moves. It only passes its clicks to the main
// window, which runs the group selection and the moves, and shows the group's state.
#pragma once
#include "window.h"
#include <memory>
#include <string>

class qfCBitmap;
class VRHCGame;

inline constexpr const char* VRHC_AUTOMOVESETWINDOW_CNAME = "VRHC_AUTOMOVESETWINDOW_CNAME";

enum AutoMoveButtonId {
    AMB_CONFIRM = 1000,
    AMB_TARGET = 1001,
    AMB_BEGIN = 1002,
    AMB_CANCEL = 1003,
    AMB_RUN = 1004,
};

// What the main window tells the window.
enum AutoMoveWindowMessage : UINT {
    UM_AUTOMOVE_SYNC = 1129,               // the child windows' rebuild: read the game's group state
    UM_AUTOMOVE_GROUP_CHANGED = 1130,      // a troop joined the group
    UM_AUTOMOVE_REFRESH = 1131,            // re-evaluate the begin and run buttons
    UM_AUTOMOVE_PRODUCTION_PHASE = 1132,   // everything off
};

inline constexpr int AUTO_MOVE_CLIENT_WIDTH = 296;
inline constexpr int AUTO_MOVE_CLIENT_HEIGHT = 100;

// The group buttons after a synchronisation with the game's group state.
struct AutoMoveButtonState {
    bool enabled = false;
    bool highlighted = false;
};
struct AutoMoveGroupButtons {
    AutoMoveButtonState begin, confirm, target, cancel;
};
AutoMoveGroupButtons SyncAutoMoveButtons(bool groupUnderWay, bool groupConfirmed, bool beginAllowed);
// Begin: the person's action phase is open and no command is being given.
bool IsAutoMoveBeginAllowed(const VRHCGame& game);
// Run: the action phase, a ready automatic-move troop, and neither a command nor a group under way.
bool IsAutoMoveRunAllowed(const VRHCGame& game);
// The group's size as the window writes it: right-aligned in three characters.
std::string FormatGroupCount(int count);

class VRHCAutoMoveSetWindow : public qfCWindow {
public:
    // Loads the pictures and creates the window; a missing picture leaves the window plain.
    explicit VRHCAutoMoveSetWindow(qfCWindow* parent);
    ~VRHCAutoMoveSetWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    bool UpdateBeginButton();
    void UpdateRunButton();
    void DrawGroupInfo();
    bool IsEnabled(int id) const;
    bool IsHighlighted(int id) const;

private:
    void Synchronise();
    void SetButton(int id, AutoMoveButtonState state);
    void Enable(int id, bool enable);
    void Highlight(int id, bool highlight);
    void RestorePicture();
    void Request(UINT message);

    VRHCGame* game = nullptr;
    std::unique_ptr<qfCBitmap> picture;    // the working copy the texts are drawn into
    std::unique_ptr<qfCBitmap> pristine;
};
