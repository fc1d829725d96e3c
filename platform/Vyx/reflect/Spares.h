// The memory of value wrappers. A request answers a new one each time, and its caller lets it go a
// moment later: each thread keeps a few of the blocks that its wrappers ended in, by size, and
// hands them to the next wrappers instead of asking the heap.
#pragma once

#include <Vyx/core/fwd.h>

#include <cstddef>
#include <cstdint>

namespace Vyx {

class VYX_API Spares {
public:
  /// Blocks of up to `largest` bytes are kept, rounded up to a multiple of `step`; larger ones come
  /// from the heap and go back to it.
  static constexpr std::size_t step = 16;
  static constexpr std::size_t largest = 128;
  /// The most blocks of one rounded size that a thread keeps. It frees them when it ends.
  static constexpr std::uint8_t kept = 4;

  /// A block of at least `size` bytes: a kept one, or one from `::operator new`.
  static void* take(std::size_t size);
  /// Keeps the block, or frees it if the thread has enough of its size or has ended.
  static void give(void* block, std::size_t size) noexcept;
};

} // namespace Vyx
