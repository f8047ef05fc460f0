// Cargo of the troop record: hangar assignment, loading and unloading, civilians, the nesting
// limit, the loading tests at a location and the search for a carrier down a carrier group.
#include "fixture_game.h"
#include "rule_option.h"
#include <gtest/gtest.h>

namespace {

// Exercises how troop records carry one another: which hangar takes a passenger, how the links are
// written and removed, how deep a carrier group may grow and where boarding is allowed. A test
// gets its own game from the fixture, places troops of country 0 by slot, adjusts weapon, building
// or rule records, and then asks the carrier. Links are kept in both directions, downward in the
// carrier's carried entries and upward in the passenger's carrier fields. These store the slot
// plus one, so that zero can mean empty. Tests that write the entries directly skip the checks and
// the flag upkeep of real loading.
constexpr int LANDING_CRAFT = 30;   // a weapon added by the tests: a heavy vehicle with one infantry hangar

class TroopCargoTest : public testing::Test {
protected:
    TroopRecord& Troop(FixtureTroop troop) { return fixture.Troop(troop); }
    // Takes a plain slot of country 0 and dereferences the lookup without a test, so the slot must
    // exist.
    TroopRecord& Troop(int slot) { return *game.GetTroop(0, slot); }

    // An infantry troop of country 0 in the slot with the given number of members.
    TroopRecord& Infantry(int slot, int members, int col = 1, int row = 1)
    {
        TroopRecord& troop = fixture.PlaceTroop(0, slot, FW_INFANTRY, col, row);
        // The first entries get strength 10 and the rest 0, which makes the argument the member
        // count that hangar capacities are compared with. Infantry(40, 4) yields four tens
        // followed by zeros.
        for (int member = 0; member < TROOP_MEMBERS; ++member)
            troop.members[member] = member < members ? 10 : 0;
        return troop;
    }

    // The transport in country 0's port at (11,6), where troops may board it.
    TroopRecord& TransportInPort()
    {
        // Owners are stored one above the country number, so 1 means country 0.
        game.map.buildings[FB_PORT].owner = 1;
        // The occupancy map and the position in the record are separate and must agree. The sea
        // layer at (12,6) is emptied, the record is moved, and then the transport is entered at
        // (11,6), again with its country plus one.
        game.SetOccupant(12, 6, AL_SEA, 0, 0);
        TroopRecord& transport = Troop(FX_TRANSPORT);
        transport.col = 11;
        transport.row = 6;
        game.SetOccupant(11, 6, AL_SEA, 1, FX_TRANSPORT.slot);
        return transport;
    }

    // The reference below is bound to a member of this object, so this one must stay declared
    // first.
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
};

} // namespace

TEST_F(TroopCargoTest, HangarsAreAssignedSmallestMaskFirst)
{
    // Cargo on board is first given hangars, then the new troop is tried against what is left. In
    // the first row four infantry take the 0x02 hangar and leave 0x06 with room for eight. In the
    // oversized row six members exceed the narrow capacity of 4 and take the wide one, so the
    // narrow one stays free. Counting free hangars looks at the mask and not at the capacity,
    // hence 1 even where no hangar is large enough.
    struct Case {
        const char* what;
        uint8_t masks[3];
        uint8_t capacities[3];
        std::vector<int> cargo;   // member counts of infantry already on board
        int mask;
        int members;
        bool fits;
        int freeInfantryHangars;
    } cases[] = {
        {"the narrow hangar is taken first, the wide one stays", {0x02, 0x06, 0x10}, {4, 8, 4}, {4}, 0x02, 4, true, 1},
        {"the narrow hangar is taken even when it comes later", {0x06, 0x02, 0}, {8, 4, 0}, {4}, 0x04, 8, true, 1},
        {"both infantry hangars in use", {0x02, 0x06, 0x10}, {4, 8, 4}, {4, 4}, 0x02, 1, false, 0},
        {"a light vehicle finds the wide hangar", {0x02, 0x06, 0x10}, {4, 8, 4}, {4}, 0x04, 8, true, 1},
        {"an oversized troop takes the wide hangar", {0x02, 0x06, 0x10}, {4, 8, 4}, {6}, 0x02, 4, true, 1},
        {"equal masks: the smaller capacity is used", {0x02, 0x02, 0}, {8, 4, 0}, {4}, 0x02, 6, true, 1},
        {"no hangar large enough", {0x02, 0, 0}, {4, 0, 0}, {}, 0x02, 5, false, 1},
        {"cargo that fits no hangar takes none", {0x02, 0, 0}, {4, 0, 0}, {6}, 0x02, 4, true, 1},
    };
    for (const Case& c : cases) {
        WeaponRecord& weapon = fixture.Weapon(FW_TRANSPORT);
        for (int hangar = 0; hangar < 3; ++hangar) {
            weapon.hangarMask[hangar] = c.masks[hangar];
            weapon.hangarCapacity[hangar] = c.capacities[hangar];
        }
        TroopRecord& transport = Troop(FX_TRANSPORT);
        // All rows use the same transport, so entries of the previous row must go. Otherwise the
        // second passenger of the row with both hangars in use would still occupy one in the next.
        for (int index = 0; index < CARRIED_ENTRIES; ++index)
            transport.ClearCarriedTroop(index);
        for (size_t i = 0; i < c.cargo.size(); ++i) {
            int slot = 40 + static_cast<int>(i);
            Infantry(slot, c.cargo[i]);
            // Written directly instead of through LoadTroop, because one row needs cargo on board
            // that fits no hangar.
            transport.SetCarriedTroop(static_cast<int>(i), slot);
        }
        EXPECT_EQ(transport.HasFreeHangar(c.mask, c.members, 0), c.fits) << c.what;
        EXPECT_EQ(transport.CountFreeHangars(BOARD_INFANTRY, 0), c.freeInfantryHangars) << c.what;
    }
}

