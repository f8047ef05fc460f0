// A draw log for the tests: every draw of the shared pool with its caller and position.
#pragma once
#include "random_pool.h"
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

struct LoggedDraw {
    std::string caller;
    int low;
    int high;
    int value;
    bool operator==(const LoggedDraw&) const = default;
};

// Scripts the pool's next draws from position 0: each value is the offset from the low end of its draw
// (taken modulo the draw's width); every later draw gives the low end.
inline void ScriptPool(RandomPool& pool, const std::vector<int>& values)
{
    std::vector<uint8_t> bytes(RandomPool::POOL_BYTES, 0);
    size_t cell = 0;
    for (int value : values)
        bytes[4 * cell++ + 3] = static_cast<uint8_t>(value);
    pool.CopyFrom(bytes.data());
    pool.SetPosition(0, 0, 0);
}

inline void ScriptPool(RandomPool& pool, std::initializer_list<int> values)
{
    ScriptPool(pool, std::vector<int>(values));
}

inline std::ostream& operator<<(std::ostream& out, const LoggedDraw& draw)
{
    return out << "{" << draw.caller << " " << draw.low << ".." << draw.high << " = " << draw.value << "}";
}

class RecordingDrawLog : public RandomDrawLog {
public:
    explicit RecordingDrawLog(RandomPool& pool) : pool(pool) { pool.AttachDrawLog(this); }
    ~RecordingDrawLog() override { pool.AttachDrawLog(nullptr); }
    RecordingDrawLog(const RecordingDrawLog&) = delete;
    RecordingDrawLog& operator=(const RecordingDrawLog&) = delete;

    void OnDraw(const RandomDrawRecord& draw) override { draws.push_back(draw); }

    // The draws without their positions, which Consecutive checks on its own.
    std::vector<LoggedDraw> Draws() const
    {
        std::vector<LoggedDraw> out;
        for (const RandomDrawRecord& draw : draws)
            out.push_back({draw.caller, draw.low, draw.high, draw.value});
        return out;
    }
    std::vector<std::string> Callers() const
    {
        std::vector<std::string> out;
        for (const RandomDrawRecord& draw : draws)
            out.push_back(draw.caller);
        return out;
    }
    // Every draw took the pool's next cell, from cell first on: nothing drew past the log.
    bool Consecutive(int first) const
    {
        for (size_t i = 0; i < draws.size(); ++i)
            if (draws[i].cell != first + static_cast<int>(i) || draws[i].orderRow != 0)
                return false;
        return true;
    }

    std::vector<RandomDrawRecord> draws;

private:
    RandomPool& pool;
};
