// Game object: the weapons a map, scenario or save carries (ids 5000..9999, armaments 20000..39999)
// with their pictures, animation data, descriptions and icons.
//
// The block is outside input. It is parsed whole into memory first, with every count, id, stored
// size and embedded length checked; only a block that parsed completely is installed, so that a
// damaged one leaves neither records nor files behind.
#include "atomic_write.h"
#include "carried_weapons.h"
#include "catalogue_columns.h"
#include "folder_scan.h"
#include "game.h"
#include "image_reader.h"
#include "main_window_services.h"
#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr int CARRIED_WEAPON_LIMIT = WEAPON_USER_FIRST - WEAPON_CARRIED_FIRST;          // 5000
constexpr int CARRIED_ARMAMENT_LIMIT = ARMAMENT_USER_FIRST - ARMAMENT_CARRIED_FIRST;    // 20000
constexpr size_t CARRIED_VECTOR_LIMIT = 0xFFFF;   // the id table holds 16-bit positions
constexpr int ICON_NUMBER_FIRST = 20000;   // icons exist for numbers from here on
constexpr int ICON_NUMBER_LIMIT = 65536;
const char* const iconPatterns[CARRIED_ICON_LISTS] = {"gwt%d_16.bmp", "gwt%d_32.bmp", "gwt%d_48.bmp",
                                                   "gmi%d_16.bmp", "gmi%d_32.bmp", "gmi%d_48.bmp"};

class BlockParser {
public:
    BlockParser(const uint8_t* image, size_t size, int version) : reader(image, size), version(version) {}

    bool Parse(CarriedWeaponsImage& block, std::string& error);
    size_t Consumed() const { return reader.GetPosition(); }

private:
    bool Fail(std::string& error, const char* what)
    {
        error = "携行兵器データが正しくないため読み込めません。\n";
        error += what;
        return false;
    }
    bool ReadCount(int32_t& count, int limit) { return reader.ReadInt32(count) && count >= 0 && count <= limit; }
    bool ReadSizedRecord(void* record, size_t capacity) { return reader.ReadSizedRecord(record, capacity); }
    bool ReadEmbedded(std::vector<uint8_t>& out) { return reader.ReadEmbeddedFile(out); }

    ImageReader reader;
    int version;
};

bool BlockParser::Parse(CarriedWeaponsImage& block, std::string& error)
{
    int32_t armamentCount = 0;
    if (!ReadCount(armamentCount, CARRIED_ARMAMENT_LIMIT))
        return Fail(error, "武装の数が正しくありません。");
    for (int index = 0; index < armamentCount; ++index) {
        ArmamentRecord armament{};
        if (!ReadSizedRecord(&armament, sizeof armament))
            return Fail(error, "武装のデータが正しくありません。");
        block.armaments.push_back(armament);
    }

    int32_t weaponCount = 0;
    if (!ReadCount(weaponCount, CARRIED_WEAPON_LIMIT))
        return Fail(error, "兵器の数が正しくありません。");
    std::set<int> ids;
    for (int index = 0; index < weaponCount; ++index) {
        CarriedWeaponImage entry;
        WeaponRecord& weapon = entry.weapon;
        if (!ReadSizedRecord(&weapon, sizeof weapon))
            return Fail(error, "兵器のデータが正しくありません。");
        // An id already in the carried range (a campaign's pool weapon that the next map carries
        // again) is appended like any other: the id then names the newer record.
        if (weapon.id < WEAPON_CARRIED_FIRST || weapon.id >= WEAPON_USER_FIRST || !ids.insert(weapon.id).second)
            return Fail(error, "兵器の番号が正しくありません。");
        if (!memchr(weapon.name, 0, sizeof weapon.name))
            return Fail(error, "兵器名の文字列が終端されていません。");
        if (!ReadEmbedded(entry.picture))
            return Fail(error, "兵器の画像が正しくありません。");
        int32_t animationSize = 0;
        if (!reader.ReadInt32(animationSize) || animationSize < 0 ||
            static_cast<size_t>(animationSize) > sizeof entry.animation ||
            !reader.Read(&entry.animation, static_cast<size_t>(animationSize)))
            return Fail(error, "戦闘アニメーションのデータが正しくありません。");
        if (animationSize != 0) {
            entry.hasAnimation = true;
            if (!ReadEmbedded(entry.animationData))
                return Fail(error, "戦闘アニメーションのデータが正しくありません。");
        }
        if (version > 3 && !ReadEmbedded(entry.description))
            return Fail(error, "兵器の解説が正しくありません。");
        block.weapons.push_back(std::move(entry));
    }

    for (int list = 0; list < CARRIED_ICON_LISTS; ++list) {
        int32_t count = 0;
        if (!ReadCount(count, weaponCount))
            return Fail(error, "アイコンの数が正しくありません。");
        for (int index = 0; index < count; ++index) {
            CarriedIconImage icon{list, 0, {}};
            int32_t number = 0;
            if (!reader.ReadInt32(number) || number < ICON_NUMBER_FIRST || number >= ICON_NUMBER_LIMIT ||
                !ReadEmbedded(icon.file))
                return Fail(error, "アイコンのデータが正しくありません。");
            icon.number = number;
            block.icons.push_back(std::move(icon));
        }
    }
    return true;
}

// Writes one carried file; a failure is ignored, as a missing picture only shows as none. A file
// that did not exist before goes on the trace.
void ExtractFile(const std::string& path, const std::vector<uint8_t>& bytes, CarriedInstallTrace& trace)
{
    if (bytes.empty() || path.empty())
        return;
    bool existed = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (WriteFileReplacing(path.c_str(), bytes.data(), bytes.size()) && !existed)
        trace.createdFiles.push_back(path);
}

