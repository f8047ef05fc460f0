// Game object: the network participants' phase synchronisation, the queue of received actions and the
// one replay entry that every network and mail action goes through.
//
// How peers stay in step: every machine starts a game with the same random-pool bytes. A published
// action carries the pool position at which the sender's command started (and, for the records that
// end a phase or a supply round, the position when it was sent); the replay sets the pool there before
// it runs the action, so every draw repeats. Anything that draws on one machine only (a refused record
// that was not checked first, a command that draws in another order) breaks the agreement: records are
// checked before the pool is touched, and a refused record changes nothing.
#include "command_path.h"
#include "game.h"
#include "action_check.h"
#include "main_window_services.h"
#include "message_box.h"
#include "network_link.h"
#include "thread.h"
#include <cstdio>
#include <cstring>

namespace {

using ReplayHandler = void (*)(VRHCGame& game, int country, const MailActionRecord& action,
                               const std::vector<PathPair>& path, ActionSource source);

void ReplayTroopName(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>& path,
                     ActionSource)
{
    TroopRecord* troop = game.GetTroop(country, action.subject);
    if (!troop || path.size() != TROOP_NAME_PAIRS)
        return;
    for (size_t i = 0; i < path.size(); ++i) {
        troop->name[2 * i] = static_cast<char>(path[i].col);
        troop->name[2 * i + 1] = static_cast<char>(path[i].row);
    }
    troop->name[sizeof troop->name - 1] = '\0';
    game.services.mainWindow->ReshowUnitInPanel();
}

void ReplayDiplomacy(VRHCGame& game, int, const MailActionRecord& action, const std::vector<PathPair>&,
                     ActionSource source)
{
    if (source == ActionSource::Mail)
        game.QueueDiplomacyProposal(action.value0 != 0, action.small0, action.small1);
    else
        game.services.mainWindow->PostRequest(UM_MAIN_ALLIANCE_PROPOSAL, static_cast<WPARAM>(action.value0), 0);
}

void ReplayAllianceChange(VRHCGame& game, int, const MailActionRecord& action, const std::vector<PathPair>&,
                          ActionSource)
{
    game.ChangeAlliance(action.value0 != 0, action.small0, action.small1, action.value1 != 0, false);
}

void ReplayTurnOrder(VRHCGame& game, int, const MailActionRecord& action, const std::vector<PathPair>&, ActionSource)
{
    UnpackTurnOrder(action, game.turn.state.nextOrder);
}

// A troop produced on the map or into a building: the same slot, members and armament pack as on the
// sender's machine.
void ReplayProduction(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>&,
                      ActionSource)
{
    int members = action.value0 & 0xFFFF;
    int pack = static_cast<int>(static_cast<uint32_t>(action.value0) >> 16);
    int slot = game.CreateTroop(action.small0, action.small1, country, action.subject, members,
                                action.code == MA_PRODUCE_IN_BUILDING ? 1 : 0, action.value1);
    if (slot >= 0)
        game.GetTroop(country, slot)->SelectArmamentPack(pack);
}

// A published fill-phase service: the same amount as the sender's, its draws already made there.
void ReplayReplenish(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>&,
                     ActionSource)
{
    game.ApplyRemoteReplenish(country, action.subject, action.value1, action.value0 != 0);
}

void ReplayRepair(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>&,
                  ActionSource)
{
    if (action.code == MA_REPAIR_FLAGGED)
        game.ApplyRemoteCarrierRepair(country, action.subject, action.value1, action.value0 != 0);
    else
        game.ApplyRemoteRepair(country, action.subject, action.value1, action.value0 != 0, false);
}

void ReplayDisband(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>&,
                   ActionSource)
{
    game.SetCommandTroopOnTurnThread(country, action.subject);
    game.DisbandCurrentTroop();
    game.FinishReplayedCommand();
}

void ReplaySurrender(VRHCGame& game, int country, const MailActionRecord&, const std::vector<PathPair>&,
                     ActionSource source)
{
    game.ApplySurrender(country);
    if (source != ActionSource::Mail || country < 0 || country >= COUNTRY_COUNT)
        return;
    char text[96];
    snprintf(text, sizeof text, "%s は降伏しました。", game.countryTables.countries[country].name);
    ShowMessageBox(game.services.mainWindow->GetOwnerWindow(), text, "報告", MB_OK);
}

void ReplayAutoSupply(VRHCGame& game, int, const MailActionRecord&, const std::vector<PathPair>&, ActionSource)
{
    game.AutoSupplyCurrentCountry();
    MainWindowServices& window = *game.services.mainWindow;
    window.ReshowUnitInPanel();
    window.RefreshTroopLists(0);
    window.RefreshCountryViews();
    window.RefreshBattleResults();
    window.RefreshHistory();
}

// The launching building's owner breaks its alliances when the missile lands on an ally's building or
// on a ground troop of an ally or its own, as the sender's confirmation did.
bool StrikesAllyOfOwner(const VRHCGame& game, int owner, HexPoint target)
{
    if (owner < 0 || owner >= COUNTRY_COUNT)
        return false;
    if (const BuildingRecord* building = game.GetBuildingAt(target.col, target.row)) {
        int buildingOwner = building->owner - 1;
        if (buildingOwner >= 0 && buildingOwner != owner && game.IsAllied(owner, buildingOwner))
            return true;
    }
    TroopRef occupant{};
    if (!game.GetOccupant(target.col, target.row, AL_GROUND, occupant))
        return false;
    const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    return weapon && weapon->layer == AL_GROUND && occupant.code < COUNTRY_COUNT && game.IsAllied(occupant.code, owner);
}

void ReplayBuildingLaunch(VRHCGame& game, int, const MailActionRecord& action, const std::vector<PathPair>&,
                          ActionSource)
{
    const BuildingRecord* building = game.GetBuilding(action.subject);
    if (!building)
        return;
    int owner = building->owner - 1;
    if (StrikesAllyOfOwner(game, owner, {action.small0, action.small1}))
        game.BreakAllAlliances(owner);
    game.BeginBuildingCommand(action.subject);
    game.command.onTurnThread = 1;   // replays run on the turn thread, as the computer's launch does
    game.LaunchMissileFromBuilding(2, action.small0, action.small1, 0);
    game.FinishCommand();
}

// What a replay does with each action code, and from which source. A code without a row for its source
// (troop names and the play order from the network) is noted and skipped; a phase end is the replay
// loops' own.
struct ReplayRow {
    uint8_t code;
    bool fromMail;
    bool fromNetwork;
    ReplayHandler apply;
};

constexpr ReplayRow REPLAY_ROWS[] = {
    {MA_PRODUCE, true, true, ReplayProduction},
    {MA_PRODUCE_IN_BUILDING, true, true, ReplayProduction},
    {MA_TROOP_NAME, true, false, ReplayTroopName},
    {MA_DIPLOMACY, true, true, ReplayDiplomacy},
    {MA_ALLIANCE_CHANGE, true, true, ReplayAllianceChange},
    {MA_TURN_ORDER, true, false, ReplayTurnOrder},
    {MA_REPLENISH, true, true, ReplayReplenish},
    {MA_REPAIR, true, true, ReplayRepair},
    {MA_REPAIR_FLAGGED, true, true, ReplayRepair},
    {MA_DISBAND_FROM_LIST, true, true, ReplayDisband},
    {MA_SURRENDER, true, true, ReplaySurrender},
    {MA_AUTO_SUPPLY, true, true, ReplayAutoSupply},
    {MA_MISSILE_LAUNCH, true, true, ReplayBuildingLaunch},
};

const ReplayRow* FindReplayRow(uint8_t code, ActionSource source)
{
    for (const ReplayRow& row : REPLAY_ROWS)
        if (row.code == code && (source == ActionSource::Mail ? row.fromMail : row.fromNetwork))
            return &row;
    return nullptr;
}

// The checks a record passes before anything of it is applied; null when it may be replayed.
const char* CheckReplay(const VRHCGame& game, int country, const MailActionRecord& action,
                        const std::vector<PathPair>& path, ActionSource source, int32_t senderId)
{
    if (path.size() != action.pathPairs)
        return "path shorter than its count";
    if (const char* why = CheckActionRecord(action, source, &game, path.data()))
        return why;
    if (source == ActionSource::Network) {
        RemoteAction sent;
        sent.senderId = senderId;
        sent.head.action = action;
        if (!MaySenderActFor(game, sent, country))
            return "sender does not play the acting country";
    }
    return nullptr;
}

// A unit command of a peer or the mail log goes through the same entry as one made here.
void ReplayUnitCommand(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>& path,
                       ActionSource source)
{
    CommandRequest request;
    request.source = source == ActionSource::Mail ? CommandSource::Mail : CommandSource::Network;
    request.country = country;
    request.slot = action.subject;
    request.code = action.code;
    request.target = {action.small0, action.small1};
    request.target1 = action.value0;
    request.target2 = action.value1;
    for (const PathPair& pair : path)
        request.path.push_back({pair.col, pair.row});
    if (const char* refusal = game.RunCommand(request))
        NoteRefusedAction(game, source == ActionSource::Mail ? "mail" : "network", action, refusal);
}

void ApplyReplayRow(VRHCGame& game, int country, const MailActionRecord& action, const std::vector<PathPair>& path,
                    ActionSource source)
{
    if (action.code <= MA_LAST_COMMAND) {
        ReplayUnitCommand(game, country, action, path, source);
        return;
    }
    if (const ReplayRow* row = FindReplayRow(action.code, source)) {
        row->apply(game, country, action, path, source);
        return;
    }
    char text[80];
    snprintf(text, sizeof text, "action %d not replayed\n", action.code);
    OutputDebugStringA(text);
}

}  // namespace

