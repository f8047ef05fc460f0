// The ring walk, the hit array and the shared end hooks of the area searches.
#include "hex_search.h"
#include "game.h"
#include "move_range.h"
#include <algorithm>
#include <cstring>

// Runs an area search outward from a centre: on-map hexes are handed to the virtual Visit hook,
// and the hits it appends can be sorted or shuffled afterwards. Run stores centre and radius, then
// goes through Begin, WalkRings and End in that order. It leaves hits, ringCounter and ringHit as
// they were, so a search run twice adds to its old hits unless a hook clears them. The
// troop-centred constructors look up the troop and weapon and get a movement range ready before
// any walk.
bool HexHitLessByValue(const HexSearchHit& a, const HexSearchHit& b)
{
    return static_cast<uint32_t>(a.value) < static_cast<uint32_t>(b.value);
}

bool HexHitGreaterByValue(const HexSearchHit& a, const HexSearchHit& b)
{
    // The operands are swapped but the compare stays unsigned, so -1 comes first in descending
    // order.
    return static_cast<uint32_t>(b.value) < static_cast<uint32_t>(a.value);
}

bool HexHitLessByExtra(const HexSearchHit& a, const HexSearchHit& b)
{
    return a.extra < b.extra;
}

// ---- hit array ----

HexHitArray::HexHitArray() : entries(new HexSearchHit[GROWTH_STEP]())
{
}

void HexHitArray::Append(const HexSearchHit& hit)
{
    // Growing frees the old block before hit is copied, so hit must not refer to an entry of this
    // array.
    if (count == capacity) {
        std::unique_ptr<HexSearchHit[]> grown(new HexSearchHit[static_cast<size_t>(capacity + GROWTH_STEP)]());
        std::copy(entries.get(), entries.get() + count, grown.get());
        entries = std::move(grown);
        capacity += GROWTH_STEP;
    }
    entries[count++] = hit;
}

void HexHitArray::Swap(int a, int b)
{
    if (a != b)
        std::swap(entries[a], entries[b]);
}

// ---- the walk ----

VRHCGame* GameOfRange(const VRHCMoveRange* range)
{
    return range ? &range->GetOwnerGame() : GetGame();
}

VRHCHexSearch::VRHCHexSearch() : searchGame(GetGame())
{
}

VRHCHexSearch::VRHCHexSearch(VRHCGame* game) : searchGame(game)
{
}

int VRHCHexSearch::Run(int col, int row, int radius)
{
    centre = {col, row};
    this->radius = radius;
    // Begin comes after the two assignments and before the walk reads them, so an override may
    // still change centre or radius.
    Begin();
    WalkRings();
    return End();
}

void VRHCHexSearch::Visit(int, int)
{
}

void VRHCHexSearch::Begin()
{
}

int VRHCHexSearch::End()
{
    return 0;
}

