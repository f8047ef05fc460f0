// Runs a call that should fail and hands back the framework error it threw (null when none).
#pragma once
#include "error.h"
#include <memory>

template <typename Call>
std::unique_ptr<qfCError> ThrownError(Call call)
{
    try {
        call();
    } catch (qfCError* error) {
        return std::unique_ptr<qfCError>(error);
    }
    return nullptr;
}

// True when the error is of the class Expected with the code.
template <typename Expected>
bool IsErrorOf(const std::unique_ptr<qfCError>& error, int code)
{
    return error && dynamic_cast<Expected*>(error.get()) && error->GetCode() == code;
}