TEST_F(TroopCargoTest, LoadingAndUnloadingKeepTheCarryingFlag)
{
    TroopRecord& transport = Troop(FX_TRANSPORT);
    Infantry(40, 4);
    Infantry(41, 4);
    Infantry(42, 4);
    EXPECT_TRUE(transport.LoadTroop(0, 40, 0));
    EXPECT_TRUE(transport.HasFlag(TF_CARRYING));
    EXPECT_TRUE(transport.LoadTroop(0, 41, 0));
    EXPECT_FALSE(transport.LoadTroop(0, 42, 0));   // both infantry hangars are in use
    EXPECT_FALSE(transport.LoadTroop(CIVILIAN_COUNTRY, 0, 0));   // civilians have no record to measure
    // Slot 40 is stored as 41; slot 0 could otherwise not be told from an empty entry.
    EXPECT_EQ(transport.carried[0], 41);
    EXPECT_EQ(transport.carried[1], 42);
    EXPECT_TRUE(transport.CanLoad(0, FW_TANK));
    EXPECT_FALSE(transport.CanLoad(0, FW_FIGHTER));

    transport.UnloadTroop(0, 40);
    // The entry is emptied in place. The passenger in entry 1 keeps the carrying flag set until it
    // leaves as well.
    EXPECT_EQ(transport.carried[0], 0);
    EXPECT_TRUE(transport.HasFlag(TF_CARRYING));
    transport.UnloadTroop(0, 41);
    EXPECT_FALSE(transport.HasFlag(TF_CARRYING));
    EXPECT_TRUE(transport.CanCarryTroopClass(0, 42));
    EXPECT_FALSE(transport.CanCarryTroopClass(0, FX_FIGHTER.slot));
}

TEST_F(TroopCargoTest, CiviliansAreToldApartFromTheCarriersOwnTroops)
{
    // Both passengers have number 0, so only the kind of entry separates them. A mix-up would make
    // unloading the civilian remove the country's own infantry.
    TroopRecord& transport = Troop(FX_TRANSPORT);
    transport.SetCarriedCivilianTroop(0, 0);   // civilian 0
    transport.SetCarriedTroop(1, 0);           // country 0's infantry, slot 0
    transport.flags |= TF_CARRYING;
    EXPECT_TRUE(transport.CarriesTroop(CIVILIAN_COUNTRY, 0, true));
    EXPECT_TRUE(transport.CarriesTroop(0, 0, true));
    EXPECT_FALSE(transport.CarriesTroop(CIVILIAN_COUNTRY, 1, false));
    EXPECT_EQ(transport.CountNestedCargo(0), 2);
    // The transport has two infantry hangars; the own troop takes one and the civilian takes none.
    EXPECT_EQ(transport.CountFreeHangars(BOARD_INFANTRY, 0), 1);   // a civilian has no record to fit

    transport.UnloadTroop(CIVILIAN_COUNTRY, 0);
    EXPECT_EQ(transport.carried[0], 0);
    EXPECT_EQ(transport.carried[1], 1);
    EXPECT_TRUE(transport.HasFlag(TF_CARRYING));
    transport.UnloadTroop(CIVILIAN_COUNTRY, 0);   // no civilian left: the own troop stays
    EXPECT_EQ(transport.carried[1], 1);
}

