// The hidden developer switch: DREAMS_COME in the Environment section of the INI file. Read afresh at
// every use, never cached and never written.
#pragma once

// On only when the value is exactly "TRUE" (case-sensitive).
bool IsDreamsComeSet();
