// The per-hex grids: layer folding by rule option, sides, zones and the redraw bits.
#include "game.h"
#include "hex_grids.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Index into rules.options. Zero there folds all sight into layer 0; one keeps the layers apart.
constexpr int LAYERED_SIGHT = 4;

// A game object with countries 0 and 1 allied, 2 alone; sight layered or not.
std::unique_ptr<VRHCGame> RulesGame(bool layeredSight)
{
    auto game = std::make_unique<VRHCGame>();
    game->rules.options[LAYERED_SIGHT] = layeredSight ? 1 : 0;
    // Each mask has one bit per country, its own included: 0x03 is countries 0 and 1, 0x04 is
    // country 2 alone.
    game->countryTables.countries[0].allianceMask = 0x03;
    game->countryTables.countries[1].allianceMask = 0x03;
    game->countryTables.countries[2].allianceMask = 0x04;
    return game;
}

} // namespace

TEST(VisibilityGridTest, WithoutLayeredSightEveryLayerIsLayerZero)
{
    auto game = RulesGame(false);
    VRHCVisibilityGrid grid(*game, 10, 8);
    // The layer is folded when writing and when asking for a side, so layer 3 is stored in 0 and a
    // question about layer 5 finds it. TestBit does not fold and shows where the bit really lies.
    grid.SetVisible(2, 4, 5, 3);
    EXPECT_TRUE(grid.IsVisibleToSide(2, 4, 5, 0));
    EXPECT_TRUE(grid.IsVisibleToSide(2, 4, 5, 5));
    EXPECT_TRUE(grid.TestBit(2, 4, 5, 0));
    EXPECT_FALSE(grid.TestBit(2, 4, 5, 3));

    // The grid looks the option up on each call, so changing it takes effect on an existing grid
    // without rebuilding it.
    game->rules.options[LAYERED_SIGHT] = 1;
    grid.SetVisible(2, 1, 1, 3);
    EXPECT_TRUE(grid.TestBit(2, 1, 1, 3));
    EXPECT_FALSE(grid.IsVisibleToSide(2, 1, 1, 0));
    EXPECT_TRUE(grid.IsVisibleOnLayers(2, 1, 1, 1 << 3));
    // The last argument is a mask of layers. The bit is on layer 3, mask 8; layers 2 and 4 give 4
    // + 16 = 20, which does not include it.
    EXPECT_FALSE(grid.IsVisibleOnLayers(2, 1, 1, 1 << 2 | 1 << 4));
}

TEST(VisibilityGridTest, WhatOneAllySeesTheWholeSideSees)
{
    auto game = RulesGame(true);
    VRHCVisibilityGrid grid(*game, 10, 8);
    grid.SetVisible(1, 3, 3, 2);
    // Only bit 1 is set, but country 0 asks with its alliance mask 0x03, which contains that bit.
    // Number 8 has no alliance and sees nothing through others.
    EXPECT_TRUE(grid.IsVisibleToSide(0, 3, 3, 2));
    EXPECT_TRUE(grid.IsVisibleToSide(1, 3, 3, 2));
    EXPECT_FALSE(grid.IsVisibleToSide(2, 3, 3, 2));
    EXPECT_FALSE(grid.IsVisibleToSide(8, 3, 3, 2));

    grid.SetVisible(2, 3, 3, 2);
    grid.SetVisible(8, 3, 3, 2);
    // Keeps the bits in country 0's mask and clears the rest, so bit 8 goes too although it
    // belongs to no country with a mask.
    grid.ClearNonAllied(0);
    EXPECT_TRUE(grid.TestBit(1, 3, 3, 2));
    EXPECT_FALSE(grid.TestBit(2, 3, 3, 2));
    EXPECT_FALSE(grid.TestBit(8, 3, 3, 2));
}

TEST(VisibilityGridTest, WholeLayersAndKeepOnlyCountry)
{
    auto game = RulesGame(true);
    VRHCVisibilityGrid grid(*game, 6, 6);
    grid.SetLayerAll(1);
    grid.SetLayerAll(4);
    EXPECT_TRUE(grid.IsVisibleToSide(2, 5, 5, 4));
    grid.KeepOnlyCountry(2);
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(grid.TestBit(bit, 0, 0, 1), bit == 2) << bit;
    grid.ClearLayer(1);
    EXPECT_FALSE(grid.TestBit(2, 0, 0, 1));
    EXPECT_TRUE(grid.TestBit(2, 0, 0, 4));
    // Bit 8 may be named here like any of the 16 bits. Bit 2 on layer 4 is cleared by it, so the
    // call works across layers.
    grid.KeepOnlyCountry(8);
    EXPECT_FALSE(grid.TestBit(2, 0, 0, 4));
}

TEST(VisibilityGridTest, HexesAndLayersOffTheGridAreIgnored)
{
    auto game = RulesGame(true);
    VRHCVisibilityGrid grid(*game, 4, 3);
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {300, 300}};
    for (const auto& hex : outside) {
        grid.SetVisible(0, hex[0], hex[1], 0);
        EXPECT_FALSE(grid.IsVisibleToSide(0, hex[0], hex[1], 0));
        EXPECT_FALSE(grid.TestBit(0, hex[0], hex[1], 0));
    }
    // Layers run from 0 to 5 and bits from 0 to 15, so these three calls are each one step
    // outside. The sweep over every layer and bit shows that none of them wrapped onto a
    // neighbour.
    grid.SetVisible(0, 1, 1, 6);
    grid.SetVisible(16, 1, 1, 0);
    grid.SetVisible(-1, 1, 1, 0);
    for (int layer = 0; layer < 6; ++layer)
        for (int bit = 0; bit < 16; ++bit)
            EXPECT_FALSE(grid.TestBit(bit, 1, 1, layer));
    // A map size beyond 256 × 256 is a damaged size, not a bigger grid.
    VRHCVisibilityGrid huge(*game, 100000, -5);
    EXPECT_EQ(huge.GetWidth(), 256);
    EXPECT_EQ(huge.GetHeight(), 0);
}

