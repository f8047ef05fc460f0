// One key of the program's INI file (beside the executable, extension "ini"); nothing is cached.
#pragma once
#include <string>

class qfCIniEntry {
public:
    qfCIniEntry(const char* section, const char* key) : section(section), key(key) {}

    int WriteString(const char* value) const;
    int ReadStringBuffer(const char* defaultValue, char* buffer, int size) const;
    int ReadString(std::string& value) const;   // the string's current value is the default
    int WriteInt(int value) const;
    int ReadInt(int defaultValue) const;
    bool ReadBool(bool defaultValue) const;      // true only for the stored number 1
    int WriteBool(bool value) const;
    bool IsSwitchOn() const;                     // the developer switch: true only for "REVU"

    // The INI file path: the program path with its extension replaced by "ini".
    static std::string GetIniPath();
    // Points the entry at key in section "Environment".
    void SetEnvironmentKey(const char* environmentKey);

    const char* section;
    const char* key;
};

// Sections of the INI file.
inline constexpr const char* INI_ENVIRONMENT = "Environment";
inline constexpr const char* INI_WINDOW_INFO = "WindowInfo";
