// Catalogue rows of the master data: terrain, armaments and weapons, with the weapon queries of the rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class VRHCGame;

// Id ranges of the two id tables of the game object.
inline constexpr int WEAPON_ID_LIMIT = 15000;          // built in 0..4999, carried 5000..9999, user 10000..14999
inline constexpr int WEAPON_CARRIED_FIRST = 5000;
inline constexpr int WEAPON_USER_FIRST = 10000;
inline constexpr int ARMAMENT_ID_LIMIT = 60000;        // built in 1..19999, carried 20000..39999, user 40000..59999
inline constexpr int ARMAMENT_CARRIED_FIRST = 20000;
inline constexpr int ARMAMENT_USER_FIRST = 40000;

// The three vectors of each catalogue, by id range.
enum CatalogueRange {
    CR_BUILTIN = 0,
    CR_CARRIED = 1,
    CR_USER = 2,
};

inline constexpr int WEAPON_SLOTS = 5;
inline constexpr int ARMAMENT_PACKS = 4;
inline constexpr int TERRAIN_MOVE_TYPES = 26;          // move types with a column in land.dat
inline constexpr int TARGET_CLASSES = 9;

// Target classes of hit rates and avoidance values.
enum TargetClass {
    TC_VERY_HIGH = 0,
    TC_HIGH = 1,
    TC_LOW = 2,
    TC_GROUND_HARD = 3,
    TC_SEA = 4,
    TC_UNDERWATER = 5,
    TC_GROUND_SOFT = 6,
    TC_BALLISTIC_MISSILE = 7,
    TC_CRUISE_MISSILE = 8,
};

// Base classes of a weapon: they index the building service masks.
enum BaseClass {
    BC_FIXED_WING = 0,
    BC_VTOL = 1,
    BC_HELICOPTER = 2,
    BC_GROUND = 3,
    BC_NAVAL = 4,
    BC_HOVERCRAFT = 5,
};

enum WeaponCapability : uint16_t {
    WCF_MINE_CLEARING = 0x0001,
    WCF_MINESWEEPING = 0x0002,
    WCF_INTERNAL = 0x0040,
    WCF_CAPTURE = 0x0080,
    WCF_ENGINEER = 0x0100,       // 工兵: combat engineers
    WCF_AIRBORNE = 0x0400,
    WCF_PRODUCIBLE = 0x0800,
    WCF_CONSTRUCTION = 0x1000,   // 工作: construction troops
    WCF_HARD_ARMOUR = 0x2000,
    WCF_LANDING = 0x4000,
};

enum WeaponSupplyFlag : uint16_t {
    WSF_SUPPLY_VEHICLE = 0x1,
    WSF_TANKER = 0x2,
    WSF_SUPPLY_SHIP = 0x4,
};

enum ArmamentType {
    AT_NORMAL = 0,
    AT_MISSILE = 1,
    AT_CRUISE_MISSILE = 2,
    AT_BALLISTIC_MISSILE = 3,
    AT_ANTI_AIR = 4,
    AT_TORPEDO = 5,
    AT_SUPPLY = 6,
    AT_GUN = 7,
    AT_BOMB = 8,
    AT_WARHEAD = 9,
    AT_ECM = 10,
    AT_SABOTAGE = 11,
    AT_SELF_DESTRUCT = 12,
    AT_NONE = 13,   // answered for a slot that is armed neither on the weapon nor on its form
};

enum ArmamentFlag : uint16_t {
    AF_DIRECT = 0x01,
    AF_INDIRECT = 0x02,
    AF_MEGA = 0x04,
    AF_ON_ATTACK = 0x08,
    AF_ON_DEFENCE = 0x10,
    AF_ECM_AFFECTED = 0x40,
    AF_AFTER_MOVE = 0x80,
};

#pragma pack(push, 1)

