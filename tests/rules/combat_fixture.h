// An open field with weapons and armaments made to measure, for the tests of combat values and fights.
#pragma once
#include "combat_draws.h"
#include "fixture_game.h"
#include "open_field.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

struct Shot {
    int type = AT_NORMAL;
    int range = 1;
    int power = 4;
    int flags = AF_DIRECT | AF_INDIRECT;
    int hitClass = TC_GROUND_SOFT;
    int hitRate = 50;
    int price = 0;
    int attacks = 1;
};

class CombatFieldTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 12;
    static constexpr int HEIGHT = 9;

    CombatFieldTest() { MakeOpenField(fx, WIDTH, HEIGHT); }

    // A weapon without armaments, copied from the fixture's infantry.
    int AddWeapon(int id, int layer, int moveType, int members, int durability)
    {
        WeaponRecord weapon = fx.Weapon(FW_INFANTRY);
        weapon.id = weapon.catalogueNumber = static_cast<uint16_t>(id);
        weapon.layer = static_cast<uint8_t>(layer);
        weapon.moveType = static_cast<uint8_t>(moveType);
        weapon.unitSize = static_cast<uint8_t>(members);
        weapon.memberDurability = static_cast<uint8_t>(durability);
        weapon.capabilityFlags = 0;
        for (WeaponSlotRecord& slot : weapon.slots)
            slot = {};
        for (ArmamentPackRecord& pack : weapon.packs)
            pack = {};
        fx.AddWeapon(weapon);
        return id;
    }
    // Gives the weapon's slot a new armament with 5 rounds in pack 0.
    void Arm(int weaponId, int slot, const Shot& shot)
    {
        ArmamentRecord armament{};
        armament.type = static_cast<uint8_t>(shot.type);
        armament.range = static_cast<uint8_t>(shot.range);
        armament.firePower = static_cast<uint8_t>(shot.power);
        armament.flags = static_cast<uint16_t>(shot.flags);
        armament.hitRate[shot.hitClass] = static_cast<uint8_t>(shot.hitRate);
        armament.supplyPrice = static_cast<uint16_t>(shot.price);
        fx.AddArmament(nextArmament, armament);
        WeaponRecord& weapon = fx.Weapon(weaponId);
        weapon.slots[slot].armamentId = static_cast<uint16_t>(nextArmament++);
        weapon.slots[slot].attackCount = static_cast<uint8_t>(shot.attacks);
        weapon.packs[0].ammunition[slot] = 5;
    }
    TroopRecord& Place(int code, int slot, int weaponId, HexPoint hex)
    {
        return fx.PlaceTroop(code, slot, weaponId, hex.col, hex.row);
    }
    void FillTerrain(int terrain)
    {
        for (int row = 0; row < HEIGHT; ++row)
            for (int col = 0; col < WIDTH; ++col)
                fx.Cell(col, row).terrainId = static_cast<uint8_t>(terrain);
    }
    HexPoint Neighbour(HexPoint hex, int direction) { return fx.game.GetNeighbourHex(hex.col, hex.row, direction); }
    // The pool's next draws: draw i gives low + values[i] modulo the width of its range; every later
    // draw gives low.
    void ScriptPool(std::initializer_list<int> values) { ::ScriptPool(fx.game.randomPool, values); }

    FixtureGame fx;
    int nextArmament = 30;
};
