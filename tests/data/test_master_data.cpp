// The generated master data: every file loads through the program's own loaders without a box or a
// refusal, the terrain ids the rules name have the kinds and flags the rules assume, the weapon roster
// covers every role with coherent values, and the presets, production types, anthems and colours are usable.
#include "master_data_load.h"
#include "picture_file.h"

#include "app.h"
#include "custom_colors.h"
#include "error.h"
#include "game.h"
#include "message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Terrain kinds (name table order).
enum Kind {
    K_ROUGH = 8, K_RIVER = 1, K_DEEP_RIVER = 2, K_FROZEN_RIVER = 3, K_SNOWFIELD = 4, K_SHALLOWS = 5, K_SEA = 6,
    // The tests take kind 12 and above to mean a building, so the pillbox (7) and the temporary
    // bridge (10) do not count as buildings.
    K_PILLBOX = 7, K_ROAD = 9, K_TEMPORARY_BRIDGE = 10, K_CAPITAL = 12, K_LARGE_CITY = 13, K_AIRPORT = 16,
    K_PORT = 17, K_BRIDGE = 20, K_MISSILE_BASE = 23, K_DAM = 25, K_TUNNEL = 26,
};
// Move types the rules name.
constexpr int MT_TRACKED_HEAVY = 3;
constexpr int MT_TRUCK = 10;
constexpr int MT_INFANTRY_A = 14;
constexpr int MT_SEA_A = 17;
// Number of move cost entries checked per terrain.
constexpr int MOVE_TYPES = 26;

// Production flags and terrain flags (TerrainRecord).
constexpr unsigned PRODUCE_FIXED_WING = 0x01, PRODUCE_GROUND = 0x08, PRODUCE_SHIP = 0x10;
constexpr unsigned TF_FIXED_WING_BASE = 0x02, TF_BRIDGE_SITE = 0x20;
// The PRODUCE_ bits are tested against productionMask, the TF_ bits against flags and the TX_ bits
// against extraFlags, so equal values such as 0x02 in two groups do not clash.
constexpr unsigned TX_LAND_MINES = 0x01, TX_SEA_MINES = 0x02;

// Terrain classes A and B of the computer player's map analysis (56 entries).
const std::set<int> kClassA = {28, 29, 30, 39, 40};
// Lists the exceptions: the other 41 of the 56 ids must be land regions. Ids 28, 39 and 40 are in
// class A and absent here, so they have to admit both ships and infantry.
const std::set<int> kNotClassB = {0, 5, 11, 12, 14, 15, 16, 23, 24, 26, 27, 29, 30, 54, 55};

// The length is bounded by the field size, so a name that fills its field without a terminating
// zero is still read correctly.
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Each test loads the mode it needs itself. A second Load switches the same game to the other
// mode's catalogue, so anything kept for comparison has to be copied first.
class MasterDataTest : public DataFolderTest {
protected:
    bool Load(bool simple) { return LoadMasterData(game, simple); }

    // A missing id is recorded as a failure and an all-zero record is returned, so the test can go
    // on to report other terrains. The fallback is static because the function returns a
    // reference.
    const TerrainRecord& Terrain(int id)
    {
        const TerrainRecord* terrain = game.GetTerrain(id);
        EXPECT_NE(terrain, nullptr) << "terrain " << id;
        static const TerrainRecord none{};
        return terrain ? *terrain : none;
    }

    const std::vector<WeaponRecord>& Weapons() const { return game.catalogue.weapons[CR_BUILTIN]; }
    static std::string Name(const WeaponRecord& weapon) { return Text(weapon.name, sizeof weapon.name); }
    // An armament id of 0 marks an empty slot and gives null, so callers must test the result.
    const ArmamentRecord* SlotArmament(const WeaponRecord& weapon, int slot) const
    {
        return weapon.slots[slot].armamentId ? game.GetArmament(weapon.slots[slot].armamentId) : nullptr;
    }
    // Both conditions are needed: a weapon that is available but lacks the flag, such as one
    // obtained in another way, does not count.
    bool Producible(const WeaponRecord& weapon) const
    {
        return weapon.available == 1 && (weapon.capabilityFlags & WCF_PRODUCIBLE) != 0;
    }
    // The producible weapons of a weapon type.
    std::vector<const WeaponRecord*> OfType(int type) const
    {
        // The pointers lead into the catalogue's own list, so they must not be used after another
        // Load.
        std::vector<const WeaponRecord*> found;
        for (const WeaponRecord& weapon : Weapons()) {
            if (weapon.weaponType == type && Producible(weapon))
                found.push_back(&weapon);
        }
        return found;
    }
    // Ammunition of an armament type in the weapon's initial pack.
    int InitialAmmunitionOfType(const WeaponRecord& weapon, int armamentType) const
    {
        int total = 0;
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
            const ArmamentRecord* armament = SlotArmament(weapon, slot);
            // Slots of other armament types and empty slots add nothing; two matching slots with 2
            // and 1 rounds give 3.
            if (armament && armament->type == armamentType)
                total += weapon.packs[weapon.initialPack].ammunition[slot];
        }
        return total;
    }

};

