// ModeChoiceQuestion: runs VRHCModeChoiceDialog, which writes SimpleMode itself.
#include "mode_choice_question.h"
#include "mode_choice_dialog.h"

void ModeChoiceQuestion::AskAndStoreMode()
{
    VRHCModeChoiceDialog dialog;
    dialog.Create();
}
