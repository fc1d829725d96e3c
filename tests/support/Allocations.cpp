/*
 * Counts heap use per thread, by replacing the global `new` and `delete` or, under the address
 * sanitizer, by hooking its allocator. Both ways feed `noteAllocation` and `noteRelease`, which
 * update one thread-local total that `heapUse` copies out. A block counts as released on the
 * thread that frees it, so the kept figures can fall below zero.
 */
#include "tests/support/Allocations.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

thread_local HeapUse total;

std::ptrdiff_t usableSize(void const volatile* block);

void noteAllocation(void const volatile* block, std::size_t bytes) {
  ++total.allocations;
  ++total.blocksKept;
  total.bytes += bytes;
  total.bytesKept += usableSize(block);
}

void noteRelease(void const volatile* block) {
  if (!block)
    return;
  --total.blocksKept;
  total.bytesKept -= usableSize(block);
}

} // namespace

HeapUse heapUse() { return total; }

#ifdef UNDER_ASAN

// Replacing the operators would cost the sanitizer its check that they are used in matching pairs.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(void const volatile*,
                                                                  std::size_t),
                                                         void (*)(void const volatile*));
extern "C" std::size_t __sanitizer_get_allocated_size(void const volatile*);

namespace {
std::ptrdiff_t usableSize(void const volatile* block) {
  return static_cast<std::ptrdiff_t>(__sanitizer_get_allocated_size(block));
}
} // namespace

[[maybe_unused]] static int const hooked =
    __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease);

#else

namespace {
std::ptrdiff_t usableSize(void const volatile* block) {
  return static_cast<std::ptrdiff_t>(malloc_usable_size(const_cast<void*>(block)));
}
} // namespace

// The forms for arrays and those that don't throw end up in these.
void* operator new(std::size_t bytes) {
  // `malloc(0)` may return null, which would pass for exhausted memory here; the count still gets
  // the 0 that was asked for.
  void* const block = std::malloc(bytes == 0 ? 1 : bytes);
  if (!block)
    throw std::bad_alloc();
  noteAllocation(block, bytes);
  return block;
}

void operator delete(void* block) noexcept {
  // Must come before `free`, because it asks for the block's usable size.
  noteRelease(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

#endif
