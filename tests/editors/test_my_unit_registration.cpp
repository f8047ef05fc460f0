// The my-unit registration over the fixture's person country: what fits in the roster, the overwrite
// question for a troop that came from the roster, taking back and deleting, ids stamped from the clock,
// and closing without saving, which leaves the roster file as it was; the dialog in both modes.
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "my_unit.h"
#include "my_unit_regist_dialog.h"
#include "my_unit_registration.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Drives MyUnitRegistration, first directly and then through VRHCMyUnitRegistDialog, and compares
// the game's store, the two lists of the registration and the bytes of mytroop.dat. The fixture
// moves the program folder to a temporary one before the store is loaded. A test fills the store
// first and opens the registration after that, and it saves first where an unsaved close has to
// bring the old roster back from the file. The clock stands still, so ids can be foretold. The
// dialog tests script the message box answers before ShowModal and do their clicking in the
// DialogDriver callback, because ShowModal returns only when the dialog has closed.
SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return time;
}

// Binary mode keeps line-end translation out of the comparison. A file that cannot be opened gives
// an empty string, so two failed reads would compare equal; a test that relies on equality should
// check the size once.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The order of the members matters: game is a reference into fx and must come after it. TearDown
// runs before the members are destroyed, so the program folder is switched back while the
// temporary one still exists.
class MyUnitRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before LoadMyUnits, otherwise the roster would be looked for in the real
        // program folder and saved there by the tests.
        OverrideProgramFolder(folder.Path());
        // Country 0 is the one person, which is why the tests pass 0 to Returning, Register and
        // CanRegister. GetCountry may give null, and such a country is skipped.
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            if (CountryRecord* record = game.GetCountry(country))
                record->control = static_cast<uint8_t>(country == 0 ? CC_PERSON : CC_COMPUTER);
        game.GetCountry(0)->status = 1;
        game.GetCountry(0)->endState = 0;
        game.LoadMyUnits();
    }
    void TearDown() override { OverrideProgramFolder(""); }

    // Stored entries 0..n-1 named "古参n".
    void StoreEntries(int n)
    {
        // Needs an empty store: StoreMyUnit returns the index it used, and the check wants 0, 1, 2
        // and so on. A failed ASSERT leaves this helper only, not the test that called it.
        for (int i = 0; i < n; ++i) {
            MyUnitRecord record{};
            record.state = 1;
            // The ids are distinct and lie years before the fixture's clock, so they cannot clash
            // with a new stamp. Entry 3, for example, gets 20200101000003.
            record.uniqueId = 20200101000000ULL + static_cast<uint64_t>(i);
            record.weaponId = FW_INFANTRY;
            std::snprintf(record.name, sizeof record.name, "古参%d", i);
            record.lastField = static_cast<uint16_t>(i + 1);
            ASSERT_EQ(game.StoreMyUnit(record), i);
        }
    }
    int Stored()
    {
        int stored = 0;
        // Walks the whole capacity because a deleted entry may leave a gap; each state other than
        // zero adds one.
        for (int i = 0; i < game.GetMyUnitCapacity(); ++i)
            stored += game.GetMyUnit(i)->state != 0;
        return stored;
    }
    std::string RosterFile() const { return folder.File("mytroop.dat"); }
    // The dialog's pictures beside the test's own program folder.
    void CopyDialogPictures()
    {
        // The program folder is overridden, so the pictures have to be brought over from beside
        // the executable before a dialog is shown.
        CreateDirectoryA(folder.File("bmp").c_str(), nullptr);
        for (const char* name : {"edit_btn.bmp", "regist_bg.bmp", "regist_bg2.bmp", "merge.bmp", "btn_merge.bmp",
                                 "unit32.bmp"}) {
            const std::string from = ExecutableFolder() + "bmp\\" + name;
            CopyFileA(from.c_str(), (folder.File("bmp\\") + name).c_str(), FALSE);
        }
        // The unit pictures the overwrite question draws.
        CreateDirectoryA(folder.File("munit").c_str(), nullptr);
        for (const char* name : {"unit01_1.bmp", "unit01_2.bmp"}) {
            const std::string from = ExecutableFolder() + "munit\\" + name;
            CopyFileA(from.c_str(), (folder.File("munit\\") + name).c_str(), FALSE);
        }
    }

    TempDir folder;
    FixtureGame fx;
    VRHCGame& game = fx.game;
    SYSTEMTIME now = At(2026, 12, 19, 5, 20, 7);
    // Reads now at each call instead of keeping a copy. Two registrations in one test therefore
    // get the same second, which is what forces the clash of ids.
    LocalClock clock = [this] { return now; };
};

} // namespace

