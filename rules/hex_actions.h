// The unit commands that act on a hex rather than on a troop (destroy, repair, reinforce, jam, bridge):
// when a troop may carry them out and at which hexes, and the searches for destroy targets at range.
#pragma once
#include "hex_search.h"
#include <cstdint>
#include <vector>

class VRHCGame;
struct TroopRecord;
struct WeaponRecord;

// The link index a temporary bridge stores as its hex's variant word: row = the direction from the
// site to the builder, column = the direction from the site to the far side. Only the exits entry + 2,
// + 3 and + 4 (mod 6) occur: a straight crossing gives 0, 1 or 2 by axis, each bend its own 3..8.
inline constexpr uint8_t BridgeLinkTable[6][6] = {
    {2, 2, 8, 2, 4, 2},
    {0, 0, 0, 7, 0, 3},
    {8, 1, 1, 1, 6, 1},
    {2, 7, 2, 2, 2, 5},
    {4, 0, 6, 0, 0, 0},
    {1, 3, 1, 5, 1, 1},
};

// One troop's view of a hex action, made on the stack for one question. The troop is (country code,
// slot): code 0..7 a country's troop, 100 + country its missile in flight.
class VRHCHexAction {
public:
    // On the game in play; the game's own code passes its game.
    VRHCHexAction(int countryCode, int slot);
    VRHCHexAction(VRHCGame& game, int countryCode, int slot);
    virtual ~VRHCHexAction() = default;

    virtual bool CanDo(int col, int row, bool moved) const;
    // The same question as CanDo in every action.
    virtual bool Check(int col, int row, bool moved) const;
    virtual void Do(int target1, int target2);
    // The building notices are shown: the setting is on and the main window visible and not minimised.
    bool ShouldShowBuildNotice(int country) const;

    int32_t countryCode;
    int32_t slot;
    int32_t plainCountry;   // the country code without the 100 of a missile

protected:
    VRHCGame* actionGame;
    const TroopRecord* GetTroop() const;
    const WeaponRecord* GetWeapon() const;   // null without a troop
    bool HasCapability(int flags) const;     // the weapon has any of the capability flags
    // Another troop the country can see holds the troop's layer at the hex.
    bool IsBlockedAt(int col, int row) const;
};

// 破壊: a building, a field camp, a temporary bridge or a road, by engineering work or by bombing.
// Do target 1 = col + row x 65536, target 2 = the armament slot or -1 for engineering work.
class VRHCDestroyAction : public VRHCHexAction {
public:
    using VRHCHexAction::VRHCHexAction;

    bool CanDo(int col, int row, bool moved) const override;
    void Do(int target1, int target2) override;
    bool CanDestroyAt(int col, int row) const;
    // A spent field camp leaves open ground behind.
    void RemoveCampAt(int col, int row);
    // The hexes engineering work can destroy from (col, row); the number appended.
    int ListTargets(std::vector<HexPoint>& out, int col, int row) const;
};

// 修理: a damaged building, camp or temporary bridge at or next to the hex. Do targets: col, row.
class VRHCRepairAction : public VRHCHexAction {
public:
    using VRHCHexAction::VRHCHexAction;

    bool CanDo(int col, int row, bool moved) const override;
    void Do(int target1, int target2) override;
    int ListTargets(std::vector<HexPoint>& out, int col, int row) const;
};

// 補強: a structure at full durability raised toward its reinforced maximum. Do targets: col, row.
class VRHCReinforceAction : public VRHCHexAction {
public:
    using VRHCHexAction::VRHCHexAction;

    bool CanDo(int col, int row, bool moved) const override;
    void Do(int target1, int target2) override;
    int ListTargets(std::vector<HexPoint>& out, int col, int row) const;
};

// ECM: blinds the enemy troops around the troop; the hex is not looked at.
class VRHCJamAction : public VRHCHexAction {
public:
    using VRHCHexAction::VRHCHexAction;

    bool CanDo(int col, int row, bool moved) const override;
    void Do(int target1, int target2) override;
};

// A temporary bridge laid on a neighbouring hex. Do target 1 = the site, target 2 = the far-side hex,
// each col + row x 65536.
class VRHCBridgeAction : public VRHCHexAction {
public:
    using VRHCHexAction::VRHCHexAction;

    bool CanDo(int col, int row, bool moved) const override;
    void Do(int target1, int target2) override;
    bool CanBridgeHex(int col, int row) const;
    int ListBridgeSites(std::vector<HexPoint>& out, int col, int row) const;
};

// The durability of the field camp (kind 7) or temporary bridge (kind 10) record at the hex; null when
// the kind has no such record or the hex has none.
uint8_t* FindStructureDurability(VRHCGame& game, HexPoint hex, int kind);

// The neighbours of (col, row) on the far side from (fromCol, fromRow): the directions d + 2, d + 3 and
// d + 4 (mod 6), d pointing at the from hex; nothing when the from hex is not a neighbour.
int ListFarSideHexes(std::vector<HexPoint>& out, int fromCol, int fromRow, int col, int row);

// The hexes a troop's destroy action accepts within its destroy range (onlyFlagged: only armaments
// usable after a move); every accepted hex is a hit.
class VRHCDestroyTargetSearch : public VRHCHexSearch {
public:
    VRHCDestroyTargetSearch(int country, int slot, int col, int row, bool onlyFlagged);
    VRHCDestroyTargetSearch(VRHCGame& game, int country, int slot, int col, int row, bool onlyFlagged);
    // Runs about the stored centre; the number of hits. Nothing is visited when the range is 0.
    int Run();

    int32_t country;
    int32_t slot;
    int32_t centreCol;
    int32_t centreRow;
    uint8_t onlyFlagged;

protected:
    void Visit(int col, int row) override;
};

// The same within the range of one armament slot; an armament that may not fire at adjacent hexes
// skips the centre and its neighbours.
class VRHCArmamentDestroySearch : public VRHCDestroyTargetSearch {
public:
    VRHCArmamentDestroySearch(int country, int slot, int armamentSlot, int col, int row, bool onlyFlagged);
    int Run();

    int32_t armamentSlot;
};

// The first hex in ring order the armament can destroy.
class VRHCFirstDestroyTargetSearch : public VRHCArmamentDestroySearch {
public:
    using VRHCArmamentDestroySearch::VRHCArmamentDestroySearch;

protected:
    void Visit(int col, int row) override;
};