TEST_F(MasterDataTest, EveryFileLoadsWithoutABoxInBothModes)
{
    ASSERT_TRUE(Load(false));
    EXPECT_EQ(game.GetTerrainCount(), 56);
    // Taken before simple mode is loaded, because Weapons() shows the simple list from then on.
    size_t normalWeapons = Weapons().size();
    EXPECT_GE(normalWeapons, 60u);
    EXPECT_GE(game.catalogue.productionTypes.size(), 4u);
    for (int n = 0; n < RULE_PRESET_COUNT; ++n)
        EXPECT_FALSE(game.GetRulePreset(n).name.empty()) << "rule preset " << n;
    for (int n = 0; n < BUILTIN_COMPOSITION_PRESETS; ++n)
        EXPECT_FALSE(game.FindCompositionPreset(n)->name.empty()) << "composition preset " << n;
    EXPECT_GE(game.catalogue.anthemNames.size(), 8u);

    ASSERT_TRUE(Load(true));
    EXPECT_GT(Weapons().size(), 20u);
    // Strictly fewer, so loading the normal list again in simple mode would fail here.
    EXPECT_LT(Weapons().size(), normalWeapons);
    EXPECT_EQ(game.catalogue.productionTypes.size(), 4u);
    EXPECT_FALSE(game.GetRulePreset(0).name.empty());

    CustomColorTable colours;
    colours.Clear();
    colours.Load(ProgramFolder().c_str());
    // A set drops repeats, so eight countries give eight entries only if no two share an angle.
    std::set<int> angles;
    for (int country = 0; country < 8; ++country)
        angles.insert(colours.GetCountryEntry(country)->angle);
    EXPECT_EQ(angles.size(), 8u) << "every country has a colour of its own";
}

// The building check compares two truth values and so works both ways: a building kind outside
// rows 31 to 49 fails, and so does a row inside that range with another kind. Row 50, the pillbox
// of kind 7, passes as false on both sides.
TEST_F(MasterDataTest, TerrainIdsTheRulesNameHaveTheirKinds)
{
    ASSERT_TRUE(Load(false));
    const std::map<int, int> kinds = {
        {8, K_ROUGH},   {14, K_RIVER},       {15, K_DEEP_RIVER}, {26, K_FROZEN_RIVER}, {28, K_SHALLOWS},
        {29, K_SEA},    {30, K_SEA},         {31, K_CAPITAL},    {32, K_LARGE_CITY},   {35, K_AIRPORT},
        {39, K_PORT},   {40, K_PORT},        {44, K_MISSILE_BASE}, {46, K_DAM},        {47, K_TUNNEL},
        {49, K_BRIDGE}, {50, K_PILLBOX},     {51, K_ROAD},       {53, K_TEMPORARY_BRIDGE},
    };
    for (const auto& [id, kind] : kinds)
        EXPECT_EQ(Terrain(id).kind, kind) << "terrain " << id;
    // Buildings are exactly the rows 31..49: the notices have pictures for them.
    for (int id = 0; id < game.GetTerrainCount(); ++id)
        EXPECT_EQ(Terrain(id).kind >= 12, id >= 31 && id <= 49) << "terrain " << id;

    // The special indices: the last row of each kind, and the bridge's picture (building column 11).
    const std::map<int, int> special = {{1, 51}, {2, 32}, {3, 50}, {4, 8},   {5, 49},  {6, 10},  {7, 14},
                                        {8, 15}, {9, 26}, {10, 30}, {13, 28}, {14, 44}, {15, 11}};
    // The key is the number passed to the lookup, not a kind or a terrain id. Number 10, for
    // example, must give 30, the later of the sea rows 29 and 30. Numbers 11 and 12 are not
    // checked.
    for (const auto& [number, value] : special)
        EXPECT_EQ(game.GetSpecialTerrainIndex(number), value) << "special terrain index " << number;
    // Terrain 10 is absent from the table of kinds above, so this ties special index 6, which
    // gives 10, to the snowfield.
    EXPECT_EQ(Terrain(10).kind, K_SNOWFIELD);
}

