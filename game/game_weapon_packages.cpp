// Game object: writing weapon packages, and installing them as user weapons or as carried weapons.
//
// A package is outside input. It is read and checked whole (sizes, counts, embedded lengths, ids it
// names) before anything is installed; a user install that cannot rewrite its three files is undone.
#include "atomic_write.h"
#include "catalogue_columns.h"
#include "clash_view_units.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "image_reader.h"
#include "main_window_services.h"
#include "message_box.h"
#include "weapon_package.h"
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Turns catalogue weapons into package bytes, and package bytes back into catalogue records with
// their picture, icon, description and animation files. Writing collects one entry for each weapon
// through BuildEntry. A user install gives new ids and file numbers, gathers a map from old to new
// ids, relinks the weapons by it and then saves the user files, while UserInstall notes what to
// take back. A carried import keeps the package's ids, so nothing is relinked. Both run their
// checks before the first change, because the install loops themselves cannot refuse a package.
constexpr int FILE_NUMBER_FIRST = 20000;

// Only for these two types is missileWeaponId followed as a link to another weapon; the checks,
// the relinking and the dependency search all go by this test.
bool IsMissileType(const ArmamentRecord& armament)
{
    return armament.type == AT_CRUISE_MISSILE || armament.type == AT_BALLISTIC_MISSILE;
}

std::string AnimationDataPath(int number, bool userFiles)
{
    char name[32];
    snprintf(name, sizeof name, userFiles ? "%d.dat" : "g%d.dat", number);
    std::string path;
    VRHCGame::BuildDataPath(path, name, DF_CV);
    return path;
}

// The whole file, or nothing when it is missing or cannot be read.
std::vector<uint8_t> EmbeddedFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string ignored;
    // A failed read may leave part of the file in the buffer. Clearing it makes every failure look
    // like a missing file, which the install side skips.
    if (path.empty() || !FileExists(path.c_str()) || !ReadWholeFile(path.c_str(), bytes, ignored))
        bytes.clear();
    return bytes;
}

void IconFilePath(const WeaponRecord& weapon, int file, bool userFiles, std::string& path)
{
    // Files 0 to 2 are type icons and the rest mini icons. InstallUserEntry splits at the same
    // index when it picks a free number, so the two must change together.
    if (file < 3)
        weapon.GetTypeIconFileName(path, WeaponPackageIconSize(file), userFiles);
    else
        weapon.GetMiniIconFileName(path, WeaponPackageIconSize(file), userFiles);
}

WeaponPackageEntry BuildEntry(const VRHCGame& game, const WeaponRecord& weapon, bool userFiles)
{
    WeaponPackageEntry entry;
    entry.weapon = weapon;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        int armamentId = weapon.slots[slot].armamentId;
        // A built-in armament travels as its id alone; CheckPackage later asks whether the reading
        // machine has it. From ARMAMENT_CARRIED_FIRST up the whole record goes along.
        const ArmamentRecord* armament = armamentId >= ARMAMENT_CARRIED_FIRST ? game.GetArmament(armamentId) : nullptr;
        entry.hasArmament[slot] = armament != nullptr;
        if (armament)
            entry.armaments[slot] = *armament;
    }
    std::string path;
    if (weapon.pictureId >= FILE_NUMBER_FIRST) {
        weapon.GetPictureFileName(path);
        entry.picture = EmbeddedFile(path);
    }
    if (game.clashViewUnits)
        game.clashViewUnits->CopyRecord(weapon.id, &entry.animation);
    // A carried weapon's data lies under its carried name; the user's file of that number may differ.
    if (entry.animation.pictureNumber >= FILE_NUMBER_FIRST)
        entry.animationData = EmbeddedFile(AnimationDataPath(entry.animation.pictureNumber, userFiles));
    for (int file = 0; file < WEAPON_PACKAGE_ICON_FILES; ++file) {
        IconFilePath(weapon, file, userFiles, path);
        entry.icons[file] = EmbeddedFile(path);
    }
    weapon.GetDescriptionFileName(path, userFiles);
    entry.description = EmbeddedFile(path);
    return entry;
}

