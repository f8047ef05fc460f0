// The text master data: the sources' rows checked column by column and written in code page 932.
#pragma once
#include <string>

// Writes land.dat, warm.dat, weapon.dat, sweapon.dat and anthem.lst from the source folder into the
// program folder outFolder (ending in a backslash). Throws DataError at the first fault of a source.
void WriteTextCatalogues(const std::string& sourceFolder, const std::string& outFolder);
