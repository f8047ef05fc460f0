// The unit data of the built-in weapons: each weapon draws as its family (fighters, bomber groups,
// helicopters, ground troops, guns and launchers, ships, submarines, cruise missiles) with that
// family's picture, and each armed slot fires the effect of its armament.
#include "clash_view_unit_data.h"
#include "atomic_write.h"
#include "clash_view_units.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

namespace {

// A family of troops: its animation kind, its picture (cv\%04d.dat), whether that picture is one frame
// the animation stretches into its sheet, and where on the picture its shots start.
struct Family {
    uint8_t kind;
    int32_t picture;
    uint8_t singlePicture;
    int32_t x, y;
};

const Family groundTroop{10, 1, 1, 4, 28};
const Family fighter{0, 2, 1, 20, 40};
const Family ship{20, 3, 1, 40, 100};
const Family submarine{21, 4, 1, 20, 110};
const Family helicopter{5, 5, 1, 20, 46};
const Family bomberGroup{1, 6, 1, 10, 30};
const Family cruiseMissile{31, 7, 1, 0, 9};
const Family gun{12, 8, 0, 6, 36};            // sheets of two rows: the second aims upward
const Family antiAircraftGun{13, 9, 0, 6, 36};
const Family launcher{15, 10, 0, 10, 36};
const Family missileTruck{14, 11, 1, 20, 30};

bool IdIn(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Family FamilyOf(const WeaponRecord& weapon)
{
    const int id = weapon.id;
    if (id >= 4000)
        return cruiseMissile;
    if (weapon.layer == AL_SEA)
        return ship;
    if (weapon.layer == AL_UNDERWATER)
        return submarine;
    if (weapon.layer == AL_LOW)
        return helicopter;
    if (weapon.layer < AL_GROUND)
        return IdIn(id, {55, 56, 57, 58, 60, 61, 62}) ? bomberGroup : fighter;
    if (IdIn(id, {15, 16, 17, 18}))
        return gun;
    if (IdIn(id, {21, 22, 23}))
        return antiAircraftGun;
    if (IdIn(id, {24, 25, 26}))
        return launcher;
    if (IdIn(id, {19, 20, 27, 28, 29, 30}))
        return missileTruck;
    return groundTroop;
}

// The effect an armament fires, by its name and sub-name (0: none, for the gear that does not shoot).
struct ArmamentEffect {
    const char* name;
    const char* subName;   // null: any
    uint16_t effect;
};

const ArmamentEffect armamentEffects[] = {
    {"小銃", nullptr, 16},           {"機関銃", nullptr, 16},          {"工兵資材", nullptr, 16},
    {"対戦車ミサイル", nullptr, 1},  {"携帯対空ミサイル", nullptr, 36}, {"迫撃砲", nullptr, 19},
    {"戦車砲", nullptr, 19},         {"機関砲", nullptr, 17},          {"榴弾砲", nullptr, 19},
    {"ロケット弾", "227mm", 53},     {"ロケット弾", nullptr, 9},       {"対空機関砲", nullptr, 22},
    {"地対空ミサイル", "短距離", 38}, {"地対空ミサイル", nullptr, 44},  {"地対艦ミサイル", nullptr, 57},
    {"戦術ミサイル", nullptr, 56},   {"弾道ミサイル", "潜水艦", 75},   {"弾道ミサイル", nullptr, 54},
    {"空対空ミサイル", "短距離", 1}, {"空対空ミサイル", nullptr, 2},   {"誘導爆弾", nullptr, 11},
    {"通常爆弾", nullptr, 12},       {"空対地ミサイル", nullptr, 3},   {"空対艦ミサイル", nullptr, 6},
    {"対潜魚雷", nullptr, 13},       {"爆雷", nullptr, 62},            {"艦砲", nullptr, 22},
    {"主砲", nullptr, 21},           {"艦対空ミサイル", "区域防空", 37}, {"艦対空ミサイル", nullptr, 67},
    {"近接防空火器", nullptr, 24},   {"艦対艦ミサイル", nullptr, 51},  {"巡航ミサイル", nullptr, 31},
    {"魚雷", "長魚雷", 76},          {"魚雷", nullptr, 77},            {"弾頭", nullptr, 31},
};

bool SameText(const char* field, size_t size, const char* text)
{
    return strnlen(field, size) == strlen(text) && strncmp(field, text, size) == 0;
}

// An armament of no known name still shows a cannon's fire.
uint16_t EffectOf(const WeaponSlotRecord& slot)
{
    for (const ArmamentEffect& entry : armamentEffects)
        if (SameText(slot.name, sizeof slot.name, entry.name) &&
            (!entry.subName || SameText(slot.subName, sizeof slot.subName, entry.subName)))
            return entry.effect;
    return 19;
}

} // namespace

void WriteClashViewUnits(VRHCGame& game)
{
    std::map<int, ClashViewUnitRecord> records;
    for (int simple : {0, 1}) {
        game.program.simpleMode = static_cast<uint8_t>(simple);
        game.LoadWeapons(false);
        for (const WeaponRecord& weapon : game.catalogue.weapons[CR_BUILTIN]) {
            if (weapon.id >= 5000 || records.count(weapon.id))
                continue;
            const Family family = FamilyOf(weapon);
            ClashViewUnitRecord record{};
            record.weaponId = weapon.id;
            record.kind = family.kind;
            record.singlePicture = family.singlePicture;
            for (int slot = 0; slot < 5; ++slot)
                if (weapon.slots[slot].armamentId)
                    if (const uint16_t effect = EffectOf(weapon.slots[slot]))
                        record.effects[slot] = {effect, family.x, family.y};
            record.pictureNumber = family.picture;
            records[weapon.id] = record;
        }
    }
    std::string bytes = "CLASHVIEWDATA2  ";
    for (const auto& entry : records)
        bytes.append(reinterpret_cast<const char*>(&entry.second), sizeof entry.second);
    std::string path;
    BuildDataPath(path, "unitdata.dat", DF_CV);
    if (!WriteFileReplacing(path.c_str(), bytes.data(), bytes.size()))
        throw new qfCFileError(FE_WRITE, path.c_str());
}