bool Refuse(std::string& error, const char* what)
{
    // The constant false result lets a check set its message and leave in one return statement.
    error = "兵器パッケージの内容が正しくありません。\n";
    error += what;
    return false;
}

// The ids a package names must be its own or, for ids outside the package, ones this machine has:
// a built-in armament by id, and for a user install no weapon of 5000 and up, as those are renumbered.
bool CheckPackage(const VRHCGame& game, const WeaponPackageImage& package, bool carried, std::string& error)
{
    std::set<int> ids;
    for (const WeaponPackageEntry& entry : package.entries) {
        int id = entry.weapon.id;
        // A carried import keeps the ids, so they must lie in the carried range. A user install
        // renumbers them, so the upper limit is enough.
        bool inRange = carried ? id >= WEAPON_CARRIED_FIRST && id < WEAPON_USER_FIRST : id < WEAPON_ID_LIMIT;
        // The insert fails on an id already seen, so a package with two weapons of one id is
        // refused; links to that id would be ambiguous.
        if (!inRange || !ids.insert(id).second)
            return Refuse(error, "兵器の番号が正しくありません。");
    }
    // The first loop has to finish before this is used: a weapon may link to one that comes later
    // in the package.
    auto known = [&](int id) { return id < WEAPON_CARRIED_FIRST || ids.count(id) || (carried && game.GetWeapon(id)); };
    for (const WeaponPackageEntry& entry : package.entries) {
        // The field holds the form's id plus one, with 0 for no form: a value of 5001 names weapon
        // 5000.
        if (entry.weapon.transformForm != 0 && !known(entry.weapon.transformForm - 1))
            return Refuse(error, "変形先の兵器が含まれていません。");
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
            int armamentId = entry.weapon.slots[slot].armamentId;
            if (armamentId >= ARMAMENT_CARRIED_FIRST) {
                // The armament record below may be read only after this check has shown that the
                // slot brought one.
                if (!entry.hasArmament[slot] || (carried && armamentId >= ARMAMENT_USER_FIRST))
                    return Refuse(error, "武装のデータが含まれていません。");
                const ArmamentRecord& armament = entry.armaments[slot];
                if (IsMissileType(armament) && !known(armament.missileWeaponId))
                    return Refuse(error, "ミサイルの兵器が含まれていません。");
            } else if (armamentId != 0 && !game.GetArmament(armamentId)) {
                return Refuse(error, "本製品に含まれていない武装が使用されています。");
            }
        }
    }
    return true;
}

int CountPackageArmaments(const WeaponPackageImage& package)
{
    // Slots are counted, not different armaments, because InstallUserEntry installs one for every
    // such slot: two slots naming the same id need two free ids. For a carried import, which adds
    // a shared armament once, the result is an upper bound.
    int count = 0;
    for (const WeaponPackageEntry& entry : package.entries) {
        for (const WeaponSlotRecord& slot : entry.weapon.slots)
            count += slot.armamentId >= ARMAMENT_CARRIED_FIRST ? 1 : 0;
    }
    return count;
}

int CountFreeUserArmamentIds(const VRHCGame& game)
{
    return static_cast<int>(std::count(game.catalogue.armamentIndex.begin() + ARMAMENT_USER_FIRST, game.catalogue.armamentIndex.end(), 0));
}

// What a user install added, so that a failed install can be taken back.
struct UserInstall {
    // Lengths of the user vectors before the install. Since an install only appends, cutting back
    // to them removes just what it added.
    size_t weaponCount = 0;
    size_t armamentCount = 0;
    std::vector<int> weaponIds;
    std::vector<int> armamentIds;
    std::vector<std::string> files;
};

HWND Owner(const VRHCGame& game)
{
    return game.services.mainWindow->GetOwnerWindow();
}

// A file of an installed weapon; a failure is shown and the weapon stays without it.
void WriteWeaponFile(const VRHCGame& game, const std::string& path, const std::vector<uint8_t>& bytes,
                     UserInstall* install)
{
    if (bytes.empty() || path.empty())
        return;
    if (!WriteFileReplacing(path.c_str(), bytes.data(), bytes.size())) {
        std::string text = "ファイルを書き込めませんでした。\n" + path;
        ShowMessageBox(Owner(game), text.c_str(), "注意", MB_OK);
        return;
    }
    // Only files really written are listed, so undoing deletes no others. A carried import passes
    // null, as it is not undone.
    if (install)
        install->files.push_back(path);
}

