// CustomColorTable and cstmcl.dat.
#include "custom_colors.h"
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include "data_path.h"
#include <cstring>
#include <string>

namespace {

// Holds the colour table as one block that is read from and written to disk whole, with these
// angles standing in when there is no file. Index access is range-checked in GetEntry, which
// SetEntry relies on.
const int16_t defaultAngles[CustomColorTable::DEFAULT_ROWS] = {140, 105, 165, 175, 0, 130, 255, 200, 60, 330, 170, 80};

} // namespace

void CustomColorTable::Clear()
{
    memset(entries, 0, sizeof entries);
}

void CustomColorTable::Load(const char* folder)
{
    std::string path = std::string(folder) + "cstmcl.dat";
    if (!FileExists(path.c_str())) {
        // Only the first 12 entries have defaults; 12 to 19 keep their contents, so call Clear
        // first for an empty table.
        for (int i = 0; i < DEFAULT_ROWS; ++i)
            entries[i] = GetDefault(i);
        return;
    }
    qfCFile file(path.c_str(), FM_READ);
    // A short read keeps whatever the rest of the table held.
    file.Read(entries, sizeof entries);
}

void CustomColorTable::Save() const
{
    std::string path;
    BuildDataPath(path, "cstmcl.dat", DF_ROOT);
    if (!WriteFileReplacing(path.c_str(), entries, sizeof entries))
        throw new qfCFileError(FE_WRITE, path.c_str());
}

CustomColorRecord CustomColorTable::GetDefault(int index)
{
    // The empty braces give a record with all three values zero.
    if (index < 0 || index >= DEFAULT_ROWS)
        return {};
    return {defaultAngles[index], 0, 0};
}

CustomColorRecord* CustomColorTable::GetEntry(int index)
{
    return index >= 0 && index < ENTRIES ? &entries[index] : nullptr;
}

void CustomColorTable::SetEntry(int index, const CustomColorRecord& entry)
{
    // An index outside the table is ignored silently.
    if (CustomColorRecord* target = GetEntry(index))
        *target = entry;
}
