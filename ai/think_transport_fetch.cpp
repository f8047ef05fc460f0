// VRHCThinkFetchTroopsAction: a transport goes for own troops stranded in a region with nothing to take.
#include "think_transport.h"
#include "think_orders.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "carrier_meeting.h"
#include "game.h"
#include "move_range.h"
#include <algorithm>
#include <vector>

// The region must offer the transport's way in and hold no targets; the troop found is an own troop
// there that fits a free hangar, a capture troop first.
bool VRHCThinkFetchTroopsAction::TestRegion(int regionId, int& found)
{
    const VRHCLandRegionMap* regions = GetThinkRegions(game);
    const TroopRecord* troop = Troop();
    found = -1;
    // Every feature bit in the mask counts on its own: with a mask of 8, a region with features 12
    // passes and one with features 4 does not.
    if (!regions || !troop || !(regions->GetRegionStats(regionId).featureFlags & regionMask) ||
        RegionHasTargets(game, regionId))
        return false;
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* stranded = game.GetTroop(country, other);
        const WeaponRecord* weapon = stranded ? game.GetWeapon(stranded->weaponId) : nullptr;
        // Only a troop in play standing on the map can come to a meeting.
        if (other == slot || !weapon || !IsTroopActive(*stranded) || stranded->HasFlag(TF_BOARDED) ||
            regions->GetRegionId(stranded->col, stranded->row) != regionId ||
            !troop->HasFreeHangar(weapon->boardingClass, stranded->GetMemberCount(), country))
            continue;
        // A later match replaces an earlier one until a capture troop ends the loop, so without a
        // capture troop the last fitting slot is taken.
        found = other;
        if (weapon->capabilityFlags & WCF_CAPTURE)
            break;
    }
    return found >= 0;
}

// Replaces the hex in the transport's fetch order by one where both can meet. When no such hex is
// found the order stays as it was, so callers must have a usable hex in it beforehand.
void VRHCThinkFetchTroopsAction::PlanMeeting(int troopSlot)
{
    const TroopRecord* stranded = game.GetTroop(country, troopSlot);
    if (!stranded)
        return;
    // The meeting depends on both sides: the transport's reach is already at hand, the stranded
    // troop's has to be worked out here.
    std::unique_ptr<VRHCMoveRange> strandedRange = MakePlanRange(country, troopSlot);
    VRHCMeetingHexSearch2 search(country, slot, country, troopSlot, *reach.scoped, *strandedRange, 0);
    // The search spreads from the stranded troop and is limited by that troop's fuel, not by the
    // transport's.
    search.Run(stranded->col, stranded->row, stranded->fuel);
    if (search.best.IsNone())
        return;
    ThinkOrder order{TOK_FETCH_TROOPS};
    order.col = static_cast<uint16_t>(search.best.col);
    order.row = static_cast<uint16_t>(search.best.row);
    WriteThinkOrder(*Troop(), order);
}

bool VRHCThinkFetchTroopsAction::PlanA()
{
    const TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || troop->order.kind != TOK_FETCH_TROOPS)
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    // The region is taken from the ordered hex, so the order lasts as long as that region still
    // has a troop to fetch and no targets.
    const int region = GetThinkRegionId(game, order.col, order.row);
    int found = -1;
    if (region <= 0 || !TestRegion(region, found))
        return false;
    // Planned again each time, since either side may have moved since the last meeting hex was
    // chosen.
    PlanMeeting(found);
    return true;
}

bool VRHCThinkFetchTroopsAction::PlanB()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const VRHCLandRegionMap* regions = GetThinkRegions(game);
    if (!troop || !weapon || !regions || !reach.scoped || troop->HasFlag(TF_BOARDED))
        return false;
    const int pack = troop->armamentPack < ARMAMENT_PACKS ? troop->armamentPack : 0;
    VRHCStandableHexSearch search(country, *weapon, *reach.scoped);
    // Half the pack's fuel caps the trip even with a fuller tank: 70 left of a pack of 100 gives
    // 50, while 30 left gives 30.
    search.Run(troop->col, troop->row, std::min<int>(troop->fuel, weapon->packs[pack].fuel / 2));
    search.SortHitsByValue();
    // Region numbers start at 1, so one more entry than there are regions lets the number serve as
    // the index.
    std::vector<bool> tested(static_cast<size_t>(regions->GetRegionCount()) + 1);
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        const int region = regions->GetRegionId(hit.col, hit.row);
        if (region <= 0 || tested[static_cast<size_t>(region)])
            continue;
        // Marked before the test, so a region that fails is not tested again for each of its other
        // hexes.
        tested[static_cast<size_t>(region)] = true;
        int found = -1;
        if (!TestRegion(region, found))
            continue;
        ThinkOrder order{TOK_FETCH_TROOPS};
        order.col = static_cast<uint16_t>(hit.col);
        order.row = static_cast<uint16_t>(hit.row);
        // The reached hex is written first as a fallback: if the meeting search finds nothing, the
        // transport goes there.
        WriteThinkOrder(*Troop(), order);
        PlanMeeting(found);
        return true;
    }
    return false;
}

int VRHCThinkFetchTroopsAction::Execute()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    return MoveAndAct(order.col, order.row, ChooseHousingPurpose(game, country, *weapon, order.col, order.row), 0, 0);
}
