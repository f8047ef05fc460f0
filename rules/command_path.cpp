// The one way a unit command reaches the rules, whatever its source: check, carry out (the walk and the
// command at its end, which publishes it), finish.
#include "game.h"
#include "command_availability.h"
#include "command_path.h"

namespace {

// Every record of the table (code 0..7 a country's troops, 100 + country its missiles) is in use.
bool IsTroopTableFull(const VRHCGame& game, int code)
{
    // A count below the limit settles it without a scan. At the limit, a record no longer in use
    // still counts as room, so the loop looks for one such gap.
    int count = game.GetTroopCount(code);
    if (count < TROOP_SLOTS)
        return false;
    for (int slot = 0; slot < TROOP_SLOTS; ++slot)
        if (!game.GetTroop(code, slot)->IsUsed())
            return false;
    return true;
}

} // namespace

void PrepareAttackPair(VRHCGame& game, int country, int slot, HexPoint hex, bool moved, int32_t target1,
                       int32_t target2)
{
    TroopId victim = UnpackTroopId(target1);
    CombatPairRecord pair{};
    pair.SetAttacker(game, country, slot, hex.col, hex.row, moved ? 1 : 0);
    pair.SetDefender(game, victim.code, victim.slot);
    pair.ChooseWeapons(game);
    // Set after ChooseWeapons so the requested armament stands whatever that call picked, and
    // before ComputeHitRates so the rates are worked out for it. The cast keeps the low 16 bits:
    // 0x00020003 gives slot 3.
    pair.sides[0].armamentSlot = static_cast<int16_t>(target2);
    pair.ComputeHitRates(game);
    pair.sides[1].isTarget = 1;
    game.combatPair = pair;
}

// Returns nullptr once the command has been carried out, or the text of the refusal. The check is
// const and comes first, so a refused request leaves the game unchanged.
const char* VRHCGame::RunCommand(const CommandRequest& request)
{
    if (const char* refusal = CheckCommand(request))
        return refusal;
    bool replayed = request.source == CommandSource::Network || request.source == CommandSource::Mail;
    if (replayed && request.code == CMD_ATTACK) {
        const TroopRecord* attacker = GetTroop(request.country, request.slot);
        // This must be read before MoveTroopAlongPath, while the record still holds the hex the
        // troop starts from.
        HexPoint start{attacker->col, attacker->row};
        // A path holding only the starting hex is no move: from (4,5), the path {(4,5)} gives
        // false and {(4,6)} gives true.
        bool moved = !request.path.empty() && !(request.path.size() == 1 && request.path.front() == start);
        PrepareAttackPair(*this, request.country, request.slot, request.target, moved, request.target1,
                          request.target2);
    }
    bool local = request.source == CommandSource::MapWindow || request.source == CommandSource::UnitWindow ||
                 request.source == CommandSource::Computer;
    // The computer is on both sides: it publishes like a local player but selects its troop on the
    // turn thread, as replays do.
    bool onTurnThread = !local || request.source == CommandSource::Computer;
    if (command.actingCountry != request.country || command.actingSlot != request.slot) {
        if (onTurnThread)
            SetCommandTroopOnTurnThread(request.country, request.slot);
        else
            SetCommandTroopOnUiThread(request.country, request.slot);
    }
    // Replays pass 0, so a command that came from a peer or the mail is not published again.
    int publish = local && HasCommandProperty(request.code, CP_PUBLISHED) ? 1 : 0;
    if (request.direct)
        MoveTroopAlongPath({request.target}, request.target.col, request.target.row, request.code, request.target1,
                           request.target2, publish);
    else
        MoveTroopAlongPath(request.path, request.target.col, request.target.row, request.code, request.target1,
                           request.target2, publish);
    // The walk and the command are done by now, but no finishing call has been made; the caller
    // has to make it.
    if (request.callerFinishes)
        return nullptr;
    switch (request.source) {
    case CommandSource::MapWindow:
    case CommandSource::UnitWindow: FinishTroopCommand(request.code); break;
    case CommandSource::Computer: FinishCommandQuiet(); break;
    case CommandSource::Network:
    case CommandSource::Mail: FinishReplayedCommand(); break;
    }
    return nullptr;
}

// The tests run in order and the first that fails gives the reason. Replays go through the table,
// deployment and map tests too and skip only the availability rules.
const char* VRHCGame::CheckCommand(const CommandRequest& request) const
{
    if (request.code < 0 || request.code > CMD_CANCEL)
        return "unknown command";
    const TroopRecord* troop = GetTroop(request.country, request.slot);
    if (!troop || !troop->IsUsed())
        return "no such troop";
    if (request.code == CMD_CANCEL)
        return "nothing to carry out";
    // A split or a launch needs a record of its own; a full table refuses it before anything is done.
    if ((request.code == CMD_SPLIT || request.code == CMD_FIRE) && IsTroopTableFull(*this, request.code == CMD_FIRE
                                                                                        ? MISSILE_CODE_BASE + request.country
                                                                                        : request.country))
        return "the troop table is full";
    // No entry of COMMAND_PROPERTIES carries CP_DEPLOYMENT, so an active deployment refuses every
    // unit command, replayed ones included.
    if (deployment.active && !HasCommandProperty(request.code, CP_DEPLOYMENT))
        return "not while deploying";
    if (request.source == CommandSource::Computer && !HasCommandProperty(request.code, CP_COMPUTER))
        return "not a computer command";
    if (!request.direct && !IsOnMap(request.target.col, request.target.row))
        return "target off the map";
    for (HexPoint hex : request.path)
        if (!IsOnMap(hex.col, hex.row))
            return "path off the map";
    // Replays were checked against the game by remote play; the rules' availability answers what a
    // player here may choose.
    bool replayed = request.source == CommandSource::Network || request.source == CommandSource::Mail;
    if (replayed || !HasCommandProperty(request.code, CP_CHECKED))
        return nullptr;
    // A move has no command at its end to judge, so it only asks whether the troop may act; one
    // that has already acted is refused.
    if (request.code == CMD_MOVE)
        return CanTroopAct(request.country, request.slot, false) ? nullptr : "the troop may not act";
    bool moved = !request.path.empty();
    return CanExecuteCommand(request.country, request.slot, request.target.col, request.target.row, request.code, moved)
               ? nullptr
               : "not possible there";
}
