// The setup and chat messages: builders, the shape and sender checks, chunk reassembly.
#include "net_messages.h"
#include <algorithm>
#include <cstring>

namespace {

// The fixed size of each type; 0 for the chunked types, the chat and the action, checked apart.
size_t FixedSize(uint16_t type)
{
    switch (type) {
    case NM_SETUP_START:
    case NM_VERSION_REJECT:
    case NM_JOIN_REFUSED:
    case NM_PING:
    case NM_PHASE_ALL_REACHED:
    // An acknowledgement is nothing but its type: it names neither the file nor the chunk it
    // answers.
    case NM_CHUNK_ACK:
        return 2;
    case NM_SETUP_TURN:
        return sizeof(NetSetupTurnMessage);
    case NM_SIDE_SETTINGS:
        return sizeof(SideSettingsMessage);
    case NM_RANDOM_TABLE:
        return sizeof(NetRandomBlockMessage);
    case NM_RULES:
        return sizeof(NetRulesMessage);
    case NM_VICTORY_CONDITIONS:
        return sizeof(NetVictoryMessage);
    case NM_PLAYER_ENTRY:
        return sizeof(NetPlayerEntryMessage);
    case NM_PLAYER_LIST:
        return sizeof(NetPlayerListMessage);
    case NM_HOST_CHANGE:
    case NM_KICK:
    case NM_REPLAY_START:
    case NM_PLAYER_LEFT:
        return sizeof(NetPlayerIdMessage);
    case NM_SIDE_LOST:
        return sizeof(NetSideLostMessage);
    case NM_ALLIANCE_ANSWER:
        return sizeof(NetAllianceAnswerMessage);
    case NM_PHASE_REACHED:
        return sizeof(NetPhaseReachedMessage);
    default:
        return 0;
    }
}

// Each test relies on the ones before it: a count of at least 1 keeps count - 1 from wrapping, and
// an index below the count with a matching total keeps total - offset above 0. Example: a total of
// 2500 needs count 3, since 3 chunks cover 2049 to 3072 bytes, and the lengths must be 1024, 1024
// and 452. A total of 0 fits no count, so an empty file is refused.
const char* CheckChunk(const uint8_t* message, size_t size)
{
    if (size < sizeof(NetChunkHeader))
        return "a short chunk";
    auto header = ReadNetMessage<NetChunkHeader>(message);
    if (header.stride != NET_CHUNK_SIZE)
        return "a chunk stride other than 1024";
    if (header.count == 0 || header.index >= header.count)
        return "a chunk index outside its count";
    if (header.total > uint32_t{header.count} * NET_CHUNK_SIZE || header.total <= (header.count - 1u) * NET_CHUNK_SIZE)
        return "a chunk total that does not match its count";
    uint32_t offset = uint32_t{header.index} * NET_CHUNK_SIZE;
    if (header.length != std::min(NET_CHUNK_SIZE, header.total - offset))
        return "a chunk length that does not match its place";
    // Only the announced data must be there; the two reserved bytes after it are not demanded.
    if (size - sizeof header < header.length)
        return "a chunk shorter than its length";
    return nullptr;
}

// Accepts null, so the result of a table lookup can be passed on directly. Used means a slot from
// 0 to 7.
bool IsUsed(const ParticipantRecord* record)
{
    return record && record->slotIndex >= 0 && record->slotIndex < PARTICIPANT_SLOTS;
}

// The test for 0 matters while no host is known: hostPlayerId is then 0 as well, and an unnamed
// sender would match it. On the host's own machine this is false for every sender.
bool FromHost(int32_t from, const NetParticipantTable& table)
{
    return from != 0 && from == table.hostPlayerId && from != table.ownPlayerId;
}

// Before this machine knows its host, only the peer it joined speaks for the session. A transport
// that cannot name that peer (DirectPlay itself) leaves only the list's own claim to check.
bool FromJoinedPeer(int32_t from, const NetParticipantTable& table, int32_t joinedHost, int32_t claimedHost)
{
    if (table.hostPlayerId != 0)
        return FromHost(from, table);
    if (from == 0 || from == table.ownPlayerId)
        return false;
    if (joinedHost != 0)
        return from == joinedHost;
    // A claim of 0 stands for a message that names no host, as the refusals do. A player list
    // naming host 7 passes only when it comes from 7.
    return claimedHost == 0 || claimedHost == from;
}

// The new host announces itself, and this machine works out from its own table whether that player
// is the one due. Example: host 3 is lost and players 5 and 9 remain in their slots; a change sent
// by 5 is accepted, one sent by 9 is refused.
const char* CheckHostChange(int32_t from, int32_t named, const NetParticipantTable& table)
{
    if (named != from)
        return "a host change in another's name";
    if (table.phase != NSP_STARTED)
        return "a host change before the game started";
    // An old host without a record or without a slot counts as gone; one that still has its slot
    // must have a lost line.
    const ParticipantRecord* oldHost = table.FindByPlayer(table.hostPlayerId);
    if (table.hostPlayerId != 0 && IsUsed(oldHost) && oldHost->lineState != PL_LOST)
        return "a host change while the host's line holds";
    // The player with the lowest id among those left takes over.
    int32_t lowest = 0;
    // The old host is left out, as it would often be the lowest id itself. The value 0 in lowest
    // means that no candidate has been found yet.
    for (const ParticipantRecord& record : table.records)
        if (IsUsed(&record) && record.playerId != table.hostPlayerId && (lowest == 0 || record.playerId < lowest))
            lowest = record.playerId;
    return from == lowest ? nullptr : "a host change by a player the lowest-id rule does not name";
}

// Slot 8 is the host's way to set up a side nobody plays. Any other slot must be the sender's own,
// during its setup turn, and the side must be free or already the sender's.
const char* CheckSideSettings(const uint8_t* message, int32_t from, const NetParticipantTable& table)
{
    auto settings = ReadNetMessage<SideSettingsMessage>(message);
    if (settings.slot == NET_HOST_SLOT)
        return FromHost(from, table) ? nullptr : "side settings for slot 8 from a non-host";
    const ParticipantRecord* sender = table.FindByPlayer(from);
    if (!IsUsed(sender) || sender->slotIndex != settings.slot)
        return "side settings for another's slot";
    if (sender->state != PS_SETTING_UP)
        return "side settings out of the sender's setup turn";
    const ParticipantRecord* controller = table.FindSideController(settings.side);
    if (controller && controller->playerId != from)
        return "side settings for a side another participant plays";
    return nullptr;
}

} // namespace

