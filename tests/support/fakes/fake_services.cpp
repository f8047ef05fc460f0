// The recording service fakes.
#include "fake_services.h"
#include "call_text.h"
#include "error.h"
#include "ini.h"

// The answer is not returned but stored in the ini entry, so the caller has to read the setting
// back afterwards.
void FakeModeQuestion::AskAndStoreMode()
{
    ++asked;
    qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").WriteBool(answerSimple);
}

void FakeInterfaceGraphics::CreateGameFont(int index, int height, int weight)
{
    calls.push_back(CallText("font", {index, height, weight}));
}

void FakeInterfaceGraphics::LoadInterfaceBitmap(int slot, const char* fileName)
{
    // The exception is thrown as a pointer, so a handler must catch qfCFileError*. The failed load
    // leaves no entry in calls.
    if (missingPicture == fileName)
        throw new qfCFileError(FE_OPEN, fileName);
    // Assembled by hand because CallText accepts only numbers.
    calls.push_back("bitmap(" + std::to_string(slot) + "," + fileName + ")");
}

void FakeInterfaceGraphics::BuildBuildingSheet16(int slot)
{
    calls.push_back(CallText("buildingSheet16", {slot}));
}

void FakeInterfaceGraphics::BuildUnitSheet(int slot)
{
    calls.push_back(CallText("unitSheet", {slot}));
}

void FakeInterfaceGraphics::LoadArrowBitmap()
{
    // Calls without arguments are stored here as bare words, without the parentheses CallText
    // would add, and comparisons must match that.
    calls.push_back("arrow");
}

void FakeInterfaceGraphics::DeleteInterfaceBitmaps()
{
    calls.push_back("deleteBitmaps");
}

void FakeInterfaceGraphics::FreeArrowBitmap()
{
    calls.push_back("freeArrow");
}

void FakeInterfaceGraphics::DeleteFonts()
{
    calls.push_back("deleteFonts");
}

HFONT FakeInterfaceGraphics::GetFont(int) const
{
    return nullptr;
}

// The stop request is ignored, since the scripted result is returned at once.
int FakeComputerPlayer::RunActionPhase(int country, volatile BYTE*)
{
    calls.push_back(CallText("RunActionPhase", {country}));
    return actionPhaseResult;
}

int FakeComputerPlayer::RunProduction(int country)
{
    calls.push_back(CallText("RunProduction", {country}));
    return productionResult;
}

void FakeNetworkLink::SendAction(const std::vector<uint8_t>& body)
{
    // Logs the body's length and first byte, with -1 for an empty body so that body[0] is not
    // read. A body of 5, 9 gives SendAction(2,5).
    sent.push_back(CallText("SendAction", {static_cast<long long>(body.size()), body.empty() ? -1 : body[0]}));
    actions.push_back(body);
}

void FakeNetworkLink::SendPhaseAllReached()
{
    sent.push_back("SendPhaseAllReached()");
}

void FakeNetworkLink::SendPhaseReached(int side, int syncId)
{
    sent.push_back(CallText("SendPhaseReached", {side, syncId}));
}

void FakeNetworkLink::SendPlayerLeft(int32_t playerId)
{
    sent.push_back(CallText("SendPlayerLeft", {playerId}));
}

void FakeNetworkLink::SendSideLost(int side, int flag)
{
    sent.push_back(CallText("SendSideLost", {side, flag}));
}

void FakeNetworkLink::SendAllianceProposal(int32_t askedPlayer)
{
    sent.push_back(CallText("SendAllianceProposal", {askedPlayer}));
}

void FakeNetworkLink::SendAllianceAnswer(int answer, int32_t proposer)
{
    sent.push_back(CallText("SendAllianceAnswer", {answer, proposer}));
}

void FakeNetworkLink::SendAllianceChange(bool conclude, int countryA, int countryB, bool accepted)
{
    // The flags become numbers: true, 2, 3, false is logged as SendAllianceChange(1,2,3,0).
    sent.push_back(CallText("SendAllianceChange", {conclude, countryA, countryB, accepted}));
}

int FakeNetworkLink::RunLineLostDialog()
{
    // Nothing is shown and nothing waits; the test sets the answer beforehand.
    sent.push_back("RunLineLostDialog()");
    return lineLostAnswer;
}
