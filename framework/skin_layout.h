// Where each button skin class cuts its faces from its strip picture.
#pragma once
#include <windows.h>

// The skin classes, one per row of the face table.
enum SkinKind {
    SK_COUNTRY_MARK,
    SK_RECIPIENT_MARK,
    SK_BUTTON_24X20,
    SK_NUMBERED_COMMAND,
    SK_BUTTON_28X20,
    SK_BUTTON_32X20,
    SK_BUTTON_48X16,
    SK_BUTTON_48X20,
    SK_COMMAND,
    SK_BUTTON_68X20,
    SK_ENV,
    SK_BUTTON_96X20,
    SK_BUTTON_100X26,
    SK_ENV_WIDE,
    SK_BUTTON_228X20,
    SK_BUTTON_272X20,
    SK_PANEL_20,
    SK_PANEL_30,
    SK_PANEL_32,
    SK_TOOL_40,
    SK_INFO_48,
    SK_INFO_56,
    SK_PANEL_64,
    SK_INFO_72,
    SK_INFO_80,
    SK_PANEL_80,
    SK_TOOL_LATCH,
    SK_TOOL_160,
    SK_CHANGE,
    SK_EDIT_72,
    SK_EDIT_OK,
    SK_EDIT_WIDE,
    SK_WEAPON_LIST,
    SK_EDIT_COMMAND,
    SK_INCOME,
    SK_FILL_TROOP_72,
    SK_SUPPLY_TROOP_72,
    SK_FILL_TROOP_96,
    SK_SUPPLY_TROOP_96,
    SK_FILL_TROOP_104,
    SK_SUPPLY_TROOP_104,
    SK_END,
    SK_AUTO_MOVE,
    SK_MERGE,
    SK_EDIT_COMMAND_2,
    SK_EDIT_SMALL,
    SK_KIND_COUNT
};

struct SkinFaceLayout {
    const char* strip = nullptr;   // file of the bmp folder; null when the index has no faces
    int width = 0;
    int height = 0;
    RECT normal{};
    RECT pushed{};
    RECT disabled{};
    bool keepsDisabled = true;   // false: the disabled face is loaded, then discarded
    bool hasFocus = false;
    RECT focus{};
    bool latch = false;
};

// The faces of face number index of a skin class; strip is null for an index outside the ranges
// of the classes whose faces are listed one by one.
SkinFaceLayout GetSkinFaceLayout(SkinKind kind, int index);

// Where the digits of a number of the numbered command button start (24 pixels wide, 7 per digit).
int NumberedButtonTextLeft(int digits);
