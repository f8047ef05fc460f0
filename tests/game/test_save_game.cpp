// Saved games: the stream written and read back whole, the history side file, failures that keep the
// previous save, the refusal of damaged or foreign saves, and the preview of the load dialogs.
#include "clash_view_units.h"
#include "error.h"
#include "fake_windows.h"
#include "file.h"
#include "hex_grids.h"
#include "history.h"
#include "rule_option.h"
#include "save_game.h"
#include "scenario_fixture.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty vector and no error, so comparing with known bytes
// also proves that the file exists.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Save writes a file and hands back its bytes; LoadBytes takes bytes that a test may have altered
// in between. Tests that need the history side file go through LoadGame, because ReadGame gets no
// path to find it by.
class SaveGameTest : public ScenarioTest {
protected:
    // The scenario with everything a save stores: troops with cargo and a trailing free slot, a
    // missile in flight, buildings, a camp, a bridge, mines, statistics, lost troops, history, sight
    // on every layer, a campaign with its troop pool, and a carried weapon with its files.
    void BuildRichGame()
    {
        game().clashViewUnits = std::make_unique<ClashViewUnitTable>();
        ScenarioImage image = MakeScenario();
        // With both options on, the save holds a sight block of six layers for each country in
        // play, the longest form of that block.
        image.rules.options[RO_SEARCH] = 1;
        image.rules.options[RO_LAYERED_SEARCH] = 1;
        CarriedWeaponImage carried;
        // The copy keeps the tank's values and gets ids of its own, each different, so that a
        // mixed-up id would show in the file names checked after loading.
        carried.weapon = fixture.Weapon(FW_TANK);
        carried.weapon.id = 5001;
        strcpy(carried.weapon.name, "試作戦車");
        carried.weapon.pictureId = 20001;
        carried.weapon.descriptionId = 20002;
        carried.weapon.typeIcon16 = 20003;
        carried.weapon.miniIcon48 = 20004;
        carried.picture = {'B', 'M', 1};
        carried.hasAnimation = true;
        carried.animation.kind = 4;
        carried.animation.pictureNumber = 20005;
        carried.animationData = {'D', '9'};
        carried.description = {'T', 'X'};
        image.carried.armaments.push_back(fixture.Armament(FA_CANNON));
        image.carried.weapons.push_back(carried);
        image.carried.icons.push_back({0, 20003, {'I', '1'}});
        image.carried.icons.push_back({5, 20004, {'I', '2'}});
        AddTroop(image, 1, 1, 5001, 7, 3);
        // A fatal assertion leaves this helper but not the test that called it, which then goes on
        // with an incomplete game.
        ASSERT_TRUE(Load(image)) << game().GetLastLoadError();

        VRHCGame& g = game();
        g.turn.state.turn = 3;
        g.turn.state.phase = FASE_ACTION;
        g.turn.state.gameKind = GK_CAMPAIGN;
        // Both orders must hold each country once or the load is refused. They differ from each
        // other and from 0 to 7, so swapped or lost orders would be noticed.
        const uint8_t roundOrder[PLAY_ORDER_LENGTH] = {1, 0, 2, 3, 4, 5, 6, 7};
        const uint8_t nextOrder[PLAY_ORDER_LENGTH] = {0, 1, 7, 3, 4, 5, 6, 2};
        memcpy(g.turn.state.roundOrder, roundOrder, sizeof roundOrder);
        memcpy(g.turn.state.nextOrder, nextOrder, sizeof nextOrder);
        g.countryTables.countries[0].endState = 0;
        // The removed troop also enters country 0's list of lost troops, which gives that list its
        // entry.
        g.RemoveTroop(0, 4, false);   // the headquarters: slot 4 stays in the count, free
        // Missiles are kept under code 100 plus the country, so this one belongs to country 1.
        fixture.PlaceTroop(100 + 1, 0, FW_MISSILE, 5, 5);
        g.map.camps.push_back({7, 7, 9, 0});
        // The three bytes 1, 2, 3 show that the bridge's reserved bytes are carried through a save
        // as well.
        g.map.bridges.push_back({6, 6, 20, {1, 2, 3}});
        MapCellRecord& mined = *g.GetCell(5, 4);
        mined.mineKind = 1;
        mined.mineCount = 3;
        mined.mineKnownBy = 0x05;
        TurnStatisticsRecord row{};
        row.columns[1][SC_LOSS_VALUE] = 12345;
        g.AppendTurnStatistics(row);
        // With this setting on, saving also writes the history side file.
        g.settings.writeHistory = 1;
        g.history->AddProductionDone(g, 0, 1);
        // Two hexes on two different layers, so that a layer stored in another's place would be
        // seen.
        g.visibilityGrid->SetVisible(0, 2, 2, AL_GROUND);
        g.visibilityGrid->SetVisible(1, 9, 7, AL_HIGH);
        g.campaign.state.inCampaign = 1;
        g.campaign.state.country = 0;
        g.campaign.pool[0] = *g.GetTroop(0, 0);
        g.campaign.pool[1] = *g.GetTroop(0, 1);
        // The count is set by hand because the troops were copied straight into the pool. The pool
        // is stored while inCampaign is set.
        g.campaign.poolCount = 2;
    }

