// Game object: export and import of one production type (.upd) with the user weapons it enables.
//
// The import reads the whole file and checks it, the weapon package included, before anything is
// installed or stored: a refused import leaves the production types and the user weapon files as they were.
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "image_reader.h"
#include "main_window_services.h"
#include "message_box.h"
#include "old_weapon_ids.h"
#include <cstring>

namespace {

constexpr size_t SIGNATURE_BYTES = 16;
const char exportSignature[] = "VARNHOLD2DXUPD01";
constexpr int KIND_WITH_PACKAGE = 11;

struct UpdateKindRow {
    const char* signature;
    int kind;
};
const UpdateKindRow updateKinds[] = {
    {"VARNHOLDTUPD0000", 1}, {"TWN2003UPD000000", 2}, {"VRHHALDWYNPD0000", 3}, {"VARNHOLD2UPD0001", 4},
    {"VARNHOLD2UPD0002", 5}, {"TW2004UPD0000001", 6}, {exportSignature, KIND_WITH_PACKAGE},
};

HWND Owner(const VRHCGame& game)
{
    return game.services.mainWindow->GetOwnerWindow();
}

int Refuse(const VRHCGame& game, const std::string& text)
{
    ShowMessageBox(Owner(game), text.c_str(), "注意", MB_OK);
    return -1;
}

// Kinds 1..6: only ids below the kind's limit are kept, the three oldest kinds through their tables.
void ConvertOldWeaponIds(ProductionTypeRecord& record, int kind)
{
    const ProductionTypeRecord old = record;
    memset(record.weaponIds, 0, sizeof record.weaponIds);
    const int limit = kind == 1 ? 1000 : kind <= 3 ? 2000 : 5000;
    for (int id = 0; id < limit; ++id) {
        if (!old.HasWeapon(id))
            continue;
        int converted = kind == 1 ? GetOldWeaponIdA(id) : kind == 2 ? GetOldWeaponIdB(id) : kind == 3 ? GetOldWeaponIdC(id) : id + 1;
        if (converted > 0)
            record.SetWeapon(converted - 1, true);
    }
}

bool IsUserWeaponId(int id)
{
    return id >= WEAPON_USER_FIRST && id < WEAPON_ID_LIMIT;
}

} // namespace

int VRHCGame::GetUpdateFileKind(const char signature[16])
{
    for (const UpdateKindRow& row : updateKinds) {
        if (memcmp(signature, row.signature, SIGNATURE_BYTES) == 0)
            return row.kind;
    }
    return -1;
}

bool VRHCGame::ExportProductionType(const char* path, int number)
{
    const ProductionTypeRecord* record = GetProductionType(number);
    std::vector<int> ids;
    if (record && number >= USER_PRODUCTION_TYPE_FIRST) {
        for (int id = WEAPON_USER_FIRST; id < WEAPON_ID_LIMIT; ++id) {
            if (record->HasWeapon(id))
                ids.push_back(id);
        }
        AddWeaponPackageDependencies(ids);
    }
    bool written = WriteFileReplacing(path, [&](qfCFile& file) {
        file.Write(exportSignature, SIGNATURE_BYTES);
        const int32_t recordSize = record ? PRODUCTION_TYPE_SIZE : 0;
        file.Write(&recordSize, sizeof recordSize);
        if (record)
            file.Write(record, sizeof *record);
        WriteWeaponPackage(file, ids, true);
    });
    if (!written)
        ShowMessageBox(Owner(*this), (std::string("生産タイプを書き出せませんでした。\n") + path).c_str(), "注意", MB_OK);
    return written;
}

int VRHCGame::ImportProductionType(const char* path, int destination)
{
    if (!FileExists(path))
        return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error))
        return Refuse(*this, "生産タイプを読み込めませんでした。\n" + error);
    ImageReader reader(bytes.data(), bytes.size());
    char signature[SIGNATURE_BYTES];
    int32_t recordSize = 0;
    if (!reader.Read(signature, sizeof signature) || !reader.ReadInt32(recordSize))
        return 0;
    const int kind = GetUpdateFileKind(signature);
    // A record size of 0 (an exported type that did not exist) or above a record is no record.
    if (kind < 1 || recordSize <= 0 || recordSize > PRODUCTION_TYPE_SIZE)
        return 0;
    ProductionTypeRecord record{};
    if (!reader.Read(&record, static_cast<size_t>(recordSize)))
        return Refuse(*this, "生産タイプのファイルが壊れているため読み込めません。");
    if (destination < 0 || destination >= USER_PRODUCTION_TYPE_FIRST + USER_PRODUCTION_TYPE_SLOTS)
        return Refuse(*this, "取り込み先の生産タイプが正しくありません。");
    if (kind < KIND_WITH_PACKAGE)
        ConvertOldWeaponIds(record, kind);

    // Every weapon outside the user range must be one of this data set. User ids are those of the
    // package, renumbered when it is installed; an id the package does not hold is dropped then.
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        if (record.HasWeapon(id) && !IsUserWeaponId(id) && !GetWeapon(id))
            return Refuse(*this, "本製品に含まれていない兵器データが使用されています。");
    }
    if (kind == KIND_WITH_PACKAGE) {
        std::vector<int32_t> idMap;
        const size_t packageOffset = reader.GetPosition();
        switch (ImportUserWeaponPackage(bytes.data() + packageOffset, bytes.size() - packageOffset, idMap, error)) {
        case PIR_INSTALLED:
            break;
        case PIR_NO_ROOM:
            return Refuse(*this, "生産タイプに含まれているユーザ定義兵器を追加した場合、\nユーザ兵器最大数を超えるために、読み込みできません。");
        case PIR_REFUSED:
            return Refuse(*this, error);
        }
        const ProductionTypeRecord exported = record;
        for (int id = WEAPON_USER_FIRST; id < WEAPON_ID_LIMIT; ++id)
            record.SetWeapon(id, false);
        for (int32_t entry : idMap) {
            if (exported.HasWeapon(LowWord(entry)))
                record.SetWeapon(HighWord(entry), true);
        }
    }

    bool absent = false;
    for (int id = 0; id < PRODUCTION_TYPE_IDS && !absent; ++id) {
        const WeaponRecord* weapon = record.HasWeapon(id) ? GetWeapon(id) : nullptr;
        absent = weapon && weapon->available == 0;
    }
    if (absent)
        ShowMessageBox(Owner(*this), "本製品に登場しない兵器は自動的に除外されます。", "注意", MB_OK);
    if (destination < USER_PRODUCTION_TYPE_FIRST)
        SetProductionType(destination, record);
    else
        SetUserProductionType(destination - USER_PRODUCTION_TYPE_FIRST, record);
    return 1;
}
