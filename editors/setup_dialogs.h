// What the game-state flows ask of the setup dialogs. The dialogs implement it; tests use a fake.
#pragma once

class SetupDialogs {
public:
    virtual ~SetupDialogs() = default;
    // The map settings list, run modally for the campaign flow (it refreshes the bgm lists).
    virtual void RunMapSettingList() = 0;
};