    std::vector<uint8_t> Save(const char* name, bool network = false)
    {
        std::string path = dir.File(name);
        // Not an ASSERT, since those cannot be used in a function that returns a value.
        EXPECT_TRUE(game().SaveGame(path.c_str(), false, network));
        return ReadBytes(path);
    }
    bool LoadBytes(const std::vector<uint8_t>& bytes, bool network = false)
    {
        std::string error;
        return game().ReadGame(bytes.data(), bytes.size(), network, error);
    }
};

TEST_F(SaveGameTest, SaveLoadSaveKeepsEveryByte)
{
    BuildRichGame();
    std::vector<uint8_t> first = Save("one.gxc");
    // A refused load tells its reason in a message box, so the box's text becomes the failure
    // message.
    ASSERT_TRUE(game().LoadGame(dir.File("one.gxc").c_str(), false)) << (Boxes().empty() ? "" : Boxes()[0].text);
    std::vector<uint8_t> second = Save("two.gxc");
    ASSERT_TRUE(game().LoadGame(dir.File("two.gxc").c_str(), false));
    std::vector<uint8_t> third = Save("three.gxc");
    // Equality of the second and third saves shows that loading and saving has settled; the
    // comparison of the first and second below also covers what the original game held.
    EXPECT_EQ(second, third);
    EXPECT_EQ(ReadBytes(dir.File("two.hxc")), ReadBytes(dir.File("three.hxc")));
    EXPECT_EQ(ReadBytes(dir.File("one.hxc")), ReadBytes(dir.File("two.hxc")));

    // The free slot at the end of country 0's troops is not saved, as a load would drop it from the
    // count: the first save already holds the bytes a resumed game saves again.
    EXPECT_EQ(first, second);
    // Slots 0 to 4 were counted before the save; with slot 4 free at the end, four remain.
    EXPECT_EQ(game().GetTroopCount(0), 4);

    // What came back.
    VRHCGame& g = game();
    EXPECT_EQ(g.turn.state.turn, 3);
    EXPECT_EQ(g.turn.state.gameKind, GK_CAMPAIGN);
    // Slot 0 is 1 in roundOrder and 0 in nextOrder, so this call reads roundOrder.
    EXPECT_EQ(g.turn.state.GetOrderedCountry(0), 1);
    // Slot 7 is 7 in roundOrder and 2 in nextOrder, so this call reads nextOrder in spite of its
    // name.
    EXPECT_EQ(g.turn.state.GetRoundOrderCountry(7), 2);
    EXPECT_TRUE(g.GetTroop(0, 2)->HasFlag(TF_CARRYING));
    EXPECT_TRUE(g.GetTroop(0, 3)->HasFlag(TF_BOARDED));
    EXPECT_TRUE(g.GetTroop(101, 0)->IsUsed());
    EXPECT_EQ(g.GetLostTroop(0, 0)->weaponId, FW_HEADQUARTERS);
    EXPECT_EQ(g.GetCell(5, 4)->mineCount, 3);
    EXPECT_EQ(g.map.camps.size(), 2u);   // the pillbox's and the one added
    ASSERT_EQ(g.map.bridges.size(), 1u);
    EXPECT_EQ(g.map.bridges[0].reserved9[2], 3);
    TurnStatisticsRecord row{};
    // The row added by hand was appended last, so it is looked up from the end.
    ASSERT_TRUE(g.GetTurnStatistics(g.turnStatistics.GetCount() - 1, row));
    EXPECT_EQ(row.columns[1][SC_LOSS_VALUE], 12345);
    EXPECT_EQ(g.history->GetCount(), 1);
    EXPECT_TRUE(g.visibilityGrid->TestBit(1, 9, 7, AL_HIGH));
    // The same hex on another layer stays dark, which shows that the layers were not merged.
    EXPECT_FALSE(g.visibilityGrid->TestBit(1, 9, 7, AL_GROUND));
    EXPECT_EQ(g.GetCampaignPoolCount(), 2);
    ASSERT_NE(g.GetWeapon(5001), nullptr);
    EXPECT_STREQ(g.GetWeapon(5001)->name, "試作戦車");
    // The file names are built from ids: the picture from weapon id 5001, padded to five digits,
    // the others from the ids given to the icons, the text and the animation. Icon kind 0 goes to
    // a gwt file and kind 5 to a gmi file.
    EXPECT_EQ(ReadBytes(dir.File("unit\\g05001.bmp")), (std::vector<uint8_t>{'B', 'M', 1}));
    EXPECT_EQ(ReadBytes(dir.File("unit\\gwt20003_16.bmp")), (std::vector<uint8_t>{'I', '1'}));
    EXPECT_EQ(ReadBytes(dir.File("unit\\gmi20004_48.bmp")), (std::vector<uint8_t>{'I', '2'}));
    EXPECT_EQ(ReadBytes(dir.File("unit\\gdc20002.txt")), (std::vector<uint8_t>{'T', 'X'}));
    EXPECT_EQ(ReadBytes(dir.File("cv\\g20005.dat")), (std::vector<uint8_t>{'D', '9'}));
    ASSERT_NE(g.clashViewUnits->GetRecord(5001), nullptr);
    EXPECT_EQ(g.clashViewUnits->GetRecord(5001)->kind, 4);
}

