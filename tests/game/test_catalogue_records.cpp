// Operations on the catalogue, country and building records, and the game helpers built on them.
#include "building.h"
#include "country.h"
#include "file.h"
#include "mail_match.h"
#include "map_cell.h"
#include "memory_file.h"
#include "test_catalogue_fixture.h"

namespace {

// Checks small record types and game helpers by filling records in memory and comparing results
// with figures worked out by hand. The inherited fixture supplies the shared game object and a
// working directory; the two helpers here append records to that game's catalogue and enter them
// in its index. Slots, buildings and troops hold only ids or numbers, so the methods under test
// reach the armament, terrain or weapon through the same game object, and a test must put it there
// first. Some tests also write files and load or read them back, while the play-order test at the
// end needs no fixture at all.
class RecordTest : public CatalogueTest {
protected:
    // Only the hit rate for hitClass is set; the others stay 0 through value initialisation, so a
    // test knows exactly which targets the armament can hit. The returned id is the vector size
    // after the append, so the first armament gets 1 and 0 stays free for an empty slot. The index
    // entry must be written too, because it links the id to the one-based place in the vector.
    int AddArmament(int type, int hitClass, int hitRate, int bombing = 0, int range = 1)
    {
        ArmamentRecord armament{};
        armament.type = static_cast<uint8_t>(type);
        armament.hitRate[hitClass] = static_cast<uint8_t>(hitRate);
        armament.bombingPower = static_cast<uint8_t>(bombing);
        armament.range = static_cast<uint8_t>(range);
        armament.firePower = 1;
        game.catalogue.armaments[CR_BUILTIN].push_back(armament);
        int id = static_cast<int>(game.catalogue.armaments[CR_BUILTIN].size());
        game.catalogue.armamentIndex[static_cast<size_t>(id)] = static_cast<uint16_t>(id);
        return id;
    }
    // The id picks the catalogue part: 100 goes to the built-in list, 6000 to the carried one,
    // 12000 to the user one. The index stores the one-based place within that list, not the id.
    // The returned reference points into the vector, so another AddWeapon for the same part can
    // invalidate it; finish filling one weapon before adding the next.
    WeaponRecord& AddWeapon(int id, int type = 19)
    {
        WeaponRecord weapon{};
        weapon.id = static_cast<uint16_t>(id);
        weapon.weaponType = static_cast<uint8_t>(type);
        std::vector<WeaponRecord>& vector = game.catalogue.weapons[id >= 10000 ? CR_USER : id >= 5000 ? CR_CARRIED : CR_BUILTIN];
        vector.push_back(weapon);
        game.catalogue.weaponIndex[static_cast<size_t>(id)] = static_cast<uint16_t>(vector.size());
        return vector.back();
    }
};

} // namespace

// Each row gives the inputs on the left and the five expected classes on the right. The three rows
// of type 34 differ in layer and movement: on layer 3 both target classes are 6, but on layers 1
// and 2 the icon class becomes 7 and 8 while the plain class stays 1 and 2. The hard-armour flag
// is what makes layer 3 give class 3 in the type 19 row, where the unflagged layer 3 rows give 6.
TEST_F(RecordTest, ClassesOfAWeapon)
{
    struct Case {
        int layer, moveType, type, flags;
        int targetClass, iconClass, domain, moveClass, group;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, BC_FIXED_WING, 0, 1},
        {2, 2, 4, 0, 2, 2, BC_VTOL, 0, 3},
        {2, 2, 13, 0, 2, 2, BC_HELICOPTER, 0, 3},
        {1, 1, 18, 0, 1, 1, BC_HELICOPTER, 0, 5},
        {3, 4, 19, WCF_HARD_ARMOUR, 3, 3, BC_GROUND, 1, 3},
        {3, 14, 37, 0, 6, 6, BC_GROUND, 3, 3},
        {3, 9, 34, 0, 6, 6, BC_GROUND, 2, 6},
        {1, 1, 34, 0, 1, 7, BC_FIXED_WING, 0, 6},
        {2, 2, 34, 0, 2, 8, BC_FIXED_WING, 0, 6},
        {4, 17, 44, 0, 4, 4, BC_NAVAL, 4, 4},
        {5, 21, 54, 0, 5, 5, BC_NAVAL, 4, 4},
        {4, 22, 51, 0, 4, 4, BC_HOVERCRAFT, 5, 6},
        {3, 23, 51, 0, 6, 6, BC_HOVERCRAFT, 5, 6},
    };
    for (const Case& c : cases) {
        // The trace names the failing row, since the five checks below read the same for each one.
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " type " << c.type);
        WeaponRecord weapon{};
        weapon.layer = static_cast<uint8_t>(c.layer);
        weapon.moveType = static_cast<uint8_t>(c.moveType);
        weapon.weaponType = static_cast<uint8_t>(c.type);
        weapon.capabilityFlags = static_cast<uint16_t>(c.flags);
        EXPECT_EQ(weapon.GetTargetClass(), c.targetClass);
        EXPECT_EQ(weapon.GetTargetClassForIcon(), c.iconClass);
        EXPECT_EQ(GetWeaponDomainClass(weapon), c.domain);
        EXPECT_EQ(GetMoveTypeClass(weapon), c.moveClass);
        EXPECT_EQ(weapon.GetTypeGroup(), c.group);
    }
}

