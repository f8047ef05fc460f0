// The setup transfers of VRHCNetReceiveThread: the start of the setup, the chunked map, saved-game and
// weapon-package transfers with their acknowledgements, the setup turns, the side settings, the rules,
// the victory conditions, the random table whose last block starts the game, and the chat line.
#include "directplay.h"   // first: Winsock 2 before windows.h
#include "game.h"
#include "image_reader.h"
#include "net_receive.h"
#include "net_session.h"
#include <algorithm>
#include <cstring>

namespace {

// Carries a game's setup from the host to the other participants and takes in the same messages on
// the receiving side. The host announces the setup, sends a map or saved game in chunks and passes
// the setup turn from player to player. NetSendRandomTable comes last, because its final block
// puts the receivers into the started phase. SendChunked sends one chunk at a time and waits until
// OnChunkAck has struck every awaited player off a shared list. That list is guarded by ackLock,
// the control choices by setupLock. Incoming setup messages are handed out by OnSetupMessage.
constexpr DWORD ACK_POLL_MS = 10;

// Player id 0 cannot mark a taken slot, since Send reads 0 as "every other player".
bool IsUsed(const ParticipantRecord& record)
{
    return record.slotIndex >= 0 && record.slotIndex < PARTICIPANT_SLOTS && record.playerId != 0;
}

} // namespace

// ---- senders ----

bool VRHCNetReceiveThread::NetSendSetupStart()
{
    VRHCGame* game = Game();
    if (!game || game->remotePlay.participants.isHost != 1)
        return false;
    bool sent = SendTyped(NM_SETUP_START, 0);
    // The sender gets no copy of its own message, so the host enters the phase here, while the
    // others enter it in OnSetupMessage.
    game->remotePlay.participants.phase = NSP_SETUP;
    return sent;
}

// Reads the whole file before anything is sent, so a null path or an unreadable file costs the
// receivers nothing: the failure is logged and no chunk goes out.
bool VRHCNetReceiveThread::SendFileChunked(uint16_t type, const char* path)
{
    std::vector<uint8_t> data;
    std::string error;
    if (!path || !ReadWholeFile(path, data, error)) {
        NetLogWrite(("送信するファイルを読めません: " + error).c_str(), false);
        return false;
    }
    return SendChunked(type, data);
}

// Blocks the calling thread until every chunk is acknowledged or one fails. OnChunkAck has to run
// on another thread meanwhile, or the wait could end only by timeout.
bool VRHCNetReceiveThread::SendChunked(uint16_t type, const std::vector<uint8_t>& data)
{
    VRHCGame* game = Game();
    if (!game || !game->remotePlay.participants.sessionActive)
        return false;
    if (data.size() > NET_MAX_TRANSFER) {
        NetLogWrite("送信するファイルが大きすぎます。", false);
        return false;
    }
    NetParticipantTable& table = game->remotePlay.participants;
    // The list of receivers is fixed before the first chunk; a player who joins later is not
    // waited for. With no other player it stays empty, and each chunk passes after a single pause.
    std::vector<int32_t> others;
    for (const ParticipantRecord& record : table.records)
        if (IsUsed(record) && record.playerId != table.ownPlayerId)
            others.push_back(record.playerId);
    uint32_t chunks = NetChunkCount(data.size());
    for (uint32_t index = 0; index < chunks; ++index) {
        {
            // The awaited list is filled before the chunk is sent. A quick answer could otherwise
            // arrive while the list is still empty, be dropped by OnChunkAck, and leave this loop
            // waiting for it until the timeout.
            std::lock_guard<std::mutex> guard(ackLock);
            acksAwaited = others;
            chunkAcks = 0;
        }
        std::vector<uint8_t> message = BuildNetChunk(type, data, index);
        if (!session.Send(0, DPSEND_GUARANTEED, message.data(), static_cast<DWORD>(message.size())))
            return false;
        // Taken anew for each chunk, so chunkAckTimeout limits the wait for one chunk, not for the
        // whole transfer.
        DWORD start = GetTickCount();
        int32_t missing = 0;
        for (;;) {
            // The pause comes before ackLock is taken; sleeping with the lock held would keep
            // OnChunkAck from striking anyone off.
            NetPumpingPause(ACK_POLL_MS);
            std::lock_guard<std::mutex> guard(ackLock);
            // A participant that left answers no more: the transfer cannot complete.
            auto gone = std::find_if(acksAwaited.begin(), acksAwaited.end(), [&](int32_t player) {
                const ParticipantRecord* record = table.FindByPlayer(player);
                return !record || !IsUsed(*record) || record->lineState == PL_LOST;
            });
            bool stopped = IsStopRequested() || !session.GetDirectPlay();
            // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x00000010 gives 32 ms.
            bool late = GetTickCount() - start >= chunkAckTimeout;
            // Tested ahead of the failures, so a chunk that everyone acknowledged counts even if
            // the time ran out during the same poll.
            if (acksAwaited.empty())
                break;
            if (gone != acksAwaited.end() || stopped || late) {
                // A player known to be gone is named before one who is merely slow. The id must be
                // read before the list is cleared, because gone points into that list. A stopped
                // session reports player 0 instead.
                missing = gone != acksAwaited.end() ? *gone : acksAwaited.front();
                acksAwaited.clear();
                NetLogWrite(stopped ? "転送中にセッションが終了しました。" : "転送の応答がありません。", false);
                session.PostNotify(NN_TRANSFER_FAILED, stopped ? 0 : missing);
                return false;
            }
        }
    }
    return true;
}

