// bench_moverange: the movement range against a plain breadth-first flood over the same hexes with the
// same terrain costs, measured in the same run. Two cases: every troop of a medium map (64 x 64, four
// countries, land, sea and air, built in memory over the fixture catalogue), and one troop with a large
// budget on an open 256 x 256 map. The two run interleaved; prints the median times and the median of
// the per-pair ratios range / flood with its spread.
#include "fixture_game.h"
#include "move_range.h"
#include "open_field.h"
#include "paired_timing.h"
#include "rule_option.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A plain breadth-first label-correcting flood with grids of its own: the terrain costs of the move
// type, nothing else. The number of hexes reached.
int PlainFlood(const VRHCGame& game, HexPoint start, int moveType, int budget)
{
    int width = game.GetMapWidth();
    int height = game.GetMapHeight();
    size_t hexes = static_cast<size_t>(width * height);
    std::vector<int32_t> cost(hexes, -1);
    std::vector<uint8_t> terrain(hexes);
    std::vector<HexPoint> queue;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col)
            terrain[static_cast<size_t>(col + row * width)] = static_cast<uint8_t>(game.GetMoveCost(col, row, moveType));
    }
    queue.push_back(start);
    cost[static_cast<size_t>(start.col + start.row * width)] = 0;
    int reached = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
        HexPoint hex = queue[head];
        int spent = cost[static_cast<size_t>(hex.col + hex.row * width)];
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            HexPoint next = GetAdjacentHexIn(width, height, hex.col, hex.row, direction);
            if (next.IsNone())
                continue;
            size_t index = static_cast<size_t>(next.col + next.row * width);
            int total = spent + terrain[index];
            if (terrain[index] == 0 || total > budget || (cost[index] != -1 && total >= cost[index]))
                continue;
            reached += cost[index] == -1 ? 1 : 0;
            cost[index] = total;
            queue.push_back(next);
        }
    }
    return reached;
}

// A deterministic generator for the map's layout.
struct Lcg {
    uint32_t state = 12345;
    int Next(int bound)
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
    }
};

// 64 x 64: sea in the east, a coast of shallows, forest and mountain patches, swamps, roads across,
// towns; four countries with 45 troops each on the ground, at sea and in the air.
void BuildMediumMap(FixtureGame& fx)
{
    constexpr int SIZE = 64;
    MakeOpenField(fx, SIZE, SIZE);
    VRHCGame& game = fx.game;
    Lcg random;
    for (int row = 0; row < SIZE; ++row) {
        for (int col = 0; col < SIZE; ++col) {
            int coast = 48 + (row * 7 % 5);
            int terrain = col > coast ? FT_SEA : col == coast ? FT_SHALLOWS : FT_PLAINS;
            if (terrain == FT_PLAINS) {
                int roll = random.Next(100);
                terrain = roll < 18 ? FT_FOREST : roll < 24 ? FT_MOUNTAIN : roll < 27 ? FT_SWAMP : FT_PLAINS;
            }
            fx.Cell(col, row).terrainId = static_cast<uint8_t>(terrain);
            fx.Cell(col, row).territoryOwner = static_cast<uint8_t>(1 + (col / 32) + 2 * (row / 32));
        }
    }
    for (int row : {8, 24, 40, 56}) {
        for (int col = 0; col < 46; ++col) {
            fx.Cell(col, row).terrainId = FT_PLAINS;
            fx.Cell(col, row).roadMask = 1 << DIR_W | 1 << DIR_E;
        }
    }
    for (int country = 0; country < 4; ++country) {
        CountryRecord& record = game.countryTables.countries[country];
        record.control = country == 0 ? CC_PERSON : CC_COMPUTER;
        record.status = CS_ALIVE;
        record.allianceMask = static_cast<uint8_t>(1 << country | (country == 0 ? 1 << 2 : country == 2 ? 1 : 0));
    }
    const int landWeapons[] = {FW_INFANTRY, FW_TANK, FW_SUPPLY_TRUCK, FW_HEADQUARTERS, FW_ENGINEERS, FW_TRANSFORMER_FORM};
    const int airWeapons[] = {FW_FIGHTER, FW_HELICOPTER, FW_VTOL};
    for (int country = 0; country < 4; ++country) {
        int baseCol = (country % 2) * 24 + 4;
        int baseRow = (country / 2) * 32 + 4;
        for (int slot = 0; slot < 45; ++slot) {
            int weapon;
            int col;
            int row;
            if (slot < 30) {
                weapon = landWeapons[slot % 6];
                do {
                    col = baseCol + random.Next(20);
                    row = baseRow + random.Next(24);
                } while (game.GetMoveCost(col, row, game.GetWeapon(weapon)->moveType) == 0 ||
                         game.HasOccupant(col, row, AL_GROUND));
            } else if (slot < 38) {
                weapon = airWeapons[slot % 3];
                int layer = game.GetWeapon(weapon)->layer;
                do {
                    col = baseCol + random.Next(20);
                    row = baseRow + random.Next(24);
                } while (game.HasOccupant(col, row, layer));
            } else {
                weapon = slot % 2 ? FW_TRANSPORT : FW_SUBMARINE;
                int layer = game.GetWeapon(weapon)->layer;
                do {
                    col = 52 + random.Next(12);
                    row = (country * 16) + random.Next(16);
                } while (fx.Cell(col, row).terrainId != FT_SEA || game.HasOccupant(col, row, layer));
            }
            fx.PlaceTroop(country, slot, weapon, col, row);
        }
    }
}

} // namespace

