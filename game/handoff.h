// The turn thread's waits on the user-interface thread, kept in one registry so that clearing a
// game can release every one of them before it joins the thread.
#pragma once
#include <mutex>
#include <vector>

class qfCEvent;
class qfCThread;
class VRHCGame;

// Every event the turn thread waits on is registered here for the time of its wait (the game
// object's event slots as well as the events handed over with a message). ReleaseAll sets each with
// the answer that means "stop"; until Rearm, an event registered later is set at once, so that a
// wait that begins while the game is being cleared cannot block either.
class HandOffRegistry {
public:
    void Register(qfCEvent* event, int releaseTag);
    void Unregister(qfCEvent* event);
    void ReleaseAll();
    void Rearm();
    bool IsReleased() const;
    size_t GetCount() const;

private:
    struct Entry {
        qfCEvent* event;
        int releaseTag;
    };
    mutable std::mutex lock;
    std::vector<Entry> entries;
    bool released = false;
};

// One wait of the turn thread: an auto-reset event registered while it lives.
class ScopedHandOff {
public:
    ScopedHandOff(HandOffRegistry& registry, int releaseTag);
    ~ScopedHandOff();
    ScopedHandOff(const ScopedHandOff&) = delete;
    ScopedHandOff& operator=(const ScopedHandOff&) = delete;

    qfCEvent* GetEvent() const { return event; }
    // Waits without time-out until the handler or a release sets the event; the event's tag.
    int Wait();

private:
    HandOffRegistry& registry;
    qfCEvent* event;
};

// Makes the turn thread of a prepared game. The turn engine provides the real thread; tests attach
// a fake; without a factory a prepared game runs no thread.
class TurnThreadFactory {
public:
    virtual ~TurnThreadFactory() = default;
    virtual qfCThread* CreateTurnThread(VRHCGame& game) = 0;
};