// Ties do not simply go to the first or the last index: equal ranges on layers 0 and 1 give 1,
// while equal ranges on 3 and 5 give 3. With no intercept range at all the result is 0, so that
// value alone does not show that a weapon can intercept.
TEST_F(RecordTest, SearchAndInterceptLayers)
{
    WeaponRecord weapon{};
    const uint8_t tie[6] = {4, 4, 1, 0, 0, 0};
    memcpy(weapon.search, tie, 6);
    EXPECT_EQ(weapon.GetBestSearchLayer(), 1);
    EXPECT_EQ(weapon.GetMaxSearchRange(), 4);
    weapon.search[3] = 9;
    weapon.search[5] = 9;
    EXPECT_EQ(weapon.GetBestSearchLayer(), 3);
    EXPECT_EQ(weapon.GetBestInterceptLayer(), 0);
    weapon.intercept[4] = 2;
    EXPECT_EQ(weapon.GetBestInterceptLayer(), 4);
}

// Covers how a pack's slot is chosen for weapon type 11 compared with another type. The slot needs
// both an armament and ammunition in the pack, and the best target layer then follows from the
// chosen slot.
TEST_F(RecordTest, TankerChoosesItsSupplySlot)
{
    int gun = AddArmament(AT_GUN, TC_LOW, 30);
    int supply = AddArmament(AT_SUPPLY, TC_GROUND_SOFT, 0);
    WeaponRecord& tanker = AddWeapon(100, 11);
    tanker.slots[0].armamentId = static_cast<uint16_t>(gun);
    tanker.slots[1].armamentId = static_cast<uint16_t>(supply);
    // Both packs carry both slots, so a difference between packs cannot decide the first check;
    // the supply armament in slot 1 wins over the gun in slot 0 because of the weapon type.
    for (int pack : {0, 1}) {
        tanker.packs[pack].ammunition[0] = 4;
        tanker.packs[pack].ammunition[1] = 2;
    }
    EXPECT_TRUE(tanker.HasSeveralPacks());
    EXPECT_EQ(tanker.ChooseSlotForPack(0), 1);
    // Pack 3 has no ammunition, so no slot qualifies and the answer is -1. The target layer for
    // the same pack is then 6, one past the layers 0 to 5.
    EXPECT_EQ(tanker.ChooseSlotForPack(3), -1);
    EXPECT_EQ(tanker.GetBestTargetLayer(3), 6);
    // Another type keeps the first valid slot.
    tanker.weaponType = 19;
    EXPECT_EQ(tanker.ChooseSlotForPack(0), 0);
    // Slot 0 is the gun, whose only hit rate is against low targets, hence layer 2.
    EXPECT_EQ(tanker.GetBestTargetLayer(0), 2);
    // A slot that another usable pack lacks wins at once.
    tanker.packs[1].ammunition[1] = 0;
    // Pack 1 still has 4 rounds for slot 0 and so remains usable, but only pack 0 now carries slot
    // 1.
    tanker.weaponType = 11;
    EXPECT_EQ(tanker.ChooseSlotForPack(0), 1);
}

// Attack ability is judged per pack: a slot counts only if that pack has ammunition for it,
// whatever the armament itself could hit. The bombing, missile and hit-rate queries are asked of
// the weapon or one slot.
TEST_F(RecordTest, AttackAndInterception)
{
    int antiAir = AddArmament(AT_ANTI_AIR, TC_BALLISTIC_MISSILE, 50);
    int cannon = AddArmament(AT_GUN, TC_GROUND_SOFT, 40, 5, 3);
    int missile = AddArmament(AT_CRUISE_MISSILE, TC_SEA, 70, 9, 8);
    WeaponRecord& weapon = AddWeapon(200);
    weapon.slots[0].armamentId = static_cast<uint16_t>(antiAir);
    weapon.slots[1].armamentId = static_cast<uint16_t>(cannon);
    weapon.slots[2].armamentId = static_cast<uint16_t>(missile);
    // Pack 0 gets the cannon and the missile, pack 2 only the anti-air armament, and pack 1
    // nothing, so each layer check below has one clear cause.
    weapon.packs[0].ammunition[1] = 1;
    weapon.packs[0].ammunition[2] = 1;
    weapon.packs[2].ammunition[0] = 1;
    EXPECT_TRUE(weapon.CanPackAttackLayer(0, AL_GROUND));   // soft ground counts for layer 3
    EXPECT_FALSE(weapon.CanPackAttackLayer(0, AL_HIGH));
    EXPECT_TRUE(weapon.CanPackAttackLayer(2, AL_HIGH));     // ballistic missiles count for layer 1
    EXPECT_FALSE(weapon.CanPackAttackLayer(1, AL_GROUND));
    // An anti-air armament with ammunition is not enough; the weapon also needs an intercept range
    // on some layer, which is still 0 here.
    EXPECT_FALSE(weapon.CanIntercept());
    weapon.intercept[AL_HIGH] = 3;
    EXPECT_TRUE(weapon.CanIntercept());
    EXPECT_TRUE(weapon.HasBombingWeapon());
    EXPECT_EQ(weapon.GetMaxBombingRange(0), 3);             // the missile's range does not count
    EXPECT_TRUE(weapon.IsSlotMissile(2));
    EXPECT_EQ(weapon.GetSlotHitRate(1, TC_GROUND_SOFT), 40);
    // Class 9 lies past the nine hit rates 0 to 8 and gives 0. The next check asks for the range
    // of slot 4, which has no armament, and that is 0 as well.
    EXPECT_EQ(weapon.GetSlotHitRate(1, 9), 0);
    EXPECT_EQ(weapon.GetSlotRange(4), 0);
    EXPECT_FALSE(weapon.HasSupplyArmament());
    EXPECT_FALSE(weapon.HasMissileLauncher());
    // Carrying a cruise missile does not make a launcher. The armament must name a missile weapon,
    // and the change is seen at once because the slot holds an id that is looked up again on each
    // call.
    game.GetArmament(missile)->missileWeaponId = 4001;
    EXPECT_TRUE(weapon.HasMissileLauncher());
}

