// What travels between the programs of one network game: message types, the fixed layouts the
// receive thread reads and the senders write, the player data of the version check, the session
// phases and the notifications of the session's window.
#pragma once
#include "text.h"
#include <windows.h>
#include <cstddef>
#include <cstdint>

enum NetMessageType : uint16_t {
    NM_CHAT = 0,
    NM_SETUP_START = 1,
    NM_MAP_DATA = 2,
    NM_SAVE_DATA = 3,
    NM_SETUP_TURN = 4,
    NM_SIDE_SETTINGS = 5,
    NM_RANDOM_TABLE = 6,
    NM_WEAPON_PACKAGE = 7,
    NM_RULES = 8,
    NM_VICTORY_CONDITIONS = 9,
    NM_PLAYER_ENTRY = 10,
    NM_PLAYER_LIST = 11,
    NM_HOST_CHANGE = 12,
    NM_SIDE_LOST = 13,
    NM_VERSION_REJECT = 14,
    NM_ALLIANCE_ANSWER = 15,
    NM_KICK = 16,
    NM_JOIN_REFUSED = 17,
    NM_PING = 18,
    NM_PHASE_REACHED = 20,
    NM_PHASE_ALL_REACHED = 21,
    NM_ACTION = 22,
    NM_REPLAY_START = 23,
    NM_PLAYER_LEFT = 24,
    NM_CHUNK_ACK = 25,
};

// UM_NET_NOTIFY to the session's notify window: wParam a code, lParam a player id or 0.
inline constexpr UINT UM_NET_NOTIFY = 11129;
enum NetNotifyCode : WPARAM {
    NN_JOINED = 1,
    NN_LINE_LOST = 2,
    NN_VERSION_REJECTED = 3,
    NN_KICKED = 4,
    NN_BECAME_HOST = 5,
    NN_REFUSED = 6,
    // A received map, saved game or weapon package could not be loaded: this machine leaves.
    NN_LOAD_FAILED = 7,
    // A chunked transfer this machine sent failed (lParam: the player that did not answer, or 0).
    NN_TRANSFER_FAILED = 8,
};

inline constexpr int NET_NAME_SIZE = 12;
inline constexpr uint16_t NET_PROGRAM_VERSION = 1030;

#pragma pack(push, 1)
struct ParticipantWireRecord {
    int32_t playerId;   // 0 = empty slot
    uint8_t state;
    uint8_t side;
    char name[NET_NAME_SIZE];
};

struct NetPlayerListMessage {
    uint16_t type;
    int32_t hostId;
    int32_t joinedId;
    ParticipantWireRecord entries[8];
};

struct NetPlayerIdMessage {   // NM_HOST_CHANGE, NM_KICK, NM_PLAYER_LEFT, NM_REPLAY_START (a count)
    uint16_t type;
    int32_t value;
};

struct NetPlayerEntryMessage {
    uint16_t type;
    int32_t playerId;
    char name[NET_NAME_SIZE];
};

struct NetSideLostMessage {
    uint16_t type;
    int32_t playerId;
    uint16_t side;
};

struct NetAllianceAnswerMessage {
    uint16_t type;
    uint8_t reserved[3];
    uint8_t answer;
};

struct NetPhaseReachedMessage {
    uint16_t type;
    uint8_t side;
    uint8_t syncId;
};

// Set once as DirectPlay player data; two programs play together only when theirs are equal.
struct NetPlayerDataRecord {
    uint16_t version;
    FileChecksumRecord armament;   // warm.dat
    FileChecksumRecord weapon;     // weapon.dat
    FileChecksumRecord land;       // land.dat
};
#pragma pack(pop)
static_assert(sizeof(ParticipantWireRecord) == 18);
static_assert(sizeof(NetPlayerListMessage) == 154);
static_assert(offsetof(NetPlayerListMessage, entries) == 10);
static_assert(sizeof(NetPlayerIdMessage) == 6);
static_assert(sizeof(NetPlayerEntryMessage) == 18);
static_assert(sizeof(NetSideLostMessage) == 8);
static_assert(sizeof(NetAllianceAnswerMessage) == 6);
static_assert(sizeof(NetPhaseReachedMessage) == 4);
static_assert(sizeof(NetPlayerDataRecord) == 38);
