// Game object: free ids and file numbers of user weapons, armaments under unique names, and the copy
// of a user weapon with its files into the carried range.
#include "catalogue_columns.h"
#include "clash_view_units.h"
#include "file.h"
#include "game.h"
#include "text.h"
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int FILE_NUMBER_FIRST = 20000;   // numbers of files made by the program or the weapon editor
constexpr int FILE_NUMBER_LIMIT = 65535;
constexpr int ARMAMENT_RANGE_SIZE = ARMAMENT_USER_FIRST - ARMAMENT_CARRIED_FIRST;

std::string NumberedPath(const char* pattern, int number, int size, int kind)
{
    char name[40];
    snprintf(name, sizeof name, pattern, number, size);
    std::string path;
    VRHCGame::BuildDataPath(path, name, kind);
    return path;
}

int FindFreeFileNumber(const char* pattern, int size, int kind)
{
    for (int number = FILE_NUMBER_FIRST; number < FILE_NUMBER_LIMIT; ++number) {
        if (!FileExists(NumberedPath(pattern, number, size, kind).c_str()))
            return number;
    }
    return -1;
}

// Copies over an existing target; a missing source leaves the target as it is.
void CopyWeaponFile(const std::string& from, const std::string& to)
{
    if (!from.empty() && !to.empty())
        CopyFileA(from.c_str(), to.c_str(), FALSE);
}

} // namespace

int VRHCGame::FindFreePictureId()
{
    return FindFreeFileNumber("%d.bmp", 0, DF_UNIT);
}

int VRHCGame::FindFreeTypeIconId(int size)
{
    return FindFreeFileNumber("ewt%d_%d.bmp", size, DF_UNIT);
}

int VRHCGame::FindFreeMiniIconId(int size)
{
    return FindFreeFileNumber("emi%d_%d.bmp", size, DF_UNIT);
}

int VRHCGame::FindFreeAnimationDataId()
{
    return FindFreeFileNumber("%d.dat", 0, DF_CV);
}

int VRHCGame::FindFreeDescriptionId()
{
    return FindFreeFileNumber("edc%d.txt", 0, DF_UNIT);
}

int VRHCGame::FindFreeUserWeaponId() const
{
    for (int id = WEAPON_USER_FIRST; id < WEAPON_ID_LIMIT; ++id) {
        if (catalogue.weaponIndex[static_cast<size_t>(id)] == 0)
            return id;
    }
    return -1;
}

bool VRHCGame::HasRoomForUserWeapons(int count) const
{
    int free = 0;
    for (int id = WEAPON_USER_FIRST; id < WEAPON_ID_LIMIT; ++id)
        free += catalogue.weaponIndex[static_cast<size_t>(id)] == 0 ? 1 : 0;
    return free > 0 && free >= count;
}

int VRHCGame::InstallArmament(ArmamentRecord& armament, bool carried)
{
    std::string name = FieldText(armament.name, sizeof armament.name);
    std::string subName = FieldText(armament.subName, sizeof armament.subName);
    // The limit keeps the sub name and its number inside the 10-byte field.
    const int numberLimit = 79 - 10 * static_cast<int>(subName.size());
    std::string candidate = subName;
    int number = 0;
    bool typed = false;
    while (FindArmamentId(name.c_str(), candidate.c_str(), true, 0) != 0) {
        if (!typed && number > numberLimit) {
            typed = true;
            number = 0;
        }
        if (typed && number > 9999)
            return 0;
        candidate = (typed ? std::string("TYPE") : subName) + std::to_string(number++);
    }

    int first = carried ? ARMAMENT_CARRIED_FIRST : ARMAMENT_USER_FIRST;
    int id = first;
    while (id < first + ARMAMENT_RANGE_SIZE && catalogue.armamentIndex[static_cast<size_t>(id)] != 0)
        ++id;
    if (id == first + ARMAMENT_RANGE_SIZE)
        return 0;
    CopyTextField(armament.subName, sizeof armament.subName, candidate.c_str());
    std::vector<ArmamentRecord>& vector = catalogue.armaments[carried ? CR_CARRIED : CR_USER];
    vector.push_back(armament);
    catalogue.armamentIndex[static_cast<size_t>(id)] = static_cast<uint16_t>(vector.size());
    return id;
}

