// User weapons on the move: weapon packages, production-type export and import, the copy into the
// carried range and armaments under unique names, against real files in a program folder of the test.
#include "clash_view_units.h"
#include "file.h"
#include "fixture_game.h"
#include "folder_scan.h"
#include "game.h"
#include "message_box.h"
#include "temp_dir.h"
#include "weapon_package.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int USER_TANK = 10000;
constexpr int USER_TANK_FORM = 10001;
constexpr int USER_MISSILE = 10002;
constexpr int USER_LAUNCHER = 40000;   // a cruise missile armament launching USER_MISSILE

class WeaponPackageTest : public testing::Test {
protected:
    WeaponPackageTest()
    {
        OverrideProgramFolder(dir.Path());
        CreateDirectoryA(dir.File("unit").c_str(), nullptr);
        CreateDirectoryA(dir.File("cv").c_str(), nullptr);
        game().clashViewUnits = std::make_unique<ClashViewUnitTable>();
        MessageBoxScript::Begin();
    }
    ~WeaponPackageTest() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }

    VRHCGame& game() { return fixture.game; }

    // A user tank with a picture, an icon, a description and animation data, a user form that it
    // transforms into and back, and the user missile its own launcher fires; all of them in user
    // production type 150 with the built-in tank.
    void AddUserWeapons()
    {
        ArmamentRecord launcher = fixture.Armament(FA_CRUISE);
        strcpy(launcher.name, "試製誘導弾");
        strcpy(launcher.subName, "甲");
        launcher.missileWeaponId = USER_MISSILE;
        fixture.AddArmament(USER_LAUNCHER, launcher);

        WeaponRecord tank = fixture.Weapon(FW_TANK);
        tank.id = tank.catalogueNumber = USER_TANK;
        strcpy(tank.name, "試製戦車");
        tank.transformForm = USER_TANK_FORM + 1;
        tank.slots[1] = WeaponSlotRecord{};
        strcpy(tank.slots[1].name, launcher.name);
        strcpy(tank.slots[1].subName, launcher.subName);
        tank.slots[1].armamentId = USER_LAUNCHER;
        tank.pictureId = 20000;
        tank.typeIcon32 = 20001;
        tank.descriptionId = 20002;
        fixture.AddWeapon(tank);
        WriteFile("unit\\20000.bmp", "BM-tank");
        WriteFile("unit\\ewt20001_32.bmp", "BM-icon");
        WriteFile("unit\\edc20002.txt", "試製戦車の解説");
        ClashViewUnitRecord animation{};
        animation.weaponId = USER_TANK;
        animation.kind = 7;
        animation.pictureNumber = 20003;
        game().clashViewUnits->StoreRecord(animation);
        WriteFile("cv\\20003.dat", "animation");

        WeaponRecord form = fixture.Weapon(FW_TANK);
        form.id = form.catalogueNumber = USER_TANK_FORM;
        strcpy(form.name, "試製戦車改");
        form.transformForm = USER_TANK + 1;
        fixture.AddWeapon(form);

        WeaponRecord missile = fixture.Weapon(FW_MISSILE);
        missile.id = missile.catalogueNumber = USER_MISSILE;
        strcpy(missile.name, "試製弾");
        fixture.AddWeapon(missile);

        ProductionTypeRecord type{};
        strcpy(type.name, "試作");
        type.SetWeapon(FW_TANK, true);
        type.SetWeapon(USER_TANK, true);
        game().catalogue.userProductionTypes.assign(USER_PRODUCTION_TYPE_SLOTS, ProductionTypeRecord{});
        game().catalogue.userProductionTypes[0] = type;
    }

    void WriteFile(const std::string& name, const std::string& bytes) const { dir.Write(name.c_str(), bytes); }
    // Importing the update file into the slot is refused for want of user ids: no file changes, one box.
    void ExpectRefusedForWantOfRoom(const std::string& path, int slot)
    {
        std::map<std::string, std::string> before = Files();
        MessageBoxScript::ClearTaken();
        EXPECT_EQ(game().ImportProductionType(path.c_str(), slot), -1);
        EXPECT_EQ(Files(), before);
        ASSERT_EQ(MessageBoxScript::Taken().size(), 1u);
        EXPECT_EQ(MessageBoxScript::Taken()[0].text,
                  "生産タイプに含まれているユーザ定義兵器を追加した場合、\nユーザ兵器最大数を超えるために、読み込みできません。");
    }
    std::string ReadFile(const std::string& name) const { return dir.Read(name.c_str()); }
    std::vector<uint8_t> Bytes(const std::string& name) const
    {
        std::string text = ReadFile(name);
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // Every file of the program folder and its two weapon folders with its contents.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const char* folder : {"", "unit\\", "cv\\"}) {
            ForEachFileMatching(dir.Path() + folder + "*", [&](const char* name) {
                files[std::string(folder) + name] = ReadFile(std::string(folder) + name);
            });
        }
        return files;
    }

    const WeaponRecord& Weapon(int id)
    {
        const WeaponRecord* weapon = game().GetWeapon(id);
        EXPECT_NE(weapon, nullptr) << id;
        return weapon ? *weapon : fixture.Weapon(FW_TANK);
    }

    FixtureGame fixture;
    TempDir dir;
};

