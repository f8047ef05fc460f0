// The weapon package: weapons with their armaments, pictures, animation data, icons and description,
// carried between machines inside an exported production type or a game's transfer file.
#pragma once
#include "catalogue_records.h"
#include "clash_view_units.h"
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int WEAPON_PACKAGE_VERSION = 3;     // the version the program writes
inline constexpr int WEAPON_PACKAGE_ICON_FILES = 6;  // type 16, 32, 48, mini 16, 32, 48
inline constexpr int WEAPON_PACKAGE_MAX_ENTRIES = 5000;   // no range of weapon ids holds more

struct WeaponPackageEntry {
    WeaponRecord weapon{};
    bool hasArmament[WEAPON_SLOTS] = {};      // the slot's armament record travels with the weapon
    ArmamentRecord armaments[WEAPON_SLOTS]{};
    std::vector<uint8_t> picture;             // empty = no file
    ClashViewUnitRecord animation{};          // zero when the package held none
    std::vector<uint8_t> animationData;
    bool hasIcons = true;                     // the icon marker; without it no icons and no description
    std::vector<uint8_t> icons[WEAPON_PACKAGE_ICON_FILES];
    std::vector<uint8_t> description;         // version 3 only
};

struct WeaponPackageImage {
    int version = WEAPON_PACKAGE_VERSION;
    std::vector<WeaponPackageEntry> entries;
};

// 0..3 for "VRHWPN00".."VRHWPN03", -1 for anything else.
int GetWeaponPackageVersion(const char signature[8]);

// The package in the form of its version (version 0 holds exactly one entry and no count).
std::vector<uint8_t> WriteWeaponPackageImage(const WeaponPackageImage& package);

// Reads a whole package; false with the reason when the signature, a count, a stored size or an
// embedded length does not fit. Every stored size is bounded by its record, every length by the data.
bool ReadWeaponPackageImage(const uint8_t* data, size_t size, WeaponPackageImage& package, std::string& error);

// The icon number of a package icon file of the weapon (WEAPON_PACKAGE_ICON_FILES order) and its size.
uint16_t& WeaponPackageIconNumber(WeaponRecord& weapon, int file);
int WeaponPackageIconSize(int file);
