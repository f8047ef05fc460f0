// qfCDialog: OK and Cancel, control binding, the common dialog procedure's results, the modeless list.
#include "app.h"
#include "control.h"
#include "dialog.h"
#include "gui_support.h"
#include "test_resource.h"
#include <gtest/gtest.h>

namespace {

class OkCancelDialog : public qfCModalDialog {
public:
    OkCancelDialog() : qfCModalDialog(MAKEINTRESOURCEA(IDD_TEST_OKCANCEL), nullptr, nullptr) {}
    // Refuses only the save. Loading the controls still reaches the base class, so the dialog
    // opens normally even with refuseSave set.
    int UpdateData(bool save) override
    {
        if (save && refuseSave)
            return 0;
        return qfCModalDialog::UpdateData(save);
    }
    bool refuseSave = false;
};

// The dialog passed in is only compared by address and never dereferenced, so the question can be
// asked after its window is destroyed. The entries on the list are followed and must be alive.
bool InModelessList(qfCDialog* dialog)
{
    for (qfCDialog* entry = theApp.modelessDialogs; entry; entry = entry->nextModeless)
        if (entry == dialog)
            return true;
    return false;
}

// The order matters: 9999 is skipped, so EDIT2 becomes the first bound control even though EDIT1
// has a record too. The null record ends the table.
const ControlBindingRecord missingFirstTable[] = {
    {BindControl<qfCEdit>, 9999},   // not in the template
    {BindControl<qfCEdit>, IDC_TEST_EDIT2},
    {BindControl<qfCEdit>, IDC_TEST_EDIT1},
    {nullptr, 0},
};

class BindingDialog : public qfCModelessDialog {
public:
    explicit BindingDialog(const ControlBindingRecord* table)
        : qfCModelessDialog(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, table)
    {
    }
    // The window is destroyed while the object is still a BindingDialog, so messages sent during
    // destruction can reach the overrides below. The handle is null if the window has already
    // gone.
    ~BindingDialog() override
    {
        if (handle)
            DestroyWindow(handle);
    }
    int OnInitDialog() override { return initAnswer; }
    int OnMessage(WindowMessageRecord& message) override
    {
        if (message.msg == WM_CTLCOLORSTATIC) {
            // A stock brush belongs to the system, so nobody has to delete it.
            message.result = reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH));
            return 1;
        }
        return 0;
    }
    int initAnswer = 0;
};

} // namespace

TEST(Dialog, OkSavesAndReturnsOne)
{
    OkCancelDialog dialog;
    // Has to exist before ShowModal, which does not return until the dialog closes; the click
    // comes from the driver in the meantime.
    DialogDriver driver("試験ダイアログ", [](HWND d) { ClickDialogButton(d, IDOK); });
    EXPECT_TRUE(dialog.ShowModal());
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_TRUE(dialog.IsAccepted());
    EXPECT_EQ(dialog.GetHandle(), nullptr);   // detached when its window went
}

TEST(Dialog, CancelReturnsZeroAndSavesNothing)
{
    OkCancelDialog dialog;
    DialogDriver driver("試験ダイアログ", [](HWND d) { ClickDialogButton(d, IDCANCEL); });
    // True means that the dialog ran, not that it was accepted: Cancel gives true here as well,
    // with a result of 0.
    EXPECT_TRUE(dialog.ShowModal());
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_FALSE(dialog.IsAccepted());
}

TEST(Dialog, RefusedSaveStillClosesOnOk)
{
    OkCancelDialog dialog;
    dialog.refuseSave = true;
    DialogDriver driver("試験ダイアログ", [](HWND d) { ClickDialogButton(d, IDOK); });
    EXPECT_TRUE(dialog.ShowModal());
    // The result follows the button and IsAccepted follows the save, so a refused save gives 1 and
    // false. Callers that need the data must ask IsAccepted.
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_FALSE(dialog.IsAccepted());
}

TEST(Dialog, MissingTemplateFailsWithMinusOne)
{
    qfCModalDialog dialog(MAKEINTRESOURCEA(4711), nullptr, nullptr);
    EXPECT_FALSE(dialog.ShowModal());
    EXPECT_EQ(dialog.GetResult(), -1);
}