TEST_F(SaveGameTest, WhatTheStreamHoldsDependsOnTheRules)
{
    ASSERT_TRUE(Load(MakeScenario()));   // countries 0 and 1 in play, 10 x 8 hexes
    // One bit for each hex, with rows filled up to whole bytes: 10 columns take 2 bytes, and 8
    // rows make 16 bytes a layer.
    const size_t sightLayer = ((SCENARIO_WIDTH + 7) / 8) * SCENARIO_HEIGHT;
    struct Case {
        int search, layered;
        size_t extra;
    };
    std::vector<uint8_t> plain = Save("plain.gxm");
    // The block adds 2 x 16 = 32 bytes with one layer for each country and 2 x 6 x 16 = 192 with
    // six. Search value 2 stores no sight, even with the layered option on.
    for (Case c : {Case{1, 0, 2 * sightLayer}, Case{1, 1, 2 * 6 * sightLayer}, Case{2, 1, 0}}) {
        game().rules.options[RO_SEARCH] = static_cast<uint8_t>(c.search);
        game().rules.options[RO_LAYERED_SEARCH] = static_cast<uint8_t>(c.layered);
        EXPECT_EQ(Save("rules.gxm").size(), plain.size() + c.extra) << c.search << c.layered;
    }
    game().rules.options[RO_SEARCH] = 0;
    game().campaign.state.inCampaign = 1;
    game().campaign.poolCount = 3;
    // The 8 bytes are the record size and the record count, which precede the pool's records.
    EXPECT_EQ(Save("pool.gxm").size(), plain.size() + 8 + 3 * sizeof(TroopRecord));

    // A save without a campaign leaves no pool behind.
    game().campaign.state.inCampaign = 0;
    std::vector<uint8_t> noPool = Save("nopool.gxm");
    // A leftover count from the game in play; the load has to reset it, because the stream says
    // nothing about a pool.
    game().campaign.poolCount = 3;
    ASSERT_TRUE(LoadBytes(noPool));
    EXPECT_EQ(game().GetCampaignPoolCount(), 0);
}

TEST_F(SaveGameTest, PlaceNamesComeBackPackedToTheFront)
{
    ASSERT_TRUE(Load(MakeScenario()));
    PlaceNameRecord late{};
    strcpy(late.name, "港");
    late.col = 8;
    late.row = 4;
    game().map.placeNames[5] = late;
    // Cells refer to a place name by its index plus one, so slot 5 is written as 6.
    game().GetOccupancyCell(8, 4)->placeName = 6;
    ASSERT_TRUE(LoadBytes(Save("places.gxm")));
    EXPECT_EQ(game().GetPlaceNameCount(), 2);
    EXPECT_STREQ(game().map.placeNames[1].name, "港");
    // The gap of free slots is closed, so the name moves from slot 5 to slot 1 and the cell's
    // reference must change from 6 to 2 with it. A reference kept at 6 would point to an empty
    // slot.
    EXPECT_EQ(game().GetPlaceNameAt(8, 4), 2);
    EXPECT_EQ(game().GetPlaceNameAt(1, 1), 1);
}

