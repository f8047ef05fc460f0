// The carried-weapon block of maps, scenarios and saves as records in memory: the weapons a game
// carries with their armaments, pictures, animation data, descriptions and icons. The game reads
// blocks into it and the map tool writes them from it.
#pragma once
#include "catalogue_records.h"
#include "clash_view_units.h"
#include <cstdint>
#include <vector>

class VRHCGame;

inline constexpr int CARRIED_ICON_LISTS = 6;   // type 16, 32, 48, mini 16, 32, 48

struct CarriedWeaponImage {
    WeaponRecord weapon{};
    std::vector<uint8_t> picture;
    bool hasAnimation = false;          // without it the block stores the record size 0 and no data file
    ClashViewUnitRecord animation{};
    std::vector<uint8_t> animationData;
    std::vector<uint8_t> description;   // in blocks of files above version 3
};

struct CarriedIconImage {
    int list = 0;                       // CARRIED_ICON_LISTS order
    int number = 0;
    std::vector<uint8_t> file;
};

struct CarriedWeaponsImage {
    std::vector<ArmamentRecord> armaments;
    std::vector<CarriedWeaponImage> weapons;
    std::vector<CarriedIconImage> icons;
};

// The block as the maps, scenarios and saves of a file version store it.
// Empties the game's carried range: the records and their id entries only.
void ClearCarriedRange(VRHCGame& game);

std::vector<uint8_t> WriteCarriedWeaponsBlock(const CarriedWeaponsImage& carried, int version);
