// The production-type list under Xvfb: its slot summaries and buttons, deleting, copying through the
// chooser, the weapon-list text export's failure, and a type written as .upd and read into another slot.
#include "data_path.h"
#include "fixture_game.h"
#include "game_condition_dialog.h"
#include "setup_dialogs.h"
#include "game.h"
#include "gui_support.h"
#include "ini.h"
#include "message_box.h"
#include "product_list_dialog.h"
#include "names.h"
#include "product_edit_dialog.h"
#include "product_type.h"
#include "temp_dir.h"
#include "two_countries.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

namespace {

// Drives the production type list and its editor over a small catalogue, then checks the
// catalogue, the list's summaries, the message boxes and what a reload brings back.
// ProductListFixture sets up a temporary program folder, the types and the message box script, and
// ScriptedProductList answers the file dialogs from a queue. The DialogDriver callback works the
// windows while ShowModal blocks. A command that opens another dialog is posted, not sent, and
// WaitFor then polls for that dialog to appear or go. Row n of the list is production type 150 + n
// in the game.
HWND WaitFor(const char* caption, bool gone = false)
{
    // 500 tries of 10 ms give about five seconds before null is returned. The loop handles no
    // window messages, so it must not run on the thread that owns the dialog.
    for (int i = 0; i < 500; ++i) {
        // "#32770" is the window class Windows gives to dialog boxes, so another kind of window
        // with the same caption is not found.
        HWND dialog = FindWindowA("#32770", caption);
        const bool shown = dialog && IsWindowVisible(dialog);
        // Waiting for a dialog to go leaves no handle to return, so 1 stands for success. It may
        // be compared with null but never used as a window.
        if (shown != gone)
            return gone ? reinterpret_cast<HWND>(1) : dialog;
        Sleep(10);
    }
    return nullptr;
}

// The list with the file dialogs answered from a script: an empty path cancels.
class ScriptedProductList : public VRHCProductListDialog {
public:
    using VRHCProductListDialog::VRHCProductListDialog;
    // One entry is used up by each call of ChooseFile. A queue that has run out cancels as well,
    // so an unexpected extra call cannot block the test.
    std::deque<std::string> files;
    std::deque<std::string> titles;
    std::deque<std::string> folders;

protected:
    bool ChooseFile(bool, const char* title, const char*, const char*, const std::string&, const std::string& folder,
                    std::string& path, int& folderLength) override
    {
        // Title and folder are noted before the answer is looked at, so cancelled calls are
        // counted too.
        titles.push_back(title);
        folders.push_back(folder);
        if (files.empty() || files.front().empty()) {
            if (!files.empty())
                files.pop_front();
            return false;
        }
        path = files.front();
        files.pop_front();
        // Length of the folder part with its last backslash: for C:\a\b.upd the backslash is at
        // index 4, so 5. A path without one gives 0, because npos + 1 wraps round.
        folderLength = static_cast<int>(path.rfind('\\') + 1);
        return true;
    }
};

// Starts from a zeroed record, so only the given weapons are set. The name is copied without a
// length check and must fit the field with its terminator.
ProductionTypeRecord Named(const char* name, std::initializer_list<int> ids)
{
    ProductionTypeRecord type{};
    std::strcpy(type.name, name);
    for (int id : ids)
        type.SetWeapon(id, true);
    return type;
}

// LB_SETCURSEL does not notify the dialog, so the LBN_SELCHANGE that a click would cause is sent
// after it. Without it the buttons would keep the state of the row before.
void Select(HWND dialog, int slot)
{
    SendDlgItemMessageA(dialog, PLC_LIST, LB_SETCURSEL, static_cast<WPARAM>(slot), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PLC_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, PLC_LIST)));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Setup and clean-up for tests that are plain TESTs. A failed ASSERT returns from the test, and
