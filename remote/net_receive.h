// The network receive thread: reads every message of the session, keeps the participant table up to
// date from DirectPlay's system messages and the control messages, queues published actions for the
// turn thread, and carries the senders of the control messages.
#pragma once
#include "thread.h"
#include <windows.h>
#include <cstddef>
#include <cstdint>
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

    volatile LONG chunkAcks = 0;

private:
    VRHCGame* Game();
    void OnPlayerCreated(const uint8_t* message, DWORD size);
    void OnPlayerDestroyed(int32_t player);
    void OnBecameHost();
    void OnPlayerData(const uint8_t* message, DWORD size);
    void OnPlayerList(const uint8_t* message, DWORD size);
    bool SendTyped(uint16_t type, int32_t to);

    VRHCNetSession& session;
    std::vector<uint8_t> buffer;
};

// The player data this program announces: its version and the fingerprints of its master data.
NetPlayerDataRecord MakeOwnPlayerData(const VRHCGame& game);