// Shared path of map and saved game, for the host of an active session only. resumedSave and
// dataReady are written after the last chunk is acknowledged, matching what OnChunkFile sets on
// the receivers.
bool VRHCNetReceiveThread::SendGameFile(uint16_t type, const char* path)
{
    VRHCGame* game = Game();
    if (!game || !game->remotePlay.participants.sessionActive || game->remotePlay.participants.isHost != 1)
        return false;
    NetParticipantTable& table = game->remotePlay.participants;
    table.phase = NSP_DATA_READY;
    // Gives the first setup turn to the host itself, before the file goes out.
    NetPassSetupTurn(true);
    if (!SendFileChunked(type, path))
        return false;
    table.resumedSave = type == NM_SAVE_DATA ? 1 : 0;
    table.dataReady = 1;
    table.SetHostId(table.ownPlayerId);
    return true;
}

bool VRHCNetReceiveThread::NetSendMapFile(const char* path)
{
    return SendGameFile(NM_MAP_DATA, path);
}

bool VRHCNetReceiveThread::NetSendSaveData(const char* path)
{
    return SendGameFile(NM_SAVE_DATA, path);
}

// Unlike a map or saved game, a weapon package may come from any participant of an active session,
// and it leaves the phase and the data marks alone.
bool VRHCNetReceiveThread::NetSendWeaponPackage(const char* path)
{
    VRHCGame* game = Game();
    return game && game->remotePlay.participants.sessionActive && SendFileChunked(NM_WEAPON_PACKAGE, path);
}

