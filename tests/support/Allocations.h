// Watches what the calling thread allocates, in the shared libraries too.
#pragma once

#include <cstddef>

/// Defined under the address sanitizer, which has an allocator of its own.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN
#endif
#endif

struct HeapUse {
  /// The blocks that were allocated, and their bytes, whether or not they were freed again.
  std::size_t allocations = 0;
  std::size_t bytes = 0;
  /// The blocks that were allocated less those that were freed, and the same of their usable
  /// bytes.
  std::ptrdiff_t blocksKept = 0;
  std::ptrdiff_t bytesKept = 0;
};

/// Since the thread began.
HeapUse heapUse();

template <class Action> HeapUse heapUseOf(Action action) {
  HeapUse const before = heapUse();
  action();
  HeapUse const after = heapUse();
  return {after.allocations - before.allocations, after.bytes - before.bytes,
          after.blocksKept - before.blocksKept, after.bytesKept - before.bytesKept};
}

/// How often `statement` allocates.
#define ALLOCATIONS(statement) heapUseOf([&] { statement; }).allocations
