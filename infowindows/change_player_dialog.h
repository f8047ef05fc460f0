// VRHCChangePlayerDialog: during a game, each surviving country is switched between a person ("USER")
// and the computer ("COMP"). A borderless popup on the face changeplayer.bmp, laid out like the country
// table: three caption rows over two blocks of four country columns. Result 1 after OK, else 0.
#pragma once
#include "bitmap.h"
#include "dialog.h"

class VRHCGame;

inline constexpr int CHANGE_PLAYER_OK = 1006;
inline constexpr int CHANGE_PLAYER_CANCEL = 1007;
inline constexpr int CHANGE_PLAYER_FIRST_COMBO = 1008;   // + country

class VRHCChangePlayerDialog : public qfCModalDialog {
public:
    VRHCChangePlayerDialog(qfCWindow* parent, VRHCGame& game);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int UpdateData(bool save) override;

private:
    void DrawCaptions();
    void Finish(int answer);

    VRHCGame& game;
    qfCBitmap face;
    bool hasFace = false;
};