struct TerrainRecord {
    char name[14];
    uint8_t listOrder;
    uint8_t kind;
    uint8_t moveCost[TERRAIN_MOVE_TYPES];   // 0 = impassable
    uint8_t avoidance[TERRAIN_MOVE_TYPES];
    uint8_t durability;
    uint8_t reinforcedDurability;
    uint8_t occupationPoints;
    uint8_t reserved71;
    uint16_t refuelMask;        // bit per base class
    uint16_t rearmMask;
    uint16_t replenishMask;
    uint16_t repairMask;
    uint16_t productionMask;
    uint8_t sight[6];
    uint8_t housingCapacity;
    uint8_t reserved89;
    uint16_t income;
    uint16_t panelPicture;
    uint16_t picture;
    uint8_t flags;
    uint8_t extraFlags;
};

struct ArmamentRecord {
    char name[18];
    char subName[10];
    uint8_t range;
    uint8_t firePower;
    uint8_t hitRate[TARGET_CLASSES];
    uint8_t bombingPower;
    uint8_t type;
    uint8_t reserved41;
    uint16_t supplyPrice;
    uint16_t flags;
    uint16_t missileWeaponId;   // the weapon launched, 0 = none
    uint8_t launchInterval;
    uint8_t reserved49;
};

struct WeaponSlotRecord {
    char name[18];
    char subName[10];
    uint8_t attackCount;
    uint8_t reserved29;
    uint16_t armamentId;        // 0 = no armament
};

struct ArmamentPackRecord {
    uint8_t ammunition[WEAPON_SLOTS];
    uint8_t normalMove;
    uint8_t fastMove;
    uint8_t ecmAvoidance;
    uint16_t fuel;
};

struct WeaponRecord {
    uint16_t catalogueNumber;
    uint16_t id;
    char name[34];
    uint8_t available;
    uint8_t layer;
    uint8_t moveType;
    uint8_t weaponType;
    uint8_t unitSize;
    uint8_t reserved43;
    uint16_t capabilityFlags;
    uint8_t memberDurability;
    uint8_t productionTurns;
    uint8_t stealthRank;
    uint8_t concealmentRank;
    uint8_t underwaterConcealmentRank;
    uint8_t nightAbility;
    uint8_t ecmRank;
    uint8_t search[6];
    uint8_t intercept[6];
    uint8_t reserved65;
    int32_t price;
    uint8_t hangarMask[8];
    uint8_t hangarCapacity[8];
    uint8_t boardingClass;
    uint8_t reserved87[3];
    uint16_t avoidance[7];      // by target class 0..6
    uint16_t supplyFlags;
    uint8_t initialPack;
    uint8_t reserved107;
    uint16_t transformForm;     // the form's weapon id + 1, 0 = none
    WeaponSlotRecord slots[WEAPON_SLOTS];
    ArmamentPackRecord packs[ARMAMENT_PACKS];
    uint16_t pictureId;
    uint16_t moveSound;
    uint16_t typeIcon32;
    uint16_t typeIcon16;
    uint16_t miniIcon32;
    uint16_t typeIcon48;
    uint16_t miniIcon16;
    uint16_t miniIcon48;
    uint16_t descriptionId;