TEST_F(MasterDataTest, TerrainsBehaveAsTheRulesAssume)
{
    ASSERT_TRUE(Load(false));
    // A move cost of 0 means the move type cannot enter at all, not that entry is free; the checks
    // below rely on this.
    for (int moveType = 0; moveType < MOVE_TYPES; ++moveType)
        EXPECT_EQ(Terrain(0).moveCost[moveType], 0) << "nothing enters terrain 0, move type " << moveType;
    for (int id : {29, 30, 39, 40, 49})
        EXPECT_GT(Terrain(id).moveCost[MT_SEA_A], 0) << "torpedoes cross terrain " << id;
    for (int id = 0; id < game.GetTerrainCount(); ++id) {
        const TerrainRecord& terrain = Terrain(id);
        // Membership of the two classes is tested independently. Terrain 29 must admit ships and
        // bar heavy tracked vehicles, terrain 28 must admit ships and infantry, and terrain 1
        // needs only to admit infantry.
        if (kClassA.count(id)) {
            EXPECT_GT(terrain.moveCost[MT_SEA_A], 0) << "class A terrain " << id << " is water ships reach";
        }
        if (kNotClassB.count(id)) {
            EXPECT_EQ(terrain.moveCost[MT_TRACKED_HEAVY], 0) << "terrain " << id << " is no land region";
        } else {
            EXPECT_GT(terrain.moveCost[MT_INFANTRY_A], 0) << "land region terrain " << id << " takes infantry";
        }
        if (terrain.kind >= 12) {
            EXPECT_GT(terrain.durability, 0) << "building " << id;
            // Reinforcing may leave a building's durability as it was but must not lower it.
            EXPECT_GE(terrain.reinforcedDurability, terrain.durability) << "building " << id;
            EXPECT_LE(terrain.housingCapacity, 6) << "building " << id;
        }
    }
    // Production and basing of the fixed buildings.
    EXPECT_TRUE(Terrain(31).productionMask & PRODUCE_GROUND);
    EXPECT_TRUE(Terrain(35).productionMask & PRODUCE_FIXED_WING);
    // An airport needs both properties: the production mask covers building fixed-wing aircraft,
    // this flag covers basing them.
    EXPECT_TRUE(Terrain(35).flags & TF_FIXED_WING_BASE);
    EXPECT_TRUE(Terrain(39).productionMask & PRODUCE_SHIP);
    EXPECT_TRUE(Terrain(40).productionMask & PRODUCE_SHIP);
    // A capital lost to a destroyer becomes terrain 32, which still counts as a building to capture.
    EXPECT_GT(Terrain(32).occupationPoints, 0);
    // A destroyed camp leaves terrain 8, which ground troops still cross.
    EXPECT_GT(Terrain(8).moveCost[MT_TRUCK], 0);
    EXPECT_GT(Terrain(8).moveCost[MT_INFANTRY_A], 0);
    // Temporary bridges are laid over rivers and shallows and carry every ground weapon of the roster.
    for (int id : {14, 15, 26, 28})
        EXPECT_TRUE(Terrain(id).flags & TF_BRIDGE_SITE) << "terrain " << id;
    for (const WeaponRecord& weapon : Weapons()) {
        // Layer 3 is the ground layer. The check covers weapons that cannot be produced too, since
        // they may still stand on a map.
        if (weapon.layer == 3) {
            EXPECT_GT(Terrain(53).moveCost[weapon.moveType], 0) << Name(weapon) << " on a temporary bridge";
        }
    }
    EXPECT_TRUE(Terrain(1).extraFlags & TX_LAND_MINES);
    EXPECT_TRUE(Terrain(29).extraFlags & TX_SEA_MINES);
    // Land and sea mines are separate bits, so sea allowing its own kind does not rule out the
    // other; this does.
    EXPECT_FALSE(Terrain(29).extraFlags & TX_LAND_MINES);
}

