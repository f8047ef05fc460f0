// INI entries over the private-profile functions.
#include "ini.h"
#include "app.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

// Reads and writes single INI values, working out the file path again on each call: a program path
// ending in game.exe gives game.ini, and one without a dot is used unchanged. WriteBool goes
// through WriteInt to WriteString, so flags and numbers are stored as decimal text, and ReadBool
// goes back through ReadInt.
std::string qfCIniEntry::GetIniPath()
{
    std::string path;
    theApp.GetModulePath(path);
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        path.resize(dot + 1);
        path += "ini";
    }
    return path;
}

int qfCIniEntry::WriteString(const char* value) const
{
    return WritePrivateProfileStringA(section, key, value, GetIniPath().c_str());
}

int qfCIniEntry::ReadStringBuffer(const char* defaultValue, char* buffer, int size) const
{
    return static_cast<int>(GetPrivateProfileStringA(section, key, defaultValue, buffer,
                                                     static_cast<DWORD>(size), GetIniPath().c_str()));
}

int qfCIniEntry::ReadString(std::string& value) const
{
    char buffer[1024] = {};
    std::string defaultValue = value;
    // At most 1022 characters come back, since the size passed includes the terminator; a longer
    // value is cut.
    int length = ReadStringBuffer(defaultValue.c_str(), buffer, 1023);
    value.assign(buffer);
    return length;
}

int qfCIniEntry::WriteInt(int value) const
{
    char text[256];
    snprintf(text, sizeof text, "%d", value);
    return WriteString(text);
}

int qfCIniEntry::ReadInt(int defaultValue) const
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, GetIniPath().c_str()));
}

bool qfCIniEntry::ReadBool(bool defaultValue) const
{
    // The default counts only when the key is missing; a stored 2 reads as false.
    return ReadInt(defaultValue ? 1 : 0) == 1;
}

int qfCIniEntry::WriteBool(bool value) const
{
    return WriteInt(value ? 1 : 0);
}

bool qfCIniEntry::IsSwitchOn() const
{
    char buffer[64] = {};
    ReadStringBuffer("", buffer, sizeof buffer);
    return strcmp(buffer, "REVU") == 0;
}

void qfCIniEntry::SetEnvironmentKey(const char* environmentKey)
{
    // Only the pointers are kept, so the key string must outlive the entry.
    section = INI_ENVIRONMENT;
    key = environmentKey;
}
