// The remote-play block: participants, the received-action queue and the check of a peer's action.
#include "remote_play.h"
#include "action_check.h"
#include "game.h"
#include <cstring>

// Keeps the participants of a network session in eight fixed slots, holds the actions received
// from peers, and decides which of those actions are acceptable. A message body is turned into an
// action by ParseRemoteAction, stored with Push, taken in arrival order with Pop, and weighed by
// MaySenderActFor against the country it acts for. Both checks look the sender up in the
// participant table, so a player must be in the table before its actions can pass. The queue and
// the names each have their own lock.
void NetParticipantTable::Reset()
{
    resumedSave = dataReady = sessionActive = isHost = 0;
    phase = hostPlayerId = ownPlayerId = gameOver = 0;
    ResetRecords();
    readyMask = 0;
}

void NetParticipantTable::ResetRecords()
{
    for (ParticipantRecord& record : records)
        record = ParticipantRecord{};
}

int NetParticipantTable::AddParticipant(const ParticipantRecord& record)
{
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        // The slot index alone marks a record free, so one that still carries the player id of a
        // lost line is reused.
        if (records[slot].slotIndex != -1)
            continue;
        records[slot] = record;
        // The caller's slot index is replaced by the real one, which later gives the record's
        // ready bit.
        records[slot].slotIndex = slot;
        tableFull = 0;
        return slot;
    }
    tableFull = 1;
    return PARTICIPANT_SLOTS;
}

int NetParticipantTable::AddParticipant(const ParticipantRecord& record, const std::string& name, int32_t localPlayerId)
{
    int slot = AddParticipant(record);
    if (slot == PARTICIPANT_SLOTS)
        return slot;
    {
        std::lock_guard<std::mutex> guard(nameLock);
        names[slot] = name.substr(0, 12);
    }
    // Player id 0 means none, so a record without an id is not taken for the own player even while
    // localPlayerId is 0.
    if (record.playerId != 0 && record.playerId == localPlayerId)
        ownPlayerId = record.playerId;
    return slot;
}

int NetParticipantTable::CountParticipants() const
{
    int count = 0;
    for (const ParticipantRecord& record : records)
        count += record.slotIndex != -1;
    return count;
}

const ParticipantRecord* NetParticipantTable::FindByPlayer(int32_t playerId) const
{
    // Free records normally hold id 0; without this test a search for 0 would return one of them
    // as a participant.
    if (playerId == 0)
        return nullptr;
    // Slot indexes are not tested, so a freed record that kept its player id is still found.
    for (const ParticipantRecord& record : records)
        if (record.playerId == playerId)
            return &record;
    return nullptr;
}

ParticipantRecord* NetParticipantTable::FindByPlayer(int32_t playerId)
{
    return const_cast<ParticipantRecord*>(static_cast<const NetParticipantTable*>(this)->FindByPlayer(playerId));
}

bool NetParticipantTable::CopyEntryByPlayer(int32_t playerId, ParticipantRecord& out, std::string* name) const
{
    // For an unknown player, out and name stay untouched.
    const ParticipantRecord* record = FindByPlayer(playerId);
    if (!record)
        return false;
    out = *record;
    if (name)
        *name = GetName(playerId);
    return true;
}

bool NetParticipantTable::AllSetupDone() const
{
    if (!sessionActive)
        return true;
    // Free records do not count, so a session with no used record is done as well.
    for (const ParticipantRecord& record : records)
        if (record.slotIndex >= 0 && record.state != PS_SETUP_DONE)
            return false;
    return true;
}

void NetParticipantTable::ClearRecord(ParticipantRecord& record)
{
    record = ParticipantRecord{};
}

void NetParticipantTable::SetReadyBit(int32_t playerId, bool on)
{
    const ParticipantRecord* record = FindByPlayer(playerId);
    // The lookup can return a freed record with slot index -1, and shifting by that would be
    // undefined.
    if (!record || record->slotIndex < 0 || record->slotIndex >= PARTICIPANT_SLOTS)
        return;
    // Slot 3 gives bit 8: a mask of 1 becomes 9 when it is set and goes back to 1 when it is
    // cleared.
    uint16_t bit = static_cast<uint16_t>(1u << record->slotIndex);
    readyMask = static_cast<uint16_t>(on ? readyMask | bit : readyMask & ~bit);
}

int NetParticipantTable::CountReady() const
{
    int count = 0;
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot)
        count += IsReady(slot);
    return count;
}

std::string NetParticipantTable::GetName(int32_t playerId) const
{
    const ParticipantRecord* record = FindByPlayer(playerId);
    if (!record)
        return std::string();
    std::lock_guard<std::mutex> guard(nameLock);
    // The index comes from the record's place in the array, so it holds for a freed record too.
    // The copy is made before the guard releases the lock.
    return names[record - records];
}

void NetParticipantTable::FormatPlayerName(int slot, std::string& out) const
{
    static const char* const marks[PARTICIPANT_SLOTS] = {"★", "①", "②", "③", "④", "⑤", "⑥", "⑦"};
    // A slot out of range leaves out as it was.
    if (slot < 0 || slot >= PARTICIPANT_SLOTS)
        return;
    const ParticipantRecord& record = records[slot];
    // The host's star comes before the slot's mark: the host in slot 3 shows "★", another player
    // there "③" until the game starts and no mark afterwards. The test for id 0 keeps a free
    // record from matching a host id that is not set yet.
    const char* mark = record.playerId != 0 && record.playerId == hostPlayerId ? "★"
                       : phase < NSP_STARTED                                 ? marks[slot]
                                                                              : "";
    std::lock_guard<std::mutex> guard(nameLock);
    out = std::string(mark) + names[slot];
}

