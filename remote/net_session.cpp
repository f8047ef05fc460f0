// VRHCNetSession: start and stop of the session, sends, notifications, the session log and the lobby
// question.
#include "net_session.h"
#include "data_path.h"
#include "directplay.h"
#include "game.h"
#include "main_window_services.h"
#include "message_box.h"
#include "net_protocol.h"
#include "net_receive.h"
#include <dplobby.h>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

// DirectPlay tells applications apart by this GUID. Programs with different values do not find
// each other's sessions, so it must stay the same in all copies that play together.
const GUID VRHC_APPLICATION_GUID = {0xC63E6502, 0x8691, 0x4315, {0xBD, 0xDF, 0xA9, 0xEE, 0x7E, 0x55, 0x52, 0x6B}};

namespace {

constexpr DWORD BUSY_POLL_MS = 10;
constexpr DWORD STOP_POLL_MS = 20;

// 1 while a Stop runs: Start and CreateDirectPlay wait for it.
std::atomic<int> sessionBusy{0};

// Guards logPath and the writing of lines, because the receive thread logs as well as the threads
// that start the session or send.
std::mutex logLock;
std::string logPath;

// Waits with NetPumpingPause instead of Sleep, so that messages sent to this thread's windows are
// still delivered meanwhile.
void WaitWhileBusy()
{
    while (sessionBusy.load())
        NetPumpingPause(BUSY_POLL_MS);
}

struct ErrorName {
    HRESULT code;
    const char* name;
};

// The name is the macro's own spelling with a line break added, so DPERR_BUSY gives
// "DPERR_BUSY\n".
#define DP_ERROR_NAME(code) {code, #code "\n"}
// Searched from the top, so the first entry wins if two codes share a value. DPERR_NOMESSAGES is
// not listed, which keeps the receive loop's empty polls out of the log.
const ErrorName errorNames[] = {
    DP_ERROR_NAME(DPERR_PENDING), DP_ERROR_NAME(DPERR_UNSUPPORTED), DP_ERROR_NAME(DPERR_NOINTERFACE),
    DP_ERROR_NAME(DPERR_GENERIC), DP_ERROR_NAME(DPERR_OUTOFMEMORY), DP_ERROR_NAME(DPERR_INVALIDPARAMS),
    DP_ERROR_NAME(DPERR_ALREADYINITIALIZED), DP_ERROR_NAME(DPERR_ACCESSDENIED), DP_ERROR_NAME(DPERR_ACTIVEPLAYERS),
    DP_ERROR_NAME(DPERR_BUFFERTOOSMALL), DP_ERROR_NAME(DPERR_CANTADDPLAYER), DP_ERROR_NAME(DPERR_CANTCREATEGROUP),
    DP_ERROR_NAME(DPERR_CANTCREATEPLAYER), DP_ERROR_NAME(DPERR_CANTCREATESESSION),
    DP_ERROR_NAME(DPERR_CAPSNOTAVAILABLEYET), DP_ERROR_NAME(DPERR_EXCEPTION), DP_ERROR_NAME(DPERR_INVALIDFLAGS),
    DP_ERROR_NAME(DPERR_INVALIDOBJECT), DP_ERROR_NAME(DPERR_INVALIDPLAYER), DP_ERROR_NAME(DPERR_INVALIDGROUP),
    DP_ERROR_NAME(DPERR_NOCAPS), DP_ERROR_NAME(DPERR_NOCONNECTION), DP_ERROR_NAME(DPERR_NONAMESERVERFOUND),
    DP_ERROR_NAME(DPERR_NOPLAYERS), DP_ERROR_NAME(DPERR_NOSESSIONS), DP_ERROR_NAME(DPERR_SENDTOOBIG),
    DP_ERROR_NAME(DPERR_TIMEOUT), DP_ERROR_NAME(DPERR_UNAVAILABLE), DP_ERROR_NAME(DPERR_BUSY),
    DP_ERROR_NAME(DPERR_USERCANCEL), DP_ERROR_NAME(DPERR_CANNOTCREATESERVER), DP_ERROR_NAME(DPERR_PLAYERLOST),
    DP_ERROR_NAME(DPERR_SESSIONLOST), DP_ERROR_NAME(DPERR_UNINITIALIZED), DP_ERROR_NAME(DPERR_NONEWPLAYERS),
    DP_ERROR_NAME(DPERR_INVALIDPASSWORD), DP_ERROR_NAME(DPERR_CONNECTING), DP_ERROR_NAME(DPERR_BUFFERTOOLARGE),
    DP_ERROR_NAME(DPERR_CANTCREATEPROCESS), DP_ERROR_NAME(DPERR_APPNOTSTARTED), DP_ERROR_NAME(DPERR_INVALIDINTERFACE),
    DP_ERROR_NAME(DPERR_NOSERVICEPROVIDER), DP_ERROR_NAME(DPERR_UNKNOWNAPPLICATION), DP_ERROR_NAME(DPERR_NOTLOBBIED),
    DP_ERROR_NAME(DPERR_SERVICEPROVIDERLOADED), DP_ERROR_NAME(DPERR_ALREADYREGISTERED),
    DP_ERROR_NAME(DPERR_NOTREGISTERED), DP_ERROR_NAME(DPERR_AUTHENTICATIONFAILED), DP_ERROR_NAME(DPERR_CANTLOADSSPI),
    DP_ERROR_NAME(DPERR_ENCRYPTIONFAILED), DP_ERROR_NAME(DPERR_SIGNFAILED),
    DP_ERROR_NAME(DPERR_CANTLOADSECURITYPACKAGE), DP_ERROR_NAME(DPERR_ENCRYPTIONNOTSUPPORTED),
    DP_ERROR_NAME(DPERR_CANTLOADCAPI), DP_ERROR_NAME(DPERR_NOTLOGGEDIN), DP_ERROR_NAME(DPERR_LOGONDENIED),
};
#undef DP_ERROR_NAME

bool LogEnabled()
{
    VRHCGame* game = GetGame();
    return game && game->settings.networkLog == 1;
}

} // namespace