// An update file of a kind's signature around a production type that enables the ids.
std::string UpdateFile(const char* signature, const std::vector<int>& ids, int32_t recordSize = PRODUCTION_TYPE_SIZE)
{
    ProductionTypeRecord record{};
    strcpy(record.name, "旧型");
    for (int id : ids)
        record.SetWeapon(id, true);
    std::string bytes(signature, 16);
    bytes.append(reinterpret_cast<const char*>(&recordSize), 4);
    bytes.append(reinterpret_cast<const char*>(&record), static_cast<size_t>(std::max(recordSize, 0)));
    return bytes;
}

std::vector<int> EnabledIds(const ProductionTypeRecord& record)
{
    std::vector<int> ids;
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        if (record.HasWeapon(id))
            ids.push_back(id);
    }
    return ids;
}

} // namespace

TEST_F(WeaponPackageTest, AnExportedTypeComesBackWithItsWeaponsLinksAndFiles)
{
    AddUserWeapons();
    std::string path = dir.File("試作.upd");
    ASSERT_TRUE(game().ExportProductionType(path.c_str(), 150));

    // Imported on the same machine: every weapon, armament and file takes a new number.
    ASSERT_EQ(game().ImportProductionType(path.c_str(), 151), 1);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    const ProductionTypeRecord& imported = *game().GetProductionType(151);
    EXPECT_STREQ(imported.name, "試作");
    EXPECT_EQ(EnabledIds(imported), (std::vector<int>{FW_TANK, 10003}));   // the tank only, renumbered

    const WeaponRecord& tank = Weapon(10003);
    const WeaponRecord& form = Weapon(10004);
    const WeaponRecord& missile = Weapon(10005);
    EXPECT_STREQ(tank.name, "試製戦車");
    EXPECT_STREQ(form.name, "試製戦車改");
    EXPECT_STREQ(missile.name, "試製弾");
    EXPECT_EQ(tank.transformForm, 10004 + 1);
    EXPECT_EQ(form.transformForm, 10003 + 1);
    EXPECT_EQ(tank.slots[0].armamentId, FA_CANNON);                 // built-in armaments by their id
    ASSERT_EQ(tank.slots[1].armamentId, USER_LAUNCHER + 1);
    const ArmamentRecord& launcher = *game().GetArmament(USER_LAUNCHER + 1);
    EXPECT_STREQ(launcher.subName, "甲0");                           // its name was taken
    EXPECT_STREQ(tank.slots[1].subName, "甲0");
    EXPECT_EQ(launcher.missileWeaponId, 10005);

    EXPECT_EQ(tank.pictureId, 20001);   // 20000.bmp is the original's
    EXPECT_EQ(ReadFile("unit\\20001.bmp"), "BM-tank");
    EXPECT_EQ(ReadFile("unit\\ewt20000_32.bmp"), "BM-icon");
    EXPECT_EQ(tank.typeIcon32, 20000);
    std::string description;
    tank.LoadDescription(description);
    EXPECT_EQ(description, "試製戦車の解説");
    EXPECT_NE(tank.descriptionId, 20002);
    const ClashViewUnitRecord* animation = game().clashViewUnits->GetRecord(10003);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->kind, 7);
    EXPECT_EQ(ReadFile("cv\\" + std::to_string(animation->pictureNumber) + ".dat"), "animation");

    // The user files were rewritten and give the same weapons at the next start.
    EXPECT_EQ(ReadFile("cv\\uunitdata.dat").size(), game().clashViewUnits->GetList(10000).size() * sizeof(ClashViewUnitRecord));
    game().LoadArmaments(true);
    game().LoadWeapons(true);
    EXPECT_EQ(game().catalogue.weapons[CR_USER].size(), 6u);
    EXPECT_EQ(Weapon(10003).slots[1].armamentId, USER_LAUNCHER + 1);
    EXPECT_EQ(Weapon(10004).transformForm, 10003 + 1);
    EXPECT_EQ(game().GetArmament(USER_LAUNCHER + 1)->missileWeaponId, 10005);
}