    int GetLayer() const { return layer; }
    int GetTargetClass() const;
    int GetTargetClassForIcon() const;
    int GetTypeGroup() const;
    int GetMaxSearchRange() const;
    int GetBestSearchLayer() const;
    int GetBestInterceptLayer() const;
    bool IsPackUsable(int pack) const;
    bool HasSeveralPacks() const;
    bool CanPackAttackLayer(int pack, int layer) const;
    bool CanIntercept() const;
    int GetPackAmmunitionWithForm(int pack, int slot) const;
    int ChooseSlotForPack(int pack) const;
    int GetBestTargetLayer(int pack) const;
    bool HasArmament(int slot) const;
    bool HasArmamentOrForm(int slot) const;
    const WeaponSlotRecord& GetSlot(int slot) const { return slots[slot]; }
    int GetSlotAttackCount(int slot) const { return slots[slot].attackCount; }
    // Fields of the slot's armament; 0 for an unarmed slot.
    int GetSlotRange(int slot) const;
    int GetSlotPower(int slot) const;
    int GetSlotSupplyPrice(int slot) const;
    int GetSlotArmamentFlags(int slot) const;
    int GetSlotHitRate(int slot, int targetClass) const;
    int GetSlotBombingPower(int slot) const;
    int GetSlotArmamentType(int slot) const;
    int GetSlotMissileWeaponId(int slot) const;
    int GetSlotLaunchInterval(int slot) const;
    int GetSlotHitRateWithForm(int slot, int targetClass) const;
    int GetSlotArmamentTypeWithForm(int slot) const;
    bool IsSlotMissile(int slot) const;
    bool CanCarry(int mask) const;
    bool HasBombingWeapon() const;
    int GetMaxBombingRange(int pack) const;
    bool HasSupplyArmament() const;
    bool HasEcmArmament() const;
    bool HasSelfDestructArmament() const;
    bool HasMissileLauncher() const;
    bool HasEcmRank() const { return ecmRank != 0; }
    int GetProductionTurns() const { return productionTurns; }
    bool IsAtLeastAsFastAsForm() const;
    int GetWeaponTypeWithForm(bool withForm) const;
    // Full paths in the unit folder; an empty path where the weapon has no such file. userFiles picks
    // the names of user weapons ("e..."), else those of carried weapons ("g...").
    void GetPictureFileName(std::string& path) const;
    void GetMiniIconFileName(std::string& path, int size, bool userFiles) const;
    void GetTypeIconFileName(std::string& path, int size, bool userFiles) const;
    void GetDescriptionFileName(std::string& path, bool userFiles) const;
    void LoadDescription(std::string& text) const;
    bool IsSameAs(const WeaponRecord& other) const;
    // Whether the weapon may base at a hex of the map in play for the country (game_map.cpp).
    bool CanBaseAt(int col, int row, int country) const;

    // The transformation form's record, or null when there is none or it is not loaded.
    const WeaponRecord* GetTransformForm() const;
};

#pragma pack(pop)

static_assert(sizeof(TerrainRecord) == 98);
static_assert(offsetof(TerrainRecord, listOrder) == 14);
static_assert(offsetof(TerrainRecord, kind) == 15);
static_assert(offsetof(TerrainRecord, moveCost) == 16);
static_assert(offsetof(TerrainRecord, avoidance) == 42);
static_assert(offsetof(TerrainRecord, durability) == 68);
static_assert(offsetof(TerrainRecord, reinforcedDurability) == 69);
static_assert(offsetof(TerrainRecord, occupationPoints) == 70);
static_assert(offsetof(TerrainRecord, refuelMask) == 72);
static_assert(offsetof(TerrainRecord, rearmMask) == 74);
static_assert(offsetof(TerrainRecord, replenishMask) == 76);
static_assert(offsetof(TerrainRecord, repairMask) == 78);
static_assert(offsetof(TerrainRecord, productionMask) == 80);
static_assert(offsetof(TerrainRecord, sight) == 82);
static_assert(offsetof(TerrainRecord, housingCapacity) == 88);
static_assert(offsetof(TerrainRecord, income) == 90);
static_assert(offsetof(TerrainRecord, panelPicture) == 92);
static_assert(offsetof(TerrainRecord, picture) == 94);
static_assert(offsetof(TerrainRecord, flags) == 96);
static_assert(offsetof(TerrainRecord, extraFlags) == 97);

static_assert(sizeof(ArmamentRecord) == 50);
static_assert(offsetof(ArmamentRecord, subName) == 18);
static_assert(offsetof(ArmamentRecord, range) == 28);
static_assert(offsetof(ArmamentRecord, firePower) == 29);
static_assert(offsetof(ArmamentRecord, hitRate) == 30);
static_assert(offsetof(ArmamentRecord, bombingPower) == 39);
static_assert(offsetof(ArmamentRecord, type) == 40);
static_assert(offsetof(ArmamentRecord, supplyPrice) == 42);
static_assert(offsetof(ArmamentRecord, flags) == 44);
static_assert(offsetof(ArmamentRecord, missileWeaponId) == 46);
static_assert(offsetof(ArmamentRecord, launchInterval) == 48);

