// The setup and chat messages of the network protocol: their layouts, builders, the shape check every
// received message passes, the check of who may send it, and the reassembly of chunked files. Pure
// functions over bytes and the participant table, so that they can be tested and fuzzed alone.
#pragma once
#include "country.h"
#include "net_protocol.h"
#include "product_type.h"
#include "remote_play.h"
#include "rule_set.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline constexpr uint32_t NET_CHUNK_SIZE = 1024;
inline constexpr uint32_t NET_MAX_CHUNKS = 65535;
inline constexpr uint32_t NET_MAX_TRANSFER = NET_MAX_CHUNKS * NET_CHUNK_SIZE;
inline constexpr int NET_RANDOM_BLOCKS = 16;
inline constexpr size_t NET_CHAT_TEXT_MAX = 255;
inline constexpr uint16_t NET_CHAT_PRIVATE = 0x8000;
inline constexpr uint16_t NET_HOST_SLOT = 8;   // side settings of a side no participant plays

#pragma pack(push, 1)
struct NetChatHead {
    uint16_t type;
    uint16_t recipients;   // bit s = slot s; bit 15 = a private line
    uint16_t reserved;
};

struct NetChunkHeader {   // NM_MAP_DATA, NM_SAVE_DATA, NM_WEAPON_PACKAGE; data and 2 reserved bytes follow
    uint16_t type;
    uint16_t index;
    uint16_t count;
    uint16_t stride;
    uint32_t length;
    uint32_t total;
};

struct NetSetupTurnMessage {
    uint16_t type;
    uint16_t slot;
};

struct NetRandomBlockMessage {
    uint16_t type;
    uint16_t block;
    uint8_t bytes[1024];
};

struct NetRulesMessage {
    uint16_t type;
    RuleSetRecord rules;
};

struct NetVictoryMessage {
    uint16_t type;
    VictoryConditionEntry entries[COUNTRY_COUNT];
};

struct SideSettingsMessage {
    uint16_t type;
    uint16_t slot;            // the sender's own slot, or 8 from the host for a side nobody plays
    uint8_t side;
    uint8_t reserved5;
    int16_t turnLimit;        // -1 = none given
    uint8_t buildingIncome;   // 1 on, 0 off, 255 = none given
    uint8_t reserved9;
    CountryRecord country;
    ProductionTypeRecord production;
    uint8_t allianceMasks[COUNTRY_COUNT];
    uint8_t pactMasks[COUNTRY_COUNT];
    uint8_t controlChoices[COUNTRY_COUNT];
};
#pragma pack(pop)
static_assert(sizeof(NetChatHead) == 6);
static_assert(sizeof(NetChunkHeader) == 16);
static_assert(sizeof(NetSetupTurnMessage) == 4);
static_assert(sizeof(NetRandomBlockMessage) == 1028);
static_assert(sizeof(NetRulesMessage) == 54);
static_assert(sizeof(NetVictoryMessage) == 42);
static_assert(sizeof(SideSettingsMessage) == 2734);
static_assert(offsetof(SideSettingsMessage, country) == 10);
static_assert(offsetof(SideSettingsMessage, production) == 176);
static_assert(offsetof(SideSettingsMessage, allianceMasks) == 2710);
static_assert(offsetof(SideSettingsMessage, pactMasks) == 2718);
static_assert(offsetof(SideSettingsMessage, controlChoices) == 2726);

// A fixed layout copied out of a message whose size was checked.
template <typename Message>
Message ReadNetMessage(const uint8_t* bytes)
{
    Message message;
    memcpy(&message, bytes, sizeof message);
    return message;
}

// Builders of the variable messages.
std::vector<uint8_t> BuildNetChat(uint16_t recipients, const std::string& text);
// Chunk index of data (total bytes): its header, its slice and the two reserved bytes.
std::vector<uint8_t> BuildNetChunk(uint16_t type, const std::vector<uint8_t>& data, uint32_t index);
uint32_t NetChunkCount(size_t total);

// Null when the message has the size and the field ranges of its type; otherwise why it is refused.
// Unknown types fit (they are ignored).
const char* CheckNetMessageShape(const uint8_t* message, size_t size);

// Null when the participant from may send this (shape-checked) message to this machine; otherwise why
// not. joinedHost is the peer this machine joined when the transport knows it (0: unknown).
const char* CheckNetMessageSender(const uint8_t* message, size_t size, int32_t from, const NetParticipantTable& table,
                                  int32_t joinedHost);

// The text of a chat line: up to its NUL, cut at its end and at 255 bytes.
std::string NetChatText(const uint8_t* message, size_t size);

// A field of fixed width read as text, ended at its last byte when it carries no NUL.
template <size_t N>
void TerminateField(char (&field)[N])
{
    field[N - 1] = '\0';
}

// Puts received chunks of one file together. Chunk 0 starts (or restarts) a file; the others must
// follow in order with the header chunk 0 announced.
class NetChunkAssembler {
public:
    enum Result { DROPPED, TAKEN, COMPLETE };

    // The header is shape-checked; data holds header.length bytes.
    Result Take(const NetChunkHeader& header, const uint8_t* data);
    // The finished file, moved out; the assembler is then empty.
    std::vector<uint8_t> TakeFile();
    void Clear();
    bool InProgress() const { return active; }
    uint16_t Type() const { return type; }

private:
    bool active = false;
    uint16_t type = 0;
    uint16_t count = 0;
    uint32_t total = 0;
    uint32_t next = 0;
    std::vector<uint8_t> buffer;
    bool complete = false;
};
