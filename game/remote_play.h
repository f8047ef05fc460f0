// The game object's remote-play block: the queue of actions received from network peers, the phase
// synchronisation, the diplomacy proposals waiting for an answer, the network participants, and the
// mail match's state.
#pragma once
#include "action_check.h"
#include "game_blocks.h"
#include "mail_match.h"
#include "mail_action_log.h"
#include "mail_replay_check.h"
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class VRHCGame;

#pragma pack(push, 1)
// The body of an NM_ACTION after its type: the mail record's fields, the pool position at the start of
// the sender's command, then pathPairs (col, row) byte pairs.
struct RemoteActionHead {
    MailActionRecord action;      // randomCell / randomOrderRow: the position at sending time
    int32_t commandStartCell;
    int32_t commandStartOrderRow;
};
#pragma pack(pop)
static_assert(sizeof(RemoteActionHead) == 32);
static_assert(offsetof(RemoteActionHead, commandStartCell) == 24);

// A received action after its check, with the player id of the peer that sent it.
struct RemoteAction {
    int32_t senderId = 0;
    RemoteActionHead head{};
    std::vector<PathPair> path;
};

// A proposal in a mail match, waiting for the addressed country's turn.
struct DiplomacyProposalRecord {
    uint8_t kind;        // 1 alliance proposal, 0 cancellation
    uint16_t proposer;
    uint16_t addressee;
};

enum ParticipantLineState : uint8_t {
    PL_CONNECTED = 0,
    PL_LOST = 2,
};

// One participant of the network session: its player id, the side it plays and its line.
struct ParticipantRecord {
    int32_t slotIndex = -1;   // its position while used; -1 = free
    int32_t playerId = 0;     // 0 = none; kept by a record freed for a lost line
    uint8_t state = 0;        // ParticipantState
    uint8_t side = 8;         // country 0..7; 8 = none
    uint8_t lineState = PL_CONNECTED;
    int32_t lastPing = 0;     // the tick of the host's last ping from this player
};

inline constexpr int PARTICIPANT_SLOTS = 8;
inline constexpr uint8_t PS_WAITING = 0;
inline constexpr uint8_t PS_SETTING_UP = 1;
inline constexpr uint8_t PS_SETUP_DONE = 2;
inline constexpr uint8_t NO_PARTICIPANT_SIDE = 8;

// The phases a network session passes through (the table's phase).
enum NetSessionPhase : int32_t {
    NSP_LOBBY = 0,
    NSP_SETUP = 2,
    NSP_RECEIVING = 3,
    NSP_DATA_READY = 4,
    NSP_STARTED = 5,
};

// What this program knows of the network session: its flags and phase, and the eight participant
// slots. The receive thread writes it while the other threads read; the names are guarded.
struct NetParticipantTable {
    uint8_t resumedSave = 0;
    uint8_t dataReady = 0;
    uint8_t sessionActive = 0;   // 1 while this program plays in a network session
    uint8_t isHost = 0;          // 1 when this machine hosts the session
    int32_t phase = 0;           // NetSessionPhase
    int32_t hostPlayerId = 0;
    int32_t ownPlayerId = 0;
    ParticipantRecord records[PARTICIPANT_SLOTS];
    uint16_t readyMask = 0;      // bit per slot: announced ready
    uint8_t tableFull = 0;       // the last add found no free slot
    int32_t gameOver = 0;        // 1 once the turn thread ended the game

    // Flags, phase and ids cleared, every record free, ready mask 0; the table-full flag stays.
    void Reset();
    void ResetRecords();
    // The first free record takes it; its slot, or PARTICIPANT_SLOTS when the table is full. A record
    // of localPlayerId makes it the own player.
    int AddParticipant(const ParticipantRecord& record);
    int AddParticipant(const ParticipantRecord& record, const std::string& name, int32_t localPlayerId);
    int CountParticipants() const;
    ParticipantRecord& GetEntry(int slot) { return records[slot]; }
    const ParticipantRecord* FindByPlayer(int32_t playerId) const;
    ParticipantRecord* FindByPlayer(int32_t playerId);
    const ParticipantRecord* FindOwnEntry() const { return FindByPlayer(ownPlayerId); }
    const ParticipantRecord* FindHostEntry() const { return FindByPlayer(hostPlayerId); }
    // The participant whose settings are done and who plays the side; null for a computer's side.
    const ParticipantRecord* FindSideController(int side) const;
    // Copies the record of the player (and its name when asked); false when no record holds it.
    bool CopyEntryByPlayer(int32_t playerId, ParticipantRecord& out, std::string* name = nullptr) const;
    void SetHostId(int32_t playerId) { hostPlayerId = playerId; }
    // True outside a session, or when every used record has sent its side settings.
    bool AllSetupDone() const;
    // Frees the record and forgets its player.
    void ClearRecord(ParticipantRecord& record);
    void SetReadyBit(int32_t playerId, bool on);
    bool IsReady(int slot) const { return slot >= 0 && slot < PARTICIPANT_SLOTS && (readyMask >> slot & 1); }
    int CountReady() const;
    // The player's name as the wire brought it (at most 12 bytes); empty for an unknown player.
    std::string GetName(int32_t playerId) const;
    // The display name: the host's "★", else the slot's mark before the game starts, then the name.
    void FormatPlayerName(int slot, std::string& out) const;
    void FormatPlayerNameById(int32_t playerId, std::string& out) const;

private:
    mutable std::mutex nameLock;
    std::string names[PARTICIPANT_SLOTS];
};