TEST_F(WeaponPackageTest, OlderKindsConvertTheirWeaponIds)
{
    WeaponRecord extra = fixture.Weapon(FW_TANK);
    for (int id : {24, 1224, 4999}) {
        extra.id = static_cast<uint16_t>(id);
        fixture.AddWeapon(extra);
    }
    struct Case {
        const char* signature;
        std::vector<int> ids;
        std::vector<int> expected;
    } cases[] = {
        // Table A: 0 -> 6, 501 -> 1224 (its first row), 600 has no row, 1000 is past the kind's ids.
        {"VARNHOLDTUPD0000", {0, 501, 600, 1000}, {6, 1224}},
        {"TWN2003UPD000000", {3, 9, 1999, 2000}, {24, 28}},
        {"VRHHALDWYNPD0000", {0, 1}, {7}},
        // The current numbering keeps the built-in range only.
        {"VARNHOLD2UPD0001", {1, 4999, 5000, 9999}, {1, 4999}},
        {"VARNHOLD2UPD0002", {2}, {2}},
        {"TW2004UPD0000001", {3, 5001}, {3}},
    };
    extra.id = 28;
    fixture.AddWeapon(extra);
    game().catalogue.userProductionTypes.assign(USER_PRODUCTION_TYPE_SLOTS, ProductionTypeRecord{});
    for (const Case& c : cases) {
        WriteFile("old.upd", UpdateFile(c.signature, c.ids));
        ASSERT_EQ(game().ImportProductionType(dir.File("old.upd").c_str(), 150 + 5), 1) << c.signature;
        EXPECT_EQ(EnabledIds(*game().GetProductionType(155)), c.expected) << c.signature;
    }
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

TEST_F(WeaponPackageTest, ARefusedImportChangesNoFileAndNoType)
{
    AddUserWeapons();
    std::string path = dir.File("試作.upd");
    ASSERT_TRUE(game().ExportProductionType(path.c_str(), 150));
    const std::string exported = ReadFile("試作.upd");
    ASSERT_TRUE(game().SaveUserWeapons(dir.File("uweapon.dat").c_str(), 0));
    ASSERT_TRUE(game().SaveUserArmaments(dir.File("uwarm.dat").c_str()));
    game().clashViewUnits->SaveUserRecords();

    // A built-in weapon this data set lacks, after the package's weapons.
    std::string unknownWeapon = exported;
    ProductionTypeRecord withUnknown = game().catalogue.userProductionTypes[0];
    withUnknown.SetWeapon(4000, true);
    memcpy(&unknownWeapon[20], &withUnknown, sizeof withUnknown);
    // The package cut short inside its last embedded file.
    std::string truncated = exported.substr(0, exported.size() - 3);
    // A slot naming a built-in armament this data set lacks.
    std::string unknownArmament = exported;
    size_t slotId = 20 + PRODUCTION_TYPE_SIZE + 8 + 4 + 4 + offsetof(WeaponRecord, slots) + offsetof(WeaponSlotRecord, armamentId);
    unknownArmament[slotId] = 99;

    struct Case {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"unknown built-in weapon", unknownWeapon, -1},
        {"truncated package", truncated, -1},
        {"unknown armament", unknownArmament, -1},
        {"record size 0", UpdateFile("VARNHOLD2DXUPD01", {}, 0), 0},
        {"record size above a record", UpdateFile("VARNHOLD2DXUPD01", {1}, PRODUCTION_TYPE_SIZE + 1), 0},
        {"unknown signature", UpdateFile("VARNHOLD2DXUPD02", {1}), 0},
        {"record cut short", exported.substr(0, 20 + 100), -1},
    };
    for (const Case& c : cases) {
        WriteFile("bad.upd", c.bytes);
        std::map<std::string, std::string> before = Files();
        MessageBoxScript::ClearTaken();
        EXPECT_EQ(game().ImportProductionType(dir.File("bad.upd").c_str(), 152), c.result) << c.name;
        EXPECT_EQ(Files(), before) << c.name;
        EXPECT_EQ(MessageBoxScript::Taken().size(), c.result < 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(game().catalogue.weapons[CR_USER].size(), 3u) << c.name;
        EXPECT_EQ(game().catalogue.armaments[CR_USER].size(), 1u) << c.name;
        EXPECT_EQ(game().GetProductionType(152)->name[0], '\0') << c.name;
    }
    WriteFile("bad.upd", unknownWeapon);
    MessageBoxScript::ClearTaken();
    game().ImportProductionType(dir.File("bad.upd").c_str(), 152);
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "本製品に含まれていない兵器データが使用されています。");
    EXPECT_EQ(boxes[0].caption, "注意");
}

