// The shared random pool: 16384 bytes drawn four at a time through 24 byte orders, saved with the game.
#pragma once
#include <cstddef>
#include <cstdint>

class qfCFile;

#pragma pack(push, 1)
struct RandomPoolPosition {
    int32_t cell;        // 0..4095: bytes 4 * cell .. 4 * cell + 3
    int32_t orderRow;    // 0..23: how the four bytes are combined
    uint8_t reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(RandomPoolPosition) == 16);

// One draw as a draw log sees it: who drew, at which position (before the draw), the range and the result.
struct RandomDrawRecord {
    const char* caller;
    int32_t cell;
    int32_t orderRow;
    int32_t low;
    int32_t high;
    int32_t value;
};

// Receives every draw of the pool while attached: how a mismatch between peers is traced to the
// first draw that differs, and how tests hold the order of a rule's draws.
class RandomDrawLog {
public:
    virtual ~RandomDrawLog() = default;
    virtual void OnDraw(const RandomDrawRecord& draw) = 0;
};

// Peers and replays draw the same numbers only when they start from the same bytes and position and
// draw in the same order; every random decision of the rules goes through VRHCGame::GetRandom.
class RandomPool {
public:
    static constexpr int POOL_BYTES = 16384;
    static constexpr int CELL_COUNT = POOL_BYTES / 4;
    static constexpr int ORDER_ROWS = 24;

    RandomPool();

    void Fill();                                   // fresh bytes from rand(), position 0
    int Draw(int positionRow, int low, int high);  // a value in low..high
    // Negative values (a damaged record or a peer's message) wrap like positive ones.
    void SetPosition(int positionRow, int cellValue, int orderValue);

    void CopyTo(uint8_t* out) const;    // the pool bytes only
    void CopyFrom(const uint8_t* in);

    // Stored form: the in-use byte, then (when it is 1) the pool bytes and the position block.
    void Write(qfCFile& file) const;
    void Read(qfCFile& file);            // throws qfCFileError; on failure the pool is unchanged
    static void Skip(qfCFile& file);

    bool IsInUse() const { return inUse == 1; }
    int GetCell() const { return position.cell; }
    int GetOrderRow() const { return position.orderRow; }
    const uint8_t* GetBytes() const { return bytes; }

    // The log that sees every draw (none by default), and the name of the code drawing now.
    void AttachDrawLog(RandomDrawLog* log) { drawLog = log; }
    const char* SetDrawCaller(const char* caller)
    {
        const char* previous = drawCaller;
        drawCaller = caller;
        return previous;
    }

private:
    int DrawValue(int low, int high);

    uint8_t bytes[POOL_BYTES];
    uint8_t inUse;
    uint8_t reserved;
    RandomPoolPosition position;
    RandomDrawLog* drawLog = nullptr;
    const char* drawCaller = "";
};

// Names the code that draws from the pool for as long as it lives.
class RandomDrawCaller {
public:
    RandomDrawCaller(RandomPool& pool, const char* caller) : pool(pool), previous(pool.SetDrawCaller(caller)) {}
    ~RandomDrawCaller() { pool.SetDrawCaller(previous); }
    RandomDrawCaller(const RandomDrawCaller&) = delete;
    RandomDrawCaller& operator=(const RandomDrawCaller&) = delete;

private:
    RandomPool& pool;
    const char* previous;
};
