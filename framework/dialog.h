// Dialog base class with control binding, and the modal / modeless variants.
#pragma once
#include "window.h"

class qfCDialog;

// One entry of a dialog's binding table; the table ends with a null creator.
struct ControlBindingRecord {
    void (*creator)(qfCDialog* dialog, int controlId);   // makes the control with the framework's new
    int controlId;
};

class qfCDialog : public qfCWindow {
public:
    qfCDialog(LPCSTR dialogTemplate, qfCWindow* parent, const ControlBindingRecord* table);

    // Close: DestroyWindow here and for modeless dialogs, EndDialog for modal ones.
    BOOL Destroy() override;
    // Closes the dialog with the value as its result.
    void End(int value);
    // Show: not used on the base; the variants show modal or modeless.
    bool Create() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    virtual int OnInitDialog();
    // save: controls to members (sets accepted); otherwise members to controls.
    virtual int UpdateData(bool save);

    bool ShowModal();
    bool ShowModeless();
    int HandleInitDialog();
    void CreateBoundControls(bool update);

    int GetResult() const { return result; }
    bool IsAccepted() const { return accepted != 0; }
    int GetFirstBoundControl() const { return firstBoundControl; }

    int accepted = 0;
    const ControlBindingRecord* bindings = nullptr;
    LPCSTR dialogTemplate = nullptr;
    int result = 0;
    int firstBoundControl = 0;
    qfCDialog* nextModeless = nullptr;   // link of the application's modeless-dialog list
};

// The dialog procedure of every dialog.
INT_PTR CALLBACK CommonDialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

class qfCModalDialog : public qfCDialog {
public:
    using qfCDialog::qfCDialog;
    BOOL Destroy() override;
    bool Create() override;
};

// A derived constructor registers the dialog when it takes part in dialog-key handling.
class qfCModelessDialog : public qfCDialog {
public:
    using qfCDialog::qfCDialog;
    ~qfCModelessDialog() override;
    bool Create() override;
};

class qfCModalOrModelessDialog : public qfCDialog {
public:
    qfCModalOrModelessDialog(LPCSTR dialogTemplate, qfCWindow* parent, int modeless,
                             const ControlBindingRecord* table);
    ~qfCModalOrModelessDialog() override;
    BOOL Destroy() override;
    bool Create() override;
    bool Show() { return Create(); }

    int modeless = 0;
};

// A binding-table creator for a control class constructed as (parent, id).
template <typename Control>
void BindControl(qfCDialog* dialog, int controlId)
{
    new Control(dialog, controlId);
}