VRHCNetSession::VRHCNetSession(VRHCGame* owner) : owner(owner) {}

VRHCNetSession::~VRHCNetSession()
{
    Stop();
}

// May be called again while the session exists: objects already there are kept, and just the log
// gets a new path and opening line.
bool VRHCNetSession::Start()
{
    WaitWhileBusy();
    NetLogPrepare();
    NetLogWrite("-----< ログ 記録開始 >-----", false);
    // This must come before the thread is started, because Run fetches the DirectPlay object once
    // and ends at once if there is none.
    if (!directPlay) {
        directPlay = std::make_unique<qfCDirectPlay>();
        directPlay->SetApplicationGuid(&VRHC_APPLICATION_GUID);
    }
    if (!receiveThread) {
        receiveThread = std::make_unique<VRHCNetReceiveThread>(*this);
        // The sink is handed over before the thread runs, so the first chat line already finds it.
        // A sink set on the session later does not reach a running thread.
        receiveThread->chatSink = chatSink;
        receiveThread->Start();
    }
    return true;
}

// Needs an earlier Start. The previous interface is released first, so the object can be set to
// another connection.
bool VRHCNetSession::CreateDirectPlay(const void* connection)
{
    WaitWhileBusy();
    if (!directPlay)
        return false;
    directPlay->ReleaseDirectPlay();
    return directPlay->CreateDirectPlay(connection);
}

// Takes the session down in reverse order of Start. The pointers are null afterwards, so the
// destructor may call it again after an explicit stop.
void VRHCNetSession::Stop()
{
    sessionBusy = 1;
    if (owner) {
        owner->services.mainWindow->PostRequest(UM_MAIN_DESTROY_CHAT, 0, 0);
        owner->services.mainWindow->PostRequest(UM_MAIN_STOP_NET_KEEPALIVE, 0, 0);
        owner->remotePlay.participants.Reset();
    }
    if (receiveThread) {
        // The receive thread may be blocked in a notification sent to this thread's window: the
        // wait lets such sent messages through.
        receiveThread->stopRequest = 1;
        while (!receiveThread->StopAndWait(STOP_POLL_MS)) {
            MSG pending;
            // PeekMessage delivers pending sent messages as a side effect, while PM_NOREMOVE
            // leaves the posted ones queued. Without it, a SendNotify from the receive thread
            // would block until its time-out.
            PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE);
        }
        // The thread goes before the DirectPlay object, since Run holds a plain pointer to it.
        receiveThread.reset();
    }
    if (directPlay) {
        directPlay->ReleaseDirectPlay();
        directPlay.reset();
    }
    sessionBusy = 0;
}

