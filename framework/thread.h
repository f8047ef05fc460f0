// Worker-thread base with a stop request and a done event, and the event holder of every hand-off.
#pragma once
#include <windows.h>

class qfCEvent {
public:
    qfCEvent(int tag, BOOL manualReset);
    ~qfCEvent();
    qfCEvent(const qfCEvent&) = delete;
    qfCEvent& operator=(const qfCEvent&) = delete;

    void Close();

    volatile int tag;        // the answer slot, written by the side that sets the event
    HANDLE handle = nullptr;
};

class qfCThread {
public:
    qfCThread();
    virtual ~qfCThread();
    qfCThread(const qfCThread&) = delete;
    qfCThread& operator=(const qfCThread&) = delete;

    HANDLE Start();
    bool StopAndWait(DWORD milliseconds);
    void StopAndDeleteOnExit();
    bool IsStopRequested() const { return stopRequest != 0; }
    bool IsFinished() const { return finished != 0; }
    HANDLE GetHandle() const { return threadHandle; }

    virtual void Run() = 0;

    unsigned threadId = 0;
    qfCEvent* doneEvent = nullptr;
    volatile BYTE stopRequest = 0;
    HANDLE threadHandle = nullptr;
    volatile BYTE deleteOnExit = 0;
    volatile BYTE started = 0;
    volatile BYTE finished = 0;
    // Who frees the object: 0 the owner, 1 handed to the thread, 2 the thread has ended first.
    volatile LONG handover = 0;

private:
    static unsigned __stdcall ThreadEntry(void* object);
};

// Heap bit array; indices must lie in [0, count).
class qfCBitArray {
public:
    explicit qfCBitArray(int count);
    ~qfCBitArray();
    qfCBitArray(const qfCBitArray&) = delete;
    qfCBitArray& operator=(const qfCBitArray&) = delete;

    void Resize(int count);
    void Clear();
    void Set(int index) { bytes[index >> 3] |= static_cast<BYTE>(1u << (index & 7)); }
    bool Test(int index) const { return (bytes[index >> 3] >> (index & 7)) & 1; }
    int GetCount() const { return count; }
    bool IsValid() const { return valid != 0; }
    const BYTE* GetBytes() const { return bytes; }

private:
    BYTE* bytes = nullptr;
    int count = 0;
    int valid = 0;
};
