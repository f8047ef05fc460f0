// A peer of the network setup test: the program's own session over Winsock on 127.0.0.1, each peer a
// game of its own with the data set's master data, and the real game-conditions dialog played as its
// person would: in its turn it takes the country of the panel numbered by its slot and presses OK;
// the host presses OK in its final step and once more to start.
//   host <clients> <dir>   gathers that many clients, sends the medium map, runs the dialog;
//   client <port> <dir>    joins, waits for the map, runs the dialog.
// After the dialog each writes <dir>\<role>-setup.bin: the random pool, the eight countries with
// their production types, the map header, the rules and the victory conditions.
#include "directplay.h"
#include "error.h"
#include "file.h"
#include "fixture_game.h"
#include "game.h"
#include "data_path.h"
#include "game_condition_dialog.h"
#include "game_peer.h"
#include "gui_support.h"
#include "message_box.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include "setup_dialogs.h"
#include "text.h"
#include <atomic>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD WAIT_MILLISECONDS = 90000;
constexpr int USER_WEAPON = 10005;

struct Peer : GamePeer {
    Peer()
    {
        theApp.game = &fx.game;
        LoadDataSetMasterData(fx.game);
    }
};

void Press(HWND window, int id)
{
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// Plays the dialog: its own country in its turn, the host's two OKs at the end. Said lines tell the
// script what happened.
int RunDialog(Peer& peer, bool host)
{
    VRHCGame& game = peer.fx.game;
    peer.session.notifyWindow = nullptr;
    VRHCGameConditionDialog dialog(nullptr, game, GCK_NEW_GAME);
    std::atomic<bool> closing{false};
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        bool picked = false;
        int finalOks = 0;
        std::string said;
        const DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
        while (IsWindow(window) && GetTickCount() < deadline && !closing) {
            const std::string status = DialogItemText(window, GC_STATUS);
            if (status != said) {
                printf("STATUS %s\n", status.c_str());
                for (const ParticipantRecord& record : game.remotePlay.participants.records)
                    if (record.playerId != 0)
                        printf("  slot %d player %d state %d side %d\n", record.slotIndex, record.playerId, record.state, record.side);
                fflush(stdout);
                said = status;
            }
            if (!picked && status == "条件設定を行ってください。") {
                const ParticipantRecord* own = game.remotePlay.participants.FindOwnEntry();
                const int p = own ? own->slotIndex : 0;
                HWND combo = GetDlgItem(window, GC_CONTROL + p);
                SendMessageA(combo, CB_SETCURSEL, 0, 0);   // the own entry comes first in one's turn
                SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_CONTROL + p, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
                Say("PICKED", p, static_cast<long>(SendMessageA(combo, CB_GETITEMDATA, 0, 0)));
                Press(window, GC_OK);
                picked = true;
                for (const auto& box : MessageBoxScript::Taken())
                    printf("BOX %s\n", box.text.c_str());
                fflush(stdout);
            } else if (host && status == "残りの条件設定を行ってください。" && finalOks == 0) {
                Press(window, GC_OK);
                ++finalOks;
                Say("FINAL-OK", IsWindow(window) ? 1 : 0, DialogItemText(window, GC_STATUS) == "ＯＫをクリックしてゲームを開始してください。");
            } else if (host && status == "ＯＫをクリックしてゲームを開始してください。" && finalOks == 1 &&
                       IsWindowEnabled(GetDlgItem(window, GC_OK))) {
                ++finalOks;
                Press(window, GC_OK);
            }
            Sleep(200);
        }
    });
    dialog.ShowModal();
    closing = true;
    Say("DIALOG", dialog.GetResult(), game.remotePlay.participants.phase);
    for (const auto& box : MessageBoxScript::Taken())
        printf("BOX %s\n", box.text.c_str());
    return dialog.GetResult();
}