// The methods with a form argument or suffix combine a weapon with the one it can change into,
// while the plain ones look at the weapon alone. Weapon 300 has no armament or ammunition of its
// own, so what the combined methods report there must come from weapon 301.
TEST_F(RecordTest, TransformationForm)
{
    int gun = AddArmament(AT_GUN, TC_LOW, 30);
    // The form is filled completely before weapon 300 is added: both live in the built-in vector,
    // and the second append may move the first record.
    WeaponRecord& form = AddWeapon(301, 24);
    form.packs[0].normalMove = 6;
    form.packs[1].ammunition[3] = 8;
    form.slots[3].armamentId = static_cast<uint16_t>(gun);
    WeaponRecord& towed = AddWeapon(300, 25);
    // The field holds the form's id plus one: 302 leads to weapon 301. This leaves 0 free to mean
    // that there is no form.
    towed.transformForm = 302;
    towed.packs[0].normalMove = 2;
    // The record is fetched again through the game once both appends are done, so the pointer
    // stays valid for the checks that follow.
    const WeaponRecord* gunCarrier = game.GetWeapon(300);
    EXPECT_EQ(gunCarrier->GetTransformForm(), game.GetWeapon(301));
    EXPECT_EQ(gunCarrier->GetWeaponTypeWithForm(true), 57);
    EXPECT_EQ(gunCarrier->GetWeaponTypeWithForm(false), 25);
    // The form's first pack moves 6 against 2 for the weapon itself, so the form is faster and the
    // opposite question must answer false.
    EXPECT_TRUE(HasFasterTransformForm(*gunCarrier));
    EXPECT_FALSE(gunCarrier->IsAtLeastAsFastAsForm());
    EXPECT_EQ(gunCarrier->GetPackAmmunitionWithForm(1, 3), 8);
    EXPECT_TRUE(gunCarrier->HasArmamentOrForm(3));
    EXPECT_FALSE(gunCarrier->HasArmament(3));
    EXPECT_EQ(gunCarrier->GetSlotHitRateWithForm(3, TC_LOW), 30);
    EXPECT_EQ(gunCarrier->GetSlotArmamentTypeWithForm(3), AT_GUN);
    EXPECT_EQ(gunCarrier->GetSlotArmamentTypeWithForm(4), AT_NONE);
    // A form that is not loaded counts as none.
    game.GetWeapon(300)->transformForm = 4000;
    EXPECT_EQ(game.GetWeapon(300)->GetTransformForm(), nullptr);
    EXPECT_EQ(game.GetWeapon(300)->GetWeaponTypeWithForm(true), 25);
}

// The weapon's id and the stored file number together decide the name. A low number gives a plain
// name padded to four digits for any of the ids tried, while a number such as 20001 depends on
// whether the weapon is carried or a user one.
TEST_F(RecordTest, FileNamesOfAWeapon)
{
    WeaponRecord weapon{};
    std::string path;
    struct Case {
        int id, picture;
        // For carried weapon 6000 with picture 20001 the name is built from the weapon id, giving
        // g06000, not from the picture number. User weapon 12000 with the same picture uses the
        // picture number itself.
        const char* name;
    } pictures[] = {{5, 12, "unit\\0012.bmp"}, {5, 1200, "unit\\1200.bmp"}, {6000, 20001, "unit\\g06000.bmp"},
                    {6000, 999, "unit\\0999.bmp"}, {12000, 20001, "unit\\20001.bmp"}};
    for (const Case& c : pictures) {
        weapon.id = static_cast<uint16_t>(c.id);
        weapon.pictureId = static_cast<uint16_t>(c.picture);
        weapon.GetPictureFileName(path);
        EXPECT_EQ(path, dir.Path() + c.name);
    }
    // For icons a number of 20005 yields a file and 19999 yields an empty path, which also clears
    // what path held before. The 24-pixel mini icon was never set, so its 0 gives an empty path
    // too. The last argument chooses the prefix, emi or gmi.
    weapon.miniIcon16 = 20005;
    weapon.typeIcon48 = 19999;
    weapon.GetMiniIconFileName(path, 16, true);
    EXPECT_EQ(path, dir.Path() + "unit\\emi20005_16.bmp");
    weapon.GetMiniIconFileName(path, 16, false);
    EXPECT_EQ(path, dir.Path() + "unit\\gmi20005_16.bmp");
    weapon.GetMiniIconFileName(path, 24, true);
    EXPECT_EQ(path, "");
    weapon.GetTypeIconFileName(path, 48, true);
    EXPECT_EQ(path, "");
    weapon.descriptionId = 42;
    weapon.GetDescriptionFileName(path, false);
    EXPECT_EQ(path, dir.Path() + "unit\\0042.txt");
    weapon.descriptionId = 20010;
    weapon.GetDescriptionFileName(path, false);
    EXPECT_EQ(path, dir.Path() + "unit\\gdc20010.txt");

    // A carried weapon reads the carried name that the map and save readers write, a user weapon
    // its user name: each finds only its own file.
    std::string text = "old";
    // Neither description file exists yet, so loading must replace the earlier text with an empty
    // one instead of leaving it in place.
    weapon.id = 6000;
    weapon.LoadDescription(text);
    EXPECT_EQ(text, "");
    // Both files carry the number 20010 but different texts, so opening the wrong one would show
    // in the result. The expected text keeps its line break as carriage return and line feed.
    WriteFile("unit\\edc20010.txt", "利用者の説明");
    WriteFile("unit\\gdc20010.txt", "説明\r\n二行目");
    weapon.LoadDescription(text);
    EXPECT_EQ(text, "説明\r\n二行目");
    weapon.id = 12000;
    weapon.LoadDescription(text);
    EXPECT_EQ(text, "利用者の説明");
}

