// Game object: a network peer whose line was lost. Its side goes to the computer; the host asks whether
// to save and whether to go on, and a side the host gives up surrenders.
#include "game.h"
#include "main_window_services.h"
#include "message_box.h"
#include "network_link.h"
#include "thread.h"
#include <cstdio>
#include <string>

namespace {

// The game stops: the turn thread is asked to end and the main window ends the network game.
int StopNetworkGame(VRHCGame& game, ParticipantRecord& lost)
{
    if (game.turn.thread)
        game.turn.thread->stopRequest = 1;
    game.services.mainWindow->PostRequest(UM_MAIN_STOP_NETWORK_GAME, 0, 0);
    lost = ParticipantRecord{};
    return 1;
}

bool AskYesNo(VRHCGame& game, const char* text)
{
    return ShowMessageBox(game.services.mainWindow->GetOwnerWindow(), text, "確認", MB_YESNO) == IDYES;
}

} // namespace

int VRHCGame::HandlePeerDisconnect()
{
    NetParticipantTable& table = remotePlay.participants;
    if (table.sessionActive != 1)
        return 0;
    HWND owner = services.mainWindow->GetOwnerWindow();
    for (ParticipantRecord& lost : table.records) {
        if (lost.lineState != PL_LOST)
            continue;
        const int country = lost.side < COUNTRY_COUNT ? lost.side : -1;
        if (country >= 0)
            countryTables.countries[country].control = CC_COMPUTER;
        std::string name = services.network->GetPlayerName(lost.playerId);
        if (name.empty() && country >= 0)
            name = countryTables.countries[country].name;
        char text[256];
        if (remotePlay.mailHistoryReplay) {
            snprintf(text, sizeof text,
                     "%sさんの回線が切断されました。\nメール対戦データからの履歴再生中ですので、ゲームを終了します。",
                     name.c_str());
            remotePlay.disconnectNoticeShowing = 1;
            ShowMessageBox(owner, text, "報告", MB_OK);
            remotePlay.disconnectNoticeShowing = 0;
            return StopNetworkGame(*this, lost);
        }
        if (table.isHost != 1)
            continue;
        snprintf(text, sizeof text, "%sさんの回線が切断されました。保存しますか？", name.c_str());
        if (AskYesNo(*this, text))
            services.mainWindow->SaveNetworkGame();
        if (!AskYesNo(*this, "ゲームを続けますか？"))
            return StopNetworkGame(*this, lost);
        if (country >= 0 && countryTables.countries[country].control != CC_OUT_OF_PLAY && countryTables.countries[country].status == CS_ALIVE) {
            if (services.network->RunLineLostDialog() == 1) {
                services.network->SendSideLost(country, 1);
                ApplySurrender(country);
            } else {
                MarkNoLivePlayer();
            }
        }
        services.network->SendPlayerLeft(lost.playerId);
        lost = ParticipantRecord{};
    }
    return 0;
}