bool WriteSetup(VRHCGame& game, const std::string& path)
{
    std::vector<uint8_t> bytes(RandomPool::POOL_BYTES);
    game.randomPool.CopyTo(bytes.data());
    auto append = [&](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    append(game.countryTables.countries, sizeof game.countryTables.countries);
    append(game.countryTables.productionTypes, sizeof game.countryTables.productionTypes);
    append(&game.map.header, sizeof game.map.header);
    append(&game.rules, sizeof game.rules);
    VictoryConditionEntry victory[COUNTRY_COUNT];
    game.GetVictorySettings(victory);
    append(victory, sizeof victory);
    try {
        qfCFile file(path.c_str(), FM_CREATE);
        file.Write(bytes.data(), static_cast<DWORD>(bytes.size()));
        return true;
    } catch (qfCError* error) {
        delete error;
        return false;
    }
}

// The host's first country may produce a user weapon of its own, which no other machine holds: a copy
// of a built-in weapon the country already makes, under a production type of the map's own name.
int GiveUserWeapon(Peer& peer)
{
    VRHCGame& game = peer.fx.game;
    int country = -1;
    for (int c = 0; c < COUNTRY_COUNT && country < 0; ++c)
        if (game.countryTables.countries[c].control != CC_OUT_OF_PLAY)
            country = c;
    if (country < 0)
        return 0;
    ProductionTypeRecord type = game.countryTables.productionTypes[country];
    for (int id = 1; id < WEAPON_CARRIED_FIRST; ++id) {
        const WeaponRecord* weapon = game.GetWeapon(id);
        if (!weapon || !type.HasWeapon(id))
            continue;
        WeaponRecord user = *weapon;
        user.id = USER_WEAPON;
        peer.fx.AddWeapon(user);
        type.SetWeapon(USER_WEAPON, true);
        CopyTextField(type.name, sizeof type.name, "持込試験");
        game.SetCountryProductionType(country, type);
        game.countryTables.countries[country].productionType = 249;   // no catalogue type: the map's own
        return id;
    }
    return 0;
}

// The weapons of the carried range the country may produce, and whether this machine holds them.
void SayCarriedWeapons(VRHCGame& game)
{
    int country = 0;
    while (country < COUNTRY_COUNT - 1 && game.countryTables.countries[country].control == CC_OUT_OF_PLAY)
        ++country;
    for (int id = WEAPON_CARRIED_FIRST; id < WEAPON_USER_FIRST; ++id)
        if (game.countryTables.productionTypes[country].HasWeapon(id))
            Say("CARRIED", id, game.GetWeapon(id) != nullptr);
    Say("USER-LEFT", game.countryTables.productionTypes[country].HasWeapon(USER_WEAPON));
}

int RunHost(int clients, const std::string& dir)
{
    Peer* peer = new Peer;   // ends with the process
    uint16_t port = HostOnFreePort(peer->DirectPlay(), "hexwar-conditions");
    if (port == 0)
        return 2;
    Say("PORT", port);
    NetParticipantTable& table = peer->table;
    table.isHost = 1;
    peer->AnnounceSelf("host");
    table.SetHostId(peer->Local());
    ParticipantRecord own;
    own.playerId = peer->Local();
    table.AddParticipant(own, "host", peer->Local());
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    // Every client is listed and has said it is ready for the setup, as the gathering waits for.
    if (!WaitFor(deadline, [&] { return table.CountParticipants() == clients + 1 && table.CountReady() == clients; }))
        return 3;
    table.sessionActive = 1;
    peer->Thread().NetSendSetupStart();
    std::string map;
    VRHCGame::BuildDataPath(map, "medium.dxm", DF_MAP);
    if (!peer->fx.game.LoadMapFile(map.c_str()))
        return 4;
    peer->fx.game.randomPool.Fill();
    if (!peer->Thread().NetSendMapFile(map.c_str()))
        return 5;
    Say("MAP-SENT", table.CountParticipants());
    Say("USER-WEAPON", GiveUserWeapon(*peer));
    if (RunDialog(*peer, true) != 1)
        return 6;
    SayCarriedWeapons(peer->fx.game);
    if (!WriteSetup(peer->fx.game, dir + "\\host-setup.bin"))
        return 7;
    // The clients leave first: the host keeps the session until every one of them is gone.
    WaitFor(GetTickCount() + WAIT_MILLISECONDS, [&] { return table.CountParticipants() <= 1; });
    ExitProcess(0);
}

int RunClient(const char* port, const std::string& dir, const char* name)
{
    Peer* peer = new Peer;
    if (!peer->Join(port))
        return 2;
    peer->AnnounceSelf(name);
    NetParticipantTable& table = peer->table;
    table.sessionActive = 1;
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    // Listed by the host first: its entry then tells the host this player is ready.
    if (!WaitFor(deadline, [&] { return table.FindOwnEntry() != nullptr; }))
        return 3;
    peer->Thread().NetSendPlayerEntry();
    if (!WaitFor(deadline, [&] { return table.dataReady == 1; }))
        return 3;
    Say("MAP-LOADED", table.phase);
    if (RunDialog(*peer, false) != 1)
        return 4;
    SayCarriedWeapons(peer->fx.game);
    if (!WriteSetup(peer->fx.game, dir + "\\" + name + "-setup.bin"))
        return 5;
    ExitProcess(0);
}

} // namespace

int Run(int argc, char** argv)
{
    if (argc >= 4 && strcmp(argv[1], "host") == 0)
        return RunHost(atoi(argv[2]), argv[3]);
    if (argc >= 5 && strcmp(argv[1], "client") == 0)
        return RunClient(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: netconditionspeer host <clients> <dir> | client <port> <dir> <name>\n");
    return 1;
}

int main(int argc, char** argv)
{
    MessageBoxScript::Begin(IDOK);
    try {
        return Run(argc, argv);
    } catch (qfCError* error) {
        printf("ERROR %d %s %s\n", error->GetCode(), error->GetCaption().c_str(), error->GetMessageText("").c_str());
        fflush(stdout);
        return 9;
    }
}