TEST_F(SaveGameTest, HistorySideFileFollowsTheSetting)
{
    ASSERT_TRUE(Load(MakeScenario()));
    game().settings.writeHistory = 1;
    game().history->AddProductionDone(game(), 0, 0);
    Save("game.gxm");
    EXPECT_TRUE(Exists(dir.File("game.hxm")));
    // The side file's name differs from the save's in the first letter of the extension: g becomes
    // h, and in simple mode x becomes i.
    EXPECT_EQ(GetHistoryFilePath(game(), "a\\b.gxs"), "a\\b.hxs");
    game().program.simpleMode = 1;
    EXPECT_EQ(GetHistoryFilePath(game(), "b.xss"), "b.iss");
    EXPECT_EQ(game().GetSaveExtension(GK_CAMPAIGN), std::string("xss"));
    game().program.simpleMode = 0;

    // Saving the same name without history removes the old side file: no other game's history loads.
    game().settings.writeHistory = 0;
    Save("game.gxm");
    EXPECT_FALSE(Exists(dir.File("game.hxm")));
    ASSERT_TRUE(game().LoadGame(dir.File("game.gxm").c_str(), false));
    EXPECT_EQ(game().history->GetCount(), 0);

    // A damaged side file refuses the load, and nothing of the save read before it stays.
    game().turn.state.gameKind = GK_SCENARIO;
    game().turn.state.localMailCountry = 2;
    Save("game.gxm");
    // Placed after the save, because saving itself writes or removes the side file.
    WriteFile({1, 2, 3}, "game.hxm");
    EXPECT_FALSE(game().LoadGame(dir.File("game.gxm").c_str(), false));
    ExpectClearedMap();
    EXPECT_FALSE(game().LoadGame(dir.File("missing.gxm").c_str(), false));
}

TEST_F(SaveGameTest, AFailedSaveKeepsThePreviousOneAndSaysSo)
{
    ASSERT_TRUE(Load(MakeScenario()));
    std::string path = dir.File("kept.gxm");
    std::vector<uint8_t> previous = Save("kept.gxm");
    game().turn.state.turn = 9;
    // Boxes from the steps above are dropped, so that the counts below cover the failed saves
    // alone.
    MessageBoxScript::ClearTaken();

    // Another handle holds the save open without letting it be replaced.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(game().SaveGame(path.c_str(), true, false));
    CloseHandle(holder);
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(Boxes().size(), 1u);
    // The path of the current save is taken over when a save succeeds, so a failed one must leave
    // it empty.
    EXPECT_TRUE(game().files.savePath.empty());

    // A folder in place of the file.
    CreateDirectoryA(dir.File("folder.gxm").c_str(), nullptr);
    // A file cannot be created under a name that a folder already has, so this save fails for a
    // second reason.
    EXPECT_FALSE(game().SaveGame(dir.File("folder.gxm").c_str(), true, false));
    EXPECT_EQ(Boxes().size(), 2u);

    EXPECT_TRUE(game().SaveGame(path.c_str(), true, false));
    EXPECT_EQ(game().files.savePath, path);
    // The turn was changed to 9 after the first save, so equal bytes would mean that nothing new
    // was written.
    EXPECT_NE(ReadBytes(path), previous);
}

// Each machine of a network game views its own person's country; the saves of the same game must
// still be the same bytes everywhere, and a local save keeps the viewpoint.
TEST_F(SaveGameTest, ANetworkSaveHoldsTheSameBytesWhateverTheViewpoint)
{
    BuildRichGame();
    game().turn.state.viewpointCountry = 0;
    std::vector<uint8_t> first = Save("first.xns", true);
    std::vector<uint8_t> firstLocal = Save("first.gxc");
    // The viewpoint is the one thing changed between the two pairs of saves, so a difference in
    // the bytes can come from nothing else.
    game().turn.state.viewpointCountry = 1;
    std::vector<uint8_t> second = Save("second.xns", true);
    std::vector<uint8_t> secondLocal = Save("second.gxc");
    EXPECT_EQ(first, second);
    EXPECT_NE(firstLocal, secondLocal);
    EXPECT_EQ(game().turn.state.viewpointCountry, 1);   // the game in play keeps its own
}

// The computer's plans exist only on the machine whose computer made them (the host's for its computer
// countries): a network save holds them blank, so that the peers' saves agree; a local save and the
// game in play keep them.
TEST_F(SaveGameTest, ANetworkSaveHoldsTheComputersPlansBlank)
{
    BuildRichGame();
    // Both saves are taken before the plans exist and serve as the measure for the saves made
    // afterwards.
    std::vector<uint8_t> blankNetwork = Save("blank.xns", true);
    std::vector<uint8_t> blankLocal = Save("blank.gxc");
    VRHCGame& g = game();
    g.countryTables.countries[1].mainEnemy = 3;
    TroopRecord& troop = *g.GetTroop(1, 0);
    troop.order.kind = 42;
    troop.order.values[4] = 7;
    troop.orderTarget = 2;
    troop.flags |= TF_DEFERRED;
    EXPECT_EQ(Save("planned.xns", true), blankNetwork);
    EXPECT_NE(Save("planned.gxc"), blankLocal);
    // Blanking must happen on the way into the stream and not in the live game, where the computer
    // still needs its plans.
    EXPECT_EQ(g.countryTables.countries[1].mainEnemy, 3);
    EXPECT_EQ(troop.order.kind, 42);
    EXPECT_EQ(troop.orderTarget, 2);
    EXPECT_TRUE(troop.HasFlag(TF_DEFERRED));
    // The rest of a troop is the game's own and is saved.
    troop.fuel = static_cast<uint16_t>(troop.fuel + 1);
    EXPECT_NE(Save("fuel.xns", true), blankNetwork);
}

