// What a thread's first wrappers ask of the C library, whose allocator this program can make fail.
#include "tests/support/Allocations.h" // for UNDER_ASAN alone: this program counts nothing

#include <Vyx.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>

#ifndef UNDER_ASAN // the sanitizer has a calloc of its own
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);

namespace {
std::atomic<bool> callocFails{false};
} // namespace

extern "C" void* calloc(std::size_t count, std::size_t size) {
  return callocFails.load(std::memory_order_relaxed) ? nullptr : __libc_calloc(count, size);
}

namespace {

// The first block that a thread keeps arms what frees them when the thread ends. Arming takes no
// memory of the C library, where a failure would stop the process rather than raise.
TEST(ThreadStart, TheFirstKeptBlockTakesNoMemoryOfTheCLibrary) {
  std::thread([] {
    callocFails = true;
    EXPECT_EQ(Vyx::unwrap<std::uint32_t>(*Vyx::wrap(7U)), 7U);
    callocFails = false;
  }).join();
}

} // namespace
#endif
