// The mode question asked with the start-up dialog "設定確認".
#pragma once
#include "mode_question.h"

class ModeChoiceQuestion : public ModeQuestion {
public:
    void AskAndStoreMode() override;
};