TEST_F(SaveGameTest, SignaturesOfTheOtherKindOrUnknownAreRefused)
{
    ASSERT_TRUE(Load(MakeScenario()));
    // Values that preset 0 does not give, so that later checks can tell a stored composition from
    // a derived one.
    game().countryTables.countries[0].compositionPreset = 9;
    game().countryTables.countries[0].compositionShares[0] = 12;
    std::vector<uint8_t> local = Save("local.gxm");
    std::vector<uint8_t> network = Save("net.xns", true);
    // The signature is 16 characters with no terminating zero in the stream, so it is compared by
    // length.
    EXPECT_EQ(memcmp(network.data(), "VARNHOLD2DXNET04", 16), 0);
    EXPECT_EQ(memcmp(local.data(), "VARNHOLD2DXGDE04", 16), 0);

    struct Case {
        const char* signature;
        bool network;
        bool accepted;
    };
    for (Case c : {Case{"VARNHOLD2DXGDE04", false, true}, Case{"VARNHOLD2DXGDE02", false, true},
                   Case{"VARNHOLD2DXGDE01", false, true}, Case{"VARNHOLD2DXGDE03", false, false},
                   Case{"VARNHOLD2DXNET04", false, false}, Case{"VARNHOLD2DXGDE04", true, false},
                   Case{"VARNHOLD2DXNET01", true, true}, Case{"XXXXXXXXXXXXXXXX", false, false}}) {
        // The body is that of the local save each time and the signature alone changes, so the
        // outcome depends on the signature and on the kind of load asked for.
        std::vector<uint8_t> bytes = local;
        memcpy(bytes.data(), c.signature, 16);
        EXPECT_EQ(LoadBytes(bytes, c.network), c.accepted) << c.signature << c.network;
        if (!c.accepted)
            ExpectClearedMap();
    }
    // Version 1 takes the composition of preset 0 for every country in play.
    CompositionPresetRecord* preset = game().FindCompositionPreset(0);
    ASSERT_NE(preset, nullptr);
    // 31 stands in the preset and 12 in the save, so the share found after loading tells which of
    // the two was used.
    preset->airShare = 31;
    std::vector<uint8_t> old = local;
    memcpy(old.data(), "VARNHOLD2DXGDE01", 16);
    ASSERT_TRUE(LoadBytes(old));
    EXPECT_EQ(game().countryTables.countries[0].compositionShares[0], 31);
    EXPECT_EQ(game().countryTables.countries[2].compositionPreset, 0);   // out of play: as stored
    // From version 2 on, the stored composition stands.
    for (const char* signature : {"VARNHOLD2DXGDE02", "VARNHOLD2DXGDE04"}) {
        std::vector<uint8_t> kept = local;
        memcpy(kept.data(), signature, 16);
        ASSERT_TRUE(LoadBytes(kept)) << signature;
        EXPECT_EQ(game().countryTables.countries[0].compositionPreset, 9) << signature;
        EXPECT_EQ(game().countryTables.countries[0].compositionShares[0], 12) << signature;
    }
}

