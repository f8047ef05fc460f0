// For operations that may fail quietly (a sound device, a picture of the opening): a framework error
// they throw is deleted unshown and the caller goes on.
#pragma once
#include "error.h"

template <class Action>
void IgnoringFrameworkErrors(Action action)
{
    try {
        action();
    } catch (qfCError* error) {
        delete error;
    }
}
