// VRHCTroopRenameDialog: a captionless modal box that renames one troop; a name of blanks only is
// refused and the box stays open.
#pragma once
#include "dialog.h"

class VRHCGame;

inline constexpr int TROOP_RENAME_OK_ID = 1000;
inline constexpr int TROOP_RENAME_CANCEL_ID = 1001;
inline constexpr int TROOP_RENAME_EDIT_ID = 1002;
inline constexpr int TROOP_NAME_LIMIT = 32;

class VRHCTroopRenameDialog : public qfCModalDialog {
public:
    VRHCTroopRenameDialog(qfCWindow* parent, VRHCGame& game, int country, int slot);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    // Save: the edit's text without trailing blanks into the troop; false (nothing changed) when empty.
    int UpdateData(bool save) override;

private:
    VRHCGame& game;
    int country;
    int slot;
};