void VRHCHexSearch::WalkRings()
{
    // Each side of a ring is walked in this direction, starting from the ring's south-west corner.
    static constexpr int SIDE_DIRECTIONS[HEX_DIRECTIONS] = {DIR_NW, DIR_NE, DIR_E, DIR_SE, DIR_SW, DIR_W};
    // Without a game the map counts as 0 by 0, and no hex is visited.
    const VRHCGame* game = searchGame;
    int width = game ? game->GetMapWidth() : 0;
    int height = game ? game->GetMapHeight() : 0;
    auto onMap = [&](HexPoint hex) { return hex.col >= 0 && hex.row >= 0 && hex.col < width && hex.row < height; };

    // Rings beyond the farthest corner hold no hex of the map: a radius from the data (a missile's fuel
    // reaches 65535) must not walk billions of empty steps.
    int lastRing = 0;
    if (width > 0 && height > 0) {
        for (HexPoint corner : {HexPoint{0, 0}, HexPoint{width - 1, 0}, HexPoint{0, height - 1}, HexPoint{width - 1, height - 1}})
            lastRing = std::max(lastRing, HexDistance(centre, corner) + 2);
    }
    // Example: on a 10 by 10 map with centre (0, 0) the farthest corner (9, 9) is 14 steps away,
    // so lastRing is 16. A radius of 65535 is cut to 16, and the other 65519 rings are only added
    // to ringCounter at the end. A walk that ends early skips that addition.
    lastRing = std::min(lastRing, radius);

    stop = 0;
    // The centre belongs to no ring, so it is visited even with radius 0.
    if (minimumRing == 0) {
        if (onMap(centre))
            Visit(centre.col, centre.row);
        if (stop)
            return;
    }
    HexPoint hex = centre;
    for (int ring = 1; ring <= lastRing; ++ring) {
        ++ringCounter;
        side = 0;
        // Six sides of equal length close the ring, so hex is back at the south-west corner and
        // one more step reaches the next ring's corner. The corner itself is visited last. Ring 1
        // about (5, 4) starts from (4, 5) and visits (4, 4), (4, 3), (5, 3), (6, 4), (5, 5), (4,
        // 5).
        hex = StepHex(hex.col, hex.row, DIR_SW);
        for (side = 0; side < HEX_DIRECTIONS; ++side) {
            for (step = 0; step < ring; ++step) {
                hex = StepHex(hex.col, hex.row, SIDE_DIRECTIONS[side]);
                if (ring >= minimumRing && onMap(hex)) {
                    Visit(hex.col, hex.row);
                    if (stop)
                        return;
                }
            }
        }
        // ringHit is cleared only after a ring that passes this test, so one set by the centre
        // visit still counts for ring 1. A ring below minimumRing makes no visits and cannot set
        // it.
        if (ringContiguous) {
            if (!ringHit)
                return;
            ringHit = 0;
        }
    }
    // The rings left out beyond the far corner count as walked: a later run continues from there.
    if (radius > lastRing)
        ringCounter = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(ringCounter) + radius - lastRing));
}

// ---- hits ----

bool VRHCHexSearch::GetHitPos(int i, int& col, int& row) const
{
    // On false, col and row keep the caller's values.
    if (i < 0 || i >= hits.GetCount())
        return false;
    col = hits[i].col;
    row = hits[i].row;
    return true;
}

void VRHCHexSearch::AppendHit(int col, int row, int value, int extra)
{
    hits.Append({static_cast<int16_t>(col), static_cast<int16_t>(row), value, extra});
}

// For each position the last entry that `before` does not put after the candidate wins, so of
// equal entries the later one comes first.
template <typename Before>
int VRHCHexSearch::SelectionSort(Before before)
{
    int count = hits.GetCount();
    for (int i = 0; i < count - 1; ++i) {
        int candidate = i;
        for (int k = i + 1; k < count; ++k) {
            if (!before(hits[candidate], hits[k]))
                candidate = k;
        }
        // The swap also moves the displaced entry back, so equal entries are not simply reversed:
        // a, b, c come out as c, a, b. A library sort would give another order and so change what
        // the shuffles produce.
        hits.Swap(candidate, i);
    }
    return count;
}

int VRHCHexSearch::SortHitsByValue()
{
    return SelectionSort(HexHitLessByValue);
}

int VRHCHexSearch::SortHitsByValueDesc()
{
    return SelectionSort(HexHitGreaterByValue);
}

int VRHCHexSearch::SortHitsByExtra()
{
    return SelectionSort(HexHitLessByExtra);
}

int VRHCHexSearch::DrawRandom(int low, int high)
{
    VRHCGame* game = searchGame;
    // Without a game nothing is drawn and low is returned.
    if (!game)
        return low;
    RandomDrawCaller caller(game->randomPool, drawCaller);
    return game->GetRandom(low, high);
}

void VRHCHexSearch::ShuffleHits()
{
    int count = hits.GetCount();
    // Each entry costs one draw over the whole list, even in a list of one. Another number of
    // draws would shift what later users of the shared pool get.
    for (int i = 0; i < count; ++i)
        hits.Swap(i, DrawRandom(0, count - 1));
}