TEST_F(MasterDataTest, WeaponRosterCoversEveryLayerAndRole)
{
    ASSERT_TRUE(Load(false));
    std::set<int> layers;
    for (const WeaponRecord& weapon : Weapons()) {
        // Only producible weapons count, so a layer populated solely by other weapons is missing
        // from the set and the size falls short of six.
        if (Producible(weapon))
            layers.insert(weapon.layer);
    }
    EXPECT_EQ(layers.size(), 6u) << "some layer has no producible weapon";

    // Types with a fixed role in the rules, and the roles the data set promises.
    for (int type : {37, 38, 39, 36, 11, 53, 48, 49, 21, 10, 14, 50, 52, 51, 19, 24, 25, 26, 13, 16, 17, 1, 3, 4,
                     5, 6, 7, 8, 9, 40, 42, 44, 45, 47, 54, 55, 27, 28, 31, 32, 33, 35})
        EXPECT_FALSE(OfType(type).empty()) << "no producible weapon of type " << type;

    // A loop over an empty list would pass silently; the check above that each of these types has
    // a producible weapon prevents that here and in the loops below.
    for (const WeaponRecord* infantry : OfType(37))
        EXPECT_TRUE(infantry->capabilityFlags & WCF_CAPTURE) << Name(*infantry) << " captures buildings";
    // One weapon with each flag is enough, whether or not it is producible, and one weapon may
    // supply several of them.
    bool engineers = false, airborne = false, minesweeper = false;
    for (const WeaponRecord& weapon : Weapons()) {
        engineers = engineers || (weapon.capabilityFlags & WCF_ENGINEER);
        airborne = airborne || (weapon.capabilityFlags & WCF_AIRBORNE);
        minesweeper = minesweeper || (weapon.capabilityFlags & WCF_MINESWEEPING);
    }
    EXPECT_TRUE(engineers && airborne && minesweeper);
    for (const WeaponRecord* builders : OfType(38)) {
        EXPECT_TRUE(builders->capabilityFlags & WCF_CONSTRUCTION);
        // The 11 here is an armament type; the 11 in the supplier list below is a weapon type. The
        // two numberings are unrelated.
        EXPECT_GE(InitialAmmunitionOfType(*builders, 11), 3) << "a temporary bridge takes three rounds";
    }
    // Suppliers and carriers carry supplies in their initial pack.
    for (int type : {36, 11, 53, 48, 49}) {
        for (const WeaponRecord* supplier : OfType(type))
            EXPECT_GT(InitialAmmunitionOfType(*supplier, 6), 0) << Name(*supplier);
    }
    for (const WeaponRecord* ship : OfType(50))
        EXPECT_TRUE(ship->capabilityFlags & WCF_LANDING) << Name(*ship);
    // The missile base building and a missile a launch site can fire (stored id + 1 of 4000 or more).
    bool siteMissile = false;
    // The bound is 3999 rather than 4000 because a site stores the id plus one: weapon 3999 is
    // stored as 4000.
    for (const WeaponRecord& weapon : Weapons())
        siteMissile = siteMissile || (weapon.weaponType == 34 && weapon.id >= 3999);
    EXPECT_TRUE(siteMissile);
}

