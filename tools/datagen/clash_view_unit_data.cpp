// The unit data of the built-in weapons: each weapon draws as the family of its layer (aircraft,
// ground troop, ship, submarine), with that family's picture and shot on every armed slot.
#include "clash_view_unit_data.h"
#include "atomic_write.h"
#include "clash_view_units.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include <map>
#include <string>

namespace {

struct Family {
    uint8_t kind;
    int32_t picture;      // cv\%04d.dat
    uint16_t effect;      // the shot of every armed slot
    int32_t x, y;         // where on the picture the shot starts
};

Family FamilyOf(int layer)
{
    if (layer <= 2)
        return {0, 2, 1, 20, 40};     // aircraft: air missiles
    if (layer == 4)
        return {20, 3, 22, 40, 100};  // ships: naval guns
    if (layer == 5)
        return {21, 4, 76, 20, 110};  // submarines: torpedoes
    return {10, 1, 19, 4, 28};        // ground troops: cannon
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
            Family family = FamilyOf(weapon.layer);
            ClashViewUnitRecord record{};
            record.weaponId = weapon.id;
            record.kind = family.kind;
            record.singlePicture = 1;
            for (int slot = 0; slot < 5; ++slot)
                if (weapon.slots[slot].armamentId)
                    record.effects[slot] = {family.effect, family.x, family.y};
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