void VRHCHexSearch::ShuffleLeadingTies()
{
    int count = hits.GetCount();
    if (count < 2)
        return;
    // Needs sorted hits, as only the run equal to entry 0 is counted. Values 2, 2, 2, 5 give a run
    // of 3: three draws from 0 to 2, and the 5 stays in place.
    int run = 1;
    while (run < count && hits[run].value == hits[0].value)
        ++run;
    if (run < 2)
        return;
    for (int j = 0; j < run; ++j)
        hits.Swap(j, DrawRandom(0, run - 1));
}

int VRHCHexSearch::SortAscShuffleTies()
{
    return SortAndShuffleLeadingTies(&VRHCHexSearch::SortHitsByValue);
}

int VRHCHexSearch::SortDescShuffleTies()
{
    return SortAndShuffleLeadingTies(&VRHCHexSearch::SortHitsByValueDesc);
}

int VRHCHexSearch::SortAndShuffleLeadingTies(int (VRHCHexSearch::*sort)())
{
    if (hits.GetCount() == 0)
        return 0;
    (this->*sort)();
    ShuffleLeadingTies();
    return hits.GetCount();
}

void VRHCHexSearch::SortWithRandomSwaps()
{
    SortHitsByValue();
    int count = hits.GetCount();
    if (count < 2)
        return;
    for (int k = 0; k < count; ++k) {
        // The second draw is made only when the first gives 0, so the number of draws varies with
        // the results.
        if (DrawRandom(0, 3) == 0)
            hits.Swap(k, DrawRandom(0, count - 1));
    }
}

// ---- troop-centred searches ----

VRHCTroopHexSearch::VRHCTroopHexSearch(int country, int slot, VRHCMoveRange* range)
    : VRHCHexSearch(GameOfRange(range)), country(country), slot(slot)
{
    Init(-1, range, nullptr);
}

VRHCTroopHexSearch::VRHCTroopHexSearch(int country, int slot, int movePoints, VRHCMoveRange* range)
    : VRHCHexSearch(GameOfRange(range)), country(country), slot(slot)
{
    Init(movePoints, range, nullptr);
}

VRHCTroopHexSearch::VRHCTroopHexSearch(int country, int slot, int startCol, int startRow, int movePoints)
    : country(country), slot(slot)
{
    // The start hex moves only the movement range; RunFromTroop still walks about the troop's own
    // position.
    HexPoint start{startCol, startRow};
    Init(movePoints, nullptr, &start);
}

VRHCTroopHexSearch::~VRHCTroopHexSearch()
{
    // A borrowed range stays with its owner and must outlive the search's use of it.
    if (ownsMoveRange)
        delete moveRange;
    moveRange = nullptr;
}

void VRHCTroopHexSearch::Init(int movePoints, VRHCMoveRange* range, const HexPoint* start)
{
    VRHCGame* game = GetSearchGame();
    troop = game ? game->GetTroop(country, slot) : nullptr;
    weapon = troop && game ? game->GetWeapon(troop->weaponId) : nullptr;
    // A movePoints of 0 is a real radius; only a negative one falls back to the troop's own
    // points, or 0 without a troop.
    troopRadius = movePoints >= 0 ? movePoints : troop ? troop->GetMovePoints() : 0;
    CountryRecord* record = game ? game->GetCountry(country) : nullptr;
    mainEnemy = record ? record->mainEnemy : CIVILIAN_COUNTRY;
    homeCostMoveType = weapon ? (weapon->moveType > 16 ? 9 : weapon->moveType) : 0;
    if (range) {
        // A borrowed range is taken as it stands: it is not recomputed, and troopRadius does not
        // change its budget.
        moveRange = range;
        return;
    }
    moveRange = game ? new VRHCMoveRange(*game, country, slot) : new VRHCMoveRange(country, slot);
    ownsMoveRange = 1;
    if (start)
        moveRange->start = *start;
    // Start, budget and markTroops must be set before Compute; the stop hexes are marked on its
    // result.
    moveRange->budget = troopRadius;
    moveRange->markTroops = 1;
    moveRange->Compute();
    moveRange->MarkStopHexes(false);
}

int VRHCTroopHexSearch::RunFromTroop()
{
    // Without a troop neither Begin nor End runs, so earlier hits remain.
    if (!troop)
        return 0;
    return Run(troop->col, troop->row, troopRadius);
}