int main()
{
    std::unique_ptr<FixtureGame> fx(new FixtureGame);
    VRHCGame& game = fx->game;

    // Every troop of the medium map, as the computer player builds its ranges: troops, zones of
    // control and interception areas marked, each troop's move points as budget.
    BuildMediumMap(*fx);
    fx->SetRule(RO_ZOC, 1);
    fx->SetRule(RO_INTERCEPTION, 1);
    struct Mover {
        int country;
        int slot;
    };
    std::vector<Mover> movers;
    for (int country = 0; country < 4; ++country) {
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot)
            movers.push_back({country, slot});
    }
    long long reached = 0;
    for (bool second : {false, true}) {
        PairedTiming medium = TimeInPairs(15, [&] {
            for (const Mover& mover : movers) {
                VRHCMoveRange range(mover.country, mover.slot);
                range.budget = game.GetTroop(mover.country, mover.slot)->GetMovePoints();
                range.markTroops = 1;
                range.secondGrid = second ? 1 : 0;
                range.Compute();
            }
        }, [&] {
            reached = 0;
            for (const Mover& mover : movers) {
                const TroopRecord& troop = *game.GetTroop(mover.country, mover.slot);
                int floods = second ? 2 : 1;
                for (int i = 0; i < floods; ++i)
                    reached += PlainFlood(game, {troop.col, troop.row}, game.GetWeapon(troop.weaponId)->moveType,
                                          troop.GetMovePoints());
            }
        });
        char name[96];
        snprintf(name, sizeof name, "medium 64x64, %zu troops%s", movers.size(), second ? ", second grid" : "");
        ReportPairs(name, "range", "plain flood", medium);
        printf("%40s (%lld hexes reached)\n", "", reached);
    }

    // One infantry troop with a budget that covers an open 256 x 256 map.
    MakeOpenField(*fx, 256, 256);
    fx->PlaceTroop(0, 0, FW_INFANTRY, 128, 128);
    PairedTiming open = TimeInPairs(15, [&] {
        VRHCMoveRange range(0, 0);
        range.budget = 10000;
        range.markTroops = 1;
        range.Compute();
    }, [&] { reached = PlainFlood(game, {128, 128}, FM_INFANTRY, 10000); });
    ReportPairs("open 256x256, one troop, budget 10000", "range", "plain flood", open);
    printf("%40s (%lld hexes reached)\n", "", reached);
    return 0;
}
