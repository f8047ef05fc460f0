// The my-unit deployment at a production hex, apart from its window: one line per stored roster entry,
// marked when the entry cannot be placed at the hex; the eight orders; placing an entry for its price
// at the country's rate; and the roster written on closing once something was placed.
#pragma once
#include <cstdint>
#include <vector>

class VRHCGame;

inline constexpr uint32_t MY_UNIT_LINE_UNFIT = 0x80000000u;
inline constexpr int MY_UNIT_DEPLOY_COLUMNS = 8;
inline constexpr int MY_UNIT_DEPLOY_MIN_LINES = 10;   // the list shows at least this many, dashed

enum class MyUnitPlaceResult {
    NOTHING,    // no line, a line that does not fit, or the hex refused the unit
    NO_FUNDS,   // "軍資金が足りません。"
    PLACED,     // placed; more can follow
    FINISHED,   // placed, and nothing more fits or the troop limit is reached: the dialog closes
};

class MyUnitDeployment {
public:
    // For the current country at (col, row); the lines are filled and ordered by entry number.
    MyUnitDeployment(VRHCGame& game, int col, int row);

    const std::vector<uint32_t>& Lines() const { return lines; }
    static int EntryOf(uint32_t line) { return static_cast<int>(line & 0xFFFF); }
    int Country() const { return country; }
    int StoredCount() const;
    bool IsStored(int position) const;          // the line's entry still holds a unit
    bool CanPlace(int position) const;          // the place button
    int64_t PriceOf(int entry) const;           // value x the country's rate / 100

    // A header: the pushed one again reverses the lines, another sorts ascending by its key.
    void OrderBy(int column);
    int PushedColumn() const { return pushed; }

    MyUnitPlaceResult Place(int position);
    bool HasPlaced() const { return placed; }
    // The dialog's end: the roster is written when something was placed; the result is the placed flag.
    int Close();
    // The roster could not be written at the end: the file still holds the placed units.
    bool SaveFailed() const { return saveFailed; }

    // The stored entries in shown order (the details window pages through them).
    std::vector<int> ShownEntries() const;

private:
    void ComputeLayers();
    bool Fits(int entry);
    bool Less(int column, int a, int b) const;

    VRHCGame& game;
    int col;
    int row;
    int country;
    int allowedLayers = 0;
    int capitalLayers = 0;
    std::vector<uint32_t> lines;
    int pushed = 0;
    bool placed = false;
    bool saveFailed = false;
};
