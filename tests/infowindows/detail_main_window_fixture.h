// The real main window over the fixture game, with the pictures of the built data set beside the test
// program: the fixture of the tests that open the detail windows and the weapon list from their openers.
#pragma once
#include "data_path.h"
#include "main_window_fixture.h"

class DetailMainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        OverrideProgramFolder("");
    }
};