// Two records count as the same weapon when their game data agree, even if their numbers,
// availability, armament ids, picture, description and reserved bytes differ. That lets a weapon
// be recognised under another id.
TEST_F(RecordTest, SameWeaponDataIgnoresIdsAndFiles)
{
    WeaponRecord a{};
    strcpy(a.name, "戦車");
    a.price = 100;
    strcpy(a.slots[2].name, "砲");
    a.packs[3].fuel = 9;
    WeaponRecord b = a;
    b.catalogueNumber = 7;
    b.id = 6000;
    b.available = 0;
    b.slots[2].armamentId = 33;
    b.pictureId = 20001;
    b.descriptionId = 4;
    b.reserved87[1] = 5;
    EXPECT_TRUE(a.IsSameAs(b));
    // Each change is applied to a fresh copy of b, which already differs from a in the ignored
    // fields. A false result therefore comes from that one change. The lambdas capture nothing,
    // which is what allows them to be stored as plain function pointers.
    struct Change {
        const char* title;
        void (*apply)(WeaponRecord&);
    } changes[] = {
        {"price", [](WeaponRecord& w) { w.price = 101; }},
        {"name", [](WeaponRecord& w) { w.name[0] = 'x'; }},
        {"ECM rank", [](WeaponRecord& w) { w.ecmRank = 1; }},
        {"slot sub-name", [](WeaponRecord& w) { w.slots[2].subName[0] = 'x'; }},
        {"fuel", [](WeaponRecord& w) { w.packs[3].fuel = 8; }},
        {"form", [](WeaponRecord& w) { w.transformForm = 3; }},
        {"evasion", [](WeaponRecord& w) { w.avoidance[6] = 1; }},
    };
    for (const Change& change : changes) {
        WeaponRecord c = b;
        change.apply(c);
        EXPECT_FALSE(a.IsSameAs(c)) << change.title;
    }
}

// The number of usable slots is the terrain's housing capacity, at most six, and it is looked up
// through terrainId on each call. Moving the building to another terrain therefore changes what
// fits without touching the garrison.
TEST_F(RecordTest, BuildingGarrisonFollowsItsTerrain)
{
    TerrainRecord city{};
    city.housingCapacity = 2;
    city.durability = 50;
    TerrainRecord fort{};
    fort.housingCapacity = 9;   // more than the six slots
    game.catalogue.terrains = {city, fort};
    BuildingRecord building{};
    building.durability = 50;
    EXPECT_FALSE(building.IsBelowDurability());
    // The limit is the terrain's durability of 50: equal is not below, 49 is.
    building.durability = 49;
    EXPECT_TRUE(building.IsBelowDurability());
    EXPECT_TRUE(building.AddToGarrison(3, 17));
    EXPECT_TRUE(building.AddToGarrison(4, 1));
    EXPECT_FALSE(building.HasFreeGarrisonSlot());
    EXPECT_FALSE(building.AddToGarrison(5, 2));
    EXPECT_EQ(building.CountGarrison(), 2);
    // Countries are stored plus one, so country 4 is saved as 4 only for index 3; a stored 0 marks
    // a free slot. The troop slot number 17 is stored as it is.
    EXPECT_EQ(building.garrison[0].country, 4);
    EXPECT_EQ(building.garrison[0].slot, 17);
    building.RemoveFromGarrison(3, 17);
    // This troop is not in the garrison, so the call must change nothing and the count drops by
    // one only.
    building.RemoveFromGarrison(6, 0);
    EXPECT_EQ(building.CountGarrison(), 1);
    EXPECT_TRUE(building.AddToGarrison(5, 2));
    // The new troop takes the first gap, the slot freed by country 3, instead of going after the
    // last entry.
    EXPECT_EQ(building.garrison[0].country, 6);
    building.terrainId = 1;
    // Two slots are already filled, so four of these six calls succeed and the last two are
    // refused. The capacity of 9 must not let them write past the array.
    for (int i = 0; i < 6; ++i)
        building.AddToGarrison(0, i);
    EXPECT_EQ(building.CountGarrison(), 6);
    EXPECT_FALSE(building.HasFreeGarrisonSlot());
    building.terrainId = 7;   // no such terrain: no usable slots
    // A slot is really emptied first, so the refusal below comes from the missing terrain and not
    // from a full garrison.
    building.garrison[0] = {};
    EXPECT_FALSE(building.HasFreeGarrisonSlot());
    EXPECT_FALSE(building.IsBelowDurability());
    EXPECT_TRUE(building.IsIntact());
    building.destroyed = 1;
    EXPECT_FALSE(building.IsIntact());
}

