// Game object: the production-type files (producttype.dat, sproducttype.dat, productutype.dat).
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "message_box.h"
#include <algorithm>
#include <cstring>

namespace {

// A country names its production type with a byte: records past 256 can never be used. The bound
// also keeps a tiny stored record size from turning a small file into gigabytes of records.
constexpr unsigned MAX_PRODUCTION_TYPE_RECORDS = 256;

// Reads the records of a production-type file into records. False, with records untouched, when
// the stored record size is 0 or larger than a record. A trailing part shorter than a record, and the
// records past the 256th, are left out.
bool ReadProductionTypeFile(const char* path, std::vector<ProductionTypeRecord>& records)
{
    qfCFile file(path, FM_READ);
    unsigned size = file.GetSize();
    int32_t recordSize = 0;
    if (size < sizeof recordSize)
        return false;
    ReadExactly(file, &recordSize, sizeof recordSize);
    if (recordSize <= 0 || recordSize > PRODUCTION_TYPE_SIZE)
        return false;
    unsigned count = std::min((size - sizeof recordSize) / static_cast<unsigned>(recordSize), MAX_PRODUCTION_TYPE_RECORDS);
    std::vector<ProductionTypeRecord> read(count);
    for (ProductionTypeRecord& record : read) {
        memset(&record, 0, sizeof record);
        ReadExactly(file, &record, static_cast<unsigned>(recordSize));
    }
    records.insert(records.end(), read.begin(), read.end());
    return true;
}

void ReportBadRecordSize(const char* fileName)
{
    std::string text = fileName;
    text += " はレコードサイズが不正なため読み込みませんでした。";
    ShowMessageBox(nullptr, text.c_str(), "警告", MB_OK | MB_ICONWARNING);
}

// Reads fileName from the program folder into records when it exists; a refused file counts as missing.
void LoadProductionTypeFile(const char* fileName, std::vector<ProductionTypeRecord>& records)
{
    std::string path;
    VRHCGame::BuildDataPath(path, fileName, DF_ROOT);
    if (FileExists(path.c_str()) && !ReadProductionTypeFile(path.c_str(), records))
        ReportBadRecordSize(fileName);
}

bool WriteProductionTypeFile(const char* fileName, const ProductionTypeRecord* records, size_t count)
{
    std::string path;
    VRHCGame::BuildDataPath(path, fileName, DF_ROOT);
    return WriteFileReplacing(path.c_str(), [records, count](qfCFile& file) {
        const int32_t recordSize = PRODUCTION_TYPE_SIZE;
        file.Write(&recordSize, sizeof recordSize);
        if (count)
            file.Write(records, static_cast<unsigned>(count * sizeof *records));
    });
}

const char* BuiltinProductionTypeFile(bool simpleMode)
{
    return simpleMode ? "sproducttype.dat" : "producttype.dat";
}

} // namespace

void VRHCGame::LoadProductionTypes()
{
    catalogue.productionTypes.clear();
    LoadProductionTypeFile(BuiltinProductionTypeFile(program.simpleMode), catalogue.productionTypes);
}

void VRHCGame::LoadUserProductionTypes()
{
    catalogue.userProductionTypes.clear();
    if (!program.simpleMode)
        LoadProductionTypeFile("productutype.dat", catalogue.userProductionTypes);
    if (catalogue.userProductionTypes.size() < USER_PRODUCTION_TYPE_SLOTS)
        catalogue.userProductionTypes.resize(USER_PRODUCTION_TYPE_SLOTS, ProductionTypeRecord{});
}

bool VRHCGame::SaveBuiltinProductionTypes() const
{
    return WriteProductionTypeFile(BuiltinProductionTypeFile(program.simpleMode), catalogue.productionTypes.data(),
                                   catalogue.productionTypes.size());
}

bool VRHCGame::SaveUserProductionTypes() const
{
    // Simple mode never read productutype.dat: writing it would replace the user's types with empty ones.
    if (program.simpleMode)
        return false;
    size_t count = std::min<size_t>(catalogue.userProductionTypes.size(), USER_PRODUCTION_TYPE_SLOTS);
    return WriteProductionTypeFile("productutype.dat", catalogue.userProductionTypes.data(), count);
}

ProductionTypeRecord* VRHCGame::GetProductionType(int number)
{
    if (number < 0)
        return nullptr;
    std::vector<ProductionTypeRecord>& vector = number < USER_PRODUCTION_TYPE_FIRST ? catalogue.productionTypes : catalogue.userProductionTypes;
    size_t index = static_cast<size_t>(number < USER_PRODUCTION_TYPE_FIRST ? number : number - USER_PRODUCTION_TYPE_FIRST);
    return index < vector.size() ? &vector[index] : nullptr;
}

void VRHCGame::SetProductionType(int index, const ProductionTypeRecord& record)
{
    if (index < 0 || index >= USER_PRODUCTION_TYPE_FIRST)
        return;
    if (catalogue.productionTypes.size() <= static_cast<size_t>(index))
        catalogue.productionTypes.resize(static_cast<size_t>(index) + 1, ProductionTypeRecord{});
    catalogue.productionTypes[static_cast<size_t>(index)] = record;
}

void VRHCGame::SetUserProductionType(int slot, const ProductionTypeRecord& record)
{
    if (slot >= 0 && slot < USER_PRODUCTION_TYPE_SLOTS && static_cast<size_t>(slot) < catalogue.userProductionTypes.size())
        catalogue.userProductionTypes[static_cast<size_t>(slot)] = record;
}

bool VRHCGame::SaveProductionTypeFileOf(int number) const
{
    return number < USER_PRODUCTION_TYPE_FIRST ? SaveBuiltinProductionTypes() : SaveUserProductionTypes();
}

bool VRHCGame::ClearProductionType(int number)
{
    ProductionTypeRecord* record = GetProductionType(number);
    if (!record)
        return false;
    memset(record, 0, sizeof *record);
    return SaveProductionTypeFileOf(number);
}

bool VRHCGame::CopyProductionType(int source, int destination)
{
    const ProductionTypeRecord* from = GetProductionType(source);
    ProductionTypeRecord* to = GetProductionType(destination);
    if (!from || !to)
        return false;
    if (from != to)
        *to = *from;
    return SaveProductionTypeFileOf(destination);
}
