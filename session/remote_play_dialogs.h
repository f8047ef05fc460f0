// What the game-file commands ask of remote play: the mail-match and network dialogs and the
// operations on mail files and the session. Remote play implements it; until it is attached every
// dialog answers as cancelled and every file as unreadable, so the flows end with nothing started.
#pragma once
#include <cstdint>
#include <string>

struct NewGamePreview;

// The slot chosen in the mail slot dialog and what it holds.
struct MailSlotChoice {
    int slot = -1;               // -1 when the dialog was cancelled
    bool inUse = false;          // the slot holds a match
    std::string dataFile;        // its data file, side in charge and last turn
    int side = 0;
    int32_t lastTurn = 0;
    // The password set or checked for the slot.
    int32_t password = 0;
    bool keepPassword = false;
};

class RemotePlayDialogs {
public:
    virtual ~RemotePlayDialogs() = default;

    // Mail files.
    virtual bool ReadMailMatchName(const char* /*path*/, std::string& /*name*/) { return false; }
    virtual bool IsMatchNameFree(const char* /*name*/) { return true; }
    virtual bool ReadMailMatchHeader(const char* /*path*/, NewGamePreview& /*preview*/) { return false; }
    virtual bool IsMailMatchAwaitingSide(const char* /*path*/, int /*side*/, int32_t /*lastTurn*/) { return false; }
    virtual bool IsMailTurnFileDamaged(const char* /*path*/) { return false; }
    virtual bool ImportMailMatch(int /*slot*/, const char* /*path*/, int32_t /*password*/, bool /*keep*/,
                                 bool /*writeTemporary*/)
    {
        return false;
    }
    virtual bool BeginMailGame(int /*slot*/, const char* /*matchName*/, int32_t /*password*/, bool /*keep*/)
    {
        return false;
    }

    // The mail slot dialog (mode 0 new, 1 load, 3 from network data); the choice's slot is -1 when
    // it was cancelled.
    virtual MailSlotChoice RunMailSlotDialog(int /*mode*/, int /*flag*/) { return {}; }
    // The password dialog (mode 0 set, 1 check) for the choice's slot, filling its password; false
    // when cancelled or refused.
    virtual bool RunMailPasswordDialog(int /*mode*/, MailSlotChoice& /*choice*/) { return false; }
    virtual int GetMailReadSlot() { return 0; }
    // The automatic-send dialog for a turn file and its recipient: 1 when the mail was sent.
    virtual int RunMailSendDialog(const char* /*path*/, const char* /*address*/) { return 0; }
    // The mail settings dialog that keeps the address book.
    virtual void RunMailAddressDialog() {}

    // Network: the dialogs answer 0 when cancelled; the selection dialog 1 new, 2 resume, 3 mail data.
    virtual int RunNetConnectDialog() { return 0; }
    virtual int RunNetMapWaitDialog(bool /*again*/) { return 0; }
    virtual int RunNetGameSelectDialog() { return 0; }
    virtual int CountParticipants() { return 0; }
    virtual bool IsNetworkSession() { return false; }
    virtual bool IsHost() { return false; }
    virtual bool IsResumedSave() { return false; }
    virtual void ClearDataReady() {}
    virtual void SendMapFile(const char* /*path*/) {}
    virtual void SendSaveData(const char* /*path*/) {}
    virtual void SendReplayStart(int /*readSlot*/) {}
    virtual void SetSessionOwner(void* /*window*/) {}
    virtual void StopSession() {}
};

// The do-nothing remote play of a program without it.
RemotePlayDialogs& NoRemotePlayDialogs();
