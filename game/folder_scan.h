// The files of a folder that match a pattern, for the scans and clean-ups of the data folders.
#pragma once
#include <functional>
#include <string>

// Calls visit with the name of each file (not folder) matching pattern ("folder\*.wav"), in the order
// the file system lists them.
void ForEachFileMatching(const std::string& pattern, const std::function<void(const char* name)>& visit);
