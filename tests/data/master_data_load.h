// The data tests' game over the built data folder, and every master-data loader of the game's mode as
// the program's start-up runs them.
#pragma once
#include "app.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "message_box.h"
#include "picture_file.h"

#include <gtest/gtest.h>

// True when no loader threw and none showed a box; each failure is reported.
inline bool LoadMasterData(VRHCGame& game, bool simple)
{
    game.program.simpleMode = simple ? 1 : 0;
    try {
        LoadDataSetMasterData(game);
    } catch (qfCError* error) {
        ADD_FAILURE() << "a loader threw: " << error->GetCaption();
        delete error;
        return false;
    }
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        ADD_FAILURE() << "box: " << box.caption << " / " << box.text;
    return MessageBoxScript::Taken().empty();
}

// A game over the data folder the build lays out, with message boxes scripted.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousGame = theApp.game;
        theApp.game = &game;
        OverrideProgramFolder(ProgramFolder());
        MessageBoxScript::Begin();
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
        theApp.game = previousGame;
    }

    VRHCGame game;
    VRHCGameBase* previousGame = nullptr;
};