std::string CarriedFilePath(const char* pattern, int number, int kind)
{
    char name[32];
    snprintf(name, sizeof name, pattern, number);
    std::string path;
    VRHCGame::BuildDataPath(path, name, kind);
    return path;
}

void DeleteMatchingFiles(const char* pattern, int kind)
{
    std::string folder;
    std::string search;
    VRHCGame::BuildDataPath(folder, "", kind);
    VRHCGame::BuildDataPath(search, pattern, kind);
    ForEachFileMatching(search, [&folder](const char* name) { DeleteFileA((folder + name).c_str()); });
}

} // namespace

bool VRHCGame::ReadCarriedWeaponsFromMemory(const uint8_t* image, size_t size, int version, std::string& error,
                                            size_t* consumed)
{
    CarriedWeaponsImage block;
    BlockParser parser(image, size, version);
    if (!image || !parser.Parse(block, error)) {
        if (!image)
            error = "携行兵器データがありません。";
        return false;
    }
    if (consumed)
        *consumed = parser.Consumed();

    std::vector<ArmamentRecord>& carriedArmaments = catalogue.armaments[CR_CARRIED];
    size_t armamentBase = carriedArmaments.size();
    if (armamentBase + block.armaments.size() > static_cast<size_t>(CARRIED_ARMAMENT_LIMIT)) {
        error = "携行兵器データが正しくないため読み込めません。\n武装の数が多すぎます。";
        return false;
    }
    // The armaments take ids from the first carried id by their place in the carried vector.
    for (const ArmamentRecord& armament : block.armaments) {
        carriedArmaments.push_back(armament);
        size_t position = carriedArmaments.size();
        catalogue.armamentIndex[ARMAMENT_CARRIED_FIRST + position - 1] = static_cast<uint16_t>(position);
    }

    HWND owner = services.mainWindow->GetOwnerWindow();
    std::vector<WeaponRecord>& carriedWeapons = catalogue.weapons[CR_CARRIED];
    if (carriedWeapons.size() + block.weapons.size() > CARRIED_VECTOR_LIMIT) {
        error = "携行兵器データが正しくないため読み込めません。\n兵器の数が多すぎます。";
        return false;
    }
    MissingArmamentReport missing;
    for (CarriedWeaponImage& entry : block.weapons) {
        WeaponRecord& weapon = entry.weapon;
        ResolveSlotArmaments(weapon, false, missing);
        carriedWeapons.push_back(weapon);
        catalogue.weaponIndex[weapon.id] = static_cast<uint16_t>(carriedWeapons.size());

        // Files are written under the carried names only, never over a built-in or user file.
        if (weapon.pictureId >= ICON_NUMBER_FIRST) {
            std::string path;
            weapon.GetPictureFileName(path);
            ExtractFile(path, entry.picture, carriedInstall);
        }
        if (entry.hasAnimation && clashViewUnits) {
            entry.animation.weaponId = weapon.id;
            CarriedInstallTrace::StoredAnimation stored{weapon.id, false, {}};
            if (const ClashViewUnitRecord* previous = clashViewUnits->GetRecord(weapon.id)) {
                stored.hadRecord = true;
                stored.previous = *previous;
            }
            carriedInstall.animations.push_back(stored);
            clashViewUnits->StoreRecord(entry.animation);
        }
        int dataNumber = entry.animation.pictureNumber ? entry.animation.pictureNumber : weapon.id;
        if (entry.hasAnimation && dataNumber >= 0)
            ExtractFile(CarriedFilePath(dataNumber < 10000 ? "g%04d.dat" : "g%d.dat", dataNumber, DF_CV),
                        entry.animationData, carriedInstall);
        if (weapon.descriptionId >= WEAPON_CARRIED_FIRST)
            ExtractFile(CarriedFilePath("gdc%05d.txt", weapon.descriptionId, DF_UNIT), entry.description, carriedInstall);
    }
    missing.Show(owner);
    for (const CarriedIconImage& icon : block.icons)
        ExtractFile(CarriedFilePath(iconPatterns[icon.list], icon.number, DF_UNIT), icon.file, carriedInstall);
    return true;
}

void ClearCarriedRange(VRHCGame& game)
{
    game.catalogue.armaments[CR_CARRIED].clear();
    game.catalogue.weapons[CR_CARRIED].clear();
    std::fill(game.catalogue.armamentIndex.begin() + ARMAMENT_CARRIED_FIRST, game.catalogue.armamentIndex.begin() + ARMAMENT_USER_FIRST, 0);
    std::fill(game.catalogue.weaponIndex.begin() + WEAPON_CARRIED_FIRST, game.catalogue.weaponIndex.begin() + WEAPON_USER_FIRST, 0);
}

void VRHCGame::ClearCarriedWeapons()
{
    ClearCarriedRange(*this);
    // Carried pictures and icons ("g*.bmp" covers "gwt" and "gmi") and descriptions.
    DeleteMatchingFiles("g*.bmp", DF_UNIT);
    DeleteMatchingFiles("gdc*.txt", DF_UNIT);
}

void UndoCarriedInstall(VRHCGame& game)
{
    CarriedInstallTrace& trace = game.carriedInstall;
    for (const std::string& path : trace.createdFiles)
        DeleteFileA(path.c_str());
    // Latest first, so that an id stored twice gets back what it held before the first store.
    if (game.clashViewUnits) {
        for (auto stored = trace.animations.rbegin(); stored != trace.animations.rend(); ++stored) {
            if (stored->hadRecord)
                game.clashViewUnits->StoreRecord(stored->previous);
            else
                game.clashViewUnits->RemoveRecord(stored->weaponId);
        }
    }
    trace.Clear();
}
