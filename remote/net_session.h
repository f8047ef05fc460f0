// The program's one network session: the DirectPlay object, the receive thread and the window told
// about session events; the session log.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class qfCDirectPlay;
class VRHCGame;
class VRHCNetReceiveThread;

class VRHCNetSession {
public:
    explicit VRHCNetSession(VRHCGame* owner = nullptr);
    ~VRHCNetSession();
    VRHCNetSession(const VRHCNetSession&) = delete;
    VRHCNetSession& operator=(const VRHCNetSession&) = delete;

    // Asks DirectPlay whether a lobby launched the program. Any failure (no DirectPlay, no lobby
    // object, an unexpected answer) is answered false: start-up must never end over this question.
    static bool IsLobbyLaunched();

    // Makes the DirectPlay object (with the application's GUID) and starts the receive thread.
    bool Start();
    // DirectPlay released and made again with the connection; qfCDirectPlayError passes through.
    bool CreateDirectPlay(const void* connection);
    // Ends the receive thread and the DirectPlay object (its destructor leaves the session).
    void Stop();
    // A guaranteed game message to one player (0: every other); false, logged, when it is not sent.
    bool Send(int32_t to, DWORD flags, const void* data, DWORD size);
    void PostNotify(WPARAM code, LPARAM player);
    // Blocks until the notify window's thread handled it.
    void SendNotify(WPARAM code, LPARAM player);
    // "報告": the player's line was lost, with the extra text; owned by the notify window (or the active one).
    void ReportLineLost(int32_t player, const char* extra);

    qfCDirectPlay* GetDirectPlay() { return directPlay.get(); }
    VRHCNetReceiveThread* GetReceiveThread() { return receiveThread.get(); }
    VRHCGame* GetOwner() { return owner; }
    HWND notifyWindow = nullptr;
    // Where the receive thread hands accepted chat lines (sender id, text, private); set before Start.
    std::function<void(int32_t, const std::string&, bool)> chatSink;

private:
    VRHCGame* owner;
    std::unique_ptr<VRHCNetReceiveThread> receiveThread;
    std::unique_ptr<qfCDirectPlay> directPlay;
};

// The application's GUID: it names the game's sessions.
extern const GUID VRHC_APPLICATION_GUID;

// A pause of a waiting thread that still lets messages other threads send to its windows through, so
// that the receive thread is never held by a notice while this thread waits on it.
void NetPumpingPause(DWORD milliseconds);

// The session log, written only while the NetworkLog setting is 1 and a path was prepared.
void NetLogPrepare();
void NetLogWrite(const char* text, bool newFile);
// The DirectPlay header's name of a result code (with a line feed), or null for DP_OK and codes with
// no name (DPERR_NOMESSAGES among them).
const char* DirectPlayErrorName(HRESULT result);
void NetLogDirectPlayError(HRESULT result);