// Recipient 0 means all players. Any result other than DP_OK counts as a failure and is logged;
// without DirectPlay the answer is false with no log line.
bool VRHCNetSession::Send(int32_t to, DWORD flags, const void* data, DWORD size)
{
    if (!directPlay)
        return false;
    if (directPlay->Send(static_cast<DPID>(to), flags, data, size) == DP_OK)
        return true;
    NetLogWrite("DPlay::send error!", false);
    return false;
}

// Returns at once, and the window handles the code later on its own thread. Without a notify
// window the notification is dropped.
void VRHCNetSession::PostNotify(WPARAM code, LPARAM player)
{
    if (notifyWindow)
        PostMessageA(notifyWindow, UM_NET_NOTIFY, code, player);
}

void VRHCNetSession::SendNotify(WPARAM code, LPARAM player)
{
    // Bounded: a notify window that no longer answers must not hold the receive thread for ever.
    DWORD_PTR result = 0;
    // The result is not looked at: after 30 seconds the caller goes on as if the window had
    // answered.
    if (notifyWindow)
        SendMessageTimeoutA(notifyWindow, UM_NET_NOTIFY, code, player, SMTO_NORMAL, 30000, &result);
}

// Shows a modal box, so the caller is held until the user closes it. Without an owner the name
// stays empty, and extra may be null.
void VRHCNetSession::ReportLineLost(int32_t player, const char* extra)
{
    std::string name;
    if (owner)
        owner->remotePlay.participants.FormatPlayerNameById(player, name);
    std::string text = name + "さんの回線が切断されました。" + (extra ? extra : "");
    ShowMessageBox(notifyWindow ? notifyWindow : GetActiveWindow(), text.c_str(), "報告", MB_OK);
}

bool VRHCNetSession::IsLobbyLaunched()
{
    HRESULT initialised = CoInitialize(nullptr);
    bool launched = false;
    IDirectPlayLobby3A* lobby = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DirectPlayLobby, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlayLobby3A,
                                   reinterpret_cast<void**>(&lobby))) &&
        lobby) {
        // The size query alone tells: a lobby launch has settings (and asks for a buffer), any other
        // program start answers DPERR_NOTLOBBIED.
        DWORD size = 0;
        HRESULT result = lobby->GetConnectionSettings(0, nullptr, &size);
        launched = result == DPERR_BUFFERTOOSMALL || (SUCCEEDED(result) && size > 0);
        // The interface has to be released before CoUninitialize may unload the library behind it.
        lobby->Release();
    }
    // S_FALSE, for COM already initialised on this thread, counts as success and needs its own
    // CoUninitialize. A failed call must not be balanced.
    if (SUCCEEDED(initialised))
        CoUninitialize();
    return launched;
}

void NetPumpingPause(DWORD milliseconds)
{
    // Wakes early when another thread sends a message, so the pause can be shorter than asked;
    // callers repeat it in a loop.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_SENDMESSAGE);
    MSG pending;
    // Handles just the sent messages; posted ones and input stay queued for the normal message
    // loop.
    PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void NetLogPrepare()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char name[64];
    // The name ends with the minute, 9:07 giving 0907. Two starts within one minute share a file,
    // and the second appends to it.
    snprintf(name, sizeof name, "NetSave\\LogFile\\%04d%02d%02d%02d%02d.txt", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute);
    std::string path;
    BuildDataPath(path, name, DF_ROOT);
    std::lock_guard<std::mutex> guard(logLock);
    logPath = path;
}

void NetLogWrite(const char* text, bool newFile)
{
    if (!text || !LogEnabled())
        return;
    // Held across opening, writing and closing, so that lines of different threads do not mix.
    // Closing after each line keeps what was logged before a crash.
    std::lock_guard<std::mutex> guard(logLock);
    if (logPath.empty())
        return;
    // A log that cannot be written loses the line: the game goes on.
    if (FILE* file = fopen(logPath.c_str(), newFile ? "w" : "a")) {
        fputs(text, file);
        fputs("\n", file);
        fclose(file);
    }
}

const char* DirectPlayErrorName(HRESULT result)
{
    for (const ErrorName& entry : errorNames)
        if (entry.code == result)
            return entry.name;
    return nullptr;
}

// Codes without a name in the table are passed over silently.
void NetLogDirectPlayError(HRESULT result)
{
    if (const char* name = DirectPlayErrorName(result))
        NetLogWrite(name, false);
}