void InstallUserEntry(VRHCGame& game, WeaponPackageEntry& entry, UserInstall& install, std::vector<int32_t>& idMap)
{
    // This is a reference, so the entry itself is rewritten with the new ids and numbers as the
    // install goes on.
    WeaponRecord& weapon = entry.weapon;
    const int oldId = weapon.id;
    // The search gives -1 when no id is free, which would be a bad index further down; the room
    // check in ImportUserWeaponPackage has to come first. The id counts as free until weaponIndex
    // is set at the end, so one entry must be finished before the next begins.
    const int newId = game.FindFreeUserWeaponId();
    weapon.id = static_cast<uint16_t>(newId);
    weapon.catalogueNumber = static_cast<uint16_t>(newId);
    // Old id in the low word, new id in the high word; RelinkInstalledWeapons unpacks it in that
    // order, and the caller gets the same list.
    idMap.push_back(PackWordPair(oldId, newId));

    std::string path;
    // A number is free when no file of that name exists, so the file is written at once, before
    // another search could be given the same number. Without picture data the weapon keeps the
    // number from the package.
    int number = entry.picture.empty() ? -1 : VRHCGame::FindFreePictureId();
    if (number >= 0) {
        weapon.pictureId = static_cast<uint16_t>(number);
        weapon.GetPictureFileName(path);
        WriteWeaponFile(game, path, entry.picture, &install);
    }
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        WeaponSlotRecord& record = weapon.slots[slot];
        if (record.armamentId < ARMAMENT_CARRIED_FIRST)
            continue;
        // InstallArmament may change the sub name to make the pair of names unique, so it works on
        // a copy and the slot takes its names from that copy afterwards.
        ArmamentRecord armament = entry.armaments[slot];
        int armamentId = game.InstallArmament(armament, false);
        record.armamentId = static_cast<uint16_t>(armamentId);
        memcpy(record.name, armament.name, sizeof record.name);
        memcpy(record.subName, armament.subName, sizeof record.subName);
        // An id of 0 means the armament could not be installed. There is then no index entry to
        // undo, and index 0 must stay out of the list.
        if (armamentId)
            install.armamentIds.push_back(armamentId);
    }
    for (int file = 0; file < WEAPON_PACKAGE_ICON_FILES; ++file) {
        int size = WeaponPackageIconSize(file);
        number = entry.icons[file].empty() ? -1 : file < 3 ? VRHCGame::FindFreeTypeIconId(size)
                                                           : VRHCGame::FindFreeMiniIconId(size);
        if (number < 0)
            continue;
        // The number goes into the weapon first, because the path is then asked of the weapon
        // itself.
        WeaponPackageIconNumber(weapon, file) = static_cast<uint16_t>(number);
        IconFilePath(weapon, file, true, path);
        WriteWeaponFile(game, path, entry.icons[file], &install);
    }
    number = entry.description.empty() ? -1 : VRHCGame::FindFreeDescriptionId();
    if (number >= 0) {
        weapon.descriptionId = static_cast<uint16_t>(number);
        weapon.GetDescriptionFileName(path, true);
        WriteWeaponFile(game, path, entry.description, &install);
    }
    if (game.clashViewUnits) {
        number = entry.animationData.empty() ? -1 : VRHCGame::FindFreeAnimationDataId();
        if (number >= 0) {
            entry.animation.pictureNumber = number;
            WriteWeaponFile(game, AnimationDataPath(number, true), entry.animationData, &install);
        }
        // The record is stored under the new id even when the package brought no animation data;
        // in that case it keeps its picture number.
        entry.animation.weaponId = static_cast<uint16_t>(newId);
        game.clashViewUnits->StoreRecord(entry.animation);
    }

    std::vector<WeaponRecord>& user = game.catalogue.weapons[CR_USER];
    user.push_back(weapon);
    // The index holds the position plus one, so that 0 can mean a free id: the first user weapon
    // is entered as 1. The size must therefore be read after the push.
    game.catalogue.weaponIndex[static_cast<size_t>(newId)] = static_cast<uint16_t>(user.size());
    install.weaponIds.push_back(newId);
}

