// Game object: publishing the actions taken on this machine, to the network peers or the mail log.
#include "game.h"
#include "mail_action_log.h"
#include "network_link.h"
#include <cstring>

namespace {

// Sends actions taken on this machine to whoever must repeat them. In a network game a Publish
// method packs the action with BuildNetAction, hands it to the link and returns, so the mail log
// gets nothing. Otherwise the log is called if there is one; with neither, the action goes
// unrecorded. Troop names and the diplomacy entries look at the log alone. The random pool's
// position travels with most records, so a replay can repeat the same draws.
std::vector<PathPair> ToPairs(const std::vector<HexPoint>& path)
{
    std::vector<PathPair> pairs;
    // Points past MAX_RECORD_PATH are dropped, and each coordinate keeps its low 8 bits, so a
    // column of 300 would become 44.
    for (size_t i = 0; i < path.size() && i < static_cast<size_t>(MAX_RECORD_PATH); ++i)
        pairs.push_back({static_cast<uint8_t>(path[i].col & 255), static_cast<uint8_t>(path[i].row & 255)});
    return pairs;
}

}  // namespace

// The pool position at the time of the call, unlike the command's start position that
// PublishAction logs.
RandomStamp GetRandomStamp(const VRHCGame& game)
{
    return {game.randomPool.GetCell(), game.randomPool.GetOrderRow()};
}

std::vector<uint8_t> BuildNetAction(const VRHCGame& game, const std::vector<PathPair>& path, int subject, int code,
                                    int col, int row, int32_t firstValue, int32_t secondValue)
{
    // The same capped count sets the header field, the body size and the bytes copied; the
    // receiver refuses a record whose path length differs from its count.
    size_t pairs = std::min<size_t>(path.size(), MAX_RECORD_PATH);
    RemoteActionHead head{};
    head.action.code = static_cast<uint8_t>(code);
    head.action.subject = static_cast<uint16_t>(subject);
    head.action.small0 = static_cast<uint8_t>(col);
    head.action.small1 = static_cast<uint8_t>(row);
    head.action.value0 = firstValue;
    head.action.value1 = secondValue;
    head.action.pathPairs = static_cast<uint8_t>(pairs);
    // Two positions are sent: this current one, which the receiver sets after a replenish, a
    // repair or a phase end, and the command's start, set before a unit command or missile launch.
    head.action.randomCell = game.randomPool.GetCell();
    head.action.randomOrderRow = game.randomPool.GetOrderRow();
    head.commandStartCell = game.command.startCell;
    head.commandStartOrderRow = game.command.startOrderRow;
    // The head, the path and the two reserved bytes that end every action message.
    std::vector<uint8_t> body(sizeof head + pairs * sizeof(PathPair) + 2, 0);
    memcpy(body.data(), &head, sizeof head);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (pairs)
        memcpy(body.data() + sizeof head, path.data(), pairs * sizeof(PathPair));
    return body;
}

void VRHCGame::PublishAction(const std::vector<HexPoint>& path, int subject, int code, int col, int row,
                             int32_t firstValue, int32_t secondValue)
{
    if (IsNetworkGame()) {
        services.network->SendAction(BuildNetAction(*this, ToPairs(path), subject, code, col, row, firstValue, secondValue));
        return;
    }
    // Stamped with the command's start, since the replay must make the command's draws again from
    // there.
    if (mailActionLog)
        mailActionLog->LogAction(path, static_cast<uint16_t>(subject), static_cast<uint8_t>(code),
                                 static_cast<uint8_t>(col), static_cast<uint8_t>(row), firstValue, secondValue,
                                 RandomStamp{command.startCell, command.startOrderRow});
}

// Call this after the phase's last draw: the receiver sets its pool to the position sent here and
// leaves its replay loop.
void VRHCGame::PublishActionPhaseEnd()
{
    if (IsNetworkGame()) {
        services.network->SendAction(BuildNetAction(*this, {}, 0, MA_PHASE_END, 0, 0, 0, 0));
        return;
    }
    if (mailActionLog)
        mailActionLog->LogPhaseEnd(GetRandomStamp(*this));
}

