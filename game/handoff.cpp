// The registry of the turn thread's waits and the scoped wait.
#include "handoff.h"
#include "thread.h"
#include <algorithm>

namespace {

// The tag is stored before SetEvent, so a thread woken by the event already finds its answer
// there. A null event or one without a handle is passed over.
void SetWithTag(qfCEvent* event, int tag)
{
    if (event && event->handle) {
        event->tag = tag;
        SetEvent(event->handle);
    }
}

} // namespace

void HandOffRegistry::Register(qfCEvent* event, int releaseTag)
{
    std::lock_guard<std::mutex> guard(lock);
    entries.push_back({event, releaseTag});
    if (released)
        SetWithTag(event, releaseTag);
}

void HandOffRegistry::Unregister(qfCEvent* event)
{
    std::lock_guard<std::mutex> guard(lock);
    // Drops each entry of this event; an event that is not registered changes nothing.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [event](const Entry& entry) { return entry.event == event; }),
                  entries.end());
}

void HandOffRegistry::ReleaseAll()
{
    // Under the lock: a wait cannot unregister and delete its event while it is being set.
    std::lock_guard<std::mutex> guard(lock);
    // Flag and list change under one lock, so a concurrent Register is either in the list already
    // or sees the flag.
    released = true;
    for (const Entry& entry : entries)
        SetWithTag(entry.event, entry.releaseTag);
}

void HandOffRegistry::Rearm()
{
    std::lock_guard<std::mutex> guard(lock);
    // Events that were already set stay set; only later registrations are affected.
    released = false;
}

bool HandOffRegistry::IsReleased() const
{
    std::lock_guard<std::mutex> guard(lock);
    return released;
}

size_t HandOffRegistry::GetCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

ScopedHandOff::ScopedHandOff(HandOffRegistry& owner, int releaseTag)
    : registry(owner), event(new qfCEvent(0, FALSE))
{
    registry.Register(event, releaseTag);
}

ScopedHandOff::~ScopedHandOff()
{
    // Unregistering comes before the delete, otherwise ReleaseAll could reach a deleted event.
    registry.Unregister(event);
    delete event;
}

int ScopedHandOff::Wait()
{
    if (event->handle)
        WaitForSingleObject(event->handle, INFINITE);
    return event->tag;
}
