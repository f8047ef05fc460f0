// A peer of the setup-transfer test: the program's own session over the Winsock transport on
// 127.0.0.1, each peer a game of its own with the data set's master data.
//   host <clients> <dir>   gathers that many clients, starts the setup, sends the medium map, then a
//                          saved game of it, writing what it holds after each to <dir>; kicks the
//                          last client; keeps the session until <dir>\stop exists;
//   client <port> <dir>    joins, writes the game it received after the map and after the save;
//   forger <port>          joins and sends the host's messages in its own name, then a ping;
//   late <port>            joins after the map went out and must be refused.
#include "directplay.h"
#include "error.h"
#include "file.h"
#include "fixture_game.h"
#include "game.h"
#include "data_path.h"
#include "message_box.h"
#include "game_peer.h"
#include "net_messages.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD WAIT_MILLISECONDS = 90000;

// The game as a network save stores it.
bool WriteGameTo(VRHCGame& game, const std::string& path)
{
    try {
        qfCFile file(path.c_str(), FM_CREATE);
        game.WriteGame(file, true);
        return true;
    } catch (qfCError* error) {
        delete error;
        return false;
    }
}

struct Peer : GamePeer {
    Peer()
    {
        theApp.game = &fx.game;
        LoadDataSetMasterData(fx.game);
    }
};

int RunHost(int clients, const std::string& dir)
{
    Peer peer;
    uint16_t port = HostOnFreePort(peer.DirectPlay(), "hexwar-setup");
    if (port == 0)
        return 2;
    Say("PORT", port);
    NetParticipantTable& table = peer.table;
    table.isHost = 1;
    peer.AnnounceSelf("host");
    table.SetHostId(peer.Local());
    ParticipantRecord own;
    own.playerId = peer.Local();
    table.AddParticipant(own, "host", peer.Local());
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    // The clients and the forger gather; the forger's ping says it sent what it forged.
    if (!WaitFor(deadline, [&] { return table.CountParticipants() == clients + 2; }))
        return 3;
    Say("GATHERED", table.CountParticipants());
    auto forgerPinged = [&] {
        for (const ParticipantRecord& record : table.records)
            if (record.slotIndex >= 0 && record.lastPing != 0)
                return true;
        return false;
    };
    if (!WaitFor(deadline, forgerPinged))
        return 4;
    table.sessionActive = 1;
    peer.Thread().NetSendSetupStart();
    std::string map;
    VRHCGame::BuildDataPath(map, "medium.dxm", DF_MAP);
    if (!peer.fx.game.LoadMapFile(map.c_str()))
        return 5;
    bool sent = peer.Thread().NetSendMapFile(map.c_str());
    Say("MAP-SENT", sent, table.dataReady);
    // Every machine draws from the host's pool from here on.
    sent = sent && peer.Thread().NetSendRandomTable();
    Say("RANDOM-SENT", sent, table.phase);
    if (!sent || !WriteGameTo(peer.fx.game, dir + "\\host-map.sav"))
        return 6;
    if (!WaitFor(deadline, [&] { return table.CountReady() == clients; }))
        return 9;
    // A saved game of the same map, some turns on: its own bytes travel.
    peer.fx.game.turn.state.turn = 7;
    // A started game holds both play orders (a save of one without them is refused).
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i)
        peer.fx.game.turn.state.roundOrder[i] = peer.fx.game.turn.state.nextOrder[i] = static_cast<uint8_t>(i);
    peer.fx.game.randomPool.Fill();
    std::string save = dir + "\\sent.sav";
    if (!WriteGameTo(peer.fx.game, save))
        return 7;
    // Another game of the same participants starts with a new setup, as the gathering's "again" does.
    peer.Thread().NetSendSetupStart();
    sent = peer.Thread().NetSendSaveData(save.c_str());
    Say("SAVE-SENT", sent, table.resumedSave);
    if (!sent || !WriteGameTo(peer.fx.game, dir + "\\host-save.sav"))
        return 8;
    // The last client is refused, as the gathering's refuse button does.
    int32_t kicked = 0;
    for (const ParticipantRecord& record : table.records)
        if (record.slotIndex >= 0 && record.playerId != peer.Local() && record.lastPing == 0)
            kicked = record.playerId;
    Say("KICK", kicked != 0);
    peer.Thread().NetSendKick(kicked);
    std::string stop = dir + "\\stop";
    WaitFor(deadline, [&] { return GetFileAttributesA(stop.c_str()) != INVALID_FILE_ATTRIBUTES; });
    Say("HOST-END", table.hostPlayerId == peer.Local(), table.phase);
    peer.session.Stop();
    return 0;
}