// The package's links among its own weapons follow them to their new ids.
void RelinkInstalledWeapons(VRHCGame& game, const UserInstall& install, const std::vector<int32_t>& idMap)
{
    std::map<int, int> newIds;
    for (int32_t entry : idMap)
        newIds[LowWord(entry)] = HighWord(entry);
    // Runs over the finished set, since a weapon may name one that was installed after it and had
    // no new id until then.
    for (int id : install.weaponIds) {
        WeaponRecord* weapon = game.GetWeapon(id);
        // If weapon 5003 was installed as N, a form field of 5004 looks up 5003 and becomes N + 1.
        auto form = newIds.find(weapon->transformForm - 1);
        if (weapon->transformForm != 0 && form != newIds.end())
            weapon->transformForm = static_cast<uint16_t>(form->second + 1);
        for (const WeaponSlotRecord& slot : weapon->slots) {
            // Every slot was given an armament of its own by InstallUserEntry, so changing the
            // record here affects no other weapon.
            ArmamentRecord* armament = slot.armamentId >= ARMAMENT_USER_FIRST ? game.GetArmament(slot.armamentId) : nullptr;
            auto missile = armament ? newIds.find(armament->missileWeaponId) : newIds.end();
            // Ids below WEAPON_CARRIED_FIRST mean built-in weapons and stay as they are, even if
            // the package has a weapon of that number.
            if (armament && IsMissileType(*armament) && armament->missileWeaponId >= WEAPON_CARRIED_FIRST &&
                missile != newIds.end())
                armament->missileWeaponId = static_cast<uint16_t>(missile->second);
        }
    }
}

void UndoUserInstall(VRHCGame& game, const UserInstall& install)
{
    for (const std::string& path : install.files)
        DeleteFileA(path.c_str());
    for (int id : install.weaponIds) {
        // The index entries are cleared as well as the vectors cut; an entry left behind would
        // point past the end of its vector and keep the id taken.
        game.catalogue.weaponIndex[static_cast<size_t>(id)] = 0;
        if (game.clashViewUnits)
            game.clashViewUnits->RemoveRecord(id);
    }
    for (int id : install.armamentIds)
        game.catalogue.armamentIndex[static_cast<size_t>(id)] = 0;
    game.catalogue.weapons[CR_USER].resize(install.weaponCount);
    game.catalogue.armaments[CR_USER].resize(install.armamentCount);
}

// One of the user files as it lies on disk, to be put back when the rewrite of the set fails.
struct FileSnapshot {
    std::string path;
    bool existed = false;
    std::vector<uint8_t> bytes;

    explicit FileSnapshot(std::string at) : path(std::move(at))
    {
        std::string ignored;
        existed = FileExists(path.c_str()) && ReadWholeFile(path.c_str(), bytes, ignored);
    }
    void Restore() const
    {
        if (existed)
            WriteFileReplacing(path.c_str(), bytes.data(), bytes.size());
        else
            DeleteFileA(path.c_str());
    }
};

std::string DataPath(const char* name, int kind)
{
    std::string path;
    VRHCGame::BuildDataPath(path, name, kind);
    return path;
}