// the destructor still ends the script and restores the program folder.
struct ProductListFixture {
    FixtureGame fixture;
    TempDir folder;
    ProductListFixture()
    {
        OverrideProgramFolder(folder.Path());
        CreateDirectoryA(folder.File("data").c_str(), nullptr);
        CreateDirectoryA(folder.File("bmp").c_str(), nullptr);
        for (const char* name : {"slot_type.bmp", "edit_btn.bmp"})
            CopyFileA((ExecutableFolder() + "bmp\\" + name).c_str(), (folder.Path() + "bmp\\" + name).c_str(), FALSE);
        VRHCGame& game = fixture.game;
        // Of the three built-in types only number 1 has a name, so it is the first one the copy
        // chooser can offer.
        game.catalogue.productionTypes.assign(3, ProductionTypeRecord{});
        game.catalogue.productionTypes[1] = Named("標準", {FW_INFANTRY, FW_TANK});
        // All user slots exist from the start; a slot without a name counts as free. Deleting can
        // therefore clear a slot without shifting the others.
        game.catalogue.userProductionTypes.assign(USER_PRODUCTION_TYPE_SLOTS, ProductionTypeRecord{});
        // Four weapons are set, but the transformer and its other form are one pair, so the
        // summary has to say 3.
        game.catalogue.userProductionTypes[0] =
            Named("機甲", {FW_TANK, FW_TRANSFORMER, FW_TRANSFORMER_FORM, FW_FIGHTER});
        // IDYES is what a box gets when no answer has been queued, and so the delete question is
        // agreed to without a PushAnswer.
        MessageBoxScript::Begin(IDYES);
    }
    ~ProductListFixture()
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
};

TEST(ProductList, EditModeDeletesCopiesAndNamesAnExportItCouldNotWrite)
{
    ProductListFixture setup;
    VRHCGame& game = setup.fixture.game;
    ScriptedProductList list(nullptr, game, PLM_EDIT);
    EXPECT_STREQ(list.GetSummary(0).name, "機甲");
    EXPECT_EQ(list.GetSummary(0).weaponCount, 3);   // the pair counted once
    EXPECT_STREQ(list.GetSummary(1).name, "");
    // The folder "none" is never created, so the file cannot be made and the failure message must
    // name this path.
    const std::string missing = setup.folder.File("none\\機甲.txt");
    list.files = {"", missing};
    bool copied = false;
    DialogDriver driver("生産タイプ", [&](HWND dialog) {
        // Forces the window and its children to paint at once, so that the saved picture is not
        // half drawn.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(100);
        SaveWindowPicture(dialog, ExecutableFolder() + "product_list.bmp");
        // Row 0 is selected on opening and in use, so it can be deleted and exported. Copying
        // fills the selected slot and is therefore offered for a free one only.
        EXPECT_TRUE(Enabled(dialog, PLC_DELETE));
        EXPECT_TRUE(Enabled(dialog, PLC_TEXT_EXPORT));
        EXPECT_FALSE(Enabled(dialog, PLC_COPY));
        EXPECT_TRUE(Enabled(dialog, PLC_ACT));
        // A cancelled text export, then one into a folder that does not exist.
        SendMessageA(dialog, WM_COMMAND, PLC_TEXT_EXPORT, 0);
        SendMessageA(dialog, WM_COMMAND, PLC_TEXT_EXPORT, 0);

        Select(dialog, 1);
        EXPECT_FALSE(Enabled(dialog, PLC_DELETE));
        EXPECT_FALSE(Enabled(dialog, PLC_TEXT_EXPORT));
        EXPECT_TRUE(Enabled(dialog, PLC_COPY));
        // Posted because the command opens a modal chooser: SendMessageA would return only after
        // the chooser had closed, and the callback could never reach it to click.
        PostMessageA(dialog, WM_COMMAND, PLC_COPY, 0);
        if (HWND chooser = WaitFor("生産タイプの複製")) {
            copied = true;
            // The first line stays selected: the first named built-in type is copied.
            ClickDialogButton(chooser, 1018);
            WaitFor("生産タイプの複製", true);
        }
        // The chooser has gone, but the list may still be finishing the copy, so the buttons get a
        // moment to change.
        Sleep(100);
        EXPECT_TRUE(Enabled(dialog, PLC_DELETE));
        EXPECT_FALSE(Enabled(dialog, PLC_COPY));

        Select(dialog, 0);
        // Can be sent, since the question it raises is answered by the script and no window is
        // left waiting.
        SendMessageA(dialog, WM_COMMAND, PLC_DELETE, 0);
        EXPECT_FALSE(Enabled(dialog, PLC_DELETE));
        EXPECT_TRUE(Enabled(dialog, PLC_COPY));
        ClickDialogButton(dialog, PLC_CLOSE);
    });
    list.ShowModal();
    ASSERT_TRUE(copied);
    EXPECT_EQ(list.GetResult(), 1);
    // Slot 1 of the list is type 151. The whole record is compared, so name and weapons must both
    // have been copied.
    EXPECT_EQ(std::memcmp(game.GetProductionType(151), game.GetProductionType(1), PRODUCTION_TYPE_SIZE), 0);
    EXPECT_STREQ(list.GetSummary(1).name, "標準");
    EXPECT_EQ(list.GetSummary(1).weaponCount, 2);
    EXPECT_STREQ(game.GetProductionType(150)->name, "");
    EXPECT_STREQ(list.GetSummary(0).name, "");
    // The two exports each asked for a file, the cancelled one included; copying and deleting
    // asked for none.
    ASSERT_EQ(list.titles.size(), 2u);
    EXPECT_EQ(list.titles[0], "兵器リストの出力");
    EXPECT_EQ(list.folders[0], setup.folder.File("data\\"));

    const auto boxes = MessageBoxScript::Taken();
    // The cancelled export raises no message, which leaves the failed export and the delete
    // question.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, missing + "\nファイルを作成できませんでした。");
    EXPECT_EQ(boxes[1].text, "生産タイプ[ 機甲 ]を削除しますか？");
    // Every change is in productutype.dat at once.
    game.catalogue.userProductionTypes.clear();
    game.LoadUserProductionTypes();
    ASSERT_EQ(game.catalogue.userProductionTypes.size(), static_cast<size_t>(USER_PRODUCTION_TYPE_SLOTS));
    EXPECT_STREQ(game.GetProductionType(151)->name, "標準");
    EXPECT_STREQ(game.GetProductionType(150)->name, "");
}