// Item starts of a stream, found by walking its stored sizes and counts.
std::vector<size_t> ItemBoundaries(const std::vector<uint8_t>& bytes, int width, int height, int countriesInPlay,
                                   int sightLayers, bool campaign)
{
    // The first item begins after the 16-byte signature.
    size_t at = 16;
    std::vector<size_t> starts{0, at};
    // Items start at odd offsets too, so the value is copied out instead of read through an
    // integer pointer.
    auto int32 = [&](size_t offset) {
        int32_t value = 0;
        memcpy(&value, bytes.data() + offset, 4);
        return static_cast<size_t>(value);
    };
    // The length is worked out from the current position before the position moves on, so each
    // call reads the item's own prefix and then records where the next item begins.
    auto mark = [&](size_t length) { starts.push_back(at += length); };
    for (int block = 0; block < 4; ++block)
        mark(4 + int32(at));
    // One record size, followed by the records of eight countries without a count.
    mark(4 + 8 * int32(at));
    mark(4 + int32(at));
    mark(4 + static_cast<size_t>(width * height) * int32(at));
    // The random pool: a single byte when empty, otherwise the in-use byte, 16384 pool bytes and
    // 16 bytes of position.
    mark(bytes[at] == 1 ? 1 + 16384 + 16 : 1);
    for (int list = 0; list < 5; ++list)
        mark(8 + int32(at) * int32(at + 4));
    for (int perCountry = 0; perCountry < 3; ++perCountry) {
        // The record size stands once in front of eight counted lists, so it is kept before the
        // position moves past it.
        size_t size = int32(at);
        mark(4);
        for (int country = 0; country < 8; ++country)
            mark(4 + size * int32(at));
    }
    // The sight block has no prefix. Its length follows from the rules and the map, which is why
    // the caller has to pass them in; with no layers the item is empty and its start appears
    // twice.
    mark(static_cast<size_t>(countriesInPlay * sightLayers * ((width + 7) / 8) * height));
    mark(4 + int32(at));
    mark(4 + 8 * int32(at));
    if (campaign)
        mark(8 + int32(at) * int32(at + 4));
    return starts;
}

TEST_F(SaveGameTest, DamagedSavesAreRefusedWithAClearedGame)
{
    BuildRichGame();
    std::vector<uint8_t> good = Save("good.gxc");
    std::vector<size_t> starts = ItemBoundaries(good, SCENARIO_WIDTH, SCENARIO_HEIGHT, 2, 6, true);
    const size_t carried = starts.back();
    ASSERT_LT(carried, good.size());   // the carried block follows
    // Adds a cut one byte before the end, inside the carried block, whose inner parts are not
    // walked.
    starts.push_back(good.size() - 1);
    for (size_t start : starts) {
        // Cutting at an item's start removes it whole; one and three bytes further on, the cut
        // falls inside a four-byte prefix.
        for (size_t cut : {start, start + 1, start + 3}) {
            if (cut >= good.size())
                continue;
            std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
            EXPECT_FALSE(LoadBytes(bytes)) << "cut at " << cut;
            ExpectClearedMap();
            // The history is checked separately from the map, since a refusal must clear both.
            EXPECT_EQ(game().history->GetCount(), 0) << cut;
        }
    }

    // Stored sizes and counts beyond the records: the last accepted beside the first refused.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = good;
        memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // Index 0 is the signature, 1 to 4 the sized blocks, 5 the countries, 6 another block, 7 the
    // map cells, 8 the random pool, 9 to 13 the lists beginning with the buildings, and 14 the
    // troops. A new item in the stream moves the indexes after it.
    size_t countries = starts[5];
    size_t buildings = starts[9];
    size_t troops = starts[14];
    struct Limit {
        const char* what;
        size_t offset;
        int32_t accepted, refused;
    };
    for (Limit l : {Limit{"country record size", countries, 166, 167},
                    Limit{"building record size", buildings, 48, 49},
                    Limit{"troop record size", troops, 162, 163}}) {
        EXPECT_TRUE(LoadBytes(patched(l.offset, l.accepted))) << l.what;
        EXPECT_FALSE(LoadBytes(patched(l.offset, l.refused))) << l.what;
        ExpectClearedMap();
    }
    // Offset 4 skips the record size and lands on country 0's count. 0x7FFFFFFF times a record
    // size overflows 32 bits, so the count has to be limited before it is multiplied.
    for (int32_t count : {1001, -1, 0x7FFFFFFF})
        EXPECT_FALSE(LoadBytes(patched(troops + 4, count))) << count;
    // A full table and one troop more, every record present: only the count can refuse the second.
    int32_t stored = 0;
    memcpy(&stored, good.data() + troops + 4, 4);
    for (int32_t count : {TROOP_SLOTS, TROOP_SLOTS + 1}) {
        std::vector<uint8_t> bytes = patched(troops + 4, count);
        // Zeroed records go in behind the stored ones, so that the stream really is as long as the
        // new count says and the items after it are still found.
        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(troops + 8 + static_cast<size_t>(stored) * sizeof(TroopRecord)),
                     static_cast<size_t>(count - stored) * sizeof(TroopRecord), 0);
        EXPECT_EQ(LoadBytes(bytes), count == TROOP_SLOTS) << count;
    }
    EXPECT_FALSE(LoadBytes(patched(carried, 0x10000000)));   // a carried armament count
    ExpectClearedMap();

    // A building and a troop off the map; the last column inside beside the first outside.
    for (int32_t col : {SCENARIO_WIDTH - 1, SCENARIO_WIDTH}) {
        std::vector<uint8_t> offMap = good;
        // The 8 bytes are the list's record size and count; the column is a four-byte value at
        // offset 2 of the first building.
        memcpy(offMap.data() + buildings + 8 + 2, &col, 4);
        EXPECT_EQ(LoadBytes(offMap), col < SCENARIO_WIDTH) << col;
        // Starts again from the undamaged save, so that the troop's column is the only thing out
        // of place.
        offMap = good;
        offMap[troops + 8 + offsetof(TroopRecord, col)] = static_cast<uint8_t>(col);
        EXPECT_EQ(LoadBytes(offMap), col < SCENARIO_WIDTH) << col;
    }

    // Random damage loads or is refused, and never faults.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int flip = 0; flip < 4; ++flip) {
            seed = seed * 1103515245u + 12345u;
            // The value is between 1 and 255 and never 0, so each flip changes the byte it hits.
            // The position leaves out the generator's lowest bits, which repeat after few steps.
            bytes[(seed >> 8) % bytes.size()] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
        }
        if (!LoadBytes(bytes))
            ExpectClearedMap();
    }
    // The game has been through hundreds of refusals by now, and a good save must still load.
    EXPECT_TRUE(LoadBytes(good));
}