TEST_F(WeaponPackageTest, AFailedRewriteOrAFullUserRangeRefusesTheImport)
{
    AddUserWeapons();
    std::string path = dir.File("試作.upd");
    ASSERT_TRUE(game().ExportProductionType(path.c_str(), 150));

    // uwarm.dat cannot be replaced: uweapon.dat is put back, and nothing of the package stays.
    WriteFile("uweapon.dat", "old weapons\r\n");
    CreateDirectoryA(dir.File("uwarm.dat").c_str(), nullptr);
    std::map<std::string, std::string> before = Files();
    EXPECT_EQ(game().ImportProductionType(path.c_str(), 153), -1);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(game().catalogue.weapons[CR_USER].size(), 3u);
    EXPECT_EQ(game().catalogue.armaments[CR_USER].size(), 1u);
    EXPECT_EQ(game().GetWeapon(10003), nullptr);
    EXPECT_EQ(game().clashViewUnits->GetRecord(10003), nullptr);
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
    RemoveDirectoryA(dir.File("uwarm.dat").c_str());

    // Three weapons into two free ids, then into three.
    for (int id = 10003; id < WEAPON_ID_LIMIT - 2; ++id)
        game().catalogue.weaponIndex[static_cast<size_t>(id)] = 1;
    ExpectRefusedForWantOfRoom(path, 152);
    game().catalogue.weaponIndex[WEAPON_ID_LIMIT - 3] = 0;
    EXPECT_EQ(game().ImportProductionType(path.c_str(), 152), 1);
    EXPECT_EQ(EnabledIds(*game().GetProductionType(152)), (std::vector<int>{FW_TANK, WEAPON_ID_LIMIT - 3}));
}