TEST_F(TroopCargoTest, NestingLimitCountsTheWholeTreeOfBothSides)
{
    // Carrier 100 holds six troops (101..106) that hold four each: 30 below it.
    TroopRecord& carrier = Troop(100);
    // Slots are handed out in order: 101 holds 110 to 113, 102 holds 114 to 117, and so on up to
    // 133.
    int next = 110;
    for (int i = 0; i < 6; ++i) {
        carrier.SetCarriedTroop(i, 101 + i);
        for (int j = 0; j < 4; ++j)
            Troop(101 + i).SetCarriedTroop(j, next++);
    }
    ASSERT_EQ(carrier.CountNestedCargo(0), 30);
    struct Case {
        // The passenger counts along with its cargo: 30 + 1 + 4 = 35 still fits, 30 + 1 + 5 = 36
        // does not.
        int passengerCargo;
        bool fits;
    } cases[] = {{0, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        TroopRecord& passenger = Troop(200);
        for (int i = 0; i < CARRIED_ENTRIES; ++i)
            passenger.ClearCarriedTroop(i);
        for (int i = 0; i < c.passengerCargo; ++i)
            passenger.SetCarriedTroop(i, 201 + i);
        EXPECT_EQ(carrier.FitsNestingLimit(0, 200, 0), c.fits) << c.passengerCargo;
    }
    // Slot 112 hangs below 101 and is already part of the 30, so moving it within the tree adds
    // nothing to the total.
    EXPECT_TRUE(carrier.FitsNestingLimit(0, 112, 0));   // already below the carrier
    EXPECT_TRUE(carrier.CarriesTroop(0, 112, false));
    // With the last argument true only the carrier's own entries are searched, and 112 lies two
    // levels down.
    EXPECT_FALSE(carrier.CarriesTroop(0, 112, true));
}

TEST_F(TroopCargoTest, CarriedEntriesThatFormALoopEndTheWalks)
{
    // Damaged data: 300 carries 301, which carries 300 again.
    Troop(300).SetCarriedTroop(0, 301);
    Troop(301).SetCarriedTroop(0, 300);
    // The walk gives up once the count has passed the limit, which ends it on a loop and also
    // makes the group refuse passengers.
    EXPECT_GT(Troop(300).CountNestedCargo(0), MAX_NESTED_CARGO);
    EXPECT_FALSE(Troop(300).FitsNestingLimit(0, 5, 0));
    EXPECT_FALSE(Troop(300).CarriesTroop(0, 302, false));
    // Nothing is compared here; the check is that the call returns at all.
    Troop(300).MoveCarriedTroops(0);
    std::vector<int32_t> targets;
    Troop(300).CollectLoadTargets(targets, 0, 5, 0, 300);
    EXPECT_TRUE(targets.empty());
    // So far the loop exists only downward. These fields close it upward too: carrier slot 302
    // means slot 301 and carrier slot 301 means slot 300, so a climb to the outermost carrier
    // would go round without end.
    Troop(300).flags |= TF_BOARDED;
    Troop(300).carrierCountry = 1;
    Troop(300).carrierSlot = 302;
    Troop(301).flags |= TF_BOARDED;
    Troop(301).carrierCountry = 1;
    Troop(301).carrierSlot = 301;
    EXPECT_FALSE(CanBoardAtLocation(0, 300, 0, FX_INFANTRY.slot, -1, -1, false));
}

TEST_F(TroopCargoTest, LoadingTestsAtTheCarriersHex)
{
    // A carrier plane boards the carrier anywhere; infantry boards a transport only where it may stay.
    EXPECT_TRUE(Troop(FX_CARRIER).CanLoadTroop(0, FX_FIGHTER.slot, 0, FX_CARRIER.slot, -1, -1, false));
    EXPECT_FALSE(Troop(FX_TRANSPORT).CanLoadTroop(0, FX_INFANTRY.slot, 0, FX_TRANSPORT.slot, -1, -1, false));
    EXPECT_FALSE(Troop(FX_TRANSPORT).CanLoadTroop(0, FX_INFANTRY.slot, 0, FX_TRANSPORT.slot, -1, -1, true));

    // The refusals above need the transport outside the port, so it is moved in only now.
    TroopRecord& transport = TransportInPort();
    EXPECT_TRUE(transport.CanLoadTroop(0, FX_INFANTRY.slot, 0, FX_TRANSPORT.slot, -1, -1, false));
    EXPECT_TRUE(transport.CanLoadTroop(0, FX_INFANTRY.slot, 0, FX_TRANSPORT.slot, -1, -1, true));
    // The hex is named here instead of being left at -1, -1. TransportInPort has emptied (12,6),
    // and the same request that passes in the port fails there.
    EXPECT_FALSE(transport.CanLoadTroop(0, FX_INFANTRY.slot, 0, FX_TRANSPORT.slot, 12, 6, true));
    EXPECT_FALSE(transport.CanLoadTroop(0, FX_INFANTRY.slot, CIVILIAN_COUNTRY, FX_TRANSPORT.slot, -1, -1, false));

    struct Case {
        const char* what;
        // One above the country number, as in the building record: 1 is country 0 itself.
        int portOwner;
        int rule27;
        int transportStrength;
        uint16_t transportFlags;
        bool loads;
    } cases[] = {
        {"own port", 1, 0, 50, 0, true},
        {"an enemy's port", 2, 0, 50, 0, false},
        {"an ally's port", 3, 0, 50, 0, true},
        {"weak carrier without rule 27", 1, 0, 10, 0, true},
        {"weak carrier under rule 27", 1, 1, 10, 0, false},
        {"carrier in production", 1, 0, 50, TF_IN_PRODUCTION, false},
    };
    for (const Case& c : cases) {
        game.map.buildings[FB_PORT].owner = static_cast<uint8_t>(c.portOwner);
        fixture.SetRule(RO_CARGO_STRENGTH_LIMIT, c.rule27);
        // The first member holds the transport's strength. A value of 10 loads while the rule is
        // off and is refused once it is on.
        transport.members[0] = static_cast<uint8_t>(c.transportStrength);
        // Assigned rather than added, so flags left by an earlier row or by the fixture do not
        // reach this one.
        transport.flags = c.transportFlags;
        EXPECT_EQ(transport.CanLoadTroop(0, FX_INFANTRY.slot, 0, FX_TRANSPORT.slot, -1, -1, false), c.loads) << c.what;
    }
}

TEST_F(TroopCargoTest, AMoveInsideOneCarrierGroupNeedsNoBase)
{
    // The transport at sea, where infantry may not board, already carries the infantry.
    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, FX_INFANTRY.slot));
    EXPECT_TRUE(CanBoardAtLocation(0, FX_TRANSPORT.slot, 0, FX_INFANTRY.slot, -1, -1, false));
    Infantry(40, 4);
    // Same weapon and same carrier as the infantry above, but this troop is outside the group and
    // must meet the terrain rule.
    EXPECT_FALSE(CanBoardAtLocation(0, FX_TRANSPORT.slot, 0, 40, -1, -1, false));
    // This test judges the place, not the hangars: the transport has no hangar for a fighter, yet
    // the answer is true. A caller needs the hangar test as well.
    EXPECT_TRUE(CanBoardAtLocation(0, FX_TRANSPORT.slot, 0, FX_FIGHTER.slot, -1, -1, false));
}