TEST(ProductList, ATypeWrittenAsUpdReadsBackIntoAnotherSlotEqual)
{
    ProductListFixture setup;
    VRHCGame& game = setup.fixture.game;
    const std::string exchange = setup.folder.File("exchange\\");
    CreateDirectoryA(exchange.c_str(), nullptr);
    const std::string file = exchange + "機甲.upd";
    // Reset so that the folder found under this key later must have been put there by the write in
    // this test.
    qfCIniEntry(INI_ENVIRONMENT, "UserProductPath").WriteString("");
    {
        ScriptedProductList writer(nullptr, game, PLM_WRITE);
        const std::string unwritable = setup.folder.File("none\\機甲.upd");
        // Three attempts in this order: a cancelled dialog, a path that cannot be created and a
        // good one. The order of the commands below depends on it.
        writer.files = {"", unwritable, file};
        DialogDriver driver("生産タイプ", [&](HWND dialog) {
            EXPECT_TRUE(Enabled(dialog, PLC_ACT));
            Select(dialog, 2);
            EXPECT_FALSE(Enabled(dialog, PLC_ACT));   // a free slot has nothing to write
            Select(dialog, 0);
            SendMessageA(dialog, WM_COMMAND, PLC_ACT, 0);   // cancelled: the folder key stays
            char kept[MAX_PATH] = "";
            qfCIniEntry(INI_ENVIRONMENT, "UserProductPath").ReadStringBuffer("?", kept, sizeof kept);
            EXPECT_STREQ(kept, "");
            SendMessageA(dialog, WM_COMMAND, PLC_ACT, 0);   // a folder that does not exist: said so
            // A double click does the same as the PLC_ACT button, and it is this third attempt
            // that writes the file.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PLC_LIST, LBN_DBLCLK), 0);
            ClickDialogButton(dialog, PLC_CLOSE);
        });
        writer.ShowModal();
        const auto boxes = MessageBoxScript::Taken();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(unwritable), std::string::npos) << boxes[0].text;
        // Every attempt opened the file dialog, but only the failed one raised a message box.
        ASSERT_EQ(writer.titles.size(), 3u);
        EXPECT_EQ(writer.titles[2], "ユーザ定義生産タイプ書出");
    }
    ASSERT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
    std::string remembered;
    qfCIniEntry(INI_ENVIRONMENT, "UserProductPath").ReadString(remembered);
    // What is remembered is the folder of the file that was written, with its last backslash, and
    // not the folder of the failed attempt.
    EXPECT_EQ(remembered, exchange);

    // The extension is right and the content is not, so the refusal has to come from reading the
    // file.
    const std::string notType = exchange + "other.upd";
    {
        FILE* junk = std::fopen(notType.c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a production type", junk);
        std::fclose(junk);
    }
    ScriptedProductList reader(nullptr, game, PLM_READ);
    // The third path is there to be left over: it would be taken only if the overwrite question
    // were skipped or answered with Yes.
    reader.files = {notType, file, file};
    // Drops the message from the writing part, so that the indexes below start at the reader's
    // first box.
    MessageBoxScript::ClearTaken();
    MessageBoxScript::PushAnswer(IDOK);   // the refusal of the file that is no production type
    MessageBoxScript::PushAnswer(IDNO);
    DialogDriver driver("生産タイプ", [&](HWND dialog) {
        Select(dialog, 7);
        SendMessageA(dialog, WM_COMMAND, PLC_ACT, 0);   // not a production type
        SendMessageA(dialog, WM_COMMAND, PLC_ACT, 0);   // into the free slot: no question
        SendMessageA(dialog, WM_COMMAND, PLC_ACT, 0);   // now used: asked, and No
        ClickDialogButton(dialog, PLC_CLOSE);
    });
    reader.ShowModal();
    EXPECT_EQ(reader.folders.front(), exchange);
    EXPECT_EQ(reader.files.size(), 1u);   // the refused overwrite never opened the file dialog
    // Slot 7 against slot 0, the whole record: going through the file may lose neither the name
    // nor a weapon.
    EXPECT_EQ(std::memcmp(game.GetProductionType(157), game.GetProductionType(150), PRODUCTION_TYPE_SIZE), 0);
    EXPECT_EQ(reader.GetSummary(7).weaponCount, reader.GetSummary(0).weaponCount);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "選択されたファイルはユーザ定義生産タイプデータではありません。");
    EXPECT_EQ(boxes[1].text, "既存の生産タイプに上書きしますか？");
}

}  // namespace