// Rewrites uweapon.dat, uwarm.dat and uunitdata.dat; on a failure puts all three back as they were.
bool SaveUserWeaponFiles(const VRHCGame& game, std::string& error)
{
    const std::string weaponPath = DataPath("uweapon.dat", DF_ROOT);
    const std::string armamentPath = DataPath("uwarm.dat", DF_ROOT);
    // All three are read before the first save, because a failure at the second or third file must
    // also take back those already rewritten.
    const FileSnapshot snapshots[] = {FileSnapshot(weaponPath), FileSnapshot(armamentPath),
                                      FileSnapshot(DataPath("uunitdata.dat", DF_CV))};
    // The first failure stops the chain, so later files are not written for nothing.
    bool saved = game.SaveUserWeapons(weaponPath.c_str(), 0) && game.SaveUserArmaments(armamentPath.c_str());
    if (saved && game.clashViewUnits) {
        try {
            game.clashViewUnits->SaveUserRecords();
        } catch (qfCError* failure) {
            // The exception is thrown as a pointer to a heap object, so whoever catches it has to
            // delete it.
            delete failure;
            saved = false;
        }
    }
    if (saved)
        return true;
    for (const FileSnapshot& snapshot : snapshots)
        snapshot.Restore();
    error = "ユーザ定義兵器のファイルを書き込めませんでした。";
    return false;
}

} // namespace

void VRHCGame::AddWeaponPackageDependencies(std::vector<int>& ids) const
{
    auto listed = [&ids](const std::vector<int>& more, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end() || std::find(more.begin(), more.end(), id) != more.end();
    };
    // New ids are gathered apart and appended after the loop, since growing ids while it is being
    // walked would invalidate the iterators. This is also why listed looks in both vectors.
    std::vector<int> forms;
    for (int id : ids) {
        const WeaponRecord* weapon = GetWeapon(id);
        if (weapon && weapon->transformForm != 0 && !listed(forms, weapon->transformForm - 1))
            forms.push_back(weapon->transformForm - 1);
    }
    ids.insert(ids.end(), forms.begin(), forms.end());
    std::vector<int> missiles;
    // The forms are already in ids here, so their missiles are found as well. The missiles are
    // appended after this pass and are not searched in turn.
    for (int id : ids) {
        const WeaponRecord* weapon = GetWeapon(id);
        for (int slot = 0; weapon && slot < WEAPON_SLOTS; ++slot) {
            const ArmamentRecord* armament = GetArmament(weapon->slots[slot].armamentId);
            if (armament && IsMissileType(*armament) && armament->missileWeaponId >= WEAPON_CARRIED_FIRST &&
                !listed(missiles, armament->missileWeaponId))
                missiles.push_back(armament->missileWeaponId);
        }
    }
    ids.insert(ids.end(), missiles.begin(), missiles.end());
}

void VRHCGame::WriteWeaponPackage(qfCFile& file, const std::vector<int>& ids, bool userFiles) const
{
    WeaponPackageImage package;
    for (int id : ids) {
        // An id without a weapon is left out, so the package can hold fewer entries than ids.
        if (const WeaponRecord* weapon = GetWeapon(id))
            package.entries.push_back(BuildEntry(*this, *weapon, userFiles));
    }
    std::vector<uint8_t> bytes = WriteWeaponPackageImage(package);
    // A short write is raised as an exception, because the method has no result by which a caller
    // could notice a cut-off package.
    if (file.Write(bytes.data(), static_cast<unsigned>(bytes.size())) != bytes.size())
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}

bool VRHCGame::ExportWeaponPackageFile(const char* path, const std::vector<int>& ids, bool userFiles) const
{
    return WriteFileReplacing(path, [&](qfCFile& file) { WriteWeaponPackage(file, ids, userFiles); });
}

VRHCGame::PackageImportResult VRHCGame::ImportUserWeaponPackage(const uint8_t* data, size_t size,
                                                                std::vector<int32_t>& idMap, std::string& error)
{
    idMap.clear();
    WeaponPackageImage package;
    if (!ReadWeaponPackageImage(data, size, package, error))
        return PIR_REFUSED;
    // An empty package counts as installed, with an empty idMap; ImportWeaponPackage refuses one
    // instead.
    if (package.entries.empty())
        return PIR_INSTALLED;
    if (program.simpleMode) {
        // Simple mode never loaded the user files: rewriting them would drop every weapon they hold.
        error = "シンプルモードではユーザ定義兵器を追加できません。";
        return PIR_REFUSED;
    }
    if (!HasRoomForUserWeapons(static_cast<int>(package.entries.size())) ||
        CountPackageArmaments(package) > CountFreeUserArmamentIds(*this)) {
        error = "ユーザ兵器最大数を超えるため、読み込みできません。";
        return PIR_NO_ROOM;
    }
    if (!CheckPackage(*this, package, false, error))
        return PIR_REFUSED;

    UserInstall install;
    // Must be taken before the first entry is installed, or an undo would leave part of the
    // package in the catalogue.
    install.weaponCount = catalogue.weapons[CR_USER].size();
    install.armamentCount = catalogue.armaments[CR_USER].size();
    for (WeaponPackageEntry& entry : package.entries)
        InstallUserEntry(*this, entry, install, idMap);
    // Comes after the last entry, when the map is complete, and before the save, so that the files
    // on disk already hold the new ids.
    RelinkInstalledWeapons(*this, install, idMap);
    if (!SaveUserWeaponFiles(*this, error)) {
        UndoUserInstall(*this, install);
        // The new ids are gone after the undo, so the caller must not be left with a map to them.
        idMap.clear();
        return PIR_REFUSED;
    }
    return PIR_INSTALLED;
}