TEST_F(TroopCargoTest, NestedLoadingFindsACarrierInsideTheGroup)
{
    // A copy, so the changes below leave the transport's own weapon record as it was.
    WeaponRecord craft = fixture.Weapon(FW_TRANSPORT);
    craft.id = craft.catalogueNumber = LANDING_CRAFT;
    craft.layer = AL_GROUND;
    craft.boardingClass = BOARD_HEAVY_VEHICLE;
    // The copied hangars are all cleared first; a leftover one would give the craft room that the
    // expectations do not count on.
    for (int hangar = 0; hangar < 8; ++hangar)
        craft.hangarMask[hangar] = craft.hangarCapacity[hangar] = 0;
    craft.hangarMask[0] = BOARD_INFANTRY;
    craft.hangarCapacity[0] = 4;
    // The weapon must be added before a troop of that type is placed.
    fixture.AddWeapon(craft);

    TroopRecord& transport = TransportInPort();
    Infantry(40, 4, 11, 6);
    Infantry(41, 4, 11, 6);
    fixture.PlaceTroop(0, 42, LANDING_CRAFT, 11, 6);
    Infantry(43, 4, 10, 6);
    // The two infantry troops fill both infantry hangars and the craft goes in as a heavy vehicle.
    // The only room left for slot 43 is then inside the craft.
    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, 40));
    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, 41));
    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, 42));

    EXPECT_FALSE(transport.CanLoadTroopAnyHangar(0, 43, 0, FX_TRANSPORT.slot));
    EXPECT_TRUE(transport.CanLoadTroopAnyHangar(0, 40, 0, FX_TRANSPORT.slot));   // already on board
    EXPECT_TRUE(transport.CanLoadTroopNested(0, 43, 0, FX_TRANSPORT.slot, -1, -1));
    // With the transport named in the last pair, the craft inside it no longer counts as a place
    // to go.
    EXPECT_FALSE(transport.CanLoadTroopNested(0, 43, 0, FX_TRANSPORT.slot, 0, FX_TRANSPORT.slot));
    std::vector<int32_t> targets;
    transport.CollectLoadTargets(targets, 0, 43, 0, FX_TRANSPORT.slot);
    // A target packs the slot into the upper 16 bits and the country into the lower: slot 42 of
    // country 0 is 42 * 65536 = 2752512.
    EXPECT_EQ(targets, std::vector<int32_t>{42 << 16 | 0});

    // This frees an infantry hangar, so the transport becomes a target itself and is listed before
    // the craft it carries.
    transport.UnloadTroop(0, 41);
    targets.clear();
    transport.CollectLoadTargets(targets, 0, 43, 0, FX_TRANSPORT.slot);
    EXPECT_EQ(targets, (std::vector<int32_t>{FX_TRANSPORT.slot << 16 | 0, 42 << 16 | 0}));
    targets.clear();
    transport.CollectLoadTargets(targets, 0, FX_TRANSPORT.slot, 0, FX_TRANSPORT.slot);   // never into itself
    EXPECT_TRUE(targets.empty());

    // Moving the transport moves everything on board, all levels down.
    transport.col = 12;
    transport.MoveCarriedTroops(0);
    EXPECT_EQ(Troop(42).col, 12);
    EXPECT_EQ(Troop(40).col, 12);
    // The result is the slot plus one, and 0 when nothing matches. The craft shares the
    // transport's weapon type through the copy, so the answer 43 also shows that the search covers
    // the cargo and not the carrier itself.
    EXPECT_EQ(transport.FindCarriedByWeaponType(0, craft.weaponType), 42 + 1);
    EXPECT_EQ(transport.FindCarriedByWeaponType(0, fixture.Weapon(FW_INFANTRY).weaponType), 40 + 1);
    EXPECT_EQ(transport.FindCarriedByWeaponType(0, WT_HEADQUARTERS), 0);
}