// The received actions in arrival order. The receive thread appends while the turn thread takes,
// each under the one lock; records stay until the queue is cleared.
class RemoteActionQueue {
public:
    // Bound on queued records: a peer flooding actions cannot exhaust memory.
    static constexpr size_t MAX_RECORDS = 100000;

    RemoteActionQueue();
    ~RemoteActionQueue();
    RemoteActionQueue(const RemoteActionQueue&) = delete;
    RemoteActionQueue& operator=(const RemoteActionQueue&) = delete;

    bool Push(RemoteAction action);          // false when full
    bool Pop(RemoteAction& out);             // false when nothing is unread
    void Clear();
    size_t Size() const;
    int Cursor() const;

private:
    mutable CRITICAL_SECTION lock;
    std::vector<RemoteAction> records;
    int32_t cursor = 0;
};

struct RemotePlayBlock {
    RemoteActionQueue queue;
    NetParticipantTable participants;
    int32_t syncId = 0;
    uint8_t phaseReachedMask = 0;   // bit per country; 255 = all
    std::vector<DiplomacyProposalRecord> proposals;
    // How the match's turn files travel: 0 not fixed yet, 1 with history, 2 the whole game.
    int32_t mailMatchKind = 0;
    uint8_t mailConverted = 0;
    int32_t mailSenderCode = 0;
    int32_t mailNextSide = 8;     // the side the last turn file went to; 8 = none
    // Why the latest actions from peers or mail files were refused, the newest last; the receive thread
    // and the turn thread both note refusals, under refusalLock. Bounded: a peer sending nothing but
    // refused records cannot grow it.
    static constexpr size_t MAX_REFUSALS_KEPT = 100;
    std::mutex refusalLock;
    std::vector<std::string> refusals;
    uint32_t refusalCount = 0;

    uint8_t lobbyLaunched = 0;                // a network lobby started the program
    uint8_t disconnectNoticeShowing = 0;      // while a lost peer's boxes are shown
    uint8_t mailGame = 0;
    uint8_t mailSlotNumber = 0;
    // Aligned: callers bind its packed int32 fields to references.
    alignas(4) MailMatchStateRecord mailMatchState{};
    uint8_t mailHistoryReplay = 0;
    int32_t mailHistoryReplaySteps = 0;       // steps of the mail history still to replay
    ReplayCheckData replayCheck;              // the sender's state a developer replay is checked against
    uint8_t allianceProposals[2] = {};
    uint8_t allianceAnswer = 0;               // NM_ALLIANCE_ANSWER: 1 accepted
    volatile uint8_t allianceAnswerArrived = 0;
    // The player asked by this machine's open alliance proposal (0: none); only its answer is taken.
    volatile int32_t allianceAskedPlayer = 0;
    uint8_t bytes[4] = {};
};

// Helpers of remote play (game_alliances.cpp, game_publish.cpp, game_remote.cpp, game_mail_replay.cpp).
// The new alliance masks of a concluded or cancelled alliance between countries a and b.
void ApplyAllianceMasks(VRHCGame& game, bool conclude, int a, int b);
// Garrisons of countries no longer allied with the building's owner leave it.
void RemoveUnwelcomeGarrisons(VRHCGame& game);
// The random pool's position now.
RandomStamp GetRandomStamp(const VRHCGame& game);
// The action record a network peer receives: stamped now and with the command's start.
std::vector<uint8_t> BuildNetAction(const VRHCGame& game, const std::vector<PathPair>& path, int subject, int code,
                                    int col, int row, int32_t firstValue, int32_t secondValue);
// Notes why an action from a peer or a mail file was refused (the debugger output and the kept list).
void NoteRefusedAction(VRHCGame& game, const char* source, const MailActionRecord& action, const char* reason);
// Ends the phase of a remote country whose player is gone or that the computer now plays (host).
void EndRemotePhase(VRHCGame& game);
// While a mail match's history is replayed into a network session, each replayed record goes to the peers.
void RelayMailRecord(VRHCGame& game, const MailActionRecord& record, const std::vector<PathPair>& path);

// Parses and checks one NM_ACTION body (the message after its type) from the peer senderId;
// false, with the reason in refusal, when it must not be queued.
bool ParseRemoteAction(const VRHCGame& game, const uint8_t* body, size_t size, int32_t senderId, RemoteAction& out,
                       const char*& refusal);
// The peer that sent action may act for country: it plays the country, or it hosts the session and
// the country is the computer's (no participant plays it), or it ends a phase or relays a mail
// match's history.
bool MaySenderActFor(const VRHCGame& game, const RemoteAction& action, int country);
