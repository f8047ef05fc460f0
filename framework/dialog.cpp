// qfCDialog: the common dialog procedure, control binding, OK / Cancel, modal and modeless showing.
#include "dialog.h"
#include "app.h"
#include "control.h"

// Runs dialogs from a template: showing one passes the object as the creation parameter, and
// CommonDialogProc attaches it to the window at WM_INITDIALOG. HandleInitDialog then creates the
// bound controls, calls OnInitDialog and fills the controls through UpdateData. Later messages
// find the object by its window handle and go through Dispatch. OK and Cancel store a result
// through End, whose virtual Destroy closes the window in the way the modal or modeless variant
// needs.
qfCDialog::qfCDialog(LPCSTR templateName, qfCWindow* parentWindow, const ControlBindingRecord* table)
    : qfCWindow(nullptr, parentWindow, 0), bindings(table), dialogTemplate(templateName)
{
}

BOOL qfCDialog::Destroy()
{
    return DestroyWindow(handle);
}

bool qfCDialog::Create()
{
    return qfCWindow::Create();
}

void qfCDialog::End(int value)
{
    // The result is stored first because the modal Destroy hands it to EndDialog.
    result = value;
    Destroy();
}

int qfCDialog::OnCommand(WindowMessageRecord&, int commandId, int)
{
    if (commandId == IDOK) {
        // The controls are read while their windows still exist; End may destroy them.
        UpdateData(true);
        End(1);
        return 1;
    }
    if (commandId == IDCANCEL) {
        End(0);
        return 1;
    }
    return 0;
}

int qfCDialog::OnInitDialog()
{
    return 0;
}

int qfCDialog::UpdateData(bool save)
{
    if (save)
        accepted = 1;
    return 1;
}

bool qfCDialog::ShowModal()
{
    HWND owner = parent ? parent->GetHandle() : nullptr;
    result = static_cast<int>(DialogBoxParamA(theApp.instance, dialogTemplate, owner, CommonDialogProc,
                                              reinterpret_cast<LPARAM>(this)));
    // DialogBoxParam reports failure as -1, so a dialog ended with -1 would look as if it had
    // never opened.
    return result != -1;
}

bool qfCDialog::ShowModeless()
{
    HWND owner = parent ? parent->GetHandle() : nullptr;
    return CreateDialogParamA(theApp.instance, dialogTemplate, owner, CommonDialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

int qfCDialog::HandleInitDialog()
{
    accepted = 0;
    firstBoundControl = 0;
    // Controls are bound before OnInitDialog so that overrides can use them, and UpdateData(false)
    // comes last so that members set there reach the screen.
    CreateBoundControls(false);
    int answer = OnInitDialog();
    if (firstBoundControl) {
        HWND item = GetDlgItem(handle, firstBoundControl);
        if (item && qfCWindow::FromHandle(item)) {
            SetFocus(item);
            // FALSE keeps this focus: TRUE would make the system move it to the first tab stop.
            answer = 0;
        }
    }
    UpdateData(false);
    return answer;
}

void qfCDialog::CreateBoundControls(bool update)
{
    if (!bindings)
        return;
    firstBoundControl = 0;
    for (const ControlBindingRecord* entry = bindings; entry->creator; ++entry) {
        HWND item = GetDlgItem(handle, entry->controlId);
        if (!item)
            continue;
        // The first table entry whose item exists gets the initial focus, even if it already had
        // an object. Entries without an item in the template are skipped.
        if (!firstBoundControl)
            firstBoundControl = entry->controlId;
        // This check lets the function run again without making a second object for the same item.
        if (!qfCWindow::FromHandle(item))
            entry->creator(this, entry->controlId);
    }
    if (update)
        UpdateData(false);
}

namespace {

// Messages whose handled result is the procedure's return value rather than DWL_MSGRESULT.
bool ReturnsResultDirectly(UINT msg)
{
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
           msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON;
}

} // namespace

INT_PTR CALLBACK CommonDialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        qfCDialog* dialog = reinterpret_cast<qfCDialog*>(lParam);
        if (!dialog)
            return FALSE;
        dialog->Attach(window, true);
        return dialog->HandleInitDialog();
    }
    // Messages that arrive before WM_INITDIALOG find no object yet and get the default handling.
    qfCWindow* object = qfCWindow::FromHandle(window);
    if (!object)
        return FALSE;
    WindowMessageRecord message{msg, wParam, lParam, 0};
    switch (msg) {
    case WM_DESTROY: {
        // The answer is kept in a local because the object may be deleted before the return.
        int handled = object->Dispatch(message);
        if (object->DeletesOnDestroy())
            delete object;
        else
            object->Detach(true);
        return handled;
    }
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
        if (ApplyOverrideCursor(msg))
            return TRUE;
        break;
    case WM_DRAWITEM:
        return ForwardDrawItem(window, lParam) ? TRUE : FALSE;
    default:
        break;
    }
    // Only an answer of exactly 1 counts as handled; anything else leaves the message to the
    // dialog manager.
    if (object->Dispatch(message) != 1)
        return FALSE;
    if (ReturnsResultDirectly(msg))
        return message.result;
    // For other messages a dialog procedure's return value only says whether it handled them, so
    // the actual result goes into the window's DWL_MSGRESULT slot.
    SetWindowLongA(window, DWL_MSGRESULT, static_cast<LONG>(message.result));
    return TRUE;
}

BOOL qfCModalDialog::Destroy()
{
    return EndDialog(handle, result);
}

bool qfCModalDialog::Create()
{
    return ShowModal();
}

qfCModelessDialog::~qfCModelessDialog()
{
    // This runs for every modeless dialog, whether or not a derived constructor registered it.
    theApp.RemoveModelessDialog(this);
}

bool qfCModelessDialog::Create()
{
    return ShowModeless();
}

qfCModalOrModelessDialog::qfCModalOrModelessDialog(LPCSTR templateName, qfCWindow* parentWindow, int modelessFlag,
                                                   const ControlBindingRecord* table)
    : qfCDialog(templateName, parentWindow, table), modeless(modelessFlag)
{
    // Only the value 1 means modeless; any other value gives a modal dialog. The flag also picks
    // the way to show, close and unregister, so it must not change after construction.
    if (modeless == 1)
        theApp.AddModelessDialog(this);
}

qfCModalOrModelessDialog::~qfCModalOrModelessDialog()
{
    if (modeless == 1)
        theApp.RemoveModelessDialog(this);
}

BOOL qfCModalOrModelessDialog::Destroy()
{
    // A modal dialog has to close through EndDialog, which ends its message loop and returns the
    // result to ShowModal.
    return modeless == 1 ? DestroyWindow(handle) : EndDialog(handle, result);
}

bool qfCModalOrModelessDialog::Create()
{
    return modeless == 1 ? ShowModeless() : ShowModal();
}
