// Fights between made-to-measure troops on a field of forest without cover.
#pragma once
#include "combat_fixture.h"
#include "history.h"
#include "rule_option.h"
#include <array>
#include <utility>
#include <vector>

enum FightWeapon {
    FW_GUNNER = 40,   // ground, soft, 4 members of 10
    FW_TARGET = 41,   // ground, soft, 4 members of 10
    FW_BOAT = 42,     // sea, 1 member of 40
};

constexpr int ATTACK_AND_DEFENCE = AF_DIRECT | AF_INDIRECT | AF_ON_ATTACK | AF_ON_DEFENCE;

using Members = std::array<int, 4>;

class FightTest : public CombatFieldTest {
protected:
    void SetUp() override
    {
        for (int id : {FW_GUNNER, FW_TARGET})
            AddWeapon(id, AL_GROUND, FM_INFANTRY, 4, 10);
        AddWeapon(FW_BOAT, AL_SEA, FM_SHIP, 1, 40);
        for (int id : {FW_GUNNER, FW_TARGET, FW_BOAT})
            for (uint16_t& value : fx.Weapon(id).avoidance)
                value = 0;
        // Terrain 0 takes no stray shots: the field is forest without cover.
        FillTerrain(FT_FOREST);
        for (uint8_t& value : fx.Terrain(FT_FOREST).avoidance)
            value = 0;
    }

    // The attacker (by default country 0, slot 0) aims at the troop (code, slot) as the map would fill the pair.
    void Aim(int code, int slot, FixtureTroop attacker = {0, 0})
    {
        CombatPairRecord& pair = fx.game.combatPair;
        const TroopRecord& shooter = fx.Troop(attacker);
        pair.SetAttacker(fx.game, attacker.country, attacker.slot, shooter.col, shooter.row, 0);
        pair.SetDefender(fx.game, code, slot);
        pair.ChooseWeapons(fx.game);
        pair.ComputeHitRates(fx.game);
        pair.sides[1].isTarget = pair.HasUnit(1) ? 1 : 0;
    }
    Members AfterOf(int side)
    {
        const CombatSideRecord& record = fx.game.combatPair.sides[side];
        return {record.membersAfter[0], record.membersAfter[1], record.membersAfter[2], record.membersAfter[3]};
    }
    // The kind and form flag of each history record, in order.
    std::vector<std::pair<int, int>> HistoryKinds()
    {
        std::vector<std::pair<int, int>> kinds;
        for (int i = 0; i < fx.game.history->GetCount(); ++i) {
            HistoryRecord record{};
            fx.game.history->GetRecord(i, record);
            kinds.push_back({record.kind, record.formFlag});
        }
        return kinds;
    }
    Members MembersOf(FixtureTroop troop)
    {
        const TroopRecord& record = fx.Troop(troop);
        return {record.members[0], record.members[1], record.members[2], record.members[3]};
    }

    const HexPoint here{5, 4};
};