// Acts on the host only; elsewhere it returns false at once, which lets OnSideSettings call it on
// every machine. With ownTurn false it takes the first waiting record in table order. If the first
// is done and the next two wait, the second gets the turn, and as it no longer counts as waiting,
// the following call finds the third.
bool VRHCNetReceiveThread::NetPassSetupTurn(bool ownTurn)
{
    VRHCGame* game = Game();
    if (!game || !game->remotePlay.participants.sessionActive || game->remotePlay.participants.isHost != 1)
        return false;
    NetParticipantTable& table = game->remotePlay.participants;
    ParticipantRecord* next = nullptr;
    if (ownTurn) {
        next = table.FindByPlayer(table.ownPlayerId);
    } else {
        for (ParticipantRecord& record : table.records)
            if (IsUsed(record) && record.state == PS_WAITING) {
                next = &record;
                break;
            }
    }
    if (!next || !IsUsed(*next))
        return false;   // every participant is set up
    next->state = PS_SETTING_UP;
    NetSetupTurnMessage message{NM_SETUP_TURN, static_cast<uint16_t>(next->slotIndex)};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

// NO_PARTICIPANT_SIDE sends the player's own side and finishes that player's setup. A country
// number, allowed to the host only, sends that country under NET_HOST_SLOT, which receivers take
// as country data without marking a player as done.
bool VRHCNetReceiveThread::NetSendSideSettings(int side)
{
    VRHCGame* game = Game();
    if (!game || !game->remotePlay.participants.sessionActive)
        return false;
    NetParticipantTable& table = game->remotePlay.participants;
    ParticipantRecord* own = table.FindByPlayer(table.ownPlayerId);
    bool ownSide = side == NO_PARTICIPANT_SIDE;
    // The conditional binds more weakly than ||, so each branch is a full list of refusals. own
    // may be null in the second branch, which does not touch it.
    if (ownSide ? !own || !IsUsed(*own) || own->side >= COUNTRY_COUNT : side < 0 || side >= COUNTRY_COUNT || table.isHost != 1)
        return false;
    SideSettingsMessage message{};
    message.type = NM_SIDE_SETTINGS;
    message.slot = ownSide ? static_cast<uint16_t>(own->slotIndex) : NET_HOST_SLOT;
    message.side = static_cast<uint8_t>(ownSide ? own->side : side);
    // -1 and 255 mean "leave unchanged" to OnSideSettings. Real values go out only with the host's
    // own side, so a client's settings cannot alter the turn limit or the building income.
    message.turnLimit = -1;
    message.buildingIncome = 255;
    if (ownSide && table.isHost == 1) {
        message.turnLimit = static_cast<int16_t>(game->map.header.turnLimit);
        message.buildingIncome = game->map.header.buildingIncome ? 1 : 0;
    }
    message.country = game->countryTables.countries[message.side];
    message.production = game->countryTables.productionTypes[message.side];
    {
        std::lock_guard<std::mutex> guard(setupLock);
        // Masks and control choices go out for all countries, not only for the side being sent.
        // Until SetOwnControlChoices was called, the control values of the country records stand
        // in.
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            const CountryRecord& record = game->countryTables.countries[country];
            message.allianceMasks[country] = record.allianceMask;
            message.pactMasks[country] = record.pactMask;
            message.controlChoices[country] = ownChoicesSet ? ownControlChoices[country] : record.control;
        }
    }
    bool sent = session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
    if (ownSide) {
        // The turn is passed only after the settings were sent. On a client the pass does nothing;
        // there the host passes it on when the settings reach its OnSideSettings.
        own->state = PS_SETUP_DONE;
        NetPassSetupTurn(false);
    }
    return sent;
}

