// The program's remote play behind the game-file commands' seam: the mail-match files through the
// game object. The network dialogs whose windows do not exist yet answer as cancelled.
#pragma once
#include "remote_play_dialogs.h"

class VRHCGame;

class GameRemotePlay : public RemotePlayDialogs {
public:
    explicit GameRemotePlay(VRHCGame& game) : game(game) {}

    bool ReadMailMatchName(const char* path, std::string& name) override;
    bool IsMatchNameFree(const char* name) override;
    bool ReadMailMatchHeader(const char* path, NewGamePreview& preview) override;
    bool IsMailMatchAwaitingSide(const char* path, int side, int32_t lastTurn) override;
    bool ImportMailMatch(int slot, const char* path, int32_t password, bool keep, bool writeTemporary) override;
    bool BeginMailGame(int slot, const char* matchName, int32_t password, bool keep) override;
    int GetMailReadSlot() override;
    MailSlotChoice RunMailSlotDialog(int mode, int flag) override;
    bool RunMailPasswordDialog(int mode, MailSlotChoice& choice) override;
    int RunMailSendDialog(const char* path, const char* address) override;
    void RunMailAddressDialog() override;

private:
    VRHCGame& game;
};
