#pragma once

#include <Vyx/core/fwd.h>

#include <cstddef>
#include <cstdint>

namespace Vyx {

constexpr std::uint32_t bitReverse(std::uint32_t word) {
  constexpr std::uint32_t nibbles = 0x0f0f0f0f;
  constexpr std::uint32_t pairs = 0x33333333;
  constexpr std::uint32_t bits = 0x55555555;
  word = __builtin_bswap32(word);
  word = (word >> 4 & nibbles) | (word & nibbles) << 4;
  word = (word >> 2 & pairs) | (word & pairs) << 2;
  return (word >> 1 & bits) | (word & bits) << 1;
}

/// `bitReverse(a) < bitReverse(b)`: the lowest bit in which they differ decides.
constexpr bool reversedLess(std::uint32_t a, std::uint32_t b) {
  std::uint32_t const difference = a ^ b;
  return (b & difference & (0 - difference)) != 0;
}

class HashMapGeneric;

/// Base of whatever sits in a hash map. The chain runs through the members, so a member is in one
/// map at a time and the map allocates nothing for it.
class HashMember {
public:
  HashMember* vyxNext() const { return next_; }

private:
  friend class HashMapGeneric;
  template <class, class, class> friend class HashMap;

  void vyxNextIs(HashMember* next) { next_ = next; }

  HashMember* next_ = nullptr;
};

/// What the type-independent code needs to know of one type of map.
struct HashMapVTable {
  /// The hash of the member's key.
  std::uint32_t (*hash)(HashMember const&);
  bool (*keyLessThan)(HashMember const&, HashMember const&);
  void (*setNext)(HashMember&, HashMember*);
  void (*release)(HashMember&);
};

/// The buckets and chains of a HashMap.
///
/// Members are ordered by bit-reversed hash, then by key. A bucket is chosen by the top bits of
/// that hash and each chain is sorted, so the order is total and does not depend on the table's
/// size: a walk can be resumed from any key, whatever has happened to the map in between.
///
/// A bucket is stored at the reverse of its number, which is the low bits of the plain hash. So a
/// lookup reverses nothing, and keys that count up fill the table from front to back.
class VYX_API HashMapGeneric {
public:
  HashMapGeneric(HashMapGeneric const&) = delete;
  HashMapGeneric& operator=(HashMapGeneric const&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// Rises by one with every insertion and removal.
  std::uint32_t changeCount() const { return changeCount_; }

protected:
  /// So many members share the one bucket that is part of the map itself.
  static constexpr std::uint32_t initialSize = 4;

  HashMapGeneric() = default;
  ~HashMapGeneric() = default;

  std::size_t bucketOf(std::uint32_t hash) const {
    return bits_ == 0 ? 0 : bitReverse(hash) >> (32 - bits_);
  }
  HashMember* chainOf(std::uint32_t hash) const { return buckets_[hash & mask_]; }

  /// Links the member; false, with nothing linked, if its key is taken.
  bool newMemberG(HashMember& member, HashMapVTable const& ops);
  /// Unlinks the member, without releasing it; false if it is not in this map.
  bool deleteMember(HashMember& member, HashMapVTable const& ops);
  /// Unlinks and releases every member.
  void emptyAllBuckets(HashMapVTable const& ops) noexcept;
  /// The first member of the first bucket that has any, from `bucket` on; `found` gets that bucket.
  HashMember* findNextBucket(std::size_t bucket, std::uint32_t* found = nullptr) const {
    if (bits_ != 0)
      return scan(bucket, found);
    if (found)
      *found = 0;
    return bucket == 0 ? onlyBucket_ : nullptr;
  }
  /// The member that follows `member` in the order, whether or not `member` is still in the map.
  HashMember* findNextG(HashMember const& member, HashMapVTable const& ops) const;

private:
  std::size_t bucketCount() const { return std::size_t{1} << bits_; }
  HashMember*& headOf(std::size_t bucket) const {
    return buckets_[bitReverse(static_cast<std::uint32_t>(std::uint64_t{bucket} << (32 - bits_)))];
  }
  HashMember* scan(std::size_t bucket, std::uint32_t* found) const;
  void link(std::uint32_t hash, HashMember* previous, HashMember* next, HashMapVTable const& ops);
  void grow(HashMapVTable const& ops);
  void freeBuckets() noexcept;

  HashMember** buckets_ = &onlyBucket_;
  HashMember* onlyBucket_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t changeCount_ = 0;
  std::uint32_t mask_ = 0; // bits_ ones
  std::uint8_t bits_ = 0;
};

} // namespace Vyx
