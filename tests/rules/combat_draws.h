// A draw log for the tests: every draw of the shared pool with its caller and position.
#pragma once
#include "randompool.h"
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