// The package holds one user armament (the tank's launcher): no free armament id refuses it, exactly one
// installs it.
TEST_F(WeaponPackageTest, UserArmamentsThatExactlyFillTheFreeIdsInstall)
{
    AddUserWeapons();
    std::string path = dir.File("試作.upd");
    ASSERT_TRUE(game().ExportProductionType(path.c_str(), 150));
    std::vector<uint16_t>& index = game().catalogue.armamentIndex;
    ASSERT_EQ(index.size(), static_cast<size_t>(ARMAMENT_ID_LIMIT));
    for (size_t id = ARMAMENT_USER_FIRST; id < index.size(); ++id)
        if (index[id] == 0)
            index[id] = 1;
    ExpectRefusedForWantOfRoom(path, 152);

    index[ARMAMENT_ID_LIMIT - 1] = 0;
    EXPECT_EQ(game().ImportProductionType(path.c_str(), 152), 1);
    EXPECT_NE(index[ARMAMENT_ID_LIMIT - 1], 0);
    EXPECT_NE(game().GetArmament(ARMAMENT_ID_LIMIT - 1), nullptr);   // the launcher took the last id
}

TEST_F(WeaponPackageTest, AUserWeaponIsCopiedIntoTheCarriedRangeWithItsFormMissileAndFiles)
{
    AddUserWeapons();
    // The missile's own launcher fires the missile itself: the copy must still end.
    WeaponRecord& missile = fixture.Weapon(USER_MISSILE);
    missile.slots[1] = fixture.Weapon(USER_TANK).slots[1];

    ASSERT_EQ(game().CopyWeaponToCarriedRange(USER_TANK, false), 5000);
    const WeaponRecord& tank = Weapon(5000);
    const WeaponRecord& form = Weapon(5001);
    const WeaponRecord& carriedMissile = Weapon(5002);
    EXPECT_STREQ(form.name, "試製戦車改");
    EXPECT_STREQ(carriedMissile.name, "試製弾");
    EXPECT_EQ(tank.transformForm, 5001 + 1);
    EXPECT_EQ(form.transformForm, 5000 + 1);
    EXPECT_EQ(game().catalogue.weapons[CR_CARRIED].size(), 3u);

    // The launcher was copied into the carried range under a name of its own and fires the copy.
    ASSERT_GE(tank.slots[1].armamentId, ARMAMENT_CARRIED_FIRST);
    ASSERT_LT(tank.slots[1].armamentId, ARMAMENT_USER_FIRST);
    const ArmamentRecord& launcher = *game().GetArmament(tank.slots[1].armamentId);
    EXPECT_STREQ(launcher.subName, "甲0");
    EXPECT_EQ(launcher.missileWeaponId, 5002);
    EXPECT_EQ(game().GetArmament(carriedMissile.slots[1].armamentId)->missileWeaponId, 5002);
    EXPECT_EQ(game().GetArmament(USER_LAUNCHER)->missileWeaponId, USER_MISSILE);   // the user's stays

    EXPECT_EQ(ReadFile("unit\\g05000.bmp"), "BM-tank");
    EXPECT_EQ(tank.typeIcon32, 25000);
    EXPECT_EQ(ReadFile("unit\\gwt25000_32.bmp"), "BM-icon");
    std::string description;
    tank.LoadDescription(description);
    EXPECT_EQ(description, "試製戦車の解説");
    EXPECT_EQ(ReadFile("cv\\g20003.dat"), "animation");
    ASSERT_NE(game().clashViewUnits->GetRecord(5000), nullptr);
    EXPECT_EQ(game().clashViewUnits->GetRecord(5000)->kind, 7);

    // Clearing the carried range takes the pictures, icons and descriptions with it.
    game().ClearCarriedWeapons();
    EXPECT_EQ(game().GetWeapon(5000), nullptr);
    for (const char* name : {"unit\\g05000.bmp", "unit\\gwt25000_32.bmp", "unit\\gdc25000.txt"})
        EXPECT_FALSE(FileExists(dir.File(name).c_str())) << name;
    EXPECT_EQ(ReadFile("unit\\20000.bmp"), "BM-tank");

    // A full carried range copies nothing.
    for (int id = WEAPON_CARRIED_FIRST; id < WEAPON_USER_FIRST; ++id)
        game().catalogue.weaponIndex[static_cast<size_t>(id)] = 1;
    EXPECT_EQ(game().CopyWeaponToCarriedRange(USER_TANK, false), 0);
}