namespace {

// Returns only after the command has been handled, so the next check sees its result. To open a
// modal dialog the command has to be posted instead.
void Click(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The list keeps each weapon's id plus one as item data, so one is taken off to get back the id
// that GetWeapon expects.
std::vector<int> LineIds(HWND dialog, int listId)
{
    std::vector<int> ids;
    HWND list = GetDlgItem(dialog, listId);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        ids.push_back(static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) - 1);
    return ids;
}

TEST(ProductEditor, FiltersSortsMovesWeaponsAndSavesANamedTypeFromTheList)
{
    ProductListFixture setup;
    VRHCGame& game = setup.fixture.game;
    // transformForm also holds an id plus one. This links the second form back to the first, so
    // that the editor sees the two as a pair.
    game.GetWeapon(FW_TRANSFORMER_FORM)->transformForm = FW_TRANSFORMER + 1;
    ScriptedProductList list(nullptr, game, PLM_EDIT);
    // Filled inside the callback and compared after ShowModal, when both dialogs have closed and
    // only the catalogue is needed.
    std::vector<int> offered, byName, byNameTwice, byPrice, afterLayersOff, moved;
    std::vector<std::string> filterLines;
    bool edited = false;
    // The answers are used in the order the boxes appear, so a new box in the editor steps below
    // needs its answer at the same place here.
    MessageBoxScript::PushAnswer(IDOK);    // blank name
    MessageBoxScript::PushAnswer(IDOK);    // spaces only
    MessageBoxScript::PushAnswer(IDNO);    // unsaved changes: stay
    MessageBoxScript::PushAnswer(IDYES);   // unsaved changes: leave
    DialogDriver driver("生産タイプ", [&](HWND dialog) {
        Select(dialog, 3);
        // A double click on a free slot opens the editor for a new type. It is posted because the
        // editor is modal.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(PLC_LIST, LBN_DBLCLK), 0);
        HWND editor = WaitFor("生産タイプ編集");
        // Without an editor the list still has to be closed, or ShowModal would not return.
        if (!editor) {
            ClickDialogButton(dialog, PLC_CLOSE);
            return;
        }
        edited = true;
        RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(100);
        SaveWindowPicture(editor, ExecutableFolder() + "product_edit.bmp");
        offered = LineIds(editor, PEC_LEFT_LIST);
        EXPECT_TRUE(LineIds(editor, PEC_RIGHT_LIST).empty());
        HWND filter = GetDlgItem(editor, PEC_TYPE_FILTER);
        for (int i = 0; i < SendMessageA(filter, CB_GETCOUNT, 0, 0); ++i) {
            char text[64] = "";
            SendMessageA(filter, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            filterLines.push_back(text);
        }
        Click(editor, PEC_LEFT_BY_NAME);
        byName = LineIds(editor, PEC_LEFT_LIST);
        // The first click sorted by name, the second turns the order round and the third turns it
        // back, so the result must equal byName.
        Click(editor, PEC_LEFT_BY_NAME);
        Click(editor, PEC_LEFT_BY_NAME);
        byNameTwice = LineIds(editor, PEC_LEFT_LIST);
        Click(editor, PEC_LEFT_BY_PRICE);
        byPrice = LineIds(editor, PEC_LEFT_LIST);
        // The layer buttons are toggles: one round switches all six off and the second round,
        // after the list is read, switches them on again.
        for (int k = 0; k < 6; ++k)
            Click(editor, PEC_FIRST_LAYER + k);
        afterLayersOff = LineIds(editor, PEC_LEFT_LIST);
        for (int k = 0; k < 6; ++k)
            Click(editor, PEC_FIRST_LAYER + k);
        // Nothing is selected and nothing has been changed yet, so neither adding nor saving is
        // offered.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, PEC_ADD)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, PEC_SAVE)));
        // The first two lines (by price) move into the type.
        HWND left = GetDlgItem(editor, PEC_LEFT_LIST);
        // Selecting by message raises no notification, so one LBN_SELCHANGE follows after both
        // lines are set, and only then is the add button enabled.
        SendMessageA(left, LB_SETSEL, TRUE, 0);
        SendMessageA(left, LB_SETSEL, TRUE, 1);
        SendMessageA(editor, WM_COMMAND, MAKEWPARAM(PEC_LEFT_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(left));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(editor, PEC_ADD)));
        Click(editor, PEC_ADD);
        moved = LineIds(editor, PEC_RIGHT_LIST);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(editor, PEC_SAVE)));
        Click(editor, PEC_SAVE);                          // no name yet: refused
        // Two ordinary spaces and a full-width one: both kinds have to count as blank for the name
        // to be refused.
        SetDlgItemTextA(editor, PEC_NAME, "  　");
        Click(editor, PEC_SAVE);                          // spaces only: refused
        // The refused saves left the change unsaved, so closing asks; the queued No must keep the
        // editor open.
        Click(editor, PEC_CLOSE);                         // unsaved: No stays
        EXPECT_TRUE(IsWindowVisible(editor));
        Click(editor, PEC_CLOSE);                         // Yes leaves, nothing saved
        WaitFor("生産タイプ編集", true);
        EXPECT_STREQ(game.GetProductionType(153)->name, "");

        // Again, and this time saved under a name.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(PLC_ACT, BN_CLICKED), 0);
        editor = WaitFor("生産タイプ編集");
        if (!editor)
            return;
        // The first editor's windows are gone, so the list has to be looked up again in the new
        // one.
        left = GetDlgItem(editor, PEC_LEFT_LIST);
        SendMessageA(left, LB_SETSEL, TRUE, 0);
        SendMessageA(editor, WM_COMMAND, MAKEWPARAM(PEC_LEFT_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(left));
        // The space at the end must be dropped on saving, as the stored name is compared without
        // it.
        SetDlgItemTextA(editor, PEC_NAME, "新型 ");
        Click(editor, PEC_SAVE);
        // Saving leaves nothing unsaved, so the close that follows must not ask; the count of four
        // boxes further down depends on this.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, PEC_SAVE)));
        Click(editor, PEC_CLOSE);
        WaitFor("生産タイプ編集", true);
        Sleep(50);
        ClickDialogButton(dialog, PLC_CLOSE);
    });
    list.ShowModal();
    ASSERT_TRUE(edited);