TEST(Dialog, BindingSkipsItemsTheTemplateLacks)
{
    BindingDialog dialog(missingFirstTable);
    ASSERT_TRUE(dialog.ShowModeless());
    HWND window = dialog.GetHandle();
    EXPECT_EQ(dialog.GetFirstBoundControl(), IDC_TEST_EDIT2);
    HWND second = GetDlgItem(window, IDC_TEST_EDIT2);
    // The focus goes to the first control that was really bound, not to the first record of the
    // table.
    EXPECT_EQ(GetFocus(), second);
    EXPECT_NE(dynamic_cast<qfCEdit*>(qfCWindow::FromHandle(second)), nullptr);
    qfCWindow* first = qfCWindow::FromHandle(GetDlgItem(window, IDC_TEST_EDIT1));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->DeletesOnDestroy());
    // A second walk binds nothing twice.
    dialog.CreateBoundControls(false);
    // The same object as before shows that the second walk left the existing binding alone instead
    // of wrapping the window again.
    EXPECT_EQ(qfCWindow::FromHandle(GetDlgItem(window, IDC_TEST_EDIT1)), first);
}

TEST(Dialog, WithoutATableInitDialogAnswersForItself)
{
    BindingDialog dialog(nullptr);
    dialog.initAnswer = 1;
    ASSERT_TRUE(dialog.ShowModeless());
    // Called directly a second time, because ShowModeless does not pass the answer on. With no
    // table there is no bound control to focus, and the value of OnInitDialog comes back
    // unchanged, 1 and then 0.
    EXPECT_EQ(dialog.HandleInitDialog(), 1);
    dialog.initAnswer = 0;
    EXPECT_EQ(dialog.HandleInitDialog(), 0);
}

TEST(Dialog, ControlColourResultIsReturnedDirectly)
{
    BindingDialog dialog(nullptr);
    ASSERT_TRUE(dialog.ShowModeless());
    HDC dc = GetDC(dialog.GetHandle());
    LRESULT brush = SendMessageA(dialog.GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.GetHandle(), IDC_TEST_LABEL)));
    ReleaseDC(dialog.GetHandle(), dc);
    // For colour messages the dialog procedure's return value is itself the brush. Returning just
    // the "handled" 1 of OnMessage would make this 1 instead of the handle.
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)));
}

TEST(Dialog, CreateWithTextKeepsTheTemplateItemsText)
{
    BindingDialog dialog(nullptr);
    ASSERT_TRUE(dialog.ShowModeless());
    qfCStatic* label = new qfCStatic(&dialog, IDC_TEST_LABEL);
    EXPECT_EQ(label->GetHandle(), GetDlgItem(dialog.GetHandle(), IDC_TEST_LABEL));
    // The label took over the template's item when it was constructed, so this call reports
    // success but neither creates a window nor applies the new text.
    EXPECT_EQ(label->CreateWithText("別の文字", ControlRect{0, 0, 10, 10}), 1);
    char text[64] = {};
    GetWindowTextA(label->GetHandle(), text, sizeof text);
    EXPECT_STREQ(text, "固定文字");
}

TEST(Dialog, HeapModelessDialogLeavesTheListWhenDestroyed)
{
    auto* heap = new qfCModalOrModelessDialog(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, 1, nullptr);
    // The constructor has already put the dialog on the list, before Show creates a window.
    EXPECT_EQ(theApp.modelessDialogs, heap);
    ASSERT_TRUE(heap->Show());
    // From here on heap serves only as an address to look for; nothing may be read through it.
    DestroyWindow(heap->GetHandle());
    EXPECT_FALSE(InModelessList(heap));

    // A stack dialog stays listed without a window until its destructor runs.
    {
        qfCModalOrModelessDialog stack(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, 1, nullptr);
        ASSERT_TRUE(stack.Show());
        DestroyWindow(stack.GetHandle());
        EXPECT_TRUE(InModelessList(&stack));
        EXPECT_EQ(stack.GetHandle(), nullptr);
    }
    EXPECT_EQ(theApp.modelessDialogs, nullptr);
}

TEST(Dialog, ModelessListRemovals)
{
    qfCModelessDialog a(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, nullptr);
    qfCModelessDialog b(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, nullptr);
    qfCModelessDialog stranger(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, nullptr);
    theApp.AddModelessDialog(&a);
    theApp.AddModelessDialog(&b);
    EXPECT_EQ(theApp.modelessDialogs, &b);
    // The stranger was never added, so the walk finds no match and must leave both the head and
    // the link from b to a as they are.
    theApp.RemoveModelessDialog(&stranger);
    EXPECT_EQ(theApp.modelessDialogs, &b);
    EXPECT_EQ(b.nextModeless, &a);
    // New entries go in at the head, so the list is b, then a. Removing b has to move the head to
    // a.
    theApp.RemoveModelessDialog(&b);
    EXPECT_EQ(theApp.modelessDialogs, &a);
    theApp.RemoveModelessDialog(&a);
    EXPECT_EQ(theApp.modelessDialogs, nullptr);
}
