// The program's remote play behind the game-file commands' seam: the mail-match files through the
// game object, the network connection dialogs, the mail dialogs and the session.
#pragma once
#include "remote_play_dialogs.h"

class VRHCGame;
class VRHCMainWindow;
class VRHCNetSession;

class GameRemotePlay : public RemotePlayDialogs {
public:
    // The network dialogs open over window, which also keeps their chat window.
    explicit GameRemotePlay(VRHCGame& game, VRHCMainWindow* window = nullptr) : game(game), window(window) {}

    bool ReadMailMatchName(const char* path, std::string& name) override;
    bool IsMatchNameFree(const char* name) override;
    bool ReadMailMatchHeader(const char* path, NewGamePreview& preview) override;
    bool IsMailMatchAwaitingSide(const char* path, int side, int32_t lastTurn) override;
    bool IsMailTurnFileDamaged(const char* path) override;
    bool ImportMailMatch(int slot, const char* path, int32_t password, bool keep, bool writeTemporary) override;
    bool BeginMailGame(int slot, const char* matchName, int32_t password, bool keep) override;
    int GetMailReadSlot() override;
    MailSlotChoice RunMailSlotDialog(int mode, int flag) override;
    bool RunMailPasswordDialog(int mode, MailSlotChoice& choice) override;
    int RunMailSendDialog(const char* path, const char* address) override;
    void RunMailAddressDialog() override;

    // The gathering of a network game: when one of the two gathering dialogs ends with 1 the host goes
    // on to the game choice and the clients to the game conditions, where the setup turns begin.
    int RunNetConnectDialog() override;
    int RunNetMapWaitDialog(bool again) override;
    int RunNetGameSelectDialog() override;
    int CountParticipants() override;
    bool IsNetworkSession() override;
    bool IsHost() override;
    bool IsResumedSave() override;
    void ClearDataReady() override;
    void SendMapFile(const char* path) override;
    void SendSaveData(const char* path) override;
    void SetSessionOwner(void* window) override;
    void StopSession() override;

private:
    VRHCNetSession* Session();
    VRHCGame& game;
    VRHCMainWindow* window;
};
