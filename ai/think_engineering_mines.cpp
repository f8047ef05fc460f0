// The engineers' think actions on mines: clearing or sweeping beside the troop, and going to a known
// mine that closes a passage.
#include "think_engineering.h"
#include "ai_search_engineering.h"
#include "game.h"
#include "map_cell.h"
#include "move_range.h"
#include "think_orders.h"
#include <vector>

namespace {

// Yields just the two mine capability bits, and 0 when there is no weapon, so callers can test a
// bit or reject the troop without a null check of their own.
int MineWorkFlags(const WeaponRecord* weapon)
{
    return weapon ? weapon->capabilityFlags & (WCF_MINE_CLEARING | WCF_MINESWEEPING) : 0;
}

} // namespace

// ---- 40: clear mines here ----

bool VRHCThinkClearMinesHereAction::PlanB()
{
    // No order is written: the test covers only the hex the troop stands on, and Execute collects
    // the mines again from there.
    const TroopRecord* troop = Troop();
    return troop && (game.CanClearLandMines(country, slot, troop->col, troop->row, true) ||
                     game.CanSweepSeaMines(country, slot, troop->col, troop->row, true));
}

int VRHCThinkClearMinesHereAction::Execute()
{
    const TroopRecord* troop = Troop();
    const int flags = MineWorkFlags(Weapon());
    if (!troop)
        return 0;
    std::vector<HexPoint> mines;
    // Land mines come first, so a weapon with both capabilities sweeps only when no land mine is
    // collected. One call works a single hex, the first in the list.
    if ((flags & WCF_MINE_CLEARING) && game.CollectLandMineHexes(mines, country, troop->col, troop->row, true) &&
        !mines.empty())
        return MoveAndAct(troop->col, troop->row, AP_CLEAR_MINES, PackHexLong(mines[0]), 0);
    // Emptied so that nothing from the land collection can be taken for a sea mine below.
    mines.clear();
    if ((flags & WCF_MINESWEEPING) && game.CollectSeaMineHexes(mines, country, troop->col, troop->row, true) &&
        !mines.empty())
        return MoveAndAct(troop->col, troop->row, AP_SWEEP_MINES, PackHexLong(mines[0]), 0);
    return 0;
}

// ---- 41: clear a known minefield ----

bool VRHCThinkClearMinesAction::PlanA()
{
    const TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_CLEAR_MINES)
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    // The order lasts only while its hex holds a mine of a kind this weapon can work; once the
    // mine is gone the test fails and a new plan is needed.
    const MapCellRecord* cell = game.GetCell(order.col, order.row);
    const int flags = MineWorkFlags(Weapon());
    return cell && ((cell->mineKind == MINE_LAND && (flags & WCF_MINE_CLEARING)) ||
                    (cell->mineKind == MINE_SEA && (flags & WCF_MINESWEEPING)));
}

bool VRHCThinkClearMinesAction::PlanB()
{
    TroopRecord* troop = Troop();
    const int flags = MineWorkFlags(Weapon());
    if (!troop || !reach.scoped || flags == 0)
        return false;
    // A minesweeper goes out and back by sea on the same fuel.
    const int limit = flags & WCF_MINE_CLEARING ? troop->fuel : troop->fuel / 2;
    // With fuel 50, a weapon that clears land mines searches up to 50, even if it also sweeps,
    // while a pure minesweeper gets 25.
    VRHCMineClearingTargetSearch search(country, *reach.scoped, limit);
    search.landFlag = flags & WCF_MINE_CLEARING ? 1 : 0;
    search.seaFlag = flags & WCF_MINESWEEPING ? 1 : 0;
    search.Run(troop->col, troop->row, limit);
    if (search.GetHits().GetCount() == 0)
        return false;
    const HexSearchHit& hit = search.GetHits()[0];
    const uint16_t col = static_cast<uint16_t>(hit.col);
    const uint16_t row = static_cast<uint16_t>(hit.row);
    // PlanA reads this hex back through ReadThinkOrder, Execute straight from values[0] and
    // values[1].
    WriteThinkOrder(*troop, {TOK_CLEAR_MINES, col, row, col, row, 0});
    return true;
}

// Callers must have checked the troop and reach.scoped, as neither is tested here. Neighbours with
// a known mine are passed over, and of equally cheap ones the first direction wins.
HexPoint VRHCThinkClearMinesAction::FindStandHex(HexPoint mine, bool needEndOfAction) const
{
    const TroopRecord* troop = Troop();
    HexPoint best = NO_HEX;
    // One above the fuel, because the comparison is strict: with fuel 30, a hex costing 30 is
    // accepted and one costing 31 is not.
    int bestCost = troop->fuel + 1;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = game.GetNeighbourHex(mine.col, mine.row, direction);
        if (n.IsNone() || (needEndOfAction && !game.CanEndActionAt(country, slot, n.col, n.row)) ||
            reach.scoped->HasKnownMine(n.col, n.row))
            continue;
        int cost = reach.scoped->GetReachCostAlt(n.col, n.row, -1);
        if (cost >= 0 && cost < bestCost) {
            best = n;
            bestCost = cost;
        }
    }
    return best;
}

int VRHCThinkClearMinesAction::Execute()
{
    const TroopRecord* troop = Troop();
    if (!troop || !reach.scoped)
        return 0;
    const HexPoint mine{troop->order.values[0], troop->order.values[1]};
    // A hex where the troop may end its action is preferred; only if there is none does the second
    // pass accept a reachable neighbour without that condition.
    HexPoint stand = FindStandHex(mine, true);
    if (stand.IsNone())
        stand = FindStandHex(mine, false);
    if (stand.IsNone())
        return 0;
    return MoveAndAct(stand.col, stand.row, AP_MINE_WORK, PackHexLong(mine), 0);
}
