// The weapon package's byte form: its writer and its bounded reader.
#include "weapon_package.h"
#include "image_reader.h"
#include <cstring>

namespace {

// Turns a weapon package into bytes and back. Both directions follow the same order: signature
// with its version digit, entry count, then for each entry the weapon, its armaments, picture,
// animation, icons and description. Records and files carry their size in front, and the parser
// checks sizes and counts as it goes, stopping at the first failure with a message. The writer and
// ParseEntry must change together, because nothing but the order tells one field from the next.
const char signaturePrefix[] = "VRHWPN0";

// Copies the value as it lies in memory, so the byte order is that of the machine.
void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// An empty file is written as a size of 0 with no bytes after it, which keeps its place in the
// order.
void PutFile(std::vector<uint8_t>& out, const std::vector<uint8_t>& file)
{
    PutInt32(out, static_cast<int32_t>(file.size()));
    PutBytes(out, file.data(), file.size());
}

class PackageParser {
public:
    PackageParser(const uint8_t* data, size_t size) : reader(data, size) {}

    bool Parse(WeaponPackageImage& package, std::string& error);

private:
    // Returns false in every case, so a failing step can set the message and leave in one
    // statement.
    bool Fail(std::string& error, const char* what)
    {
        error = "兵器パッケージの内容が正しくありません。\n";
        error += what;
        return false;
    }
    bool ReadSized(void* record, size_t capacity, int32_t stored)
    {
        // A stored size below the record's is accepted and fills only its front; a larger one is
        // refused before it could overrun the record.
        return stored >= 0 && static_cast<size_t>(stored) <= capacity && reader.Read(record, static_cast<size_t>(stored));
    }
    bool ReadSizedRecord(void* record, size_t capacity) { return reader.ReadSizedRecord(record, capacity); }
    bool ReadFile(std::vector<uint8_t>& out) { return reader.ReadEmbeddedFile(out); }
    bool ParseEntry(WeaponPackageEntry& entry, int version, std::string& error);

    ImageReader reader;
};

bool PackageParser::Parse(WeaponPackageImage& package, std::string& error)
{
    char signature[8];
    if (!reader.Read(signature, sizeof signature) || (package.version = GetWeaponPackageVersion(signature)) < 0)
        return Fail(error, "兵器パッケージではありません。");
    // Version 0 has no count field and holds exactly one entry.
    int32_t count = 1;
    if (package.version > 0 && (!reader.ReadInt32(count) || count < 0 || count > WEAPON_PACKAGE_MAX_ENTRIES))
        return Fail(error, "兵器の数が正しくありません。");
    package.entries.resize(static_cast<size_t>(count));
    for (WeaponPackageEntry& entry : package.entries) {
        if (!ParseEntry(entry, package.version, error))
            return false;
    }
    return true;
}

bool PackageParser::ParseEntry(WeaponPackageEntry& entry, int version, std::string& error)
{
    if (!ReadSizedRecord(&entry.weapon, sizeof entry.weapon))
        return Fail(error, "兵器のデータが正しくありません。");
    // A name that fills its field without a zero byte is refused, since string functions would run
    // past its end.
    if (!memchr(entry.weapon.name, 0, sizeof entry.weapon.name))
        return Fail(error, "兵器名の文字列が終端されていません。");
    int32_t armamentSize = 0;
    // One armament size is stored per entry, ahead of the slots, and holds for all of them.
    if (!reader.ReadInt32(armamentSize) || armamentSize < 0 || static_cast<size_t>(armamentSize) > sizeof(ArmamentRecord))
        return Fail(error, "武装のデータが正しくありません。");
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        int32_t present = 0;
        if (!reader.ReadInt32(present))
            return Fail(error, "武装のデータが正しくありません。");
        // Only a marker of exactly 1 is followed by a record; any other value means an unarmed
        // slot.
        entry.hasArmament[slot] = present == 1;
        if (entry.hasArmament[slot] && !ReadSized(&entry.armaments[slot], sizeof(ArmamentRecord), armamentSize))
            return Fail(error, "武装のデータが正しくありません。");
    }
    if (!ReadFile(entry.picture))
        return Fail(error, "兵器の画像が正しくありません。");
    if (!ReadSizedRecord(&entry.animation, sizeof entry.animation) || !ReadFile(entry.animationData))
        return Fail(error, "戦闘アニメーションのデータが正しくありません。");
    int32_t marker = 0;
    if (!reader.ReadInt32(marker))
        return Fail(error, "アイコンのデータが正しくありません。");
    entry.hasIcons = marker == 1;
    if (!entry.hasIcons) {
        // An entry without icons has four filler bytes in their place and ends there, so it has no
        // description even in version 3.
        if (!reader.Skip(4))
            return Fail(error, "アイコンのデータが正しくありません。");
        return true;
    }
    for (std::vector<uint8_t>& icon : entry.icons) {
        if (!ReadFile(icon))
            return Fail(error, "アイコンのデータが正しくありません。");
    }
    if (version == 3 && !ReadFile(entry.description))
        return Fail(error, "兵器の解説が正しくありません。");
    return true;
}

} // namespace

