// What the connection dialog and the gathering dialog share: the participant list, the refusal of a
// participant, the session's notices while the participants gather, the information countdown.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VRHCNetSession;
class qfCDirectPlay;
struct NetParticipantTable;

// What the network dialogs ask of the main window: its chat window and the notices shown there.
struct NetChatHooks {
    std::function<void(bool shown)> showChat;
    // A notice line; speaker 0 for one of the system.
    std::function<void(int32_t speaker, const std::string& text)> notice;
};

// The network dialog open now (1 connection, 2 gathering), so that closing the chat window can clear
// that dialog's chat check box.
struct CurrentNetDialog {
    HWND dialog = nullptr;
    int kind = 0;
    int chatCheckBox = 0;
};
CurrentNetDialog& GetCurrentNetDialog();
// The dialog takes the session's notices and becomes the current network dialog; Forget undoes both
// when it is destroyed, unless another took them over meanwhile.
void RegisterNetDialog(HWND dialog, VRHCNetSession& session, int kind, int chatCheckBox);
void ForgetNetDialog(HWND dialog, VRHCNetSession& session);
// Clears the open network dialog's chat check box; nothing while none is open.
void ClearCurrentNetDialogChat();

// "現在のバージョン 1.03 ": the program version with a blank for a last digit 0.
std::string NetVersionText(int version);

// The information static: a notice stays five seconds, then the version text comes back.
class NetInfoLine {
public:
    explicit NetInfoLine(int id) : id(id) {}
    void Show(HWND dialog, const std::string& text);
    // Each second.
    void Tick(HWND dialog);

private:
    int id;
    int countdown = 0;
};

// A control's text; SetDialogText writes only a changed one, so that a refresh does not flicker.
std::string DialogText(HWND dialog, int id);
void SetDialogText(HWND dialog, int id, const char* text);

// The description of a client waiting for the host's data: null outside those phases.
const char* NetWaitingDescription(int phase);

// The own player leaves the session (failures dropped: there is nothing left to undo).
void DestroyOwnPlayer(qfCDirectPlay& directPlay);
// The host starts the setup: nobody joins from now on, and everyone is told.
void StartNetSetup(VRHCNetSession& session);

// The participant list box of a gathering: one row per shown slot, the row's player kept beside it.
class NetParticipantRows {
public:
    // Rebuilds the list with the display names of the used slots (only those whose ready bit is set
    // when readyOnly), keeping the selected row.
    void Refresh(HWND list, const NetParticipantTable& table, bool readyOnly);
    // The player of the selected row, or 0.
    int32_t SelectedPlayer(HWND list) const;

private:
    std::vector<int32_t> players;
    std::vector<std::string> shown;
};

// The refuse button: the player of the selected row is asked about and, on Yes, kicked.
void RefuseSelectedParticipant(HWND dialog, VRHCNetSession& session, int32_t player);

// What a session notice asks of the dialog that got it.
enum GatheringOutcome {
    GO_STAY = 0,
    GO_GIVE_UP = 1,   // this machine's participation ended: the dialog steps back or ends with 0
};

// Handles a UM_NET_NOTIFY while the participants gather; the information static's text and its
// countdown are set through info.
GatheringOutcome HandleGatheringNotice(HWND dialog, VRHCNetSession& session, const NetChatHooks& hooks,
                                       WPARAM code, LPARAM player, const std::function<void(const std::string&)>& info);

// A pause of the interface thread after an OK that keeps the window painted, then drops the mouse
// clicks and commands queued meanwhile, so that a double click cannot run two steps.
void PauseAndDropQueuedInput(DWORD milliseconds);