namespace {

// The user weapons copied during one outer copy, so that a missile armament launching a weapon of its
// own chain (or two slots launching one missile) reuses the copy instead of copying without end.
struct CarriedCopyRun {
    std::map<int, int> copies;   // user id -> carried id
};

int CopyToCarried(VRHCGame& game, int weaponId, bool nested, CarriedCopyRun& run);

int FindFreeCarriedWeaponId(const VRHCGame& game)
{
    for (int id = WEAPON_CARRIED_FIRST; id < WEAPON_USER_FIRST; ++id) {
        if (game.catalogue.weaponIndex[static_cast<size_t>(id)] == 0)
            return id;
    }
    return 0;
}

// Moves each user file of numbers from 20000 to its carried name, under the number id + 20000.
void CopyIconsAndDescription(WeaponRecord& copy, const WeaponRecord& source, int carriedId)
{
    const uint16_t carriedNumber = static_cast<uint16_t>(carriedId + FILE_NUMBER_FIRST);
    struct Icon {
        uint16_t WeaponRecord::*field;
        int size;
        bool mini;
    } icons[] = {{&WeaponRecord::typeIcon16, 16, false}, {&WeaponRecord::typeIcon32, 32, false},
                 {&WeaponRecord::typeIcon48, 48, false}, {&WeaponRecord::miniIcon16, 16, true},
                 {&WeaponRecord::miniIcon32, 32, true},  {&WeaponRecord::miniIcon48, 48, true}};
    for (const Icon& icon : icons) {
        if (source.*icon.field < FILE_NUMBER_FIRST)
            continue;
        std::string from;
        std::string to;
        copy.*icon.field = carriedNumber;
        if (icon.mini) {
            source.GetMiniIconFileName(from, icon.size, true);
            copy.GetMiniIconFileName(to, icon.size, false);
        } else {
            source.GetTypeIconFileName(from, icon.size, true);
            copy.GetTypeIconFileName(to, icon.size, false);
        }
        CopyWeaponFile(from, to);
    }
    if (source.descriptionId >= FILE_NUMBER_FIRST) {
        std::string from;
        std::string to;
        source.GetDescriptionFileName(from, true);
        copy.descriptionId = carriedNumber;
        copy.GetDescriptionFileName(to, false);
        CopyWeaponFile(from, to);
    }
}

int CopyToCarried(VRHCGame& game, int weaponId, bool nested, CarriedCopyRun& run)
{
    auto done = run.copies.find(weaponId);
    if (done != run.copies.end())
        return done->second;
    const WeaponRecord* source = game.GetWeapon(weaponId);
    int carriedId = FindFreeCarriedWeaponId(game);
    if (!source || carriedId == 0)
        return 0;
    const WeaponRecord original = *source;
    WeaponRecord copy = original;
    copy.id = static_cast<uint16_t>(carriedId);
    copy.catalogueNumber = static_cast<uint16_t>(carriedId);

    ClashViewUnitRecord animation{};
    if (game.clashViewUnits)
        game.clashViewUnits->CopyRecord(weaponId, &animation);
    animation.weaponId = static_cast<uint16_t>(carriedId);

    for (WeaponSlotRecord& slot : copy.slots) {
        const ArmamentRecord* armament = slot.armamentId >= ARMAMENT_USER_FIRST ? game.GetArmament(slot.armamentId) : nullptr;
        if (!armament)
            continue;
        ArmamentRecord installed = *armament;
        slot.armamentId = static_cast<uint16_t>(game.InstallArmament(installed, true));
        memcpy(slot.name, installed.name, sizeof slot.name);
        memcpy(slot.subName, installed.subName, sizeof slot.subName);
    }

    if (original.pictureId >= FILE_NUMBER_FIRST) {
        std::string from;
        std::string to;
        original.GetPictureFileName(from);
        copy.GetPictureFileName(to);
        CopyWeaponFile(from, to);
    }
    if (game.clashViewUnits) {
        game.clashViewUnits->StoreRecord(animation);
        if (animation.pictureNumber >= FILE_NUMBER_FIRST)
            CopyWeaponFile(NumberedPath("%d.dat", animation.pictureNumber, 0, DF_CV),
                           NumberedPath("g%d.dat", animation.pictureNumber, 0, DF_CV));
    }
    CopyIconsAndDescription(copy, original, carriedId);

    std::vector<WeaponRecord>& carried = game.catalogue.weapons[CR_CARRIED];
    carried.push_back(copy);
    game.catalogue.weaponIndex[static_cast<size_t>(carriedId)] = static_cast<uint16_t>(carried.size());
    run.copies[weaponId] = carriedId;

    // A form that is itself a user weapon is copied too, and the two copies name each other; a form
    // that cannot be copied is dropped rather than left naming an id of this machine.
    const int form = original.transformForm - 1;
    if (!nested && form >= WEAPON_USER_FIRST) {
        int formCopy = CopyToCarried(game, form, true, run);
        game.GetWeapon(carriedId)->transformForm = static_cast<uint16_t>(formCopy ? formCopy + 1 : 0);
        if (WeaponRecord* formRecord = formCopy ? game.GetWeapon(formCopy) : nullptr)
            formRecord->transformForm = static_cast<uint16_t>(carriedId + 1);
    }

    // Only the armaments copied above are changed: a built-in one is shared by every weapon.
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        int armamentId = game.GetWeapon(carriedId)->slots[slot].armamentId;
        ArmamentRecord* armament = armamentId >= ARMAMENT_CARRIED_FIRST && armamentId < ARMAMENT_USER_FIRST
                                       ? game.GetArmament(armamentId) : nullptr;
        if (!armament || armament->missileWeaponId < WEAPON_USER_FIRST)
            continue;
        int missile = CopyToCarried(game, armament->missileWeaponId, false, run);
        // The copy may have added armaments: look the slot's armament up again.
        armament = game.GetArmament(game.GetWeapon(carriedId)->slots[slot].armamentId);
        armament->missileWeaponId = static_cast<uint16_t>(missile);
    }
    return carriedId;
}

} // namespace

int VRHCGame::CopyWeaponToCarriedRange(int weaponId, bool nested)
{
    CarriedCopyRun run;
    return CopyToCarried(*this, weaponId, nested, run);
}