// Values every weapon needs for the rules to treat it sensibly, in either mode's catalogue.
void ExpectCoherentWeapons(const VRHCGame& game, const char* mode)
{
    const std::vector<WeaponRecord>& weapons = game.catalogue.weapons[CR_BUILTIN];
    std::set<int> ids;
    for (const WeaponRecord& weapon : weapons) {
        std::string name = std::string(mode) + " " + Text(weapon.name, sizeof weapon.name);
        // insert reports false for an id already present. Weapons are looked up by id, so a
        // repeated id would make one of them unreachable.
        EXPECT_TRUE(ids.insert(weapon.id).second) << name << ": id used twice";
        EXPECT_EQ(weapon.available, 1) << name;
        EXPECT_GE(weapon.unitSize, 1) << name;
        EXPECT_LE(weapon.unitSize, 10) << name;
        EXPECT_GT(weapon.memberDurability, 0) << name;
        int price = weapon.price;   // packed at an odd offset: read by value
        EXPECT_GT(price, 0) << name;
        EXPECT_GE(weapon.productionTurns, 1) << name;
        EXPECT_TRUE(weapon.IsPackUsable(weapon.initialPack)) << name;
        const ArmamentPackRecord& pack = weapon.packs[weapon.initialPack];
        EXPECT_GT(pack.normalMove, 0) << name;
        // With normalMove above zero, this and the next check also make fastMove and fuel
        // positive.
        EXPECT_GE(pack.fastMove, pack.normalMove) << name;
        EXPECT_GE(pack.fuel, pack.normalMove) << name;
        // The production-type editor offers every weapon a production type may hold.
        if (weapon.available == 1 && (weapon.capabilityFlags & WCF_PRODUCIBLE)) {
            EXPECT_TRUE(IsWeaponTypeListed(weapon.weaponType)) << name << " is of a type the lists never offer";
        }
        // Every troop can be resupplied by the supplier of its domain (missiles in flight excepted).
        if (weapon.weaponType != 34) {
            int domain = weapon.layer <= 2 ? WSF_TANKER : weapon.layer == 3 ? WSF_SUPPLY_VEHICLE : WSF_SUPPLY_SHIP;
            // Compared for equality rather than by bit, so a weapon that also accepts a second
            // kind of supplier fails. Layers 0 to 2 need the tanker, 3 the supply vehicle, and
            // higher ones the supply ship.
            EXPECT_EQ(weapon.supplyFlags, domain) << name;
        }
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
            // A slot counts as used when it has a name, so a named slot without a valid armament
            // is caught just below instead of being skipped.
            if (!weapon.slots[slot].name[0])
                continue;
            const ArmamentRecord* armament = game.GetArmament(weapon.slots[slot].armamentId);
            // A failed ASSERT leaves only this function: the remaining weapons of the mode go
            // unchecked, but the calling test continues.
            ASSERT_NE(armament, nullptr) << name << " slot " << slot;
            EXPECT_GT(weapon.slots[slot].attackCount, 0) << name << " slot " << slot;
            bool loaded = false;
            // Any usable pack will do, so a slot may be empty in the initial pack if another pack
            // arms it.
            for (int p = 0; p < ARMAMENT_PACKS; ++p)
                loaded = loaded || (weapon.IsPackUsable(p) && weapon.packs[p].ammunition[slot] > 0);
            EXPECT_TRUE(loaded) << name << " slot " << slot << " has ammunition in no usable pack";
            // A launched missile is a warhead of the same catalogue that strikes its target hex.
            if (armament->missileWeaponId) {
                // This id is used as it is, with 0 for none, unlike transformForm, which stores
                // the id plus one.
                const WeaponRecord* missile = game.GetWeapon(armament->missileWeaponId);
                ASSERT_NE(missile, nullptr) << name << " launches a missing weapon";
                EXPECT_EQ(missile->weaponType, 34) << name;
                EXPECT_GT(armament->firePower, 0) << name;
                // The missile's striking power is looked up through its first slot, so that slot
                // must hold the warhead.
                const ArmamentRecord* warhead = game.GetArmament(missile->slots[0].armamentId);
                ASSERT_NE(warhead, nullptr) << name;
                EXPECT_GT(warhead->bombingPower, 0) << name;
                EXPECT_GT(missile->packs[missile->initialPack].fuel, 0) << name;
            }
        }
        // Icons: the mark is the weapon type, or 57..63 for the faster form of a pair; pictures 101 + mark.
        int mark = weapon.typeIcon32;
        // For a pair with ids 20 and 21, weapon 20 stores 22 and weapon 21 stores 21; subtracting
        // one gives the partner, and 0 means there is none.
        const WeaponRecord* form = weapon.transformForm ? game.GetWeapon(weapon.transformForm - 1) : nullptr;
        // Speed is compared in pack 0 of both forms, not in their initial packs. Without a partner
        // this is false, so the mark must equal the weapon type.
        bool fasterForm = form && weapon.packs[0].normalMove > form->packs[0].normalMove;
        if (fasterForm) {
            EXPECT_GE(mark, 57) << name;
        } else {
            EXPECT_EQ(mark, weapon.weaponType) << name;
        }
        EXPECT_EQ(weapon.typeIcon16, mark) << name;
        EXPECT_EQ(weapon.typeIcon48, mark) << name;
        EXPECT_EQ(weapon.miniIcon16, mark) << name;
        // Type 37 in its ordinary form has mark 37 and picture 138; a faster form with mark 57 has
        // picture 158.
        EXPECT_EQ(weapon.miniIcon32, 101 + mark) << name;
        EXPECT_EQ(weapon.miniIcon48, 101 + mark) << name;
        // Transformation pairs: each names the other, on one layer, of one type; the faster one is unarmed.
        if (weapon.transformForm) {
            ASSERT_NE(form, nullptr) << name;
            EXPECT_EQ(form->transformForm, weapon.id + 1) << name;
            EXPECT_EQ(form->layer, weapon.layer) << name;
            EXPECT_EQ(form->weaponType, weapon.weaponType) << name;
            // Equal speeds would leave neither weapon as the faster form, and the mark and
            // armament rules for it would then apply to neither.
            EXPECT_NE(form->packs[0].normalMove, weapon.packs[0].normalMove) << name;
            if (fasterForm) {
                EXPECT_FALSE(weapon.HasArmament(0)) << name << " fires only in its other form";
            }
        }
        // A weapon that boards fits some producible carrier's hangar.
        if (weapon.boardingClass) {
            // The search covers the list of the loaded mode, so in simple mode the carrier must
            // itself be in the simple list.
            bool fits = false;
            for (const WeaponRecord& carrier : weapons) {
                for (int h = 0; h < 8; ++h) {
                    // One hangar must meet both conditions. Boarding class 4 with unit size 3 fits
                    // a hangar of mask 6 and capacity 3, since 6 and 4 share a bit, but not one of
                    // mask 3, however large.
                    fits = fits || ((carrier.hangarMask[h] & weapon.boardingClass) &&
                                    carrier.hangarCapacity[h] >= weapon.unitSize);
                }
            }
            EXPECT_TRUE(fits) << name << " boards nothing";
        }
    }
}

