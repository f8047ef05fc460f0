// The ring-by-ring area search: walks the rings about a centre from the inside out in a fixed order,
// visits each on-map hex, and collects hits that its end hook may sort, shuffle or reduce.
#pragma once
#include "hex_geometry.h"
#include <cstdint>
#include <memory>

struct TroopRecord;
struct WeaponRecord;
class VRHCGame;
class VRHCMoveRange;

// The game a search built on the range walks: the range's, or the game in play without a range.
VRHCGame* GameOfRange(const VRHCMoveRange* range);

struct HexSearchHit {
    int16_t col;
    int16_t row;
    int32_t value;   // the subclass's measure: a cost, a distance, a ring, a score
    int32_t extra;   // its second datum: building index + 1, a packed troop, a second cost, or 0
};
static_assert(sizeof(HexSearchHit) == 12);

// Predicates of the hit sorts, shared with the computer player's own sorts. Values compare as
// unsigned numbers, so -1 sorts after every non-negative value; extras compare signed.
bool HexHitLessByValue(const HexSearchHit& a, const HexSearchHit& b);
bool HexHitGreaterByValue(const HexSearchHit& a, const HexSearchHit& b);
bool HexHitLessByExtra(const HexSearchHit& a, const HexSearchHit& b);

// The hit array: grows by a fixed step of 10 entries, never per visited hex.
class HexHitArray {
public:
    static constexpr int GROWTH_STEP = 10;

    HexHitArray();
    HexHitArray(const HexHitArray&) = delete;
    HexHitArray& operator=(const HexHitArray&) = delete;

    int GetCapacity() const { return capacity; }
    int GetCount() const { return count; }
    int GetGrowthStep() const { return GROWTH_STEP; }
    HexSearchHit& operator[](int index) { return entries[index]; }
    const HexSearchHit& operator[](int index) const { return entries[index]; }
    void Append(const HexSearchHit& hit);
    void Swap(int a, int b);
    void Clear() { count = 0; }

private:
    int capacity = GROWTH_STEP;
    int count = 0;
    std::unique_ptr<HexSearchHit[]> entries;
};

class VRHCHexSearch {
public:
    // A search walks the map of, and draws from the pool of, one game: the game in play unless the
    // constructor is given one (a search built on a movement range takes the range's game).
    VRHCHexSearch();
    explicit VRHCHexSearch(VRHCGame* game);
    virtual ~VRHCHexSearch() = default;
    VRHCHexSearch(const VRHCHexSearch&) = delete;
    VRHCHexSearch& operator=(const VRHCHexSearch&) = delete;

    // Stores centre and radius, calls Begin, walks the rings and returns End's result.
    int Run(int col, int row, int radius);

    VRHCGame* GetSearchGame() const { return searchGame; }
    HexHitArray& GetHits() { return hits; }
    const HexHitArray& GetHits() const { return hits; }
    // False when i is not below the hit count.
    bool GetHitPos(int i, int& col, int& row) const;
    void AppendHit(int col, int row, int value, int extra);

    // End hooks shared by the subclasses. Every sort is a selection sort in which, of equal values,
    // the later entry comes first; the shuffles draw from the shared random pool in a fixed order.
    int SortHitsByValue();
    int SortHitsByValueDesc();
    int SortHitsByExtra();
    void ShuffleHits();
    void ShuffleLeadingTies();
    int SortAscShuffleTies();
    int SortDescShuffleTies();
    void SortWithRandomSwaps();

    HexPoint centre;
    int32_t radius = 0;
    int32_t ringCounter = 0;         // rings started so far; not reset by Run
    int32_t side = 0;                // 0..5: NW, NE, E, SE, SW, W
    int32_t step = 0;                // step within the side
    uint8_t stop = 0;                // set by a visit to end the walk at once
    int32_t minimumRing = 0;         // smaller rings are walked over but not visited; 0 visits the centre
    uint8_t ringContiguous = 0;      // stop after the first ring in which no visit set ringHit
    uint8_t ringHit = 0;
    uint8_t singleBest = 0;          // a subclass keeps only its best hit, entry 0
    int32_t bestValue = 0;
    const char* drawCaller = "VRHCHexSearch";   // the name its draws are logged under

protected:
    virtual void Visit(int col, int row);
    virtual void Begin();
    virtual int End();
    // Every draw of a search and its hooks, from the shared pool.
    int DrawRandom(int low, int high);

private:
    void WalkRings();
    template <typename Before>
    int SelectionSort(Before before);
    int SortAndShuffleLeadingTies(int (VRHCHexSearch::*sort)());

    VRHCGame* searchGame;
    HexHitArray hits;
};

// The base of the computer player's troop-centred searches: the troop, its weapon, its move points
// as radius, its country's main enemy, and a movement range that is borrowed or built and owned.
class VRHCTroopHexSearch : public VRHCHexSearch {
public:
    VRHCTroopHexSearch(int country, int slot, VRHCMoveRange* range);
    VRHCTroopHexSearch(int country, int slot, int movePoints, VRHCMoveRange* range);   // movePoints -1: the troop's
    VRHCTroopHexSearch(int country, int slot, int startCol, int startRow, int movePoints);
    ~VRHCTroopHexSearch() override;

    int RunAt(int col, int row, int radius) { return Run(col, row, radius); }
    int RunFromTroop();

    uint8_t ownsMoveRange = 0;
    int32_t country;
    int32_t slot;
    const TroopRecord* troop = nullptr;
    const WeaponRecord* weapon = nullptr;
    int32_t troopRadius = 0;
    int32_t mainEnemy = -1;
    int32_t homeCostMoveType = 0;    // the weapon's move type; 9 when it is above 16
    VRHCMoveRange* moveRange = nullptr;

private:
    void Init(int movePoints, VRHCMoveRange* range, const HexPoint* start);
};
