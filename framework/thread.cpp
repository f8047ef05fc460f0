// Threads, events and bit arrays.
#include "thread.h"
#include "app.h"
#include <cstring>
#include <new>
#include <process.h>

qfCEvent::qfCEvent(int initialTag, BOOL manualReset) : tag(initialTag)
{
    handle = CreateEventA(nullptr, manualReset, FALSE, nullptr);
}

qfCEvent::~qfCEvent()
{
    Close();
}

void qfCEvent::Close()
{
    if (handle) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

qfCThread::qfCThread()
{
    doneEvent = new qfCEvent(0, FALSE);
}

qfCThread::~qfCThread()
{
    stopRequest = 1;
    if (threadHandle) {
        CloseHandle(threadHandle);
        threadHandle = nullptr;
    }
    delete doneEvent;
    doneEvent = nullptr;
}

HANDLE qfCThread::Start()
{
    started = 1;
    stopRequest = 0;
    uintptr_t handle = _beginthreadex(nullptr, 0, &qfCThread::ThreadEntry, this, 0, &threadId);
    threadHandle = reinterpret_cast<HANDLE>(handle);
    return threadHandle;
}

bool qfCThread::StopAndWait(DWORD milliseconds)
{
    // A start that failed has no thread to signal the done event, so it counts as never started.
    if (!started || !threadHandle)
        return true;
    stopRequest = 1;
    if (!doneEvent || !doneEvent->handle)
        return true;
    return WaitForSingleObject(doneEvent->handle, milliseconds) == WAIT_OBJECT_0;
}

void qfCThread::StopAndDeleteOnExit()
{
    deleteOnExit = 1;
    stopRequest = 1;
    if (!threadHandle) {
        delete this;
        return;
    }
    // A thread that has left Run cannot free itself any more; it still signals the done event, so
    // the object is freed only once the thread has ended.
    if (InterlockedCompareExchange(&handover, 1, 0) == 2) {
        WaitForSingleObject(threadHandle, INFINITE);
        delete this;
    }
}

unsigned __stdcall qfCThread::ThreadEntry(void* object)
{
    qfCThread* thread = static_cast<qfCThread*>(object);
    SeedRandom();
    thread->Run();
    thread->finished = 1;
    // Decide before the done event: once it is set, an owner that waits for it may free the object.
    // An owner that hands the object over after this exchange waits for the thread's end instead.
    bool handedOver = InterlockedCompareExchange(&thread->handover, 2, 0) == 1;
    if (thread->doneEvent && thread->doneEvent->handle)
        SetEvent(thread->doneEvent->handle);
    if (handedOver)
        delete thread;
    _endthreadex(0);
    return 0;
}

qfCBitArray::qfCBitArray(int bitCount)
{
    Resize(bitCount);
}

qfCBitArray::~qfCBitArray()
{
    delete[] bytes;
}

void qfCBitArray::Resize(int bitCount)
{
    delete[] bytes;
    bytes = nullptr;
    count = 0;
    valid = 0;
    if (bitCount > 0) {
        bytes = new (std::nothrow) BYTE[(bitCount + 7) / 8];
        if (!bytes)
            return;
    }
    count = bitCount > 0 ? bitCount : 0;
    Clear();
    valid = 1;
}

void qfCBitArray::Clear()
{
    if (count > 0)
        memset(bytes, 0, static_cast<size_t>((count + 7) / 8));
}