bool VRHCGame::ImportWeaponPackage(const uint8_t* data, size_t size, std::string& error)
{
    WeaponPackageImage package;
    if (!ReadWeaponPackageImage(data, size, package, error))
        return false;
    if (package.entries.empty()) {
        error = "兵器パッケージに兵器がありません。";
        return false;
    }
    if (!HasRoomForUserWeapons(static_cast<int>(package.entries.size()))) {
        error = "ユーザ兵器最大数を超えるため、読み込みできません。";
        return false;
    }
    std::vector<WeaponRecord>& carried = catalogue.weapons[CR_CARRIED];
    std::vector<ArmamentRecord>& carriedArmaments = catalogue.armaments[CR_CARRIED];
    if (!CheckPackage(*this, package, true, error))
        return false;
    // The id tables hold 16-bit positions.
    if (carried.size() + package.entries.size() > 0xFFFF ||
        carriedArmaments.size() + static_cast<size_t>(CountPackageArmaments(package)) > 0xFFFF)
        return Refuse(error, "兵器の数が多すぎます。");

    for (WeaponPackageEntry& entry : package.entries) {
        WeaponRecord& weapon = entry.weapon;
        carried.push_back(weapon);
        // If the id was already in use, the index now leads to the new record, while the older one
        // stays in the vector; removing it would shift the positions stored for others.
        catalogue.weaponIndex[weapon.id] = static_cast<uint16_t>(carried.size());
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
            int armamentId = weapon.slots[slot].armamentId;
            // An armament shared by several slots is added at the first one and skipped
            // afterwards, because its id is then taken. An id taken before the import likewise
            // keeps the record it has.
            if (armamentId < ARMAMENT_CARRIED_FIRST || catalogue.armamentIndex[static_cast<size_t>(armamentId)] != 0)
                continue;
            carriedArmaments.push_back(entry.armaments[slot]);
            catalogue.armamentIndex[static_cast<size_t>(armamentId)] = static_cast<uint16_t>(carriedArmaments.size());
        }
        // Only carried names are written: numbers below 20000 would name built-in files.
        std::string path;
        if (weapon.pictureId >= FILE_NUMBER_FIRST) {
            weapon.GetPictureFileName(path);
            WriteWeaponFile(*this, path, entry.picture, nullptr);
        }
        if (clashViewUnits) {
            // The record is tied to the weapon it came with, whatever id the package's animation
            // data names.
            entry.animation.weaponId = weapon.id;
            clashViewUnits->StoreRecord(entry.animation);
            if (entry.animation.pictureNumber >= FILE_NUMBER_FIRST)
                WriteWeaponFile(*this, AnimationDataPath(entry.animation.pictureNumber, false), entry.animationData, nullptr);
        }
        for (int file = 0; file < WEAPON_PACKAGE_ICON_FILES; ++file) {
            IconFilePath(weapon, file, false, path);
            WriteWeaponFile(*this, path, entry.icons[file], nullptr);
        }
        if (weapon.descriptionId >= FILE_NUMBER_FIRST) {
            weapon.GetDescriptionFileName(path, false);
            WriteWeaponFile(*this, path, entry.description, nullptr);
        }
    }
    return true;
}
