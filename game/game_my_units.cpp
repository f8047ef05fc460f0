// Game object: the my-unit store and its file.
#include "game.h"
#include "error.h"
#include "atomic_write.h"
#include "file.h"
#include <cstring>

// Keeps the my-unit store in memory and in its file. LoadMyUnits allocates the records and has to
// run first: without them the other methods find no entry, store nothing and refuse to save. A
// state of 0 marks a free entry, which is why clearing one means zeroing it. Changes reach the
// file only through SaveMyUnits.
void VRHCGame::LoadMyUnits()
{
    if (!myUnits)
        myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());
    memset(myUnits.get(), 0, MY_UNIT_SLOTS * sizeof(MyUnitRecord));
    std::string path;
    BuildDataPath(path, program.simpleMode ? "mytroop_simple.dat" : "mytroop.dat", DF_ROOT);
    // Without a file the store stays empty, as the old entries are already wiped.
    if (!FileExists(path.c_str()))
        return;
    qfCFile file(path.c_str(), FM_READ);
    unsigned size = file.GetSize();
    int32_t recordSize = 0;
    ReadExactly(file, &recordSize, sizeof recordSize);
    // Shorter records are accepted: the fields they lack keep the zeroes from the memset. Longer
    // ones would run over the next entry.
    if (recordSize <= 0 || recordSize > static_cast<int32_t>(sizeof(MyUnitRecord)))
        throw new qfCFileError(FE_SIZE, path.c_str());
    // Whole records after the size field; a trailing part of a record is a truncated file.
    unsigned body = size - sizeof recordSize;
    unsigned count = body / static_cast<unsigned>(recordSize);
    if (body % static_cast<unsigned>(recordSize) != 0)
        throw new qfCFileError(FE_READ, path.c_str());
    // Records beyond the capacity of the current mode are left unread.
    unsigned capacity = static_cast<unsigned>(GetMyUnitCapacity());
    for (unsigned i = 0; i < count && i < capacity; ++i)
        ReadExactly(file, &myUnits[i], static_cast<unsigned>(recordSize));
}

MyUnitRecord* VRHCGame::GetMyUnit(int index)
{
    if (!myUnits || index < 0 || index >= GetMyUnitCapacity())
        return nullptr;
    return &myUnits[index];
}

bool VRHCGame::SaveMyUnits() const
{
    if (!myUnits)
        return false;
    std::string path;
    BuildDataPath(path, program.simpleMode ? "mytroop_simple.dat" : "mytroop.dat", DF_ROOT);
    const MyUnitRecord* entries = myUnits.get();
    // Free entries are written too, so each unit keeps its index after a reload.
    unsigned bytes = static_cast<unsigned>(GetMyUnitCapacity()) * sizeof(MyUnitRecord);
    return WriteFileReplacing(path.c_str(), [entries, bytes](qfCFile& file) {
        const int32_t recordSize = sizeof(MyUnitRecord);
        file.Write(&recordSize, sizeof recordSize);
        file.Write(entries, bytes);
    });
}

int VRHCGame::FindFreeMyUnitEntry() const
{
    for (int index = 0; myUnits && index < GetMyUnitCapacity(); ++index) {
        if (myUnits[index].state == 0)
            return index;
    }
    return -1;
}

int VRHCGame::StoreMyUnit(const MyUnitRecord& record)
{
    int index = FindFreeMyUnitEntry();
    if (index >= 0)
        myUnits[index] = record;
    return index;
}

void VRHCGame::ClearMyUnit(int index)
{
    if (MyUnitRecord* entry = GetMyUnit(index))
        memset(entry, 0, sizeof *entry);
}