bool VRHCGame::IsNetworkGame() const
{
    return turn.gameRunning && remotePlay.participants.sessionActive == 1;
}

void VRHCGame::BeginPhaseSync(int syncId)
{
    remotePlay.phaseReachedMask = 0;
    remotePlay.syncId = syncId;
}

void VRHCGame::MarkAllPhaseReached()
{
    remotePlay.phaseReachedMask = 255;
}

void VRHCGame::MarkPhaseReached(int country, int syncId)
{
    if (syncId == remotePlay.syncId && country >= 0 && country < COUNTRY_COUNT)
        remotePlay.phaseReachedMask |= static_cast<uint8_t>(1u << country);
}

void NoteRefusedAction(VRHCGame& game, const char* source, const MailActionRecord& action, const char* reason)
{
    RemotePlayBlock& remotePlay = game.remotePlay;
    char text[160];
    snprintf(text, sizeof text, "%s action %d refused: %s", source, action.code, reason);
    OutputDebugStringA(text);
    OutputDebugStringA("\n");
    std::lock_guard<std::mutex> guard(remotePlay.refusalLock);
    if (remotePlay.refusals.size() >= RemotePlayBlock::MAX_REFUSALS_KEPT)
        remotePlay.refusals.erase(remotePlay.refusals.begin());
    remotePlay.refusals.emplace_back(text);
    ++remotePlay.refusalCount;
}