// The save of the plain scenario (no sight block) with its map resized to width x height: each row
// runs on with copies of its last hex and the rows below repeat the last row.
std::vector<uint8_t> Resized(const std::vector<uint8_t>& bytes, int width, int height)
{
    std::vector<size_t> starts = ItemBoundaries(bytes, SCENARIO_WIDTH, SCENARIO_HEIGHT, 2, 0, false);
    // The number of bytes stored for each hex, which stands in front of the cells.
    int32_t stride = 0;
    memcpy(&stride, bytes.data() + starts[7], 4);
    const size_t cells = starts[7] + 4;
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cells));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Positions past the edge are held at the last column and row: on the 10 x 8 map,
            // column 12 of row 9 copies hex 9 + 7 x 10 = 79.
            size_t from = cells + static_cast<size_t>((std::min(col, SCENARIO_WIDTH - 1) +
                                                       std::min(row, SCENARIO_HEIGHT - 1) * SCENARIO_WIDTH) * stride);
            out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(from),
                       bytes.begin() + static_cast<ptrdiff_t>(from) + stride);
        }
    out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(starts[8]), bytes.end());
    const uint16_t sides[2] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    // Width and height are neighbouring 16-bit fields, written in one copy. They lie before the
    // cells, so their offset is the same in the resized stream.
    memcpy(out.data() + starts[3] + 4 + offsetof(MapHeaderRecord, width), sides, sizeof sides);
    return out;
}