static_assert(sizeof(WeaponSlotRecord) == 32);
static_assert(offsetof(WeaponSlotRecord, subName) == 18);
static_assert(offsetof(WeaponSlotRecord, attackCount) == 28);
static_assert(offsetof(WeaponSlotRecord, armamentId) == 30);
static_assert(sizeof(ArmamentPackRecord) == 10);
static_assert(offsetof(ArmamentPackRecord, fuel) == 8);

static_assert(sizeof(WeaponRecord) == 328);
static_assert(offsetof(WeaponRecord, id) == 2);
static_assert(offsetof(WeaponRecord, name) == 4);
static_assert(offsetof(WeaponRecord, available) == 38);
static_assert(offsetof(WeaponRecord, layer) == 39);
static_assert(offsetof(WeaponRecord, moveType) == 40);
static_assert(offsetof(WeaponRecord, weaponType) == 41);
static_assert(offsetof(WeaponRecord, unitSize) == 42);
static_assert(offsetof(WeaponRecord, capabilityFlags) == 44);
static_assert(offsetof(WeaponRecord, memberDurability) == 46);
static_assert(offsetof(WeaponRecord, productionTurns) == 47);
static_assert(offsetof(WeaponRecord, stealthRank) == 48);
static_assert(offsetof(WeaponRecord, nightAbility) == 51);
static_assert(offsetof(WeaponRecord, ecmRank) == 52);
static_assert(offsetof(WeaponRecord, search) == 53);
static_assert(offsetof(WeaponRecord, intercept) == 59);
static_assert(offsetof(WeaponRecord, price) == 66);
static_assert(offsetof(WeaponRecord, hangarMask) == 70);
static_assert(offsetof(WeaponRecord, hangarCapacity) == 78);
static_assert(offsetof(WeaponRecord, boardingClass) == 86);
static_assert(offsetof(WeaponRecord, avoidance) == 90);
static_assert(offsetof(WeaponRecord, supplyFlags) == 104);
static_assert(offsetof(WeaponRecord, initialPack) == 106);
static_assert(offsetof(WeaponRecord, transformForm) == 108);
static_assert(offsetof(WeaponRecord, slots) == 110);
static_assert(offsetof(WeaponRecord, packs) == 270);
static_assert(offsetof(WeaponRecord, pictureId) == 310);
static_assert(offsetof(WeaponRecord, moveSound) == 312);
static_assert(offsetof(WeaponRecord, typeIcon32) == 314);
static_assert(offsetof(WeaponRecord, typeIcon16) == 316);
static_assert(offsetof(WeaponRecord, miniIcon32) == 318);
static_assert(offsetof(WeaponRecord, typeIcon48) == 320);
static_assert(offsetof(WeaponRecord, miniIcon16) == 322);
static_assert(offsetof(WeaponRecord, miniIcon48) == 324);
static_assert(offsetof(WeaponRecord, descriptionId) == 326);

// The number of non-zero bytes among eight.
int CountNonZeroBytes8(const uint8_t* bytes);
// The weapon has a transformation form whose pack-0 normal move is higher than its own.
bool HasFasterTransformForm(const WeaponRecord& weapon);
// Base class 0..5 of a weapon (BaseClass).
int GetWeaponDomainClass(const WeaponRecord& weapon);
// Whether a weapon of the base class may base at a hex of the map in play for the country (game_map.cpp).
bool CanBaseClassAt(int baseClass, int col, int row, int country);
bool CanBaseClassAt(const VRHCGame& game, int baseClass, int col, int row, int country);
// False for the weapon types the setup lists never offer, and in simple mode for those it leaves out.
bool IsWeaponTypeListed(int weaponType);
// 1 caterpillars, 2 vehicles, 3 infantry, 4 ships and submarines, 5 hovercraft, 0 otherwise (aircraft).
int GetMoveTypeClass(const WeaponRecord& weapon);