// Rounds up: 0 bytes give 0 chunks, 1024 give 1 and 1025 give 2.
uint32_t NetChunkCount(size_t total)
{
    return static_cast<uint32_t>((total + NET_CHUNK_SIZE - 1) / NET_CHUNK_SIZE);
}

// The buffer is zeroed and one byte longer than head and text, which supplies the closing NUL. The
// cut at 255 counts bytes, not characters, so the longest message has 6 + 255 + 1 = 262 bytes.
std::vector<uint8_t> BuildNetChat(uint16_t recipients, const std::string& text)
{
    size_t length = std::min(text.size(), NET_CHAT_TEXT_MAX);
    std::vector<uint8_t> message(sizeof(NetChatHead) + length + 1, 0);
    NetChatHead head{NM_CHAT, recipients, 0};
    memcpy(message.data(), &head, sizeof head);
    memcpy(message.data() + sizeof head, text.data(), length);
    return message;
}

// Count and index travel in 16 bits, so the data must not exceed NET_MAX_TRANSFER. For 2500 bytes,
// chunk 2 starts at offset 2048, carries 452 bytes and makes a message of 16 + 452 + 2 = 470.
std::vector<uint8_t> BuildNetChunk(uint16_t type, const std::vector<uint8_t>& data, uint32_t index)
{
    NetChunkHeader header{};
    header.type = type;
    header.index = static_cast<uint16_t>(index);
    header.count = static_cast<uint16_t>(NetChunkCount(data.size()));
    header.stride = NET_CHUNK_SIZE;
    header.total = static_cast<uint32_t>(data.size());
    uint32_t offset = index * NET_CHUNK_SIZE;
    // The comparison comes before the subtraction, which would wrap for an index past the end.
    // Such an index gives a chunk without data, and CheckChunk refuses it.
    header.length = offset < header.total ? std::min(NET_CHUNK_SIZE, header.total - offset) : 0;
    std::vector<uint8_t> message(sizeof header + header.length + 2, 0);
    memcpy(message.data(), &header, sizeof header);
    if (header.length)
        memcpy(message.data() + sizeof header, data.data() + offset, header.length);
    return message;
}

