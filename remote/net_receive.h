// The network receive thread: reads every message of the session, keeps the participant table up to
// date from DirectPlay's system messages and the control messages, queues published actions for the
// turn thread, and carries the senders of the control messages.
#pragma once
#include "net_messages.h"
#include "random_pool.h"
#include "thread.h"
#include <windows.h>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class VRHCNetSession;
class VRHCGame;
struct NetPlayerDataRecord;

class VRHCNetReceiveThread : public qfCThread {
public:
    static constexpr int32_t INITIAL_BUFFER = 100000;
    // No message of the protocol comes near it; a larger one is never read into memory.
    static constexpr DWORD MAX_BUFFER = 16u << 20;

    explicit VRHCNetReceiveThread(VRHCNetSession& session);
    ~VRHCNetReceiveThread() override;

    void Run() override;
    void SetBuffer(int32_t size);
    void DispatchNetSystemMessage(const uint8_t* message, DWORD size, int32_t from, int32_t to);
    void DispatchNetMessage(const uint8_t* message, DWORD size, int32_t from, int32_t to);

    // The setup transfers (net_setup_transfer.cpp). The chunked senders block the calling (UI) thread,
    // letting messages sent to its windows through, until every other participant acknowledged each
    // chunk; false, logged, when the session stops, a participant leaves or an acknowledgement does
    // not come within the time-out. A file of 0 bytes sends nothing and succeeds.
    bool NetSendSetupStart();
    bool NetSendMapFile(const char* path);
    bool NetSendSaveData(const char* path);
    bool NetSendWeaponPackage(const char* path);
    bool NetPassSetupTurn(bool ownTurn);
    // side 0..7: the host publishes a side no participant plays; 8: this participant's own side.
    bool NetSendSideSettings(int side);
    bool NetSendRules(const RuleSetRecord& rules);
    bool NetSendVictoryConditions(const VictoryConditionEntry (&conditions)[COUNTRY_COUNT]);
    bool NetSendRandomTable();
    // The chunked transfer of bytes in memory, as the file senders do it.
    bool SendChunked(uint16_t type, const std::vector<uint8_t>& data);

    // What the game-conditions dialog polls: a count that grows with every setup change received,
    // and the last control choices a peer sent.
    uint32_t GetSetupChanges() const { return setupChanges.load(); }
    void GetControlChoices(uint8_t (&out)[COUNTRY_COUNT]) const;
    // The choices this participant sends with its side settings (by default the countries' control bytes).
    void SetOwnControlChoices(const uint8_t (&choices)[COUNTRY_COUNT]);
    // Where an accepted chat line goes (sender id, text, private); nothing without one.
    std::function<void(int32_t, const std::string&, bool)> chatSink;
    // The longest wait for one chunk's acknowledgements.
    DWORD chunkAckTimeout = 30000;

    // Senders of the control messages; false when nothing was sent.
    bool NetSendPlayerEntry();
    bool NetSendPlayerList(int32_t joinedId);
    bool NetSendHostChange();
    bool NetSendSideLost(int side, int32_t lostPlayer);
    bool NetSendVersionReject(int32_t player);
    bool NetSendAllianceAnswer(int answer, int32_t proposer);
    // An action record of code 34 to the asked player alone, naming this player as the proposer;
    // from then on only the asked player's answer is taken.
    bool NetSendAllianceProposal(int32_t askedPlayer);
    // An action record of code 35 to every other player.
    bool NetSendAllianceChange(bool conclude, int countryA, int countryB, bool accepted);
    bool NetSendKick(int32_t player);
    bool NetSendJoinRefused(int32_t player);
    bool NetSendPing();
    bool NetSendPhaseReached(int side, int syncId);
    bool NetSendPhaseAllReached();
    // body: the action record after the message type, 34 + 2n bytes.
    bool NetSendAction(const std::vector<uint8_t>& body, int32_t to = 0);
    bool NetSendReplayStart(int32_t steps);
    bool NetSendPlayerLeft(int32_t player);
    bool NetSendChunkAck(int32_t chunkSender);

    // Acknowledgements counted for the chunk in flight (each participant once).
    std::atomic<LONG> chunkAcks{0};

private:
    VRHCGame* Game();
    void OnPlayerCreated(const uint8_t* message, DWORD size);
    void OnPlayerDestroyed(int32_t player);
    void OnBecameHost();
    void OnPlayerData(const uint8_t* message, DWORD size);
    void OnPlayerList(const uint8_t* message, DWORD size);
    bool SendTyped(uint16_t type, int32_t to);
    int32_t JoinedHost();
    // The setup receivers (net_setup_transfer.cpp).
    void OnSetupMessage(const uint8_t* message, DWORD size, int32_t from);
    void OnChunk(const uint8_t* message, DWORD size, int32_t from);
    void OnChunkFile(uint16_t type, const std::vector<uint8_t>& file);
    void OnSetupTurn(int slot);
    void OnSideSettings(const uint8_t* message);
    void OnRandomBlock(const uint8_t* message);
    void OnChunkAck(int32_t from);
    void OnChat(const uint8_t* message, DWORD size, int32_t from);
    bool SendFileChunked(uint16_t type, const char* path);
    // The map or saved game of the setup, with the host's phase, turn and flags around it.
    bool SendGameFile(uint16_t type, const char* path);
    void NoteSetupChanged() { ++setupChanges; }

    VRHCNetSession& session;
    std::vector<uint8_t> buffer;
    NetChunkAssembler assembler;
    std::vector<uint8_t> randomArea = std::vector<uint8_t>(RandomPool::POOL_BYTES, 0);
    uint16_t randomBlocksSeen = 0;
    std::atomic<uint32_t> setupChanges{0};
    mutable std::mutex setupLock;
    uint8_t controlChoices[COUNTRY_COUNT] = {};
    uint8_t ownControlChoices[COUNTRY_COUNT] = {};
    bool ownChoicesSet = false;
    // The players whose acknowledgement of the chunk in flight is still awaited.
    std::mutex ackLock;
    std::vector<int32_t> acksAwaited;
};

// The player data this program announces: its version and the fingerprints of its master data.
NetPlayerDataRecord MakeOwnPlayerData(const VRHCGame& game);
