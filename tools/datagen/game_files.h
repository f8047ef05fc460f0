// The master data the program's own writers make: production types, rule and composition presets and the
// custom colours, from the sources, after the text catalogues load through the program's loaders.
#pragma once
#include <string>

// outFolder is the program folder, ending in a backslash, that already holds the text catalogues.
// Throws DataError at the first fault.
void WriteGameFiles(const std::string& sourceFolder, const std::string& outFolder);