TEST(MyUnitStamp, IsTheLocalTimeAsDigits)
{
    // Year, month, day, hour, minute and second are set side by side as decimal digits, each part
    // after the year two digits wide: 2026 12 19 05 20 07. Without the padding the numbers would
    // not sort by time.
    EXPECT_EQ(MyUnitStampOf(At(2026, 12, 19, 5, 20, 7)), 20261219052007ULL);
    EXPECT_EQ(MyUnitStampOf(At(1999, 1, 2, 23, 59, 59)), 19990102235959ULL);
}

TEST_F(MyUnitRegistrationTest, OnlyAPersonCountryInPlayIsOfferedAndItsHeadquartersStaysOut)
{
    // Built while endState is still 0, so the refusal below comes from what OpenForRegistration
    // finds and not from the constructor.
    MyUnitRegistration lost(game, clock);
    game.GetCountry(0)->endState = 101;
    EXPECT_FALSE(lost.OpenForRegistration());

    // The neighbouring value: 101 shuts the country out and 100 still lets it register.
    game.GetCountry(0)->endState = 100;
    fx.Troop(FX_TANK).members[0] = 1;   // worn down: restored to full when listed
    MyUnitRegistration registration(game, clock);
    ASSERT_TRUE(registration.OpenForRegistration());
    EXPECT_EQ(registration.FirstEligibleCountry(), 0);
    EXPECT_FALSE(registration.IsEligible(1));
    // The troop is read through the fixture again, so this shows that opening changed the game's
    // own record and not a copy in the list.
    EXPECT_GT(fx.Troop(FX_TANK).members[0], 1);
    for (const MyUnitLineRecord& line : registration.Returning(0)) {
        EXPECT_NE(line.slot, FX_HEADQUARTERS.slot);
        // The roster is empty here, so no troop can be tied to an entry, and -1 stands for that.
        EXPECT_EQ(line.entry, -1);
    }
    EXPECT_GE(registration.Returning(0).size(), 3u);
}

