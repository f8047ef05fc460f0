// Recording fakes of the game object's other services: the mode question, the fonts and pictures,
// the computer player, the setup dialogs, the network link and the combat display.
#pragma once
#include "combat_display.h"
#include "computer_player.h"
#include "interface_graphics.h"
#include "mode_question.h"
#include "network_link.h"
#include "setup_dialogs.h"
#include <array>
#include <string>
#include <vector>

// Answers the mode question by writing the scripted choice, as the dialog does.
class FakeModeQuestion : public ModeQuestion {
public:
    explicit FakeModeQuestion(bool simple) : answerSimple(simple) {}
    void AskAndStoreMode() override;

    bool answerSimple;
    int asked = 0;
};

// Records what Setup and the destructor ask for; a named picture can be made to fail as a missing one.
class FakeInterfaceGraphics : public InterfaceGraphics {
public:
    void CreateGameFont(int index, int height, int weight) override;
    void LoadInterfaceBitmap(int slot, const char* fileName) override;
    void BuildBuildingSheet16(int slot) override;
    void BuildUnitSheet(int slot) override;
    void LoadArrowBitmap() override;
    void DeleteInterfaceBitmaps() override;
    void FreeArrowBitmap() override;
    void DeleteFonts() override;
    HFONT GetFont(int index) const override;
    qfCBitmap* GetBitmap(int) const override { return nullptr; }

    std::vector<std::string> calls;
    std::string missingPicture;   // LoadInterfaceBitmap of this name throws qfCFileError
};

class FakeComputerPlayer : public ComputerPlayer {
public:
    int RunActionPhase(int country, volatile BYTE* stopRequest) override;
    int RunProduction(int country) override;

    std::vector<std::string> calls;
    int actionPhaseResult = 0;
    int productionResult = 0;
};

class FakeSetupDialogs : public SetupDialogs {
public:
    void RunMapSettingList() override { ++mapSettingListRuns; }
    int mapSettingListRuns = 0;
};

class FakeNetworkLink : public NetworkLink {
public:
    void SendAction(const std::vector<uint8_t>& body) override;
    void SendPhaseAllReached() override;
    void SendPhaseReached(int side, int syncId) override;
    void SendPlayerLeft(int32_t playerId) override;
    void SendSideLost(int side, int flag) override;
    void SendAllianceProposal(int32_t askedPlayer) override;
    void SendAllianceAnswer(int answer, int32_t proposer) override;
    void SendAllianceChange(bool conclude, int countryA, int countryB, bool accepted) override;
    int RunLineLostDialog() override;

    std::vector<std::string> sent;
    std::vector<std::vector<uint8_t>> actions;   // the bodies of SendAction, in order
    int lineLostAnswer = 0;
};

class FakeCombatDisplay : public CombatDisplay {
public:
    void RunCombatHost(const ClashViewFightRecord* sides) override
    {
        ++combatHostRuns;
        fights.push_back({sides[0], sides[1]});
    }
    void RunSimpleCombatPanel() override { ++simplePanelRuns; }
    int combatHostRuns = 0;
    int simplePanelRuns = 0;
    std::vector<std::array<FightSideRecord, 2>> fights;   // the records as each fight was shown
};