int GetWeaponPackageVersion(const char signature[8])
{
    // Seven fixed characters, then a digit from 0 to 3: VRHWPN02 gives 2.
    if (memcmp(signature, signaturePrefix, 7) != 0 || signature[7] < '0' || signature[7] > '3')
        return -1;
    return signature[7] - '0';
}

std::vector<uint8_t> WriteWeaponPackageImage(const WeaponPackageImage& package)
{
    std::vector<uint8_t> out;
    PutBytes(out, signaturePrefix, 7);
    // The version must be 0 to 3 to be read back. For version 0 no count is written, so the
    // package should hold a single entry.
    out.push_back(static_cast<uint8_t>('0' + package.version));
    if (package.version > 0)
        PutInt32(out, static_cast<int32_t>(package.entries.size()));
    for (const WeaponPackageEntry& entry : package.entries) {
        PutInt32(out, sizeof entry.weapon);
        PutBytes(out, &entry.weapon, sizeof entry.weapon);
        PutInt32(out, sizeof(ArmamentRecord));
        for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
            PutInt32(out, entry.hasArmament[slot] ? 1 : 0);
            if (entry.hasArmament[slot])
                PutBytes(out, &entry.armaments[slot], sizeof(ArmamentRecord));
        }
        PutFile(out, entry.picture);
        PutInt32(out, sizeof entry.animation);
        PutBytes(out, &entry.animation, sizeof entry.animation);
        PutFile(out, entry.animationData);
        PutInt32(out, entry.hasIcons ? 1 : 0);
        if (!entry.hasIcons) {
            // The filler that ParseEntry skips; the description is left out along with the icons.
            PutInt32(out, 0);
            continue;
        }
        for (const std::vector<uint8_t>& icon : entry.icons)
            PutFile(out, icon);
        if (package.version == 3)
            PutFile(out, entry.description);
    }
    return out;
}

bool ReadWeaponPackageImage(const uint8_t* data, size_t size, WeaponPackageImage& package, std::string& error)
{
    package = WeaponPackageImage{};
    PackageParser parser(data, size);
    // A failed parse may have filled some entries, so the package is emptied again before
    // returning false.
    if (data && parser.Parse(package, error))
        return true;
    if (!data)
        error = "兵器パッケージがありません。";
    package = WeaponPackageImage{};
    return false;
}

uint16_t& WeaponPackageIconNumber(WeaponRecord& weapon, int file)
{
    // Type icons come first, then mini icons, each by rising size. The index must be 0 to 5, and
    // the reference lets the caller change the number in the weapon.
    uint16_t* numbers[WEAPON_PACKAGE_ICON_FILES] = {&weapon.typeIcon16, &weapon.typeIcon32, &weapon.typeIcon48,
                                                    &weapon.miniIcon16, &weapon.miniIcon32, &weapon.miniIcon48};
    return *numbers[file];
}

int WeaponPackageIconSize(int file)
{
    static const int sizes[3] = {16, 32, 48};
    // Both icon groups run through the same three sizes: file 4 gives 4 % 3 = 1, so 32, matching
    // miniIcon32 above.
    return sizes[file % 3];
}