TEST_F(SaveGameTest, MapSidesBeyondWhatAMapMayHaveAreRefused)
{
    ASSERT_TRUE(Load(MakeScenario()));
    // The sight block's length depends on the map's size, and Resized does not rebuild it, so the
    // save must not contain one.
    game().rules.options[RO_SEARCH] = 0;
    std::vector<uint8_t> saved = Save("sides.gxm");
    std::vector<SavePreviewCell> cells(MAP_MAX_HEXES);
    struct Case {
        int width, height;
        bool accepted;
    } cases[] = {{256, SCENARIO_HEIGHT, true}, {257, SCENARIO_HEIGHT, false},
                 {SCENARIO_WIDTH, 256, true}, {SCENARIO_WIDTH, 257, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint8_t> bytes = Resized(saved, c.width, c.height);
        EXPECT_EQ(LoadBytes(bytes), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(game().GetMapWidth(), c.width);
            EXPECT_EQ(game().GetMapHeight(), c.height);
        } else {
            ExpectClearedMap();
        }
        MapHeaderRecord header{};
        SaveSummaryRecord summary;
        summary.mapHeader = &header;
        summary.cells = cells.data();
        // The preview reads the stream on its own path and has to apply the same limits, because
        // it fills a caller's buffer of MAP_MAX_HEXES cells.
        EXPECT_EQ(game().ReadSaveSummary(bytes.data(), bytes.size(), summary, false), c.accepted);
    }
}

TEST_F(SaveGameTest, APlayOrderWithoutEveryCountryOnceIsRefused)
{
    BuildRichGame();
    std::vector<uint8_t> good = Save("order.gxc");
    // Item 4 is the turn state, and the 4 skips its size prefix.
    const size_t turnState = ItemBoundaries(good, SCENARIO_WIDTH, SCENARIO_HEIGHT, 2, 6, true)[4] + 4;
    const size_t next = turnState + offsetof(TurnStateRecord, nextOrder);
    const size_t round = turnState + offsetof(TurnStateRecord, roundOrder);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        bool accepted;
    } cases[] = {
        {"the next round's order as saved", next + 2, 7, true},
        {"a country twice in the next round's order", next + 2, 0, false},
        {"a country twice in this round's order", round + 7, 1, false},
        {"country 8 in this round's order", round + 7, 8, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        EXPECT_EQ(LoadBytes(bytes), c.accepted) << c.what;
        if (!c.accepted)
            ExpectClearedMap();
    }
    // Before its first round a game has no orders yet: that round writes both.
    std::vector<uint8_t> unstarted = good;
    memset(unstarted.data() + turnState + offsetof(TurnStateRecord, turn), 0, 2);
    // Clears both orders in one go, which relies on roundOrder following directly after nextOrder
    // in the record.
    memset(unstarted.data() + next, 0, 2 * PLAY_ORDER_LENGTH);
    EXPECT_TRUE(LoadBytes(unstarted));
    std::vector<uint8_t> started = unstarted;
    // The same blank orders with turn 1: a game under way is refused without valid orders.
    started[turnState + offsetof(TurnStateRecord, turn)] = 1;
    EXPECT_FALSE(LoadBytes(started));
}

TEST_F(SaveGameTest, AViewOriginLeftOfOrAboveTheMapComesBackAsSaved)
{
    ASSERT_TRUE(Load(MakeScenario()));
    FakeMainWindow mainWindow;
    GameServices services;
    services.mainWindow = &mainWindow;
    game().AttachServices(services);
    // A byte alone cannot hold this range: 246 read as signed is -10, and -3 read as unsigned is
    // 253. Both ends have to come back as they were.
    for (POINT origin : {POINT{-3, -2}, POINT{0, 0}, POINT{246, 250}}) {
        SCOPED_TRACE(testing::Message() << origin.x << "," << origin.y);
        mainWindow.mapWindow.viewOrigin = origin;
        std::vector<uint8_t> bytes = Save("origin.gxm");
        // Overwrites the view, so that the values found afterwards can come only from the stream.
        game().view.col = game().view.row = 99;
        ASSERT_TRUE(LoadBytes(bytes));
        EXPECT_EQ(game().view.col, origin.x);
        EXPECT_EQ(game().view.row, origin.y);
    }
    // The window and the services are locals of this test, so the game must let go of them before
    // they are destroyed.
    game().AttachServices(GameServices{});
}

TEST_F(SaveGameTest, ThePreviewReadsTheHeadAndTheBuildingOwners)
{
    ASSERT_TRUE(Load(MakeScenario()));
    // An eliminated country still counts as in play but not as alive, which gives the two totals
    // different values.
    game().countryTables.countries[1].status = CS_ELIMINATED;
    game().turn.state.turn = 7;
    Save("preview.gxm");
    MapHeaderRecord header{};
    TurnStateRecord turn{};
    // The caller supplies the memory before the map's size is known, so it is made large enough
    // for the largest map.
    std::vector<SavePreviewCell> cells(MAP_MAX_HEXES);
    SaveSummaryRecord summary;
    summary.mapHeader = &header;
    summary.turnState = &turn;
    summary.cells = cells.data();
    ASSERT_TRUE(game().ReadSaveSummaryFile(dir.File("preview.gxm").c_str(), summary, false));
    EXPECT_EQ(summary.countriesInPlay, 2);
    EXPECT_EQ(summary.countriesAlive, 1);
    EXPECT_EQ(turn.turn, 7);
    EXPECT_EQ(header.width, SCENARIO_WIDTH);
    // Cells are stored row by row: column 1 of row 1 is index 1 + 10 = 11.
    const SavePreviewCell& capital = cells[1 + 1 * SCENARIO_WIDTH];
    EXPECT_EQ(capital.terrainId, ST_CAPITAL);
    // Owners are country plus one, so country 0 reads as 1 and 0 is left for a hex without an
    // owner.
    EXPECT_EQ(capital.owner, 1);
    EXPECT_EQ(cells[6 + 1 * SCENARIO_WIDTH].owner, 2);
    EXPECT_EQ(cells[0].owner, 0);

    // With no buffers set, the summary still gets its counts, and the map and turn parts are left
    // out.
    SaveSummaryRecord headOnly;
    EXPECT_TRUE(game().ReadSaveSummaryFile(dir.File("preview.gxm").c_str(), headOnly, false));
    EXPECT_EQ(headOnly.countriesInPlay, 2);
    // The preview checks the kind of save as a load does, so a local save is refused when a
    // network one is asked for.
    EXPECT_FALSE(game().ReadSaveSummaryFile(dir.File("preview.gxm").c_str(), summary, true));
    EXPECT_FALSE(game().ReadSaveSummaryFile(dir.File("none.gxm").c_str(), summary, false));
}

} // namespace