TEST_F(WeaponPackageTest, AGamesTransferPackageInstallsCarriedWeaponsUnderTheirOwnIds)
{
    AddUserWeapons();
    ASSERT_EQ(game().CopyWeaponToCarriedRange(USER_TANK, false), 5000);
    std::vector<int> ids{5000};
    game().AddWeaponPackageDependencies(ids);
    EXPECT_EQ(ids, (std::vector<int>{5000, 5001, 5002}));
    std::string path = dir.File("tmp.wpn");
    ASSERT_TRUE(game().ExportWeaponPackageFile(path.c_str(), ids, false));
    std::vector<uint8_t> package = Bytes("tmp.wpn");
    const ArmamentRecord launcher = *game().GetArmament(Weapon(5000).slots[1].armamentId);

    // The receiving side starts from an empty carried range.
    game().ClearCarriedWeapons();
    DeleteFileA(dir.File("cv\\g20003.dat").c_str());
    std::string error;
    ASSERT_TRUE(game().ImportWeaponPackage(package.data(), package.size(), error)) << error;
    EXPECT_STREQ(Weapon(5000).name, "試製戦車");
    EXPECT_EQ(Weapon(5000).transformForm, 5001 + 1);
    EXPECT_EQ(memcmp(game().GetArmament(Weapon(5000).slots[1].armamentId), &launcher, sizeof launcher), 0);
    EXPECT_EQ(ReadFile("unit\\g05000.bmp"), "BM-tank");
    EXPECT_EQ(ReadFile("unit\\gwt25000_32.bmp"), "BM-icon");
    EXPECT_EQ(ReadFile("unit\\gdc25000.txt"), "試製戦車の解説");
    EXPECT_EQ(ReadFile("cv\\g20003.dat"), "animation");

    // A full user range refuses it although it installs into the carried range; so does a package
    // whose weapons are not carried ones.
    game().ClearCarriedWeapons();
    for (int id = WEAPON_USER_FIRST; id < WEAPON_ID_LIMIT; ++id)
        game().catalogue.weaponIndex[static_cast<size_t>(id)] = game().catalogue.weaponIndex[static_cast<size_t>(id)] ? game().catalogue.weaponIndex[static_cast<size_t>(id)] : 1;
    EXPECT_FALSE(game().ImportWeaponPackage(package.data(), package.size(), error));
    EXPECT_EQ(game().GetWeapon(5000), nullptr);
    game().catalogue.weaponIndex[WEAPON_ID_LIMIT - 1] = 0;
    ASSERT_TRUE(game().ExportWeaponPackageFile(path.c_str(), {USER_MISSILE}, true));
    package = Bytes("tmp.wpn");
    EXPECT_FALSE(game().ImportWeaponPackage(package.data(), package.size(), error));
    EXPECT_TRUE(game().catalogue.weapons[CR_CARRIED].empty());
}

namespace {

WeaponPackageEntry SmallEntry(int id)
{
    WeaponPackageEntry entry;
    entry.weapon.id = static_cast<uint16_t>(id);
    strcpy(entry.weapon.name, "兵器");
    entry.icons[1] = {'i'};
    entry.description = {'d'};
    return entry;
}

void PutInt32At(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    memcpy(&bytes.at(offset), &value, sizeof value);
}

} // namespace

