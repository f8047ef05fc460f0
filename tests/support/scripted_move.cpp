// Playing a troop's command through the game's command path and describing what it did.
#include "scripted_move.h"
#include "command_availability.h"
#include "command_path.h"
#include "history.h"
#include <cstdio>

namespace {

// Plays one troop command from start to finish and turns the outcome into text or a hash that can
// be compared. PlayScriptedMove begins the command, plans a path when the target is another hex,
// runs it and gathers the result, which DescribeScriptedMove prints. The name table serves the
// lookup from code to name and back; it is indexed by command code, so its order must follow the
// CMD_ values.
const char* const COMMAND_NAMES[CMD_CANCEL + 1] = {
    "move", "attack", "fire", "capture", "transform", "destroy", "jam", "repair", "reinforce", "merge", "split", "store",
    "load", "airdrop", "rearm", "bridge", "pillbox", "road", "supply", "disband", "self-destruct", "clear-mines",
    "sweep-mines", "end-action", "cancel"};

const char* StopReasonName(int reason)
{
    switch (reason) {
    case WS_PATH_END: return "end of the path";
    case WS_BACKED_OFF: return "backed off from troops at the end";
    case WS_ZONE_OF_CONTROL: return "zone of control";
    case WS_DESTROYED_BY_MINE: return "destroyed by a mine";
    case WS_DESTROYED_INTERCEPTED: return "destroyed by interceptors";
    case WS_IN_PLACE: return "carried out in place";
    default: return "?";
    }
}

// One FNV-1a step per byte: xor first, then multiply, wrapping at 32 bits. The running hash is
// passed by reference so that many records chain into one value.
void HashBytes(uint32_t& hash, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
}

} // namespace

const char* GetCommandName(int code)
{
    return code >= 0 && code <= CMD_CANCEL ? COMMAND_NAMES[code] : "?";
}

int FindCommandCode(const std::string& name)
{
    for (int code = 0; code <= CMD_CANCEL; ++code)
        if (name == COMMAND_NAMES[code])
            return code;
    return -1;
}

ScriptedMoveResult PlayScriptedMove(VRHCGame& game, int country, int slot, HexPoint target, int code, int32_t target1,
                                    int32_t target2)
{
    ScriptedMoveResult result;
    // Before and after start out equal, so a refused command reports no movement of the pool; the
    // position is read again only after a command was carried out.
    result.poolCellBefore = result.poolCellAfter = game.randomPool.GetCell();
    result.poolRowBefore = result.poolRowAfter = game.randomPool.GetOrderRow();
    const TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop || !troop->IsUsed()) {
        result.refusal = "no such troop";
        return result;
    }
    game.turn.state.currentCountry = static_cast<uint16_t>(country);
    // Each refusal after this call has to go through FinishTroopCommandPlain, or the command begun
    // here would stay open.
    game.BeginTroopCommand(country, slot, 0);
    // Copied now because troop points at the live record: after the run its col and row are those
    // of the stop.
    HexPoint start{troop->col, troop->row};
    // A target on the troop's own hex skips the planning and leaves the path empty, as for a
    // command carried out in place.
    if (target != start && !game.GetCurrentTroopPath(result.path, target.col, target.row)) {
        result.refusal = "no path there";
        game.FinishTroopCommandPlain();
        return result;
    }
    // Taken before the run, so that only the records added by this command are formatted below.
    int historyBefore = game.GetHistoryCount();
    result.refusal = game.RunCommand(
        MakeCommandRequest(CommandSource::MapWindow, country, slot, code, target, target1, target2, result.path));
    if (result.refusal) {
        game.FinishTroopCommandPlain();
        return result;
    }
    result.walked.push_back(start);
    result.walked.insert(result.walked.end(), game.walk.passed.begin(), game.walk.passed.end());
    result.stop = {troop->col, troop->row};
    result.stopReason = StopReasonName(game.walk.stopReason);
    // The viewpoint is switched to the acting country while the lines are formatted, then put
    // back. currentCountry, set above, is not put back here.
    int8_t viewpoint = game.turn.state.viewpointCountry;
    game.turn.state.viewpointCountry = static_cast<int8_t>(country);
    for (int i = historyBefore; i < game.GetHistoryCount(); ++i) {
        HistoryRecord record{};
        std::string line;
        if (game.GetHistoryRecord(i, record)) {
            FormatHistoryLine(game, record, line);
            result.history.push_back(line);
        }
    }
    game.turn.state.viewpointCountry = viewpoint;
    result.poolCellAfter = game.randomPool.GetCell();
    result.poolRowAfter = game.randomPool.GetOrderRow();
    return result;
}

std::string DescribeScriptedMove(const ScriptedMoveResult& result)
{
    if (result.refusal)
        return std::string("refused: ") + result.refusal + "\n";
    std::string text = "walked";
    // The stop phrase has 16 fixed characters, which leaves 7 for both coordinates before snprintf
    // cuts the text.
    char hex[24];
    for (HexPoint step : result.walked) {
        snprintf(hex, sizeof hex, " %d,%d", step.col, step.row);
        text += hex;
    }
    snprintf(hex, sizeof hex, "; stopped at %d,%d: ", result.stop.col, result.stop.row);
    text += hex;
    text += result.stopReason;
    text += "\n";
    for (const std::string& line : result.history)
        text += "history " + line + "\n";
    return text;
}

uint32_t HashTroopsAndBuildings(const VRHCGame& game)
{
    uint32_t hash = 2166136261u;
    // The order of visiting is part of the hash: by country, its troops before its missiles, then
    // by slot, with the buildings last.
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        for (int code : {country, MISSILE_CODE_BASE + country})
            for (int slot = 0; slot < game.GetTroopCount(code); ++slot)
                if (const TroopRecord* troop = game.GetTroop(code, slot))
                    HashBytes(hash, troop, sizeof(TroopRecord));
    for (const BuildingRecord& building : game.map.buildings)
        HashBytes(hash, &building, sizeof(BuildingRecord));
    return hash;
}