// Ids from 4000 up pass through unchanged and a few lower ones are translated, while the rest give
// 0. One fixed offset would not do: 738 becomes 4754, a step of 4016, but 745 and 746 move by
// 4019. The ids 737 and 800 lie outside the translated group.
TEST_F(RecordTest, LaunchWeaponIdsOfOlderDataSets)
{
    const int cases[][2] = {{0, 0},       {745, 4764}, {738, 4754}, {746, 4765}, {800, 0},
                            {3999, 0},    {4000, 4000}, {9000, 9000}, {737, 0}};
    for (const auto& c : cases) {
        BuildingRecord building{};
        building.missileWeaponId = static_cast<uint16_t>(c[0]);
        EXPECT_EQ(building.GetLaunchWeaponId(), c[1]) << c[0];
    }
}

// A full troop costs unit size times price times the market rate in per cent: 10 × 500 × 100% =
// 5000. The cost then scales with members over full members, so 5 of 10 gives 2500. The remaining
// rows pin the limits at both ends.
TEST_F(RecordTest, ProductionCostAndCompositionQuota)
{
    WeaponRecord weapon{};
    CountryRecord country{};
    struct Case {
        int unitSize, rate, price, members, full, cost;
    } cases[] = {
        {10, 100, 500, 10, 10, 5000},
        {10, 100, 500, 5, 10, 2500},
        {10, 100, 500, 20, 10, 5000},     // never more than a full troop
        {10, 100, 500, 1, 0, 5000},       // full members 0 count as 1
        {10, 0, 500, 10, 10, 1},          // a unit cost of 0 counts as 1
        {1, 70, 1, 1, 10, 1},             // never below 1
        {255, 200, 2000000000, 10, 10, 2147483647},   // 64-bit arithmetic, capped
    };
    for (const Case& c : cases) {
        weapon.unitSize = static_cast<uint8_t>(c.unitSize);
        weapon.price = c.price;
        country.marketRate = static_cast<uint8_t>(c.rate);
        EXPECT_EQ(ComputeProductionCost(weapon, country, c.members, c.full), c.cost) << c.members << "/" << c.full;
    }
    // Each share is a percentage of the troop limit, rounded up. The ground quota is exactly 15,
    // and 17% of 30 is 5.1 and becomes 6, so the three quotas add up to 31, one more than the
    // limit. Class 6 is no valid class and gives 0.
    country.troopLimit = 30;
    country.compositionShares[0] = 33;
    country.compositionShares[1] = 50;
    country.compositionShares[2] = 17;
    EXPECT_EQ(country.GetCompositionQuota(BC_HELICOPTER), 10);   // 9.9 rounds up
    EXPECT_EQ(country.GetCompositionQuota(BC_GROUND), 15);
    EXPECT_EQ(country.GetCompositionQuota(BC_HOVERCRAFT), 6);
    EXPECT_EQ(country.GetCompositionQuota(6), 0);
}

TEST_F(RecordTest, WeaponTypesListedBySimpleMode)
{
    EXPECT_TRUE(IsWeaponTypeListed(2));
    EXPECT_FALSE(IsWeaponTypeListed(0));
    EXPECT_FALSE(IsWeaponTypeListed(56));
    // Simple mode swaps one set of listed types for another: 2 disappears and 1 appears, while 0
    // stays unlisted.
    game.program.simpleMode = 1;
    EXPECT_FALSE(IsWeaponTypeListed(2));
    EXPECT_FALSE(IsWeaponTypeListed(0));
    EXPECT_TRUE(IsWeaponTypeListed(1));
    // The literal spells the eight bytes 1, 0, 3, 0, 0, 0, 7, 0, of which three are not zero.
    EXPECT_EQ(CountNonZeroBytes8(reinterpret_cast<const uint8_t*>("\1\0\3\0\0\0\7\0")), 3);
}