    // Never offered: a warhead, a headquarters, the slower form of a pair.
    for (int never : {FW_MISSILE, FW_HEADQUARTERS, FW_TRANSFORMER})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), never), 0) << never;
    // Of the pair only this form is offered, and only once, although both forms are in the
    // catalogue.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), FW_TRANSFORMER_FORM), 1);
    // Builds the list a second time from the helper functions, for an empty type with no filter,
    // so contents and order are both checked.
    std::vector<int> expected = AvailableWeaponIds(game, ProductionTypeRecord{}, PRODUCT_ALL_LAYERS, PRODUCT_ALL_TYPES);
    EXPECT_EQ(offered.size(), expected.size());
    SortWeaponIds(game, expected, PSK_TYPE, false);
    EXPECT_EQ(offered, expected);
    for (size_t i = 1; i < offered.size(); ++i) {
        const WeaponRecord* a = game.GetWeapon(offered[i - 1]);
        const WeaponRecord* b = game.GetWeapon(offered[i]);
        // By weapon type, and within one type by catalogue number. The comparison is strict, so
        // the same weapon listed twice would fail.
        EXPECT_TRUE(a->weaponType < b->weaponType ||
                    (a->weaponType == b->weaponType && a->catalogueNumber < b->catalogueNumber)) << i;
    }
    // lstrcmpA compares by the rules of the user's locale, which can differ from plain byte order.
    // Equal names may stand in either order.
    for (size_t i = 1; i < byName.size(); ++i)
        EXPECT_LE(lstrcmpA(game.GetWeapon(byName[i - 1])->name, game.GetWeapon(byName[i])->name), 0) << i;
    EXPECT_EQ(byNameTwice, byName);   // twice flips the order and back
    for (size_t i = 1; i < byPrice.size(); ++i) {
        const WeaponRecord* a = game.GetWeapon(byPrice[i - 1]);
        const WeaponRecord* b = game.GetWeapon(byPrice[i]);
        // The price sorted by is that of a whole unit: 10 at 300 make 3000 and come before 4 at
        // 800, which make 3200, although one piece is cheaper. Equal totals fall back to the
        // catalogue number.
        const int pa = a->unitSize * a->price, pb = b->unitSize * b->price;
        EXPECT_TRUE(pa < pb || (pa == pb && a->catalogueNumber < b->catalogueNumber)) << i;
    }
    EXPECT_TRUE(afterLayersOff.empty());
    for (const std::string& line : filterLines) {
        EXPECT_NE(line, GetWeaponTypeName(34));
        EXPECT_NE(line, GetWeaponTypeName(39));
    }
    EXPECT_EQ(filterLines.front(), "全兵器タイプ");
    ASSERT_EQ(moved.size(), 2u);

    const ProductionTypeRecord* saved = game.GetProductionType(153);
    EXPECT_STREQ(saved->name, "新型");
    // The new editor sorts by type again: its first line went in; the first edit was left unsaved.
    EXPECT_TRUE(saved->HasWeapon(offered[0]));
    // Exactly one weapon: the two lines moved in the abandoned edit must not have reached the
    // saved type.
    EXPECT_EQ(ProducibleWeaponIds(game, *saved, PRODUCT_ALL_LAYERS, PRODUCT_ALL_TYPES), std::vector<int>{offered[0]});
    EXPECT_STREQ(list.GetSummary(3).name, "新型");
    EXPECT_EQ(list.GetSummary(3).weaponCount, 1);
    const auto boxes = MessageBoxScript::Taken();
    // Two refused names and two questions about unsaved changes; closing after the save added
    // none.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "生産タイプ名を入力してください。");
    EXPECT_EQ(boxes[1].text, "生産タイプ名を入力してください。");
    EXPECT_EQ(boxes[2].text, "保存されていない生産タイプですが、編集を終了してよろしいですか？");
    game.catalogue.userProductionTypes.clear();
    game.LoadUserProductionTypes();
    EXPECT_STREQ(game.GetProductionType(153)->name, "新型");

    // A new game's conditions offer the type, and the country chosen for it produces its weapons.
    SetUpTwoCountries(game);
    // From here an empty record matters, because any box the conditions dialog raises is turned
    // into a failure below.
    MessageBoxScript::ClearTaken();
    VRHCGameConditionDialog conditions(nullptr, game, GCK_NEW_GAME);
    bool offered153 = false;
    DialogDriver conditionsDriver("マップ設定変更", [&](HWND window) {
        HWND types = GetDlgItem(window, GC_PRODUCTION_TYPE);
        // The type is looked for by its number in the item data, since its row depends on which
        // other types have names.
        for (int i = 0; i < SendMessageA(types, CB_GETCOUNT, 0, 0); ++i)
            if (SendMessageA(types, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == 153) {
                offered153 = true;
                SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                // CB_SETCURSEL does not notify the dialog either, so without this message the
                // choice would not reach the country.
                SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_PRODUCTION_TYPE, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(types));
            }
        SetDlgItemTextA(window, GC_TURN_LIMIT, "45");   // the fixture's map has none
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_OK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, GC_OK)));
        Sleep(100);
        if (IsWindow(window))   // refused: the test fails instead of waiting
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_CANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, GC_CANCEL)));
    });
    conditions.ShowModal();
    ASSERT_TRUE(offered153);
    // A box here means that the settings were refused, and its text goes into the failure so that
    // the reason can be read.
    for (const auto& box : MessageBoxScript::Taken())
        ADD_FAILURE() << box.text;
    EXPECT_EQ(conditions.GetResult(), 1);
    EXPECT_EQ(+game.countryTables.countries[0].productionType, 153);
    // Looking the type up through the country has to lead to the same record as asking for 153
    // directly.
    EXPECT_EQ(std::memcmp(game.GetCountryProductionType(0), game.GetProductionType(153), PRODUCTION_TYPE_SIZE), 0);
}

}  // namespace