TEST_F(MyUnitRegistrationTest, TheSelectionMustFitTheRoster)
{
    // The limit is 50 in total: 47 + 3 just fits, while 48 + 3 = 51 does not. An empty selection
    // is refused although there is room.
    struct Case {
        int stored;
        int selected;
        bool fits;
    } cases[] = {{49, 1, true}, {49, 3, false}, {47, 3, true}, {48, 3, false}, {50, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        // The cases share one game, and StoreEntries counts on index 0 being free, so the store is
        // emptied before each case.
        for (int i = 0; i < game.GetMyUnitCapacity(); ++i)
            game.ClearMyUnit(i);
        StoreEntries(c.stored);
        MyUnitRegistration registration(game, clock);
        ASSERT_TRUE(registration.OpenForRegistration());
        std::vector<int> lines;
        // The numbers are positions in Returning(0), not troop slots.
        for (int i = 0; i < c.selected; ++i)
            lines.push_back(i);
        EXPECT_EQ(registration.CanRegister(0, lines), c.fits) << c.stored << " + " << c.selected;
    }
    // 49 stored and one registered: the store is full and nothing more fits.
    for (int i = 0; i < game.GetMyUnitCapacity(); ++i)
        game.ClearMyUnit(i);
    StoreEntries(49);
    MyUnitRegistration registration(game, clock);
    ASSERT_TRUE(registration.OpenForRegistration());
    // Three lines are asked for with one place left. Register takes the first and reports 1, where
    // CanRegister would have refused the selection as a whole.
    const int registered = registration.Register(0, {0, 1, 2}, [](const TroopRecord&, const MyUnitRecord&) { return true; });
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(Stored(), 50);
    EXPECT_TRUE(registration.Returning(0)[0].registered);
    EXPECT_FALSE(registration.CanRegister(0, {1}));
    EXPECT_FALSE(registration.CanRegister(0, {0}));   // registered already
}

TEST_F(MyUnitRegistrationTest, NewEntriesAreStampedFromTheClockAndAClashAddsOne)
{
    StoreEntries(1);
    // Occupies the stamp the first new entry would get. The first then moves from 07 to 08; the
    // second starts from 07 as well, finds both taken and ends at 09.
    game.GetMyUnit(0)->uniqueId = 20261219052007ULL;   // the clock's own second
    MyUnitRegistration registration(game, clock);
    ASSERT_TRUE(registration.OpenForRegistration());
    const int registered = registration.Register(0, {0, 1}, [](const TroopRecord&, const MyUnitRecord&) { return true; });
    ASSERT_EQ(registered, 2);
    ASSERT_EQ(registration.Roster().size(), 3u);
    // A roster line carries the index of its entry in the store, so the record is reached through
    // that index and not through the line's position.
    const MyUnitRecord& first = *game.GetMyUnit(registration.Roster()[1].entry);
    const MyUnitRecord& second = *game.GetMyUnit(registration.Roster()[2].entry);
    EXPECT_EQ(uint64_t{first.uniqueId}, 20261219052008ULL);
    EXPECT_EQ(uint64_t{second.uniqueId}, 20261219052009ULL);
    // The plus turns the small field into an int, so that a failure prints a number and not a
    // character.
    EXPECT_EQ(+first.state, 1);
    // Index 0 was taken, so the new entry sits at index 1, and its number is the index plus one.
    EXPECT_EQ(+first.lastField, 2);   // the entry's number
    const TroopRecord& troop = *game.GetTroop(0, registration.Returning(0)[0].slot);
    EXPECT_EQ(+first.weaponId, +troop.weaponId);
    EXPECT_EQ(std::string(first.name), std::string(troop.name));
    EXPECT_TRUE(std::memcmp(first.members, troop.members, sizeof first.members) == 0);
    EXPECT_TRUE(registration.IsDirty());
}

TEST_F(MyUnitRegistrationTest, ATroopFromTheRosterAsksToOverwriteItsEntry)
{
    StoreEntries(2);
    TroopRecord& tank = fx.Troop(FX_TANK);
    // Kept as a reference over both passes. That works because Close(false) refills the same
    // records, which the address check in the callback confirms on the second pass.
    MyUnitRecord& entry = *game.GetMyUnit(1);
    entry.weaponId = tank.weaponId;
    // This id is the tie between troop and entry: a troop whose myUnitId matches a stored uniqueId
    // leads to the overwrite question instead of a new entry.
    tank.myUnitId = entry.uniqueId;
    std::snprintf(tank.name, sizeof tank.name, "%s", "戦車隊改");
    ASSERT_TRUE(game.SaveMyUnits());   // closing reads the roster back from its file
    // The refusal comes first, since it must leave everything as it was; the unsaved close at the
    // end of each pass puts the roster back for the next.
    for (bool overwrite : {false, true}) {
        MyUnitRegistration registration(game, clock);
        ASSERT_TRUE(registration.OpenForRegistration());
        // Stays -1 when the tank is not listed, and the check after the loop stops the test before
        // it is used as an index.
        int line = -1;
        for (size_t i = 0; i < registration.Returning(0).size(); ++i)
            if (registration.Returning(0)[i].slot == FX_TANK.slot)
                line = static_cast<int>(i);
        ASSERT_GE(line, 0);
        int asked = 0;
        const int done = registration.Register(0, {line}, [&](const TroopRecord& troop, const MyUnitRecord& found) {
            ++asked;
            // The callback is handed the game's own two records, so comparing addresses proves
            // that the right pair was found.
            EXPECT_EQ(&troop, &tank);
            EXPECT_EQ(&found, &entry);
            return overwrite;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(done, overwrite ? 1 : 0);
        EXPECT_EQ(Stored(), 2);   // never a new entry
        EXPECT_EQ(std::string(entry.name), overwrite ? "戦車隊改" : "古参1");
        EXPECT_EQ(+entry.lastField, 2);   // its number stays
        EXPECT_EQ(+registration.Returning(0)[static_cast<size_t>(line)].registered, overwrite ? 1 : 0);
        // The mark has to appear on both sides, on the returning troop and on the roster line of
        // entry 1.
        EXPECT_EQ(+registration.Roster()[1].registered, overwrite ? 1 : 0);
        registration.Close(false);
    }
}

TEST_F(MyUnitRegistrationTest, TakingBackFreesTheEntryAndDeletingAsksWithTenNames)
{
    // Twelve is two more than the question spells out, so the line that sums up the rest appears
    // as well.
    StoreEntries(12);
    MyUnitRegistration registration(game, clock);
    ASSERT_TRUE(registration.OpenForRegistration());
    const int registered = registration.Register(0, {0}, [](const TroopRecord&, const MyUnitRecord&) { return true; });
    ASSERT_EQ(registered, 1);
    ASSERT_EQ(registration.Roster().size(), 13u);

    // The selection mixes twelve old entries with the one just registered. TakeBack splits it and
    // asks once for each kind.
    std::vector<int> all;
    for (int i = 0; i < 13; ++i)
        all.push_back(i);
    std::vector<std::string> questions;
    registration.TakeBack(all, [&](const std::string& text) {
        questions.push_back(text);
        // The text is stored before the count is compared, so the first question gets false and
        // the second true.
        return questions.size() == 2;   // the old entries stay, the new one goes back
    });
    ASSERT_EQ(questions.size(), 2u);
    std::string names;
    for (int i = 0; i < 10; ++i)
        names += "古参" + std::to_string(i) + "\n";
    EXPECT_EQ(questions[0], names + "他2部隊をマイ部隊から削除します。\nよろしいですか？");
    const TroopRecord& troop = *game.GetTroop(0, registration.Returning(0)[0].slot);
    EXPECT_EQ(questions[1], std::string(troop.name) + "\n上記の部隊を帰還部隊へ戻します。\nよろしいですか？");
    // 13 entries less the one taken back; the twelve refused for deletion are all still there.
    EXPECT_EQ(Stored(), 12);
    EXPECT_EQ(registration.Roster().size(), 12u);
    EXPECT_EQ(+registration.Returning(0)[0].registered, 0);
    EXPECT_TRUE(registration.CanRegister(0, {0}));
}

TEST_F(MyUnitRegistrationTest, ClosingWithoutSavingLeavesTheFileAndTheStoreAsTheyWere)
{
    StoreEntries(3);
    ASSERT_TRUE(game.SaveMyUnits());
    const std::string before = ReadBytes(RosterFile());
    // Four bytes and then all 50 records, though only three are in use. The check also keeps an
    // empty read from passing as an unchanged file.
    ASSERT_EQ(before.size(), 4 + 50 * sizeof(MyUnitRecord));

    MyUnitRegistration registration(game, clock);
    ASSERT_TRUE(registration.OpenForRegistration());
    registration.Register(0, {0, 1}, [](const TroopRecord&, const MyUnitRecord&) { return true; });
    registration.TakeBack({0}, [](const std::string&) { return true; });
    ASSERT_EQ(Stored(), 4);
    registration.Close(false);
    EXPECT_EQ(ReadBytes(RosterFile()), before);
    EXPECT_EQ(Stored(), 3);
    // Entry 0 was the one deleted, so its name shows that the store was read back and not merely
    // trimmed.
    EXPECT_EQ(std::string(game.GetMyUnit(0)->name), "古参0");

    MyUnitRegistration saved(game, clock);
    ASSERT_TRUE(saved.OpenForRegistration());
    saved.Register(0, {0}, [](const TroopRecord&, const MyUnitRecord&) { return true; });
    saved.Close(true);
    EXPECT_NE(ReadBytes(RosterFile()), before);
    EXPECT_EQ(Stored(), 4);
    EXPECT_FALSE(saved.IsDirty());
}

// The registration dialog under Xvfb: the person's troops listed, two registered through the button and
// shown in the roster, and closing without saving, which leaves the roster file as it was.
TEST_F(MyUnitRegistrationTest, TheDialogRegistersTheChosenTroopsAndClosingUnsavedKeepsTheFile)
{
    CopyDialogPictures();
    StoreEntries(2);
    ASSERT_TRUE(game.SaveMyUnits());
    const std::string before = ReadBytes(RosterFile());
    // The script has to be running before ShowModal, or a real message box would wait for a click.
    // Queued answers are used in order.
    MessageBoxScript::Begin(IDYES);
    MessageBoxScript::PushAnswer(IDYES);   // end the registration
    MessageBoxScript::PushAnswer(IDNO);    // without saving
    bool checked = false;
    size_t returning = 0;
    VRHCMyUnitRegistDialog dialog(nullptr, game, MUR_REGISTRATION, clock);
    DialogDriver driver("マイ部隊登録", [&](HWND handle) {
        Sleep(100);
        HWND troops = GetDlgItem(handle, MUR_RETURNING);
        HWND roster = GetDlgItem(handle, MUR_ROSTER);
        returning = static_cast<size_t>(SendMessageA(troops, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(SendMessageA(roster, LB_GETCOUNT, 0, 0), 2);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(handle, MUR_REGISTER)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(handle, MUR_SAVE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(handle, MUR_COUNTRY_FIRST + 1)));   // not a person's country
        // LB_SETSEL sends the parent no notification, so LBN_SELCHANGE is sent by hand below;
        // without it the register button would stay disabled.
        SendMessageA(troops, LB_SETSEL, TRUE, 0);
        SendMessageA(troops, LB_SETSEL, TRUE, 1);
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(MUR_RETURNING, LBN_SELCHANGE), reinterpret_cast<LPARAM>(troops));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(handle, MUR_REGISTER)));
        ClickDialogButton(handle, MUR_REGISTER);
        Sleep(100);
        EXPECT_EQ(SendMessageA(roster, LB_GETCOUNT, 0, 0), 4);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(handle, MUR_SAVE)));
        SaveWindowPicture(handle, ExecutableFolder() + "my_unit_regist.bmp");
        // The checks above count only if the callback ran to here. The flag is asserted after
        // ShowModal, so a dialog that was never found fails the test.
        checked = true;
        ClickDialogButton(handle, MUR_CLOSE);
    });
    dialog.ShowModal();
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    MessageBoxScript::End();
    ASSERT_TRUE(checked);
    EXPECT_GE(returning, 3u);
    EXPECT_EQ(dialog.GetResult(), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "マイ部隊登録を終了します。\nよろしいですか？");
    EXPECT_EQ(boxes[1].text, "マイ部隊を保存しないで終了しようとしています。\n保存しますか？");
    EXPECT_EQ(ReadBytes(RosterFile()), before);
    EXPECT_EQ(Stored(), 2);
}

