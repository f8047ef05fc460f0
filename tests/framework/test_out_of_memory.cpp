// The out-of-memory box: a failed new asks it, Retry repeats the allocation, and nothing on its way
// allocates. This test program's operator new can be told to fail and counts what the handler asks.
#include "app.h"
#include "message_box.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// The replaced operator new takes its blocks from malloc, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<int> failingAllocations{0};
std::atomic<bool> inHandler{false};
std::atomic<int> allocationsInHandler{0};

} // namespace

void* operator new(std::size_t size)
{
    for (;;) {
        if (inHandler)
            ++allocationsInHandler;
        void* block = nullptr;
        if (failingAllocations > 0)
            --failingAllocations;
        else
            block = malloc(size ? size : 1);
        if (block)
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        inHandler = true;
        handler();
        inHandler = false;
    }
}

void operator delete(void* block) noexcept
{
    free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    free(block);
}

TEST(OutOfMemory, TheBoxOfAFailedNewAllocatesNothingAndRetryRepeatsTheAllocation)
{
    static char commandLine[] = "";
    theApp.Init(GetModuleHandleA(nullptr), nullptr, commandLine, SW_HIDE);   // installs the handler
    MessageBoxScript::Begin(IDRETRY);
    allocationsInHandler = 0;
    failingAllocations = 2;
    std::unique_ptr<int> value(new int(7));
    MessageBoxScript::End();
    std::set_new_handler(nullptr);
    EXPECT_EQ(*value, 7);
    EXPECT_EQ(MessageBoxScript::OutOfMemoryBoxes(), 2);
    EXPECT_EQ(allocationsInHandler, 0);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}
