// The action history of the game in play: one 96-byte record per event, in the order they happened.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#pragma pack(push, 1)
struct HistoryRecord {
    uint8_t kind;
    uint8_t zero1;
    uint16_t turn;
    uint16_t formFlag;
    uint8_t col;
    uint8_t row;
    uint8_t country0;
    uint8_t zero9;
    uint16_t weapon0;
    uint8_t country1;
    uint8_t zero13;
    uint16_t weapon1;
    uint32_t value;
    uint8_t involvedCountries;
    char name0[34];
    char name1[34];
    uint8_t viewers0;
    uint8_t viewers1;
    uint8_t reserved91;
    uint32_t value2;
};
#pragma pack(pop)
static_assert(sizeof(HistoryRecord) == 96);
static_assert(offsetof(HistoryRecord, value) == 16);
static_assert(offsetof(HistoryRecord, name0) == 21);
static_assert(offsetof(HistoryRecord, name1) == 55);
static_assert(offsetof(HistoryRecord, viewers0) == 89);
static_assert(offsetof(HistoryRecord, value2) == 92);

// Only what the game object's life needs so far: an empty store that the game owns. Appending,
// formatting, saving and loading come with the history itself.
class HistoryStore {
public:
    HistoryStore() = default;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    int GetCount() const { return count; }
    void Clear() { count = 0; }   // the records' memory stays for the next game
    int GetCapacity() const { return capacity; }

private:
    std::unique_ptr<HistoryRecord[]> records;   // null while nothing was ever stored
    int32_t count = 0;
    int32_t capacity = 0;                       // 0 or a multiple of 1000
};