int RunClient(const char* port, const std::string& dir)
{
    Peer* peer = new Peer;   // ends with the process
    if (!peer->Join(port))
        return 2;
    peer->AnnounceSelf("client");
    NetParticipantTable& table = peer->table;
    table.sessionActive = 1;
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    if (!WaitFor(deadline, [&] { return table.dataReady == 1 && table.phase == NSP_STARTED; }))
        return 3;
    int32_t self = peer->Local();
    std::string name = dir + "\\client-" + std::to_string(self);
    Say("MAP-LOADED", table.phase, table.resumedSave);
    if (!WriteGameTo(peer->fx.game, name + "-map.sav"))
        return 4;
    table.dataReady = 0;   // as the conditions dialog would take it, then wait for the next game
    peer->Thread().NetSendPlayerEntry();   // written: the host may go on
    if (!WaitFor(deadline, [&] { return table.dataReady == 1 && table.resumedSave == 1; }))
        return 5;
    Say("SAVE-LOADED", table.phase, table.resumedSave);
    if (!WriteGameTo(peer->fx.game, name + "-save.sav"))
        return 6;
    int rules = peer->fx.game.rules.presetNumber;
    Say("RULES", rules);
    Say("HOST-KEPT", table.hostPlayerId != 0 && table.FindHostEntry() && table.GetName(table.hostPlayerId) == "host");
    // The kick reaches every client: the kicked one about itself, the others with its id.
    if (!WaitFor(deadline, [&] { return kickSeen != 0; }))
        return 7;
    Say(kickedPlayer == 0 ? "KICKED-SELF" : "KICKED-OTHER");
    ExitProcess(0);
}

int RunForger(const char* port)
{
    Peer* peer = new Peer;
    if (!peer->Join(port))
        return 2;
    peer->AnnounceSelf("forger");
    NetParticipantTable& table = peer->table;
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    if (!WaitFor(deadline, [&] { return table.hostPlayerId != 0 && table.CountParticipants() >= 2; }))
        return 3;
    VRHCNetSession& session = peer->session;
    auto send = [&](const std::vector<uint8_t>& bytes) {
        session.Send(0, DPSEND_GUARANTEED, bytes.data(), static_cast<DWORD>(bytes.size()));
    };
    auto bytesOf = [](const auto& message) {
        std::vector<uint8_t> bytes(sizeof message);
        memcpy(bytes.data(), &message, sizeof message);
        return bytes;
    };
    int32_t self = peer->Local();
    send(bytesOf(uint16_t{NM_SETUP_START}));
    send(BuildNetChunk(NM_MAP_DATA, std::vector<uint8_t>(900, 0x41), 0));
    send(BuildNetChunk(NM_SAVE_DATA, std::vector<uint8_t>(900, 0x42), 0));
    NetRulesMessage rules{NM_RULES, {}};
    rules.rules.presetNumber = 77;
    send(bytesOf(rules));
    for (uint16_t block = 0; block < NET_RANDOM_BLOCKS; ++block) {
        NetRandomBlockMessage random{};
        random.type = NM_RANDOM_TABLE;
        random.block = block;
        memset(random.bytes, 0xEE, sizeof random.bytes);
        send(bytesOf(random));
    }
    send(bytesOf(NetPlayerIdMessage{NM_HOST_CHANGE, self}));
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = self;
    list.joinedId = self;
    list.entries[0] = {self, PS_SETUP_DONE, 0, {'f'}};
    send(bytesOf(list));
    for (const ParticipantRecord& record : table.records)
        if (record.slotIndex >= 0 && record.playerId != self && record.playerId != table.hostPlayerId)
            send(bytesOf(NetPlayerIdMessage{NM_KICK, record.playerId}));
    SideSettingsMessage settings{};
    settings.type = NM_SIDE_SETTINGS;
    settings.slot = NET_HOST_SLOT;
    settings.side = 0;
    send(bytesOf(settings));
    send({1});                    // no type
    send({4, 0, 200, 0});         // a setup turn for slot 200
    peer->Thread().NetSendPing();
    Say("FORGED", self != 0);
    WaitFor(deadline, [&] { return lastNotify == NN_LINE_LOST; });   // until the host leaves
    ExitProcess(0);
}

int RunLate(const char* port)
{
    Peer* peer = new Peer;
    if (!peer->Join(port))
        return 2;
    peer->AnnounceSelf("late");
    peer->table.sessionActive = 1;
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    bool refused = WaitFor(deadline, [&] { return lastNotify == NN_REFUSED; });
    Say("LATE-REFUSED", refused, peer->table.CountParticipants());
    ExitProcess(refused ? 0 : 3);
}

} // namespace

int main(int argc, char** argv)
{
    MessageBoxScript::Begin(IDOK);   // a failed load says why without blocking
    if (argc >= 4 && strcmp(argv[1], "host") == 0)
        return RunHost(atoi(argv[2]), argv[3]);
    if (argc >= 4 && strcmp(argv[1], "client") == 0)
        return RunClient(argv[2], argv[3]);
    if (argc >= 3 && strcmp(argv[1], "forger") == 0)
        return RunForger(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "late") == 0)
        return RunLate(argv[2]);
    fprintf(stderr, "usage: netsetuppeer host <clients> <dir> | client <port> <dir> | forger <port> | late <port>\n");
    return 1;
}
