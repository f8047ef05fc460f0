// The start-up question "simple or normal mode", asked when the INI file has no SimpleMode key.
#pragma once

class ModeQuestion {
public:
    virtual ~ModeQuestion() = default;
    // Asks until the person chooses, then writes Environment/SimpleMode (1 simple, 0 normal).
    virtual void AskAndStoreMode() = 0;
};