TEST(WeaponPackageFormTest, OlderVersionsAndEntriesWithoutIconsAreRead)
{
    WeaponPackageImage written;
    written.version = 0;
    written.entries.push_back(SmallEntry(10007));
    std::vector<uint8_t> bytes = WriteWeaponPackageImage(written);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), std::string("VRHWPN00\x48\x01\0\0", 12));   // no count
    WeaponPackageImage read;
    std::string error;
    ASSERT_TRUE(ReadWeaponPackageImage(bytes.data(), bytes.size(), read, error)) << error;
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].weapon.id, 10007);
    EXPECT_TRUE(read.entries[0].description.empty());   // only version 3 holds one

    // Version 2: a marker other than 1 skips four bytes and ends the entry.
    written.version = 2;
    written.entries.push_back(SmallEntry(10008));
    written.entries[0].hasIcons = false;
    bytes = WriteWeaponPackageImage(written);
    ASSERT_TRUE(ReadWeaponPackageImage(bytes.data(), bytes.size(), read, error)) << error;
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_TRUE(read.entries[0].icons[1].empty());
    EXPECT_EQ(read.entries[1].weapon.id, 10008);
    EXPECT_EQ(read.entries[1].icons[1], std::vector<uint8_t>{'i'});
    EXPECT_TRUE(read.entries[1].description.empty());

    written.version = 3;
    bytes = WriteWeaponPackageImage(written);
    ASSERT_TRUE(ReadWeaponPackageImage(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read.entries[1].description, std::vector<uint8_t>{'d'});
}

TEST(WeaponPackageFormTest, StoredSizesCountsAndLengthsAreBounded)
{
    WeaponPackageImage written;
    written.entries.push_back(SmallEntry(10007));
    written.entries[0].hasArmament[0] = true;
    const std::vector<uint8_t> good = WriteWeaponPackageImage(written);
    // Offsets in the one-entry package: 8 signature, 12 weapon size, 344 armament size, 348 slot 0
    // flag, then its record and four flags; 418 the picture length; 422 the animation size.
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
        bool accepted;
        bool shorter;   // the stored size is below the record: the rest of it stays zero
    } cases[] = {
        {"count 5000", 8, 5000, false, false},   // fewer entries than counted
        {"count 5001", 8, 5001, false, false},
        {"count -1", 8, -1, false, false},
        {"weapon record 328", 12, 328, true, false},
        {"weapon record 329", 12, 329, false, false},
        {"armament record 50", 344, 50, true, false},
        {"armament record 51", 344, 51, false, false},
        {"animation record 58", 422, 58, true, false},
        {"animation record 59", 422, 59, false, false},
        {"picture length past the end", 418, 1 << 20, false, false},
        {"negative picture length", 418, -1, false, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutInt32At(bytes, c.offset, c.value);
        WeaponPackageImage read;
        std::string error;
        EXPECT_EQ(ReadWeaponPackageImage(bytes.data(), bytes.size(), read, error), c.accepted) << c.name;
        EXPECT_EQ(read.entries.size(), c.accepted ? 1u : 0u) << c.name;
    }
    WeaponPackageImage read;
    std::string error;
    std::vector<uint8_t> signature = good;
    signature[7] = '4';
    EXPECT_FALSE(ReadWeaponPackageImage(signature.data(), signature.size(), read, error));
    EXPECT_FALSE(ReadWeaponPackageImage(good.data(), good.size() - 1, read, error));

    // The most entries a package may count.
    written.entries.assign(WEAPON_PACKAGE_MAX_ENTRIES, SmallEntry(10007));
    std::vector<uint8_t> most = WriteWeaponPackageImage(written);
    ASSERT_TRUE(ReadWeaponPackageImage(most.data(), most.size(), read, error)) << error;
    EXPECT_EQ(read.entries.size(), 5000u);
}