TEST_F(MasterDataTest, WeaponsAreCoherentInBothModes)
{
    ASSERT_TRUE(Load(false));
    ExpectCoherentWeapons(game, "weapon.dat");
    // A copy, not a reference: loading simple mode replaces the list, and a reference would
    // compare the simple weapons with themselves.
    std::vector<WeaponRecord> normal = Weapons();
    ASSERT_TRUE(Load(true));
    ExpectCoherentWeapons(game, "sweapon.dat");
    // Simple mode offers a subset of the normal weapons, unchanged.
    for (const WeaponRecord& weapon : Weapons()) {
        // Matched by id, because a subset does not keep the positions of the full list.
        auto same = std::find_if(normal.begin(), normal.end(), [&](const WeaponRecord& w) { return w.id == weapon.id; });
        ASSERT_NE(same, normal.end()) << Name(weapon);
        EXPECT_TRUE(weapon.IsSameAs(*same)) << Name(weapon);
    }
}

TEST_F(MasterDataTest, ProductionTypesNameOnlyProducibleWeapons)
{
    // The catalogue is reloaded for each mode, so production types are checked against the weapons
    // of their own mode.
    for (bool simple : {false, true}) {
        ASSERT_TRUE(Load(simple));
        for (const ProductionTypeRecord& type : game.catalogue.productionTypes) {
            std::string name = Text(type.name, sizeof type.name);
            EXPECT_FALSE(name.empty());
            int count = 0;
            for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
                // Goes through every id a type can hold rather than through the roster, so an id
                // that belongs to no weapon is found as well.
                if (!type.HasWeapon(id))
                    continue;
                ++count;
                const WeaponRecord* weapon = game.GetWeapon(id);
                ASSERT_NE(weapon, nullptr) << name << " names weapon " << id;
                EXPECT_TRUE(Producible(*weapon)) << name << " names " << Name(*weapon);
            }
            EXPECT_GE(count, 10) << name;
        }
        // The first type offers every producible weapon of the mode.
        for (const WeaponRecord& weapon : Weapons())
            EXPECT_EQ(game.catalogue.productionTypes[0].HasWeapon(weapon.id), Producible(weapon)) << Name(weapon);
    }
}

