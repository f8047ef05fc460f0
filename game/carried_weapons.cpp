// The carried-weapon block written from memory, and the block of the game in play collected from its
// carried range and the carried files beside the program.
#include "carried_weapons.h"
#include "clash_view_units.h"
#include "data_path.h"
#include "file.h"
#include "game.h"
#include "image_reader.h"
#include <cstdio>
#include <set>

namespace {

// Builds the carried-weapon block in two steps. The first gathers the carried armaments and
// weapons of the game, with the files they refer to, into an image in memory; the second turns
// such an image into bytes and needs no game, so it also serves images made elsewhere. The block
// has no index: a reader finds its way by the counts and sizes alone, so the order of the appends
// is the format. Saving runs both steps and writes the finished block in one go.
constexpr int FILE_NUMBER_FIRST = 20000;   // only files the program or the weapon editor made travel

void AppendBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void AppendInt32(std::vector<uint8_t>& out, int32_t value)
{
    AppendBytes(out, &value, sizeof value);
}

void AppendSized(std::vector<uint8_t>& out, const void* record, size_t size)
{
    // An empty part becomes just the four bytes of a zero size, so the next part can still be
    // found.
    AppendInt32(out, static_cast<int32_t>(size));
    AppendBytes(out, record, size);
}

// A missing or unreadable file travels as none.
std::vector<uint8_t> FileOrNone(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path.c_str(), bytes, error))
        bytes.clear();
    return bytes;
}

void CollectCarriedWeapons(const VRHCGame& game, CarriedWeaponsImage& out)
{
    out = CarriedWeaponsImage{};
    out.armaments = game.catalogue.armaments[CR_CARRIED];
    // One set per list, because the same number in two lists means two different files.
    std::set<int> iconNumbers[CARRIED_ICON_LISTS];
    for (const WeaponRecord& weapon : game.catalogue.weapons[CR_CARRIED]) {
        CarriedWeaponImage entry;
        entry.weapon = weapon;
        std::string path;
        if (weapon.pictureId >= FILE_NUMBER_FIRST) {
            weapon.GetPictureFileName(path);
            entry.picture = FileOrNone(path);
        }
        if (game.clashViewUnits && game.clashViewUnits->CopyRecord(weapon.id, &entry.animation)) {
            entry.hasAnimation = true;
            // A picture number of 0 falls back to the weapon's own id. Carried ids lie in
            // 5000..9999, so weapon 5003 without a picture number gets no data file, while picture
            // number 20015 fetches g20015.dat.
            int dataNumber = entry.animation.pictureNumber ? entry.animation.pictureNumber : weapon.id;
            if (dataNumber >= FILE_NUMBER_FIRST) {
                char name[32];
                snprintf(name, sizeof name, "g%d.dat", dataNumber);
                game.BuildDataPath(path, name, DF_CV);
                entry.animationData = FileOrNone(path);
            }
        }
        if (weapon.descriptionId >= FILE_NUMBER_FIRST) {
            weapon.GetDescriptionFileName(path, false);
            entry.description = FileOrNone(path);
        }
        // This is the order of the block's icon lists, which differs from the order of the fields
        // in the record.
        const uint16_t numbers[CARRIED_ICON_LISTS] = {weapon.typeIcon16, weapon.typeIcon32, weapon.typeIcon48,
                                                       weapon.miniIcon16, weapon.miniIcon32, weapon.miniIcon48};
        for (int list = 0; list < CARRIED_ICON_LISTS; ++list) {
            int number = numbers[list];
            // Low numbers drop out before the insert; a number already in the set makes the insert
            // fail, so an icon shared by several weapons is stored once.
            if (number < FILE_NUMBER_FIRST || !iconNumbers[list].insert(number).second)
                continue;
            static const int sizes[3] = {16, 32, 48};
            if (list < 3)
                weapon.GetTypeIconFileName(path, sizes[list], false);
            else
                weapon.GetMiniIconFileName(path, sizes[list - 3], false);
            // An icon whose file cannot be read is still listed, with its number and a size of 0.
            out.icons.push_back({list, number, FileOrNone(path)});
        }
        out.weapons.push_back(std::move(entry));
    }
}

} // namespace

std::vector<uint8_t> WriteCarriedWeaponsBlock(const CarriedWeaponsImage& carried, int version)
{
    std::vector<uint8_t> out;
    AppendInt32(out, static_cast<int32_t>(carried.armaments.size()));
    for (const ArmamentRecord& armament : carried.armaments)
        AppendSized(out, &armament, sizeof armament);
    AppendInt32(out, static_cast<int32_t>(carried.weapons.size()));
    for (const CarriedWeaponImage& entry : carried.weapons) {
        AppendSized(out, &entry.weapon, sizeof entry.weapon);
        AppendSized(out, entry.picture.data(), entry.picture.size());
        if (entry.hasAnimation) {
            AppendSized(out, &entry.animation, sizeof entry.animation);
            AppendSized(out, entry.animationData.data(), entry.animationData.size());
        } else {
            // This single zero stands for both the record and its data file; a second size here
            // would shift everything after it.
            AppendInt32(out, 0);
        }
        if (version > 3)
            AppendSized(out, entry.description.data(), entry.description.size());
    }
    for (int list = 0; list < CARRIED_ICON_LISTS; ++list) {
        // The icons were gathered weapon by weapon, with the lists mixed. The block stores no list
        // number, so they are regrouped here, and the count that precedes each group is known only
        // after this pass.
        std::vector<const CarriedIconImage*> icons;
        for (const CarriedIconImage& icon : carried.icons) {
            if (icon.list == list)
                icons.push_back(&icon);
        }
        AppendInt32(out, static_cast<int32_t>(icons.size()));
        for (const CarriedIconImage* icon : icons) {
            AppendInt32(out, icon->number);
            AppendSized(out, icon->file.data(), icon->file.size());
        }
    }
    return out;
}

void VRHCGame::WriteCarriedWeapons(qfCFile& file, int version) const
{
    CarriedWeaponsImage image;
    CollectCarriedWeapons(*this, image);
    std::vector<uint8_t> block = WriteCarriedWeaponsBlock(image, version);
    WriteExactly(file, block.data(), static_cast<unsigned>(block.size()));
}
