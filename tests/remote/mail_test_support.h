// What the mail tests share: a program folder with the mail folders and master data, a machine's fakes,
// the texts of the message boxes the scripted mode answered, and a sending and a receiving machine.
#pragma once
#include "data_path.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "mail_action_log.h"
#include "message_box.h"
#include "temp_dir.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The program folder becomes dir, with "mslot", "mail" and the three master-data files.
inline void PrepareMailFolders(TempDir& dir)
{
    OverrideProgramFolder(dir.Path());
    CreateDirectoryA(dir.File("mslot").c_str(), nullptr);
    CreateDirectoryA(dir.File("mail").c_str(), nullptr);
    for (const char* name : {"warm.dat", "weapon.dat", "land.dat"})
        dir.Write(name, std::string("master data of ") + name);
}

// The texts of the boxes answered since the last call, oldest first.
inline std::vector<std::string> TakeBoxTexts()
{
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        texts.push_back(box.text);
    MessageBoxScript::ClearTaken();
    return texts;
}

// A machine of a mail match in a console test: the recording main window and computer player, an
// action log, and the map window's requests answered for this game.
inline void AttachMailFakes(VRHCGame& game, FakeMainWindow& window, FakeComputerPlayer& computer)
{
    GameServices services;
    services.mainWindow = &window;
    services.computerPlayer = &computer;
    game.AttachServices(services);
    game.mailActionLog = std::make_unique<VRHCMailActionLog>();
    window.mapWindow.answerGame = &game;
}

// A sender and a receiver of a mail match in one process, over the test's program folder, with the
// message boxes scripted.
class MailPairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareMailFolders(dir);
        MessageBoxScript::Begin(IDOK);
        AttachMailFakes(sender.game, senderWindow, computer);
        AttachMailFakes(receiver.game, receiverWindow, computer);
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }

    TempDir dir;
    FakeComputerPlayer computer;
    FakeMainWindow senderWindow;
    FakeMainWindow receiverWindow;
    FixtureGame sender;
    FixtureGame receiver;
};
