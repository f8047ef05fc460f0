// The hidden developer switch.
#include "developer_switch.h"
#include "ini.h"
#include <string>

// Compares the entry's text exactly, so "true" or "1" leaves it off.
bool IsDreamsComeSet()
{
    std::string value;
    qfCIniEntry(INI_ENVIRONMENT, "DREAMS_COME").ReadString(value);
    return value == "TRUE";
}
