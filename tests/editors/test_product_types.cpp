// What the production-type list counts of a user type and the weapon-list text it writes: a
// transformation pair counted once, unlisted and absent ids never, the text readable as code page 932.
#include "catalogue_records.h"
#include "file.h"
#include "fixture_game.h"
#include "game.h"
#include "names.h"
#include "product_type.h"
#include "product_type_rules.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Starts from a zeroed record, so the type holds just the ids given; their order in the list is
// not kept, since each is set by id.
ProductionTypeRecord TypeOf(std::initializer_list<int> ids)
{
    ProductionTypeRecord type{};
    std::strcpy(type.name, "機甲");
    for (int id : ids)
        type.SetWeapon(id, true);
    return type;
}

// Both forms name each other, as a weapon catalogue does.
void LinkForms(VRHCGame& game, int slowMove, int fastMove)
{
    WeaponRecord* towed = game.GetWeapon(FW_TRANSFORMER);
    WeaponRecord* form = game.GetWeapon(FW_TRANSFORMER_FORM);
    // The link is stored as the partner's id plus one, while GetWeapon takes the plain id.
    towed->transformForm = FW_TRANSFORMER_FORM + 1;
    form->transformForm = FW_TRANSFORMER + 1;
    // Both tests vary just this speed of the first pack to decide which form is the faster.
    towed->packs[0].normalMove = static_cast<uint8_t>(slowMove);
    form->packs[0].normalMove = static_cast<uint8_t>(fastMove);
}

// Binary mode keeps each \r\n as written, so the result can be compared byte for byte. A file that
// cannot be opened gives an empty string, the same as an empty file, so a caller that must tell
// them apart checks the file's attributes too.
std::string ReadAll(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

// Converts in two passes, the first to learn the length and the second to fill the buffer. The
// flag makes an invalid byte sequence fail with size 0 instead of being replaced, and that fails
// the test.
std::wstring DecodeCp932(const std::string& bytes)
{
    // MultiByteToWideChar treats a zero length as an error, so empty text must return before the
    // call.
    if (bytes.empty())
        return L"";
    const int size = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                         nullptr, 0);
    EXPECT_GT(size, 0) << "not code page 932";
    std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

TEST(ProductTypeSummary, CountsAPairOnceAndOnlyListedCatalogueWeapons)
{
    // A pair counts through one form: the faster, or the lower id when speeds are equal. With
    // speeds 1 and 4 that is FW_TRANSFORMER_FORM, so a type holding just FW_TRANSFORMER counts 0;
    // with 3 and 3 it is FW_TRANSFORMER, so holding just the other form counts 0.
    struct Case {
        const char* what;
        int slowMove, fastMove;
        std::initializer_list<int> ids;
        int count;
    };
    const Case cases[] = {
        {"both forms, the faster counted", 1, 4, {FW_TRANSFORMER, FW_TRANSFORMER_FORM}, 1},
        {"both forms equally fast, the lower id counted", 3, 3, {FW_TRANSFORMER, FW_TRANSFORMER_FORM}, 1},
        {"only the slower form: skipped", 1, 4, {FW_TRANSFORMER}, 0},
        {"only the higher id of equal forms: skipped", 3, 3, {FW_TRANSFORMER_FORM}, 0},
        {"only the faster form", 1, 4, {FW_TRANSFORMER_FORM}, 1},
        {"ids outside the catalogue", 1, 4, {FW_TANK, 14999, 15000, 19999}, 1},
    };
    for (const Case& c : cases) {
        // A new game for each row keeps one row's speeds and links out of the next.
        FixtureGame fixture;
        LinkForms(fixture.game, c.slowMove, c.fastMove);
        const ProductSlotSummaryRecord summary = SummarizeProductType(fixture.game, TypeOf(c.ids));
        EXPECT_EQ(summary.weaponCount, c.count) << c.what;
        EXPECT_STREQ(summary.name, "機甲") << c.what;
    }

    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    LinkForms(game, 1, 4);
    game.GetWeapon(FW_HELICOPTER)->available = 2;   // listed only at 1
    const ProductSlotSummaryRecord summary = SummarizeProductType(
        game, TypeOf({FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_HELICOPTER, FW_SUBMARINE, FW_TRANSFORMER,
                      FW_TRANSFORMER_FORM}));
    // Seven ids go in and five count: the helicopter drops out through its availability of 2, and
    // FW_TRANSFORMER because its speed 1 loses to its partner's 4.
    const int ids[] = {FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_SUBMARINE, FW_TRANSFORMER_FORM};
    ProductSlotSummaryRecord expected{};
    for (int id : ids) {
        const WeaponRecord* weapon = game.GetWeapon(id);
        ++expected.weaponCount;
        ++expected.layerCount[weapon->GetLayer()];
        // Totals are worked out here from the catalogue records, a weapon's value being its unit
        // size times its price, so the test doesn't depend on fixed prices.
        expected.totalValue += weapon->unitSize * weapon->price;
    }
    EXPECT_EQ(summary.weaponCount, expected.weaponCount);
    for (int layer = 0; layer < PRODUCT_LAYERS; ++layer)
        EXPECT_EQ(summary.layerCount[layer], expected.layerCount[layer]) << layer;
    EXPECT_EQ(summary.totalValue, expected.totalValue);

    // A zeroed record is a free slot: no name and nothing to count.
    const ProductSlotSummaryRecord free = SummarizeProductType(game, ProductionTypeRecord{});
    EXPECT_STREQ(free.name, "");
    EXPECT_EQ(free.weaponCount, 0);
}

TEST(WeaponListText, WritesTheLowerIdFormAndReadsBackAsCodePage932)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    LinkForms(game, 4, 1);   // the lower id is the faster here: the text still takes the lower id
    TempDir folder;
    const std::string path = folder.File("list.txt");
    // The ids are passed out of order and with one outside the catalogue. The text is expected to
    // have the tank's line first, then FW_TRANSFORMER, and nothing for 16000 or the second form.
    ASSERT_TRUE(WriteWeaponListText(game, TypeOf({FW_TRANSFORMER_FORM, FW_TANK, FW_TRANSFORMER, 16000}), path.c_str()));
    std::string expected;
    for (int id : {FW_TANK, FW_TRANSFORMER}) {
        expected += GetWeaponTypeName(game.GetWeapon(id)->weaponType);
        expected += ",";
        expected += game.GetWeapon(id)->name;
        expected += "\r\n";
    }
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes, expected);
    // The byte comparison takes its names from the same catalogue, so it can't show the encoding;
    // decoding and finding known words does.
    EXPECT_NE(DecodeCp932(bytes).find(L"戦車"), std::wstring::npos);
    EXPECT_NE(DecodeCp932(bytes).find(L",牽引砲\r\n"), std::wstring::npos);

    // Only the higher-id form in the type: no line for it. An empty type: an empty file in place of the old.
    ASSERT_TRUE(WriteWeaponListText(game, TypeOf({FW_TRANSFORMER_FORM}), path.c_str()));
    EXPECT_EQ(ReadAll(path), "");
    // ReadAll gives an empty string for a missing file as well, so this shows that the file is
    // really there.
    EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, true);

    // A folder that does not exist: refused, nothing made.
    const std::string missing = folder.File("none\\list.txt");
    EXPECT_FALSE(WriteWeaponListText(game, TypeOf({FW_TANK}), missing.c_str()));
    EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
