// VRHCModeChoiceDialog: centred on the work area; a choice writes SimpleMode.
#include "mode_choice_dialog.h"
#include "ini.h"
#include "resource.h"

// Positions the question on the work area, keeps it open against WM_CLOSE, and turns one of two
// button commands into a stored setting, the accepted flag and the end of the modal loop.
VRHCModeChoiceDialog::VRHCModeChoiceDialog() : qfCModalDialog(MAKEINTRESOURCEA(IDD_MODE_CHOICE), nullptr, nullptr)
{
}

int VRHCModeChoiceDialog::OnInitDialog()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT window{};
    GetWindowRect(handle, &window);
    const int left = ((area.right - area.left) - (window.right - window.left)) / 2;
    const int top = ((area.bottom - area.top) - (window.bottom - window.top)) / 2;
    SetWindowPos(handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Enter answers with the default button, the normal mode.
    SetFocus(GetDlgItem(handle, IDC_MODE_NORMAL));
    return 0;
}

int VRHCModeChoiceDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_CLOSE) {
        message.result = 0;
        return 1;
    }
    return 0;
}

int VRHCModeChoiceDialog::OnCommand(WindowMessageRecord&, int commandId, int)
{
    if (commandId != IDC_MODE_SIMPLE && commandId != IDC_MODE_NORMAL)
        return 0;
    // The comparison supplies the value: the simple button stores true, the normal button false.
    // It is written before End, so the setting exists once the dialog's caller runs on.
    qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").WriteBool(commandId == IDC_MODE_SIMPLE);
    accepted = 1;
    End(1);
    return 1;
}
