// How the recording fakes write down a call: name(value,value,...).
#pragma once
#include <initializer_list>
#include <string>

inline std::string CallText(const char* name, std::initializer_list<long long> values = {})
{
    std::string text = name;
    text += '(';
    bool first = true;
    for (long long value : values) {
        if (!first)
            text += ',';
        text += std::to_string(value);
        first = false;
    }
    return text + ')';
}