bool VRHCNetReceiveThread::NetSendRules(const RuleSetRecord& rules)
{
    NetRulesMessage message{NM_RULES, rules};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

// The array reference fixes the length at compile time, so the copy cannot run past the caller's
// conditions.
bool VRHCNetReceiveThread::NetSendVictoryConditions(const VictoryConditionEntry (&conditions)[COUNTRY_COUNT])
{
    NetVictoryMessage message{};
    message.type = NM_VICTORY_CONDITIONS;
    std::copy(conditions, conditions + COUNTRY_COUNT, message.entries);
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

// Must follow the other setup messages, as a receiver starts once it holds the whole pool. Both
// sides then draw from the same numbers.
bool VRHCNetReceiveThread::NetSendRandomTable()
{
    VRHCGame* game = Game();
    if (!game || game->remotePlay.participants.isHost != 1)
        return false;
    std::vector<uint8_t> pool(RandomPool::POOL_BYTES);
    game->randomPool.CopyTo(pool.data());
    bool sent = true;
    for (int block = 0; block < NET_RANDOM_BLOCKS; ++block) {
        NetRandomBlockMessage message{};
        message.type = NM_RANDOM_TABLE;
        message.block = static_cast<uint16_t>(block);
        memcpy(message.bytes, pool.data() + block * sizeof message.bytes, sizeof message.bytes);
        // Send stands left of && so that the remaining blocks still go out after one failed, while
        // the failure is kept in the result.
        sent = session.Send(0, DPSEND_GUARANTEED, &message, sizeof message) && sent;
    }
    game->remotePlay.participants.phase = NSP_STARTED;
    return sent;
}

// Hands out a copy made under the lock, so the caller never sees a set half written by
// OnSideSettings.
void VRHCNetReceiveThread::GetControlChoices(uint8_t (&out)[COUNTRY_COUNT]) const
{
    std::lock_guard<std::mutex> guard(setupLock);
    std::copy(controlChoices, controlChoices + COUNTRY_COUNT, out);
}

void VRHCNetReceiveThread::SetOwnControlChoices(const uint8_t (&choices)[COUNTRY_COUNT])
{
    std::lock_guard<std::mutex> guard(setupLock);
    std::copy(choices, choices + COUNTRY_COUNT, ownControlChoices);
    ownChoicesSet = true;
}

// ---- receivers (the message passed its shape and sender checks) ----

void VRHCNetReceiveThread::OnSetupMessage(const uint8_t* message, DWORD size, int32_t from)
{
    VRHCGame* game = Game();
    NetParticipantTable& table = game->remotePlay.participants;
    uint16_t type = ReadNetMessage<uint16_t>(message);
    switch (type) {
    case NM_SETUP_START:
        table.phase = NSP_SETUP;
        break;
    case NM_MAP_DATA:
    case NM_SAVE_DATA:
    case NM_WEAPON_PACKAGE:
        OnChunk(message, size, from);
        break;
    case NM_SETUP_TURN:
        OnSetupTurn(ReadNetMessage<NetSetupTurnMessage>(message).slot);
        break;
    case NM_SIDE_SETTINGS:
        OnSideSettings(message);
        break;
    case NM_RANDOM_TABLE:
        OnRandomBlock(message);
        break;
    case NM_RULES:
        game->rules = ReadNetMessage<NetRulesMessage>(message).rules;
        NoteSetupChanged();
        break;
    case NM_VICTORY_CONDITIONS: {
        auto victory = ReadNetMessage<NetVictoryMessage>(message);
        game->SetVictorySettings(victory.entries);
        NoteSetupChanged();
        break;
    }
    default:
        break;
    }
}

// Each chunk is acknowledged, even one ignored because the game is running, since the sender would
// otherwise wait until its timeout. The answer to the last chunk goes out after OnChunkFile, so
// chunkAckTimeout has to cover the loading too. It confirms receipt, not a successful load.
void VRHCNetReceiveThread::OnChunk(const uint8_t* message, DWORD, int32_t from)
{
    VRHCGame* game = Game();
    NetParticipantTable& table = game->remotePlay.participants;
    auto header = ReadNetMessage<NetChunkHeader>(message);
    bool gameData = header.type != NM_WEAPON_PACKAGE;
    // A map or a saved game belongs to the setup; a running game is never replaced under its player.
    if (!(gameData && table.phase == NSP_STARTED)) {
        if (gameData)
            table.phase = NSP_RECEIVING;
        if (assembler.Take(header, message + sizeof header) == NetChunkAssembler::COMPLETE)
            OnChunkFile(header.type, assembler.TakeFile());
    }
    NetSendChunkAck(from);
}

void VRHCNetReceiveThread::OnChunkFile(uint16_t type, const std::vector<uint8_t>& file)
{
    VRHCGame* game = Game();
    NetParticipantTable& table = game->remotePlay.participants;
    bool loaded = false;
    if (type == NM_WEAPON_PACKAGE) {
        std::string error;
        loaded = game->ImportWeaponPackage(file.data(), file.size(), error);
        if (!loaded)
            NetLogWrite(error.c_str(), false);
        else
            NoteSetupChanged();
    } else {
        loaded = type == NM_MAP_DATA ? game->LoadMapImage(file.data(), file.size())
                                     : game->LoadGameImage(file.data(), file.size(), true);
        // The marks change only after a successful load; otherwise the phase stays at
        // NSP_RECEIVING, as OnChunk set it.
        if (loaded) {
            table.resumedSave = type == NM_SAVE_DATA ? 1 : 0;
            table.dataReady = 1;
            table.phase = NSP_DATA_READY;
        }
    }
    // This machine could not hold the game the others hold: its window says so and leaves.
    if (!loaded)
        session.PostNotify(NN_LOAD_FAILED, type);
}

// Runs for any player's turn, not just this machine's, so each table shows who is setting up.
void VRHCNetReceiveThread::OnSetupTurn(int slot)
{
    NetParticipantTable& table = Game()->remotePlay.participants;
    ParticipantRecord& record = table.GetEntry(slot);
    if (!IsUsed(record))
        return;
    record.state = PS_SETTING_UP;
    NoteSetupChanged();
}

void VRHCNetReceiveThread::OnSideSettings(const uint8_t* message)
{
    VRHCGame* game = Game();
    NetParticipantTable& table = game->remotePlay.participants;
    auto settings = ReadNetMessage<SideSettingsMessage>(message);
    // Names from the wire are ended within their fields; anthems of 50 and above are files of the
    // sender's own music folder.
    TerminateField(settings.country.name);
    TerminateField(settings.production.name);
    if (settings.country.anthem >= 50)
        settings.country.anthem = 0;
    int side = settings.side;
    if (settings.slot != NET_HOST_SLOT) {
        ParticipantRecord& record = table.GetEntry(settings.slot);
        record.state = PS_SETUP_DONE;
        record.side = settings.side;
        if (settings.turnLimit != -1)
            game->map.header.turnLimit = static_cast<uint16_t>(settings.turnLimit);
        if (settings.buildingIncome != 255)
            game->map.header.buildingIncome = settings.buildingIncome == 1 ? 1 : 0;
    }
    // The whole record is stored first and the masks after it, so that the mask lists have the
    // last word for this side as well.
    game->countryTables.countries[side] = settings.country;
    game->SetCountryProductionType(side, settings.production);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        game->countryTables.countries[country].allianceMask = settings.allianceMasks[country];
        game->countryTables.countries[country].pactMask = settings.pactMasks[country];
    }
    {
        std::lock_guard<std::mutex> guard(setupLock);
        std::copy(settings.controlChoices, settings.controlChoices + COUNTRY_COUNT, controlChoices);
    }
    NetPassSetupTurn(false);
    NoteSetupChanged();
}

void VRHCNetReceiveThread::OnRandomBlock(const uint8_t* message)
{
    VRHCGame* game = Game();
    auto block = ReadNetMessage<NetRandomBlockMessage>(message);
    memcpy(randomArea.data() + size_t{block.block} * sizeof block.bytes, block.bytes, sizeof block.bytes);
    // One bit per block: block 3 sets 0x0008, and a repeated block changes nothing. The test
    // against 0xFFFF needs exactly sixteen blocks.
    randomBlocksSeen = static_cast<uint16_t>(randomBlocksSeen | 1u << block.block);
    if (block.block != NET_RANDOM_BLOCKS - 1)
        return;
    // The pool is taken whole or not at all: a missing block would leave this machine drawing apart.
    bool whole = randomBlocksSeen == 0xFFFF;
    // Cleared before the result is looked at, so an incomplete table leaves no bits behind for the
    // next one.
    randomBlocksSeen = 0;
    if (!whole) {
        NetLogWrite("乱数表の一部が届いていません。", false);
        return;
    }
    game->randomPool.CopyFrom(randomArea.data());
    game->remotePlay.participants.phase = NSP_STARTED;
    NoteSetupChanged();
}

// Only the player is known here, not the chunk. That is enough because SendChunked never has more
// than one chunk under way.
void VRHCNetReceiveThread::OnChunkAck(int32_t from)
{
    std::lock_guard<std::mutex> guard(ackLock);
    auto awaited = std::find(acksAwaited.begin(), acksAwaited.end(), from);
    if (awaited == acksAwaited.end())
        return;   // not awaited, or already counted for this chunk
    acksAwaited.erase(awaited);
    ++chunkAcks;
}

void VRHCNetReceiveThread::OnChat(const uint8_t* message, DWORD size, int32_t from)
{
    NetParticipantTable& table = Game()->remotePlay.participants;
    ParticipantRecord sender;
    ParticipantRecord receiver;
    // Chat needs both ends in the table. The slot range is checked because the slot becomes a
    // shift count below.
    if (!table.CopyEntryByPlayer(from, sender) || !table.CopyEntryByPlayer(table.ownPlayerId, receiver) ||
        receiver.slotIndex < 0 || receiver.slotIndex >= PARTICIPANT_SLOTS)
        return;
    auto head = ReadNetMessage<NetChatHead>(message);
    // One recipient bit per slot: for slot 2, a mask of 4 gives 1 and is shown, a mask of 3 gives
    // 0 and is dropped.
    if (!(head.recipients >> receiver.slotIndex & 1))
        return;
    if (chatSink)
        chatSink(from, NetChatText(message, size), (head.recipients & NET_CHAT_PRIVATE) != 0);
}