// Runs before CheckNetMessageSender, which reads fields without testing the size again. The
// reasons returned here and there are string literals, so the caller must not free them.
const char* CheckNetMessageShape(const uint8_t* message, size_t size)
{
    if (!message || size < sizeof(uint16_t))
        return "a message without a type";
    uint16_t type = ReadNetMessage<uint16_t>(message);
    switch (type) {
    case NM_CHAT:
        // The head alone is enough: an empty text or one without a NUL is left to NetChatText.
        return size < sizeof(NetChatHead) ? "a short chat line" : nullptr;
    case NM_MAP_DATA:
    case NM_SAVE_DATA:
    case NM_WEAPON_PACKAGE:
        return CheckChunk(message, size);
    case NM_ACTION:
        return nullptr;   // its record is checked where it is parsed
    default:
        break;
    }
    size_t fixed = FixedSize(type);
    if (fixed == 0)
        return nullptr;   // unknown: ignored
    // Only a shorter message is refused. A longer one passes, and the fixed layouts never read its
    // surplus bytes.
    if (size < fixed)
        return "a message shorter than its type";
    switch (type) {
    case NM_SETUP_TURN:
        return ReadNetMessage<NetSetupTurnMessage>(message).slot < PARTICIPANT_SLOTS ? nullptr : "a setup turn for slot 8 or more";
    case NM_SIDE_SETTINGS: {
        auto settings = ReadNetMessage<SideSettingsMessage>(message);
        // Slot 8 is within range here; whether the sender may use it is decided in
        // CheckSideSettings.
        if (settings.slot > NET_HOST_SLOT)
            return "side settings for a slot above 8";
        return settings.side < COUNTRY_COUNT ? nullptr : "side settings for a side above 7";
    }
    case NM_RANDOM_TABLE:
        return ReadNetMessage<NetRandomBlockMessage>(message).block < NET_RANDOM_BLOCKS ? nullptr : "a random block above 15";
    case NM_SIDE_LOST:
        return ReadNetMessage<NetSideLostMessage>(message).side < COUNTRY_COUNT ? nullptr : "a side lost above 7";
    case NM_PHASE_REACHED:
        return ReadNetMessage<NetPhaseReachedMessage>(message).side < COUNTRY_COUNT ? nullptr : "a phase report above side 7";
    default:
        return nullptr;
    }
}