TEST(InterceptGridTest, ZonesDisplaysAndOutlines)
{
    auto game = RulesGame(false);
    VRHCInterceptGrid grid(*game, 8, 8);
    grid.Mark(1, 2, 2, 6, true, 0x30, ZO_ALLIED);
    // With the display flag false only the zone itself is recorded. The display mask stays at
    // country 1's bit, 0x02, and the outline value 0x01 is dropped.
    grid.Mark(2, 2, 2, 3, false, 0x01, ZO_ENEMY);
    EXPECT_EQ(grid.GetZoneMask(2, 2, 6), 0x02);
    EXPECT_EQ(grid.GetZoneMask(2, 2, 3), 0x04);
    EXPECT_EQ(grid.GetDisplayMask(2, 2), 0x02);
    EXPECT_EQ(grid.GetOutline(2, 2, ZO_ALLIED), 0x30);
    EXPECT_EQ(grid.GetOutline(2, 2, ZO_ENEMY), 0);

    // Index 8 is no zone: nothing changes.
    grid.Mark(0, 4, 4, 8, true, 0xFF, ZO_OWN);
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(grid.GetZoneMask(4, 4, index), 0);
    EXPECT_EQ(grid.GetDisplayMask(4, 4), 0);
    EXPECT_EQ(grid.GetOutline(4, 4, ZO_OWN), 0);

    grid.Clear();
    EXPECT_EQ(grid.GetZoneMask(2, 2, 6), 0);
    EXPECT_EQ(grid.GetOutline(2, 2, ZO_ALLIED), 0);
}

TEST(InterceptGridTest, OnlyOthersThanTheSideMakeAnEnemyZone)
{
    auto game = RulesGame(false);
    VRHCInterceptGrid grid(*game, 8, 8);
    grid.Mark(0, 1, 1, 2, false, 0, 0);
    grid.Mark(1, 1, 1, 2, false, 0, 0);
    // The zone holds bits 0 and 1, mask 0x03. Taking out the asking side's alliance leaves nothing
    // for 0 or 1, but leaves both bits for country 2.
    EXPECT_FALSE(grid.IsEnemyZone(0, 1, 1, 2));
    EXPECT_FALSE(grid.IsEnemyZone(1, 1, 1, 2));
    EXPECT_TRUE(grid.IsEnemyZone(2, 1, 1, 2));
    EXPECT_FALSE(grid.IsEnemyZone(2, 1, 1, 3));
    EXPECT_FALSE(grid.IsEnemyZone(2, -1, 1, 2));
}

TEST(EcmGridTest, CoverIsTheCountrysOwnBit)
{
    VRHCEcmGrid grid(5, 5);
    grid.Mark(3, 4, 4, true, 0x7, ZO_OWN);
    EXPECT_TRUE(grid.IsCovered(3, 4, 4));
    EXPECT_FALSE(grid.IsCovered(2, 4, 4));
    EXPECT_EQ(grid.GetDisplayMask(4, 4), 0x08);
    EXPECT_EQ(grid.GetOutline(4, 4, ZO_OWN), 0x7);
    // Column 5 is one past the last column of a 5 × 5 grid, so the mark is dropped and the
    // question about it answers false.
    grid.Mark(3, 5, 4, true, 0x7, ZO_OWN);
    EXPECT_FALSE(grid.IsCovered(3, 5, 4));
    grid.Clear();
    EXPECT_FALSE(grid.IsCovered(3, 4, 4));
    EXPECT_EQ(grid.GetDisplayMask(4, 4), 0);
}

TEST(HexBitGridTest, BitsOnTheMapAndEverythingOffItSet)
{
    HexBitGrid grid(9, 7);
    grid.SetAll();
    EXPECT_TRUE(grid.Test(8, 6));
    // Counted row by row, (8, 6) is bit 6 × 9 + 8 = 62, the last of 63. As 63 is no multiple of 8,
    // this checks the partly used end of the storage.
    grid.Clear(8, 6);
    EXPECT_FALSE(grid.Test(8, 6));
    EXPECT_TRUE(grid.Test(7, 6));
    grid.Set(8, 6);
    EXPECT_TRUE(grid.Test(8, 6));

    // Off the map the answer is true, the opposite of the other grids, so a caller that acts only
    // on unset bits stops at the map's edge.
    EXPECT_TRUE(grid.Test(-1, 0));
    EXPECT_TRUE(grid.Test(9, 0));
    EXPECT_TRUE(grid.Test(0, 7));
    // (9, 0) and (-1, 1) would land on (0, 1) and (8, 0) if they were not refused.
    grid.Clear(0, 1);
    grid.Set(9, 0);
    EXPECT_FALSE(grid.Test(0, 1));
    grid.Clear(-1, 1);
    EXPECT_TRUE(grid.Test(8, 0));
}