void VRHCGame::PublishProductionPhaseEnd()
{
    // Both phases end with the same record, which does not say which phase it closes.
    PublishActionPhaseEnd();
}

void VRHCGame::PublishReplenish(int slot, int flag, int count)
{
    if (IsNetworkGame()) {
        services.network->SendAction(BuildNetAction(*this, {}, slot, MA_REPLENISH, 0, 0, flag, count));
        return;
    }
    if (mailActionLog)
        mailActionLog->LogReplenish(slot, static_cast<uint8_t>(flag), count, GetRandomStamp(*this));
}

void VRHCGame::PublishRepair(int slot, int flag, int amount, int fromCarrier)
{
    if (IsNetworkGame()) {
        // Only a value of exactly 1 selects the code that is replayed as a carrier repair.
        int code = fromCarrier == 1 ? MA_REPAIR_FLAGGED : MA_REPAIR;
        services.network->SendAction(BuildNetAction(*this, {}, slot, code, 0, 0, flag, amount));
        return;
    }
    if (mailActionLog)
        mailActionLog->LogRepair(slot, static_cast<uint8_t>(flag), amount, fromCarrier, GetRandomStamp(*this));
}

void VRHCGame::PublishProduceTroop(int weaponId, int col, int row, int pack, int slot, int members)
{
    if (IsNetworkGame()) {
        // The replay reads the members from the low 16 bits and the pack from the high ones:
        // 0x00020006 is 6 members with pack 2. The slot goes along so that the troop is created in
        // the same one.
        services.network->SendAction(
            BuildNetAction(*this, {}, weaponId, MA_PRODUCE, col, row, PackWordPair(members, pack), slot));
        return;
    }
    if (mailActionLog)
        mailActionLog->LogProduceTroop(static_cast<uint16_t>(weaponId), static_cast<uint8_t>(col),
                                       static_cast<uint8_t>(row), static_cast<uint16_t>(pack), slot,
                                       static_cast<uint16_t>(members));
}

void VRHCGame::PublishProduceInBuilding(int weaponId, int col, int row, int pack, int slot, int members)
{
    // Packed as in PublishProduceTroop; the code alone tells the replay to create the troop inside
    // the building.
    if (IsNetworkGame()) {
        services.network->SendAction(BuildNetAction(*this, {}, weaponId, MA_PRODUCE_IN_BUILDING, col, row,
                                                    PackWordPair(members, pack), slot));
        return;
    }
    if (mailActionLog)
        mailActionLog->LogProduceInBuilding(static_cast<uint16_t>(weaponId), static_cast<uint8_t>(col),
                                            static_cast<uint8_t>(row), static_cast<uint16_t>(pack), slot,
                                            static_cast<uint16_t>(members));
}

void VRHCGame::LogTroopNameForMail(int slot)
{
    const TroopRecord* troop = GetTroop(turn.state.currentCountry, slot);
    if (!troop || !mailActionLog)
        return;
    // The whole 34-byte field is copied, including whatever follows the terminator.
    char name[34];
    memcpy(name, troop->name, sizeof name);
    mailActionLog->LogTroopName(slot, name);
}

void VRHCGame::LogDiplomacy(int kind, int proposer, int addressee)
{
    if (mailActionLog)
        mailActionLog->LogDiplomacy(static_cast<uint8_t>(kind), static_cast<uint8_t>(proposer),
                                    static_cast<uint8_t>(addressee));
}

void VRHCGame::LogAllianceAnswer(int kind, int proposer, int answering, int accepted)
{
    if (mailActionLog)
        mailActionLog->LogAllianceAnswer(static_cast<uint8_t>(kind), static_cast<uint8_t>(proposer),
                                         static_cast<uint8_t>(answering), static_cast<uint8_t>(accepted));
}