// Confirmation from the menu: only the roster, the layer toggles filtering it, and no change possible.
TEST_F(MyUnitRegistrationTest, TheConfirmationShowsTheRosterByLayer)
{
    StoreEntries(3);
    // A copy of entry 0 made into the one fighter among infantry, so switching off a single layer
    // has to remove exactly one line.
    MyUnitRecord tank = *game.GetMyUnit(0);
    tank.weaponId = FW_FIGHTER;
    tank.lastField = 4;
    ASSERT_EQ(game.StoreMyUnit(tank), 3);
    ASSERT_TRUE(game.SaveMyUnits());
    // The layer is taken from the weapon's own data, and the button's id is worked out from it as
    // MUR_LAYER_FIRST plus the layer.
    const int fighterLayer = fx.Weapon(FW_FIGHTER).GetLayer();
    CopyDialogPictures();
    MessageBoxScript::Begin(IDYES);
    bool checked = false;
    VRHCMyUnitRegistDialog dialog(nullptr, game, MUR_CONFIRMATION, clock);
    DialogDriver driver("マイ部隊確認", [&](HWND handle) {
        Sleep(100);
        HWND roster = GetDlgItem(handle, MUR_ROSTER);
        // In this mode the returning list and the register button are not created at all, rather
        // than disabled.
        EXPECT_EQ(GetDlgItem(handle, MUR_RETURNING), nullptr);
        EXPECT_EQ(GetDlgItem(handle, MUR_REGISTER), nullptr);
        EXPECT_EQ(SendMessageA(roster, LB_GETCOUNT, 0, 0), 4);
        ClickDialogButton(handle, MUR_LAYER_FIRST + fighterLayer);   // that layer off
        Sleep(100);
        EXPECT_EQ(SendMessageA(roster, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(dialog.ShownRoster().size(), 3u);
        checked = true;
        ClickDialogButton(handle, MUR_CLOSE);
    });
    dialog.ShowModal();
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    MessageBoxScript::End();
    ASSERT_TRUE(checked);
    // Nothing was changed, so the question about saving does not follow the one about ending.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "マイ部隊確認を終了します。\nよろしいですか？");
    EXPECT_EQ(Stored(), 4);
}

// A troop that came from the roster: the register button asks through the overwrite question, whose
// "上書き" copies it over its entry.
TEST_F(MyUnitRegistrationTest, TheDialogAsksBeforeATroopOverwritesItsEntry)
{
    CopyDialogPictures();
    StoreEntries(2);
    TroopRecord& tank = fx.Troop(FX_TANK);
    MyUnitRecord& entry = *game.GetMyUnit(1);
    entry.weaponId = tank.weaponId;
    tank.myUnitId = entry.uniqueId;
    std::snprintf(tank.name, sizeof tank.name, "%s", "戦車隊改");
    MessageBoxScript::Begin(IDYES);
    MessageBoxScript::PushAnswer(IDYES);   // end the registration
    MessageBoxScript::PushAnswer(IDNO);    // without saving
    // Set in the callback of the inner driver and read after ShowModal, so it is atomic in case
    // the two run on different threads.
    std::atomic<bool> asked{false};
    std::string storedName;
    VRHCMyUnitRegistDialog dialog(nullptr, game, MUR_REGISTRATION, clock);
    DialogDriver driver("マイ部隊登録", [&](HWND handle) {
        Sleep(100);
        const std::vector<int>& shown = dialog.ShownReturning();
        int row = -1;
        // A row of the list box is not a line of Returning(0): shown[i] gives the line for row i.
        // The row is what LB_SETSEL needs.
        for (size_t i = 0; i < shown.size(); ++i)
            if (dialog.Registration().Returning(0)[static_cast<size_t>(shown[i])].slot == FX_TANK.slot)
                row = static_cast<int>(i);
        // The dialog still has to be closed here, otherwise ShowModal would never return and the
        // test would hang instead of failing.
        if (row < 0) {
            ADD_FAILURE() << "the tank is not listed";
            ClickDialogButton(handle, MUR_CLOSE);
            return;
        }
        HWND troops = GetDlgItem(handle, MUR_RETURNING);
        SendMessageA(troops, LB_SETSEL, TRUE, row);
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(MUR_RETURNING, LBN_SELCHANGE), reinterpret_cast<LPARAM>(troops));
        {
            // Has to be in place before the register button is pressed, because the press opens a
            // second modal dialog that somebody must answer.
            DialogDriver question("上書き確認", [&](HWND overwrite) {
                Sleep(100);
                asked = true;
                SaveWindowPicture(overwrite, ExecutableFolder() + "my_unit_overwrite.bmp");
                ClickDialogButton(overwrite, 1021);   // 上書き
            });
            ClickDialogButton(handle, MUR_REGISTER);
        }
        Sleep(300);
        // Has to be read before the dialog closes, since closing without saving reloads the store
        // and the overwritten name would be gone.
        storedName = entry.name;
        EXPECT_EQ(SendMessageA(GetDlgItem(handle, MUR_ROSTER), LB_GETCOUNT, 0, 0), 2);   // no new entry
        ClickDialogButton(handle, MUR_CLOSE);
    });
    dialog.ShowModal();
    MessageBoxScript::End();
    EXPECT_TRUE(asked);
    EXPECT_EQ(storedName, "戦車隊改");
}