// Judges by this machine's own table, never by what the message says about its sender alone. The
// sender's record may be null, so each case that reads it tests it first.
const char* CheckNetMessageSender(const uint8_t* message, size_t size, int32_t from, const NetParticipantTable& table,
                                  int32_t joinedHost)
{
    (void)size;
    uint16_t type = ReadNetMessage<uint16_t>(message);
    const ParticipantRecord* sender = table.FindByPlayer(from);
    switch (type) {
    case NM_SETUP_START:
    case NM_MAP_DATA:
    case NM_SAVE_DATA:
    case NM_SETUP_TURN:
    case NM_RANDOM_TABLE:
    case NM_RULES:
    case NM_VICTORY_CONDITIONS:
    case NM_SIDE_LOST:
    case NM_KICK:
    case NM_PHASE_ALL_REACHED:
    case NM_REPLAY_START:
    case NM_PLAYER_LEFT:
        // FromHost fails while the host is unknown, so none of these is accepted before a host id
        // stands in the table.
        return FromHost(from, table) ? nullptr : "a host's message from a non-host";
    case NM_PLAYER_LIST:
        return FromJoinedPeer(from, table, joinedHost, ReadNetMessage<NetPlayerListMessage>(message).hostId)
                   ? nullptr
                   : "a player list from a peer other than the host";
    case NM_JOIN_REFUSED:
    case NM_VERSION_REJECT:
        // A refusal can arrive before this machine has learned its host, hence the joined peer as
        // a substitute. The 0 says that the message names no host.
        return FromJoinedPeer(from, table, joinedHost, 0) ? nullptr : "a refusal from a peer other than the host";
    case NM_HOST_CHANGE:
        return CheckHostChange(from, ReadNetMessage<NetPlayerIdMessage>(message).value, table);
    case NM_SIDE_SETTINGS:
        return CheckSideSettings(message, from, table);
    case NM_WEAPON_PACKAGE:
        return IsUsed(sender) && sender->state == PS_SETTING_UP ? nullptr : "a weapon package out of the sender's setup turn";
    case NM_PLAYER_ENTRY:
        // The sender needs no record for this one; it only has to speak for itself.
        return ReadNetMessage<NetPlayerEntryMessage>(message).playerId == from ? nullptr : "a ready entry in another's name";
    case NM_PHASE_REACHED:
        return sender && sender->side == ReadNetMessage<NetPhaseReachedMessage>(message).side ? nullptr
                                                                                     : "a phase report for another's side";
    case NM_CHAT:
    case NM_PING:
    case NM_CHUNK_ACK:
        return sender ? nullptr : "a message from a player not in the session";
    default:
        return nullptr;   // the action and the alliance answer are checked by their handlers
    }
}

std::string NetChatText(const uint8_t* message, size_t size)
{
    if (size <= sizeof(NetChatHead))
        return std::string();
    const char* text = reinterpret_cast<const char*>(message + sizeof(NetChatHead));
    size_t length = std::min(size - sizeof(NetChatHead), NET_CHAT_TEXT_MAX);
    // strnlen stops at the end of the received bytes, so a line without a NUL is not read beyond
    // the message.
    return std::string(text, strnlen(text, length));
}

// Chunks are taken strictly in order, with next as the only index accepted after chunk 0. The copy
// into the buffer has no bounds test of its own: it depends on CheckChunk having matched index,
// length and total.
NetChunkAssembler::Result NetChunkAssembler::Take(const NetChunkHeader& header, const uint8_t* data)
{
    if (header.index == 0) {
        // A new file, or the same one from its start again.
        Clear();
        active = true;
        type = header.type;
        count = header.count;
        total = header.total;
        buffer.assign(total, 0);
    } else if (!active || header.type != type || header.count != count || header.total != total || header.index != next) {
        // The state stays as it was, so the expected chunk can still follow. If chunk 1 comes
        // twice, the second copy is dropped because next is already 2.
        return DROPPED;
    }
    memcpy(buffer.data() + size_t{header.index} * NET_CHUNK_SIZE, data, header.length);
    next = header.index + 1u;
    if (next < count)
        return TAKEN;
    // The finished file waits in the buffer for TakeFile. With active off, a late chunk other than
    // 0 is dropped and cannot change it.
    active = false;
    complete = true;
    return COMPLETE;
}

// Called before the file is complete, this returns an empty vector and also throws away what has
// arrived so far, so wait for COMPLETE.
std::vector<uint8_t> NetChunkAssembler::TakeFile()
{
    std::vector<uint8_t> file;
    if (complete)
        file.swap(buffer);
    Clear();
    return file;
}

void NetChunkAssembler::Clear()
{
    active = false;
    complete = false;
    type = 0;
    count = 0;
    total = 0;
    next = 0;
    // Swapping with an empty vector gives the memory back, while clear() would keep the capacity
    // of a file that can reach almost 64 MB.
    std::vector<uint8_t>().swap(buffer);
}