TEST_F(TroopCargoTest, StayingInABuildingUnderRuleSix)
{
    // The hex passed to CanStayAt is what gets judged, not the troop's position: the VTOL stays at
    // (3,3) while other hexes are tried for it.
    TroopRecord& fighter = fixture.PlaceTroop(0, 40, FW_FIGHTER, 5, 5);      // the airport
    TroopRecord& helicopter = fixture.PlaceTroop(0, 41, FW_HELICOPTER, 3, 3);   // the city
    TroopRecord& vtol = fixture.PlaceTroop(0, 42, FW_VTOL, 3, 3);
    EXPECT_TRUE(fighter.CanStayAt(5, 5, 0));
    EXPECT_FALSE(fighter.CanStayAt(5, 5, 1));   // an enemy's airport
    EXPECT_TRUE(helicopter.CanStayAt(3, 3, 0));
    EXPECT_FALSE(vtol.CanStayAt(3, 3, 0));      // no VTOL landing in the city
    EXPECT_TRUE(vtol.CanStayAt(1, 9, 0));       // the camp
    EXPECT_TRUE(vtol.CanStayAt(0, 5, 0));       // the road

    // Set midway on purpose: the same fighter at the same airport passed above and is refused now
    // until it carries the housed flag.
    fixture.SetRule(RO_HOUSING, 1);
    EXPECT_FALSE(fighter.CanStayAt(5, 5, 0));   // a fixed-wing aircraft must be housed
    fighter.flags |= TF_HOUSED;
    EXPECT_TRUE(fighter.CanStayAt(5, 5, 0));
    EXPECT_TRUE(helicopter.CanStayAt(3, 3, 0)); // the city admits helicopters
    EXPECT_TRUE(Troop(FX_TANK).CanStayAt(3, 3, 0));
}
