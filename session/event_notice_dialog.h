// The event notice: a borderless strip naming an event that just happened to a troop or a country;
// it closes itself after three seconds or on a click.
#pragma once
#include "picture_dialog.h"

class VRHCGame;

inline constexpr int EVENT_NOTICE_WIDTH = 284;
inline constexpr int EVENT_NOTICE_HEIGHT = 56;
inline constexpr UINT EVENT_NOTICE_MS = 3000;

struct EventNoticeLayout {
    const char* line1;   // null: only the icon
    int x1;
    int right;
    bool troopKind;      // line 2 is the troop's name; else kinds 13, 14 name two countries
};

class VRHCEventDialog : public VRHCPictureDialog {
public:
    // Troop kinds: a is the country, b the troop slot; kinds 13, 14: a the acting country, b the other.
    VRHCEventDialog(qfCWindow* parent, VRHCGame& game, int kind, int a, int b);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;

    static EventNoticeLayout Layout(int kind);

protected:
    void OnLeftClick() override { End(1); }
    void OnRightClick() override { End(1); }

private:
    void DrawTexts();

    VRHCGame& game;
    int kind;
    int a;
    int b;
};