// The stored form is 80 bytes: a leading 32-bit 100, eight role bytes, eight 32-bit password
// checks, then three checksums of three 32-bit values each. The test checks single offsets first,
// then a full round trip, then a file that ends too early.
TEST_F(RecordTest, MailMatchStateStoredForm)
{
    MailMatchStateRecord state{};
    state.roles[0] = MR_MOVES_FIRST;
    state.roles[7] = MR_WAITING;
    state.passwordChecks[3] = -12345;
    state.weaponChecksum = {1, 2, 3};
    state.landChecksum = {4, 5, 6};
    state.armamentChecksum = {7, 8, 9};
    {
        // The inner block destroys the file object before the file is read back.
        qfCFile file(dir.File("state.bin").c_str(), FM_CREATE);
        state.Write(file);
    }
    std::string bytes = ReadFile("state.bin");
    ASSERT_EQ(bytes.size(), 80u);
    EXPECT_EQ(Dword(bytes.data(), 0), 100u);
    EXPECT_EQ(Byte(bytes.data(), 4), 2u);
    // Offset 24 is the 4-byte head, 8 roles and three earlier checks of 4 bytes. The value is
    // negative so that its sign must survive the unsigned storage.
    EXPECT_EQ(Dword(bytes.data(), 4 + 8 + 12), static_cast<uint32_t>(-12345));
    EXPECT_EQ(Dword(bytes.data(), 4 + 40), 1u);
    // The last value starts at 76 and ends at byte 80, so nothing follows the armament checksum.
    EXPECT_EQ(Dword(bytes.data(), 4 + 72), 9u);

    MailMatchStateRecord read{};
    VRHCMemoryFile image(bytes.data(), static_cast<uint32_t>(bytes.size()));
    read.Read(image);
    EXPECT_EQ(memcmp(&read, &state, sizeof state), 0);

    MailMatchStateRecord untouched{};
    untouched.roles[1] = 1;
    // The first 60 bytes contain the roles in full, and role 1 is 0 there. That it still reads 1
    // after the error shows that a failed read leaves the record as it was, with no partial
    // update.
    VRHCMemoryFile truncated(bytes.data(), 60);
    std::unique_ptr<qfCError> error = CatchError([&] { untouched.Read(truncated); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetCode(), FE_READ);
    EXPECT_EQ(untouched.roles[1], 1);
}

// Housing, refuelling and the other services each depend on the owner, alliances, rules, supply
// line and terrain masks. The table varies country and rules on a sound, supplied building; the
// lines after it then change one or two conditions at a time.
TEST_F(RecordTest, BuildingServicesFollowOwnerAlliesRulesAndSupply)
{
    TerrainRecord base{};
    base.housingCapacity = 2;
    base.refuelMask = 1 << BC_FIXED_WING;
    base.rearmMask = 1 << BC_GROUND;
    base.replenishMask = 1 << BC_GROUND;
    base.repairMask = 1 << BC_GROUND;
    TerrainRecord depot{};
    depot.housingCapacity = 1;   // no service masks: ground troops only
    game.catalogue.terrains = {base, depot};
    // Bit n stands for country n, so countries 0 and 1 are allied with each other and country 2
    // only with itself.
    game.countryTables.countries[0].allianceMask = 0x03;
    game.countryTables.countries[1].allianceMask = 0x03;
    game.countryTables.countries[2].allianceMask = 0x04;
    BuildingRecord building{};
    // The owner is stored plus one: 1 means country 0, and 0 means nobody.
    building.owner = 1;
    building.supplyFlags = BSF_OWNER_LINE;
    WeaponRecord tank{};
    tank.layer = AL_GROUND;

    struct Case {
        const char* title;
        bool alliedRules;
        int country;
        bool house, refuel, rearm, replenish, repair;
    } cases[] = {
        {"owner", false, 0, true, true, true, true, true},
        {"ally", false, 1, true, true, false, false, false},
        {"ally under the allied-service rules", true, 1, true, true, true, true, true},
        {"stranger", true, 2, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The three rule options are switched together. Without them an ally may still be housed
        // and refuelled, but rearming, replenishing and repair stay with the owner; a stranger
        // gets nothing even with them on.
        game.rules.options[40] = game.rules.options[41] = game.rules.options[42] = c.alliedRules ? 1 : 0;
        EXPECT_EQ(building.CanHouseTroop(c.country, BC_FIXED_WING), c.house);
        EXPECT_EQ(building.CanHouseTroop(c.country, BC_GROUND), c.house);
        EXPECT_FALSE(building.CanHouseTroop(c.country, BC_NAVAL));
        EXPECT_EQ(building.CanRefuel(c.country, BC_FIXED_WING), c.refuel);
        EXPECT_FALSE(building.CanRefuel(c.country, BC_GROUND));
        EXPECT_EQ(building.CanRearm(c.country, BC_GROUND), c.rearm);
        EXPECT_EQ(building.CanReplenish(c.country, tank), c.replenish);
        EXPECT_EQ(building.CanRepair(c.country, BC_GROUND), c.repair);
    }
    // Off its owner's supply line nothing is served, though troops may still be housed.
    building.supplyFlags = BSF_VIEWER_LINE;
    EXPECT_FALSE(building.CanRefuel(0, BC_FIXED_WING));
    EXPECT_FALSE(building.CanRepair(0, BC_GROUND));
    EXPECT_TRUE(building.CanHouseTroop(0, BC_GROUND));
    building.supplyFlags = BSF_OWNER_LINE;
    // The layer mask was 0 in the table above and blocked nothing. Once it is set it must include
    // the weapon's own layer, so a tank on the ground is refused by a mask for very high aircraft
    // only.
    building.serviceLayerMask = 1 << AL_VERY_HIGH;
    EXPECT_FALSE(building.CanReplenish(0, tank));
    building.serviceLayerMask = 1 << AL_GROUND;
    EXPECT_TRUE(building.CanReplenish(0, tank));
    // Both slots allowed by the capacity of 2 are now taken, so even the owner's troop has no
    // room.
    building.garrison[0].country = 1;
    building.garrison[1].country = 2;
    EXPECT_FALSE(building.CanHouseTroop(0, BC_GROUND));
    building.garrison[1] = {};
    building.terrainId = 1;
    EXPECT_FALSE(building.CanHouseTroop(0, BC_GROUND));   // the one usable slot is taken
    building.garrison[0] = {};
    EXPECT_TRUE(building.CanHouseTroop(0, BC_GROUND));
    // The depot has a free slot again, so the refusal is due to the troop's class: no service mask
    // names helicopters.
    EXPECT_FALSE(building.CanHouseTroop(0, BC_HELICOPTER));
    building.destroyed = 1;
    EXPECT_FALSE(building.CanHouseTroop(0, BC_GROUND));
    // The destroyed mark is cleared as well, so the last refusal can only come from the building
    // having no owner.
    building.owner = 0;
    building.destroyed = 0;
    EXPECT_FALSE(building.CanHouseTroop(0, BC_GROUND));
}

// Gathers the game's lookups over map and country lists. The owners here are stored plus one, so
// owner 3 belongs to country 2, while buildings, camps and bridges are fetched by zero-based
// position and give null past the end.
TEST_F(RecordTest, CountriesBuildingsCampsAndBridges)
{
    TerrainRecord city{};
    city.income = 30;
    game.catalogue.terrains = {city};
    BuildingRecord owned{};
    owned.owner = 3;
    BuildingRecord ruin = owned;
    ruin.destroyed = 1;
    BuildingRecord other{};
    other.owner = 1;
    game.map.buildings = {owned, ruin, other, owned};
    // The ruin counts as a building but pays nothing: the count is 3, while the income is 2 × 30 =
    // 60.
    EXPECT_EQ(game.CountCountryBuildings(2), 3);
    EXPECT_EQ(game.GetBuildingIncome(2), 0);   // the map pays no building income
    game.map.header.buildingIncome = 1;
    EXPECT_EQ(game.GetBuildingIncome(2), 60);
    EXPECT_EQ(game.GetBuilding(2)->owner, 1);
    EXPECT_EQ(game.GetBuilding(4), nullptr);

    game.map.camps = {{1, 1, 5, 0}, {2, 2, 6, 0}, {1, 1, 7, 0}};
    // Two camps stand at 1, 1, and only the first is removed; the rest keep their order, so the
    // durabilities left are 6 and 7. A position without a camp changes nothing.
    game.RemoveCamp(1, 1);
    game.RemoveCamp(9, 9);
    ASSERT_EQ(game.map.camps.size(), 2u);
    EXPECT_EQ(game.GetCamp(0)->durability, 6);
    EXPECT_EQ(game.GetCamp(1)->durability, 7);
    game.map.bridges = {{4, 5, 1, {}}};
    game.RemoveBridge(4, 5);
    EXPECT_EQ(game.GetBridge(0), nullptr);

    VictoryConditionEntry settings[COUNTRY_COUNT] = {};
    settings[7] = {1, 2, 50, 3, 4};
    game.SetVictorySettings(settings);
    // Pins the byte offset in the country record where the third setting must be stored, which a
    // mere write and read back would not show.
    EXPECT_EQ(Byte(&game.countryTables.countries[7], 120), 50u);
    VictoryConditionEntry read[COUNTRY_COUNT];
    game.GetVictorySettings(read);
    EXPECT_EQ(memcmp(read, settings, sizeof settings), 0);

    game.countryTables.countries[2].funds = 900;
    game.countryTables.countries[2].fundsCap = 1000;
    EXPECT_EQ(game.AddFunds(2, 50), 950u);
    EXPECT_EQ(game.AddFunds(2, 500), 1000u);   // never above the cap
    EXPECT_EQ(uint32_t{game.countryTables.countries[2].funds}, 1000u);   // a copy: the packed field is not aligned
    game.countryTables.countries[2].fundsCap = 2000000000;
    // This value does not fit a signed 32-bit integer, so the comparison with the cap must be
    // unsigned. Adding even 1 brings the funds down to the present cap.
    game.countryTables.countries[2].funds = 4000000000u;     // above a cap lowered since
    EXPECT_EQ(game.AddFunds(2, 1), 2000000000u);
    EXPECT_EQ(game.AddFunds(8, 1), 0u);

    ProductionTypeRecord type{};
    strcpy(type.name, "型");
    type.SetWeapon(19999, true);
    game.SetCountryProductionType(5, type);
    // Country 8 is out of range; the write must be ignored, and the lookup below gives null.
    game.SetCountryProductionType(8, type);
    EXPECT_EQ(memcmp(game.GetCountryProductionType(5), &type, sizeof type), 0);
    EXPECT_EQ(game.GetCountryProductionType(8), nullptr);
}

// Each troop differs from troop 0 in one respect, so the total shows which are counted. A troop
// needs the right status and a weapon that exists, and it must lie below the table's count.
TEST_F(RecordTest, TroopValueAndTransportTargets)
{
    AddWeapon(40).price = 100;
    // The array is value-initialised, so unused slots are empty. The table owns it, and the plain
    // pointer taken next is valid only while the table keeps this array.
    game.troopTables.troops[1].records = std::make_unique<TroopRecord[]>(TROOP_SLOTS);
    TroopRecord* troops = game.troopTables.troops[1].records.get();
    troops[0].SetStatus(1);
    troops[0].weaponId = 40;
    troops[0].members[0] = troops[0].members[1] = 10;
    troops[1] = troops[0];
    troops[1].SetStatus(2);     // not deployed: not counted
    troops[2] = troops[0];
    troops[2].weaponId = 41;    // no such weapon
    troops[3] = troops[0];
    troops[3].conditionFlags = 0x02;
    // Troop 3 is filled in but lies outside the count, so the sum is the 200 of troop 0 alone and
    // no transport target is found. A count of 4 brings in its 200 and its flag.
    game.troopTables.troops[1].count = 3;
    EXPECT_EQ(game.SumTroopValue(1), 200);
    EXPECT_FALSE(game.HasTransportTargetTroop(1));
    game.troopTables.troops[1].count = 4;
    EXPECT_EQ(game.SumTroopValue(1), 400);
    EXPECT_TRUE(game.HasTransportTargetTroop(1));
    EXPECT_EQ(game.SumTroopValue(8), 0);
    EXPECT_FALSE(game.HasTransportTargetTroop(2));
}

// Day and night alternate in blocks of the cycle length, counted from turn 1. With a length of 3,
// turns 1 to 3 are day, 4 to 6 night and 7 to 9 day again. A night start swaps the two, and turn 0
// then counts as night.
TEST_F(RecordTest, NightTurns)
{
    game.map.header.dayNightCycleLow = 3;
    // Turn 5 would be night under the rule, so the false answer comes from the option being off.
    game.turn.state.turn = 5;
    EXPECT_FALSE(game.IsNightTurn());   // without the day-and-night rule
    game.rules.options[35] = 1;
    const bool nights[10] = {false, false, false, false, true, true, true, false, false, false};
    for (int turn = 0; turn <= 9; ++turn) {
        game.turn.state.turn = static_cast<uint16_t>(turn);
        game.map.header.startAtNight = 0;
        EXPECT_EQ(game.IsNightTurn(), nights[turn]) << "turn " << turn;
        game.map.header.startAtNight = 1;
        EXPECT_EQ(game.IsNightTurn(), turn == 0 || !nights[turn]) << "turn " << turn << " from a night start";
    }
    game.map.header.startAtNight = 0;
    game.map.header.dayNightCycleLow = 0;   // 0 counts as 1: every other turn
    game.turn.state.turn = 2;
    EXPECT_TRUE(game.IsNightTurn());
    // The length is split over two bytes, high × 256 + low, here 256. Turn 256 is the last day
    // turn and 257 the first night turn.
    game.map.header.dayNightCycleHigh = 1;  // 256
    game.turn.state.turn = 256;
    EXPECT_FALSE(game.IsNightTurn());
    game.turn.state.turn = 257;
    EXPECT_TRUE(game.IsNightTurn());
}

// Codes 1 to 8 play the anthem of country code minus one, 9 to 12 name fixed files, and other
// codes, negative ones included, fall back to START.wav.
TEST_F(RecordTest, JinglePaths)
{
    WriteFile("anthem.lst", "国歌A,bgm\\a.wav\r\n国歌B,bgm\\b.wav\r\n");
    game.LoadAnthemList();
    game.catalogue.bgmPaths = {"bgm\\x.mid"};
    // Numbers below 50 index the anthem list from 0, so 1 is the second line, b.wav. From 50 on
    // they index the bgm list, so 50 is its first entry. Numbers past either list give b.wav here.
    game.countryTables.countries[0].anthem = 1;
    game.countryTables.countries[1].anthem = 50;
    game.countryTables.countries[2].anthem = 51;    // past the bgm list
    game.countryTables.countries[7].anthem = 9;     // past the anthem list
    struct Case {
        int code;
        const char* path;
    } cases[] = {
        {1, "bgm\\b.wav"}, {2, "bgm\\x.mid"}, {3, "bgm\\b.wav"}, {8, "bgm\\b.wav"},
        {9, "wave\\VICTORY.wav"}, {10, "wave\\DEFEAT.wav"}, {11, "wave\\start.wav"}, {12, "wave\\ENDING.wav"},
        {0, "wave\\START.wav"}, {13, "wave\\START.wav"}, {-1, "wave\\START.wav"},
    };
    for (const Case& c : cases) {
        std::string path;
        game.GetJinglePath(c.code, path);
        EXPECT_EQ(path, dir.Path() + c.path) << "code " << c.code;
    }
    game.settings.seVolume = -1200;
    EXPECT_EQ(game.GetSeVolume(), -1200);
}

// Two separate orders are kept, and the accessor names must be read with care: GetOrderedCountry
// and FindOrderPosition use roundOrder, while GetRoundOrderCountry uses nextOrder.
TEST(TurnStateOrderTest, TheTwoPlayOrdersAndTheirLookups)
{
    TurnStateRecord state{};
    // The two orders differ at each position, so an accessor that read the wrong list would fail
    // at once.
    const uint8_t round[PLAY_ORDER_LENGTH] = {3, 1, 7, 0, 2, 6, 4, 5};
    const uint8_t next[PLAY_ORDER_LENGTH] = {5, 4, 6, 2, 0, 7, 1, 3};
    memcpy(state.roundOrder, round, sizeof round);
    memcpy(state.nextOrder, next, sizeof next);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
    // In the stored record nextOrder comes first, at byte 16, and roundOrder follows at 24;
    // swapping the fields would break saved data.
    EXPECT_EQ(memcmp(bytes + 24, round, sizeof round), 0);   // the stored place of the round order
    EXPECT_EQ(memcmp(bytes + 16, next, sizeof next), 0);
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i) {
        EXPECT_EQ(state.GetOrderedCountry(i), round[i]);
        EXPECT_EQ(state.GetRoundOrderCountry(i), next[i]);
        EXPECT_EQ(state.FindOrderPosition(round[i]), i);
    }
    // Outside the lists: no country, and an absent country sits past the end.
    for (int i : {-1, PLAY_ORDER_LENGTH}) {
        EXPECT_EQ(state.GetOrderedCountry(i), 8) << i;
        EXPECT_EQ(state.GetRoundOrderCountry(i), 8) << i;
    }
    EXPECT_EQ(state.FindOrderPosition(8), PLAY_ORDER_LENGTH);
    // This overwrites country 6, which is why 6 is then reported as absent.
    state.roundOrder[5] = 3;   // a repeated country is found at its first place
    EXPECT_EQ(state.FindOrderPosition(3), 0);
    EXPECT_EQ(state.FindOrderPosition(6), PLAY_ORDER_LENGTH);
}