TEST_F(WeaponPackageTest, InstalledArmamentsTakeANameNoArmamentHas)
{
    ArmamentRecord taken = fixture.Armament(FA_CANNON);
    strcpy(taken.subName, "長砲身型");   // 8 bytes: no room for a number
    fixture.AddArmament(30, taken);
    struct Case {
        const char* subName;
        const char* expected;
    } cases[] = {
        {"", "0"},                 // 戦車砲 without a sub name is the fixture's cannon
        {"", "1"},                 // and 戦車砲 0 is taken now
        {"長砲身型", "TYPE0"},
        {"新", "新"},              // free as it is
    };
    for (const Case& c : cases) {
        ArmamentRecord armament = fixture.Armament(FA_CANNON);
        strcpy(armament.subName, c.subName);
        int id = game().InstallArmament(armament, false);
        EXPECT_STREQ(armament.subName, c.expected) << c.subName;
        ASSERT_NE(id, 0);
        EXPECT_STREQ(game().GetArmament(id)->subName, c.expected);
        EXPECT_EQ(game().FindArmamentId("戦車砲", c.expected, true, 0), id);
    }
    ArmamentRecord carried = fixture.Armament(FA_RIFLE);
    EXPECT_EQ(game().InstallArmament(carried, true), ARMAMENT_CARRIED_FIRST);
}

TEST_F(WeaponPackageTest, TypesAreSetClearedAndCopiedIntoTheirFiles)
{
    game().catalogue.productionTypes.clear();
    game().catalogue.userProductionTypes.assign(USER_PRODUCTION_TYPE_SLOTS, ProductionTypeRecord{});
    ProductionTypeRecord type{};
    strcpy(type.name, "機甲");
    type.SetWeapon(FW_TANK, true);
    game().SetProductionType(5, type);   // the vector grows with empty records to reach it
    ASSERT_EQ(game().catalogue.productionTypes.size(), 6u);
    EXPECT_EQ(game().catalogue.productionTypes[4].name[0], '\0');
    game().SetProductionType(USER_PRODUCTION_TYPE_FIRST, type);   // not a built-in number
    EXPECT_EQ(game().catalogue.productionTypes.size(), 6u);
    game().SetUserProductionType(99, type);
    game().SetUserProductionType(100, type);
    EXPECT_EQ(game().catalogue.userProductionTypes.size(), 100u);

    ASSERT_TRUE(game().CopyProductionType(5, 150));
    EXPECT_STREQ(game().GetProductionType(150)->name, "機甲");
    std::string user = ReadFile("productutype.dat");
    ASSERT_EQ(user.size(), 4u + 100u * PRODUCTION_TYPE_SIZE);
    EXPECT_EQ(user.substr(4, 4), "機甲");
    EXPECT_FALSE(game().CopyProductionType(5, 250));
    EXPECT_FALSE(game().CopyProductionType(6, 151));

    ASSERT_TRUE(game().ClearProductionType(5));
    EXPECT_EQ(ReadFile("producttype.dat").size(), 4u + 6u * PRODUCTION_TYPE_SIZE);
    EXPECT_EQ(game().catalogue.productionTypes[5].name[0], '\0');
    ASSERT_TRUE(game().ClearProductionType(150));
    EXPECT_EQ(ReadFile("productutype.dat").substr(4, 4), std::string(4, '\0'));
    EXPECT_FALSE(game().ClearProductionType(6));

    // A built-in type the vector does not reach exports as no record and an empty package, which
    // an import takes for no file at all.
    ASSERT_TRUE(game().ExportProductionType(dir.File("none.upd").c_str(), 140));
    std::string none = ReadFile("none.upd");
    EXPECT_EQ(none, std::string("VARNHOLD2DXUPD01\0\0\0\0VRHWPN03\0\0\0\0", 32));
    EXPECT_EQ(game().ImportProductionType(dir.File("none.upd").c_str(), 151), 0);
    EXPECT_EQ(game().ImportProductionType(dir.File("missing.upd").c_str(), 151), 0);

    // An export that cannot be written says so.
    EXPECT_FALSE(game().ExportProductionType(dir.File("no folder\\type.upd").c_str(), 150));
    ASSERT_EQ(MessageBoxScript::Taken().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Taken()[0].caption, "注意");
}