// The rule editor's dependencies between options hold in every preset.
void ExpectConsistentRules(const RulePresetRecord& preset)
{
    // Options are addressed by number. A check of the form a || !b says that b may be on only when
    // a is on.
    const uint8_t* o = preset.rules.options;
    std::string name = preset.name;
    // Options are plain on or off values, which lets the checks below use them as truth values.
    for (int option = 0; option < RULE_OPTIONS; ++option)
        EXPECT_LE(o[option], 1) << name << " option " << option;
    EXPECT_EQ(o[36], 0) << name;
    // Option 2 needs option 1: off and on fails, while on and on, on and off, and both off pass.
    EXPECT_TRUE(o[1] || !o[2]) << name;
    EXPECT_TRUE(o[3] || (!o[4] && !o[10])) << name;
    // An exclusion rather than a need: with option 6 on, options 14 and 26 must both be off.
    EXPECT_TRUE(!o[6] || (!o[14] && !o[26])) << name;
    EXPECT_TRUE(o[15] || (!o[24] && !o[34] && !o[47])) << name;
    // Option 33 turns production on, and the five options listed here depend on it.
    EXPECT_TRUE(o[33] || (!o[13] && !o[9] && !o[45] && !o[50] && !o[14])) << name;
    EXPECT_TRUE(o[43] || !o[49]) << name;
    // Option 37 needs both 45 and 50, and these need 33 by the check above, so a preset with 37 on
    // must have 33 on too.
    EXPECT_TRUE(!o[37] || (o[45] && o[50])) << name;
    // size() counts bytes, so characters that take several bytes use up the limit of 12 faster.
    EXPECT_LE(preset.name.size(), 12u) << name;
    // Only the lengths of the date and time are checked, not their contents.
    EXPECT_EQ(preset.date.size(), 10u) << name;
    EXPECT_EQ(preset.time.size(), 8u) << name;
}

TEST_F(MasterDataTest, PresetsAreConsistent)
{
    ASSERT_TRUE(Load(false));
    std::set<std::string> names;
    for (int n = 0; n < RULE_PRESET_COUNT; ++n) {
        // A preset carries its own number, which must agree with the position it is fetched from.
        EXPECT_EQ(game.GetRulePreset(n).rules.presetNumber, n);
        ExpectConsistentRules(game.GetRulePreset(n));
        names.insert(game.GetRulePreset(n).name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(RULE_PRESET_COUNT)) << "presets are told apart by name";
    EXPECT_EQ(game.GetRulePreset(2).rules.options[33], 1) << "the standard rules produce";
    for (int n = 0; n < BUILTIN_COMPOSITION_PRESETS; ++n) {
        const CompositionPresetRecord* preset = game.FindCompositionPreset(n);
        // Air and sea must each have a part of the 100; the land share has no lower bound of its
        // own here.
        EXPECT_EQ(preset->airShare + preset->landShare + preset->seaShare, 100);
        EXPECT_GT(preset->airShare, 0);
        EXPECT_GT(preset->seaShare, 0);
    }
    ASSERT_TRUE(Load(true));
    // Only preset 0 is checked in simple mode.
    ExpectConsistentRules(game.GetRulePreset(0));
    EXPECT_EQ(game.GetRulePreset(0).rules.options[33], 1) << "simple mode produces";
}

TEST_F(MasterDataTest, AnthemsNameWaveFilesOfTheMusicFolder)
{
    ASSERT_TRUE(Load(false));
    // The names and wave files are parallel lists read with one index, so the test stops here if
    // their lengths differ.
    ASSERT_EQ(game.catalogue.anthemNames.size(), game.catalogue.anthemWaveFiles.size());
    for (size_t i = 0; i < game.catalogue.anthemWaveFiles.size(); ++i) {
        const std::string& wave = game.catalogue.anthemWaveFiles[i];
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the folder prefix.
        EXPECT_EQ(wave.rfind("bgm\\", 0), 0u) << wave;
        EXPECT_EQ(wave.substr(wave.size() - 4), ".wav") << wave;
        EXPECT_FALSE(game.catalogue.anthemNames[i].empty());
        std::string chosen;
        game.GetAnthemWaveFile(static_cast<int>(i), chosen);
        // The lookup takes the same zero-based index as the lists and must return the path
        // unchanged.
        EXPECT_EQ(chosen, wave);
    }
}

} // namespace
