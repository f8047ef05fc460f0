// What the game-file commands ask of remote play: the mail-match and network dialogs and the
// operations on mail files and the session. Remote play implements it; until it is attached every
// dialog answers as cancelled and every file as unreadable, so the flows end with nothing started.
#pragma once
#include <cstdint>
#include <string>

struct NewGamePreview;

class RemotePlayDialogs {
public:
    virtual ~RemotePlayDialogs() = default;

    // Mail files.
    virtual bool ReadMailMatchName(const char* /*path*/, std::string& /*name*/) { return false; }
    virtual bool IsMatchNameFree(const char* /*name*/) { return true; }
    virtual bool ReadMailMatchHeader(const char* /*path*/, NewGamePreview& /*preview*/) { return false; }
    virtual bool IsMailMatchAwaitingSide(const char* /*path*/, int /*side*/, int32_t /*lastTurn*/) { return false; }
    virtual bool ImportMailMatch(int /*slot*/, const char* /*path*/, int32_t /*password*/, bool /*keep*/,
                                 bool /*writeTemporary*/)
    {
        return false;
    }
    virtual bool BeginMailGame(int /*slot*/, const char* /*matchName*/, int32_t /*password*/, bool /*keep*/)
    {
        return false;
    }

    // The mail slot dialog (mode 0 new, 1 load, 3 from network data): the slot, -1 when cancelled;
    // inUse tells whether the slot holds a match, whose data file, side and last turn it gives.
    virtual int RunMailSlotDialog(int /*mode*/, int /*flag*/, bool& /*inUse*/, std::string& /*dataFile*/,
                                  int& /*side*/, int32_t& /*lastTurn*/)
    {
        return -1;
    }
    // The password dialog (mode 0 set, 1 check); false when cancelled or refused.
    virtual bool RunMailPasswordDialog(int /*slot*/, int /*mode*/, int32_t& /*password*/, bool& /*keep*/)
    {
        return false;
    }
    virtual int GetMailReadSlot() { return 0; }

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
