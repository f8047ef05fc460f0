// A fresh folder under the temporary directory for one test, removed with everything in it afterwards.
#pragma once
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }   // ends in a backslash
    std::string File(const char* name) const { return path + name; }
    void Write(const char* name, const std::string& bytes) const;
    std::string Read(const char* name) const;

private:
    std::string path;
};
