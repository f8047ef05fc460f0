// Threads: stop requests, done events, hand-over; events; bit arrays.
#include "thread.h"
#include <gtest/gtest.h>
#include <atomic>
#include <utility>

namespace {

// Run spins in 1 ms sleeps until release is set, or until a stop request arrives when obeyStop is
// true. A test thus chooses whether StopAndWait can end the thread by itself or must time out.
class CountingThread : public qfCThread {
public:
    explicit CountingThread(bool obeyStop) : obeyStop(obeyStop) {}
    // The count outlives the object, so a test can see a deletion through it without touching
    // freed memory.
    ~CountingThread() override { ++destroyed; }
    void Run() override
    {
        while (!(obeyStop && IsStopRequested()) && !release)
            Sleep(1);
    }
    // Plain bool is enough because it is set before Start and not written again. release is atomic
    // because the test thread writes it while Run reads it.
    bool obeyStop;
    std::atomic<bool> release{false};
    static std::atomic<int> destroyed;
};

std::atomic<int> CountingThread::destroyed{0};

} // namespace

TEST(Thread, NeverStartedStopsAtOnce)
{
    CountingThread thread(true);
    // No thread exists to signal the done event, so a StopAndWait that waited for it would hang
    // here forever.
    EXPECT_TRUE(thread.StopAndWait(INFINITE));
}

TEST(Thread, StopRequestEndsRunAndSignalsDoneOnce)
{
    CountingThread thread(true);
    ASSERT_NE(thread.Start(), nullptr);
    EXPECT_TRUE(thread.StopAndWait(10000));
    EXPECT_TRUE(thread.IsFinished());
    // The done event resets itself: a second wait times out.
    EXPECT_FALSE(thread.StopAndWait(50));
}

TEST(Thread, IgnoredStopTimesOutAndKeepsRunning)
{
    CountingThread thread(false);
    ASSERT_NE(thread.Start(), nullptr);
    EXPECT_FALSE(thread.StopAndWait(50));
    EXPECT_FALSE(thread.IsFinished());
    // The object lives on the stack, so Run has to end before the scope closes. With obeyStop
    // false, release is its only way out.
    thread.release = true;
    EXPECT_TRUE(thread.StopAndWait(10000));
}

TEST(Thread, HandedOverThreadDeletesItself)
{
    // The counter is static and shared between tests, so only the difference from this value
    // counts.
    int before = CountingThread::destroyed;
    auto* thread = new CountingThread(false);
    thread->Start();
    HANDLE done = nullptr;
    // The thread may delete itself, and its event with it, before the wait below. The duplicate
    // handle keeps the kernel event alive independently of the object.
    DuplicateHandle(GetCurrentProcess(), thread->doneEvent->handle, GetCurrentProcess(), &done, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    thread->StopAndDeleteOnExit();
    thread->release = true;   // still ours to touch: Run has not seen it yet
    ASSERT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
    CloseHandle(done);
    // The done signal can come before the destructor has counted, so the test polls for up to 1000
    // sleeps instead of checking once.
    for (int i = 0; i < 1000 && CountingThread::destroyed == before; ++i)
        Sleep(1);
    EXPECT_EQ(CountingThread::destroyed, before + 1);
}

TEST(Thread, HandingOverAFinishedThreadStillFreesIt)
{
    int before = CountingThread::destroyed;
    auto* thread = new CountingThread(true);
    thread->Start();
    thread->release = true;
    WaitForSingleObject(thread->doneEvent->handle, 10000);
    Sleep(20);
    // The count is checked right after this call without polling, so the object must already be
    // freed when it returns.
    thread->StopAndDeleteOnExit();
    EXPECT_EQ(CountingThread::destroyed, before + 1);
}

namespace {

// A thread with nothing to do. Its destructor puts a canary event in place of the done event, so a
// thread that touches its object after the owner freed it sets the canary.
class ShortThread : public qfCThread {
public:
    explicit ShortThread(HANDLE touched) : canary(new qfCEvent(0, TRUE))
    {
        // The event's own handle is closed first, or overwriting it with the duplicate would leak
        // it.
        canary->Close();
        DuplicateHandle(GetCurrentProcess(), touched, GetCurrentProcess(), &canary->handle, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    }
    ~ShortThread() override
    {
        // After the swap doneEvent holds the canary and canary holds the real done event, which
        // the next line frees. The base destructor then runs with the canary in place.
        std::swap(doneEvent, canary);
        delete canary;
        ++destroyed;
    }
    void Run() override {}
    qfCEvent* canary;
    static std::atomic<int> destroyed;
};

std::atomic<int> ShortThread::destroyed{0};

} // namespace

TEST(Thread, HandOverRacingTheThreadsEndNeverTouchesAFreedObject)
{
    // Manual reset, so one stray signal stays visible until the check at the end.
    HANDLE touched = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(touched, nullptr);
    int before = ShortThread::destroyed;
    const int threads = 2000;
    int started = 0;
    for (int i = 0; i < threads; ++i) {
        auto* thread = new ShortThread(touched);
        if (!thread->Start()) {
            // Without a running thread the call must still free the object: the final count
            // expects all 2000, not just the started ones.
            thread->StopAndDeleteOnExit();
            continue;
        }
        ++started;
        // Hand over just as the thread leaves Run: the two race for who frees the object.
        while (!thread->IsFinished())
            YieldProcessor();
        thread->StopAndDeleteOnExit();
    }
    // If most starts failed, the race would hardly have been tried.
    EXPECT_GT(started, threads / 2);
    for (int i = 0; i < 10000 && ShortThread::destroyed != before + threads; ++i)
        Sleep(1);
    EXPECT_EQ(ShortThread::destroyed, before + threads);
    EXPECT_EQ(WaitForSingleObject(touched, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(touched);
}

TEST(Event, TagAndManualReset)
{
    qfCEvent manual(0, TRUE);
    EXPECT_EQ(manual.tag, 0);
    SetEvent(manual.handle);
    EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0);
    qfCEvent automatic(5, FALSE);
    SetEvent(automatic.handle);
    EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_OBJECT_0);
    // The first wait consumed the signal of the auto-reset event, while the manual one above
    // stayed set through both waits.
    EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    automatic.Close();
    EXPECT_EQ(automatic.handle, nullptr);
}

TEST(BitArray, SizesAndBitPositions)
{
    qfCBitArray none(0);
    EXPECT_TRUE(none.IsValid());
    EXPECT_EQ(none.GetBytes(), nullptr);

    qfCBitArray bits(9);
    EXPECT_TRUE(bits.IsValid());
    EXPECT_FALSE(bits.Test(0));
    bits.Set(8);
    EXPECT_TRUE(bits.Test(8));
    EXPECT_FALSE(bits.Test(0));
    // Nine bits need two bytes: bit 8 is the lowest bit of byte 1, so that byte reads 1 and byte 0
    // stays 0.
    EXPECT_EQ(bits.GetBytes()[1], 1);
    EXPECT_EQ(bits.GetBytes()[0], 0);
    bits.Clear();
    EXPECT_FALSE(bits.Test(8));
    bits.Resize(1000);
    bits.Set(999);
    EXPECT_TRUE(bits.Test(999));
    EXPECT_EQ(bits.GetCount(), 1000);
}
