// The history store: appending under its lock, growth by a thousand records, and the history file.
#include "history.h"
#include "error.h"
#include "file.h"
#include <algorithm>
#include <cstring>
#include <new>

// Count, capacity and the record array change only under the lock. It is a plain std::mutex, so
// code that already holds it must read the fields directly and not call this method.
int HistoryStore::GetCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

int HistoryStore::GetCapacity() const
{
    std::lock_guard<std::mutex> guard(lock);
    return capacity;
}

bool HistoryStore::GetRecord(int index, HistoryRecord& out) const
{
    std::lock_guard<std::mutex> guard(lock);
    if (index < 0 || index >= count)
        return false;
    // Hands out a copy, since a later Append may replace the whole array. On a bad index, out is
    // left untouched.
    out = records[static_cast<size_t>(index)];
    return true;
}

void HistoryStore::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    // Records beyond the count stay zero, so the next game appends onto clean memory.
    if (records)
        std::memset(records.get(), 0, sizeof(HistoryRecord) * static_cast<size_t>(count));
    // The array and its capacity are kept for reuse.
    count = 0;
}

// Takes no lock itself: the caller must hold it, as Append does.
void HistoryStore::Grow()
{
    int32_t newCapacity = capacity + GROWTH;
    // The trailing parentheses zero the new records. The old array is still in place here, so a
    // failed allocation leaves the store unchanged.
    std::unique_ptr<HistoryRecord[]> grown(new HistoryRecord[static_cast<size_t>(newCapacity)]());
    if (records)
        std::memcpy(grown.get(), records.get(), sizeof(HistoryRecord) * static_cast<size_t>(capacity));
    records = std::move(grown);
    capacity = newCapacity;
}

int HistoryStore::Append(const HistoryRecord& record)
{
    std::lock_guard<std::mutex> guard(lock);
    if (count == capacity) {
        // At the limit the record is dropped and the caller gets the unchanged count.
        if (capacity > MAX_RECORDS - GROWTH)
            return count;
        Grow();
    }
    records[static_cast<size_t>(count)] = record;
    return ++count;
}

void HistoryStore::Save(qfCFile& file) const
{
    std::lock_guard<std::mutex> guard(lock);
    // The record size goes first so that Load can read files whose records are shorter or longer.
    int32_t header[2] = {RECORD_SIZE, count};
    unsigned bytes = static_cast<unsigned>(count) * sizeof(HistoryRecord);
    if (file.Write(header, sizeof(header)) != sizeof(header) || (bytes && file.Write(records.get(), bytes) != bytes))
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}

namespace {

void SkipBytes(qfCFile& file, int64_t bytes)
{
    char scratch[4096];
    while (bytes > 0) {
        // 10000 bytes are read away in steps of 4096, 4096 and 1808.
        unsigned step = static_cast<unsigned>(std::min<int64_t>(bytes, sizeof(scratch)));
        ReadExactly(file, scratch, step);
        bytes -= step;
    }
}

} // namespace

void HistoryStore::Load(qfCFile& file)
{
    {
        // Emptied before reading, so a load that fails leaves an empty store. The lock is not held
        // while the file is read.
        std::lock_guard<std::mutex> guard(lock);
        records.reset();
        count = capacity = 0;
    }
    int32_t header[2];
    ReadExactly(file, header, sizeof(header));
    int32_t storedSize = header[0];
    int32_t stored = header[1];
    // Neither the records in memory nor the records as stored may pass 2^31 bytes, and the stored ones
    // must fit the file.
    int64_t storedBytes = static_cast<int64_t>(stored) * storedSize;
    if (storedSize < 0 || stored < 0 || stored > MAX_RECORDS || storedBytes > 0x7FFFFFFF ||
        storedBytes > static_cast<int64_t>(file.GetSize()))
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    if (stored == 0)
        return;
    // Rounds up to whole growth steps: 2500 records get room for 3000.
    int32_t newCapacity = (stored + GROWTH - 1) / GROWTH * GROWTH;
    std::unique_ptr<HistoryRecord[]> loaded(new (std::nothrow) HistoryRecord[static_cast<size_t>(newCapacity)]());
    if (!loaded)
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    if (storedSize == RECORD_SIZE) {
        ReadExactly(file, loaded.get(), static_cast<unsigned>(stored) * sizeof(HistoryRecord));
    } else {
        // Shorter stored records leave the rest of each record zero; of longer ones the surplus is
        // skipped.
        unsigned kept = static_cast<unsigned>(std::min(storedSize, RECORD_SIZE));
        for (int32_t i = 0; i < stored; ++i) {
            if (kept)
                ReadExactly(file, &loaded[static_cast<size_t>(i)], kept);
            SkipBytes(file, storedSize - static_cast<int64_t>(kept));
        }
    }
    // The records become visible only after all reads have succeeded.
    std::lock_guard<std::mutex> guard(lock);
    records = std::move(loaded);
    capacity = newCapacity;
    count = stored;
}