bool VRHCGame::QueueRemoteAction(const uint8_t* body, size_t size, int32_t senderId)
{
    RemoteAction action;
    const char* refusal = nullptr;
    if (!ParseRemoteAction(*this, body, size, senderId, action, refusal)) {
        MailActionRecord shown{};
        if (body && size >= 1)
            shown.code = body[0];
        NoteRefusedAction(*this, "network", shown, refusal);
        return false;
    }
    if (!remotePlay.queue.Push(std::move(action))) {
        NoteRefusedAction(*this, "network", action.head.action, "queue full");
        return false;
    }
    return true;
}

bool VRHCGame::PopRemoteAction(RemoteAction& out)
{
    return remotePlay.queue.Pop(out);
}

bool VRHCGame::ReplayAction(int country, const MailActionRecord& action, const std::vector<PathPair>& path,
                            ActionSource source, int32_t senderId)
{
    if (const char* why = CheckReplay(*this, country, action, path, source, senderId)) {
        NoteRefusedAction(*this, source == ActionSource::Mail ? "mail" : "network", action, why);
        return false;
    }
    ApplyReplayRow(*this, country, action, path, source);
    return true;
}

int VRHCGame::ApplyRemoteActions(bool)
{
    const int country = turn.state.currentCountry;
    for (;;) {
        RemoteAction action;
        bool taken = PopRemoteAction(action);
        if (taken) {
            const MailActionRecord& record = action.head.action;
            if (const char* why = CheckReplay(*this, country, record, action.path, ActionSource::Network,
                                              action.senderId)) {
                NoteRefusedAction(*this, "network", record, why);
            } else if (record.code == MA_PHASE_END) {
                randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
                return 0;
            } else {
                if (record.code <= MA_LAST_COMMAND || record.code == MA_MISSILE_LAUNCH)
                    randomPool.SetPosition(0, action.head.commandStartCell, action.head.commandStartOrderRow);
                ApplyReplayRow(*this, country, record, action.path, ActionSource::Network);
                if (record.code >= MA_REPLENISH && record.code <= MA_REPAIR_FLAGGED)
                    randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
                if (record.code == MA_SURRENDER)
                    return 0;
            }
        }
        if (HandlePeerDisconnect() == 1 || !turn.gameRunning)
            return 1;
        if (turn.state.gameOver != 0)
            return 0;
        bool host = remotePlay.participants.isHost == 1;
        bool inPlay = country < COUNTRY_COUNT && countryTables.countries[country].control != CC_OUT_OF_PLAY &&
                      countryTables.countries[country].status == CS_ALIVE;
        if ((host && country < COUNTRY_COUNT && countryTables.countries[country].control == CC_COMPUTER) || (!inPlay && host)) {
            EndRemotePhase(*this);
            return 0;
        }
        if (!inPlay)
            return 0;
        if (!taken)
            Sleep(30);
    }
}

void EndRemotePhase(VRHCGame& game)
{
    if (game.turn.state.phase == FASE_ACTION)
        game.SignalActionEvent(1);
    else
        game.SignalProductionEvent(1);
    if (game.turn.state.phase == FASE_ACTION)
        game.PublishActionPhaseEnd();
    else
        game.PublishProductionPhaseEnd();
}
