// The arithmetic of the merge and split dialogs: how many members go to which troop, and what the
// two troops' fuel, experience and fatigue become. Both work on copies; the rules carry out the
// command with the chosen member count.
#pragma once
#include "references.h"
#include "troop.h"
#include <memory>

class VRHCGame;

class MemberTransfer {
public:
    virtual ~MemberTransfer() = default;
    // ← (one member toward A) and → (one toward B); false when refused.
    virtual bool MoveToA() = 0;
    virtual bool MoveToB() = 0;

    int MembersA() const { return a.GetMemberCount(); }
    int MembersB() const { return b.GetMemberCount(); }

    TroopRecord a{};
    TroopRecord b{};
    bool okEnabled = true;
    bool toAEnabled = true;
    bool toBEnabled = true;

protected:
    // The move cost of reaching a hex for troop A; doubled above the pack's normal move under fast moves.
    static int MoveCost(const VRHCGame& game, const TroopRecord& troop, HexPoint hex);
};

// Two troops of one weapon pool their members: B (the partner) takes members from A (the acting troop).
class MergeTransfer : public MemberTransfer {
public:
    MergeTransfer(const VRHCGame& game, int country, int actingSlot, int partnerSlot, HexPoint commandHex);
    bool MoveToA() override;
    bool MoveToB() override;
    // B holds n members: its own first, then A's first ones.
    void Redistribute(int n);

private:
    int unitSize = 0;
    int membersA0 = 0, membersB0 = 0;
    int fuelA0 = 0, fuelB0 = 0;
    int experienceA0 = 0, experienceB0 = 0;
    int fatigueA0 = 0, fatigueB0 = 0;
    int extraCost = 0;
    uint8_t strengthA0[TROOP_MEMBERS]{};
    uint8_t strengthB0[TROOP_MEMBERS]{};
};

// One troop divides: B (the new troop at the split hex) takes A's first members.
class SplitTransfer : public MemberTransfer {
public:
    SplitTransfer(const VRHCGame& game, int country, int actingSlot, HexPoint commandHex, HexPoint splitHex);
    bool MoveToA() override;
    bool MoveToB() override;
    void Divide(int m);

private:
    int membersA0 = 0;
    uint8_t strengthA0[TROOP_MEMBERS]{};
};