void NetParticipantTable::FormatPlayerNameById(int32_t playerId, std::string& out) const
{
    if (const ParticipantRecord* record = FindByPlayer(playerId))
        FormatPlayerName(static_cast<int>(record - records), out);
}

const ParticipantRecord* NetParticipantTable::FindSideController(int side) const
{
    // A participant still setting up does not control its side yet, so MaySenderActFor treats that
    // country as the computer's until the settings are done.
    for (const ParticipantRecord& record : records)
        if (record.playerId != 0 && record.side == side && record.state == PS_SETUP_DONE)
            return &record;
    return nullptr;
}

RemoteActionQueue::RemoteActionQueue()
{
    InitializeCriticalSection(&lock);
}

RemoteActionQueue::~RemoteActionQueue()
{
    DeleteCriticalSection(&lock);
}

bool RemoteActionQueue::Push(RemoteAction action)
{
    EnterCriticalSection(&lock);
    // Records already taken count too, since Pop removes nothing: once the bound is reached,
    // pushes fail until Clear, even if everything was read.
    bool room = records.size() < MAX_RECORDS;
    if (room)
        records.push_back(std::move(action));
    LeaveCriticalSection(&lock);
    return room;
}

bool RemoteActionQueue::Pop(RemoteAction& out)
{
    EnterCriticalSection(&lock);
    bool found = static_cast<size_t>(cursor) < records.size();
    // Copied, not moved, because the record stays in the queue; only the cursor advances. With
    // three records and cursor 3, nothing is unread and out is unchanged.
    if (found)
        out = records[static_cast<size_t>(cursor++)];
    LeaveCriticalSection(&lock);
    return found;
}

void RemoteActionQueue::Clear()
{
    EnterCriticalSection(&lock);
    records.clear();
    // The cursor must go back with the records; left at 5, it would hide the next five actions.
    cursor = 0;
    LeaveCriticalSection(&lock);
}

size_t RemoteActionQueue::Size() const
{
    EnterCriticalSection(&lock);
    size_t size = records.size();
    LeaveCriticalSection(&lock);
    return size;
}

// The number of actions taken since the last Clear. Size and Cursor lock separately, so another
// thread may change the queue between the two calls.
int RemoteActionQueue::Cursor() const
{
    EnterCriticalSection(&lock);
    int value = cursor;
    LeaveCriticalSection(&lock);
    return value;
}

bool ParseRemoteAction(const VRHCGame& game, const uint8_t* body, size_t size, int32_t senderId, RemoteAction& out,
                       const char*& refusal)
{
    refusal = nullptr;
    if (!body || size < sizeof(RemoteActionHead)) {
        refusal = "action shorter than its head";
        return false;
    }
    RemoteActionHead head;
    memcpy(&head, body, sizeof head);
    // Each path pair takes two bytes, so with the 32-byte head a path of 5 pairs needs at least 42
    // bytes. Extra bytes are ignored. This must precede the path copy, which relies on the count.
    if (size < sizeof head + 2u * head.action.pathPairs) {
        refusal = "path longer than the message";
        return false;
    }
    if (!game.remotePlay.participants.FindByPlayer(senderId)) {
        refusal = "sender is no participant";
        return false;
    }
    // A proposal names its proposer by player id: only the proposer itself may send it.
    if (head.action.code == MA_DIPLOMACY && head.action.value0 != senderId) {
        refusal = "proposal in another player's name";
        return false;
    }
    // Only actions that start a command have their start position checked; for other codes the two
    // fields pass through untested.
    bool startsCommand = head.action.code <= MA_LAST_COMMAND || head.action.code == MA_MISSILE_LAUNCH;
    if (startsCommand && !IsValidRandomStamp(head.commandStartCell, head.commandStartOrderRow)) {
        refusal = "random-pool position out of range";
        return false;
    }
    std::vector<PathPair> path(head.action.pathPairs);
    if (!path.empty())
        memcpy(path.data(), body + sizeof head, path.size() * sizeof(PathPair));
    if (const char* why = CheckActionRecord(head.action, ActionSource::Network, &game, path.data())) {
        refusal = why;
        return false;
    }
    // Written only after every check has passed, so a refused message leaves out unchanged.
    out.senderId = senderId;
    out.head = head;
    out.path = std::move(path);
    return true;
}

// The first rule that fits allows the action. A sender without a record is refused at once, and
// the rules after the alliance test apply to the host alone.
bool MaySenderActFor(const VRHCGame& game, const RemoteAction& action, int country)
{
    const NetParticipantTable& table = game.remotePlay.participants;
    const ParticipantRecord* sender = table.FindByPlayer(action.senderId);
    if (!sender)
        return false;
    if (sender->side == country)
        return true;
    // A proposal's proposer was matched with the sender when it was queued.
    if (action.head.action.code == MA_DIPLOMACY)
        return true;
    // An alliance change names its two countries: either of them may announce it.
    if (action.head.action.code == MA_ALLIANCE_CHANGE &&
        (sender->side == action.head.action.small0 || sender->side == action.head.action.small1))
        return true;
    bool fromHost = action.senderId == table.hostPlayerId;
    if (!fromHost)
        return false;
    // The host's computer plays the countries no participant plays.
    bool computerCountry = country >= 0 && country < COUNTRY_COUNT &&
                           (game.countryTables.countries[country].control == CC_COMPUTER || !table.FindSideController(country));
    // A country outside 0..7 is not the computer's, and the range test also guards the array
    // index. For country 8 the host therefore passes only with a phase end or during a history
    // replay.
    return computerCountry || action.head.action.code == MA_PHASE_END || game.remotePlay.mailHistoryReplay;
}
