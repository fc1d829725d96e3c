/*
 * Keeps the sorted chains and the bucket table behind every HashMap, calling into the typed map
 * only through its table of functions. Insertion, growth and resumed walks all rely on one order,
 * bit-reversed hash and then key, which `precedes` defines. A small map uses the bucket inside the
 * object; `grow` moves to an allocated table, and the map returns to the inner bucket when its
 * last member leaves.
 */
#include <Vyx/collections/HashMapGeneric.h>

#include <algorithm>
#include <utility>

namespace Vyx {
namespace {

/// Does `a` come before `b`, whose hash is given?
bool precedes(HashMember const& a, HashMember const& b, std::uint32_t hashOfB,
              HashMapVTable const& ops) {
  std::uint32_t const hashOfA = ops.hash(a);
  return hashOfA != hashOfB ? reversedLess(hashOfA, hashOfB) : ops.keyLessThan(a, b);
}

/// How many buckets ahead a walk asks for its members.
constexpr std::size_t lookAhead = 16;

/// Asks for the cache lines around a member's link, which hold its count and its key.
[[gnu::always_inline]] inline void prefetch(HashMember const* member) {
  // Covers one line before the member and two after the one it starts in; a null member asks for
  // nothing.
  constexpr std::ptrdiff_t cacheLine = 64;
  for (std::ptrdiff_t line = -1; member && line <= 2; ++line)
    __builtin_prefetch(reinterpret_cast<char const*>(member) + line * cacheLine);
}

} // namespace

bool HashMapGeneric::newMemberG(HashMember& member, HashMapVTable const& ops) {
  std::uint32_t const hash = ops.hash(member);
  HashMember* previous = nullptr;
  HashMember* next = chainOf(hash);
  while (next && precedes(*next, member, hash, ops))
    previous = std::exchange(next, next->vyxNext());
  // The walk stopped at the first member that does not precede the new one. With equal hashes and
  // neither key less than the other, the keys are equal.
  if (next && ops.hash(*next) == hash && !ops.keyLessThan(member, *next))
    return false;
  // The limit is 4 members for the inner bucket, then one per bucket: the fifth insertion makes 8
  // buckets, the ninth 16. Growing invalidates `previous` and `next`, so the search starts over,
  // and the second pass finds room.
  if (size_ >= std::max<std::size_t>(bucketCount(), initialSize)) {
    grow(ops); // only now, since a refusal must not step the members' versions
    return newMemberG(member, ops);
  }
  ops.setNext(member, next);
  link(hash, previous, &member, ops);
  ++size_;
  ++changeCount_;
  return true;
}

// Compares addresses, not keys, so another member with an equal key is not removed by mistake.
bool HashMapGeneric::deleteMember(HashMember& member, HashMapVTable const& ops) {
  std::uint32_t const hash = ops.hash(member);
  HashMember* previous = nullptr;
  for (HashMember* each = chainOf(hash); each != &member; each = each->vyxNext()) {
    if (!each)
      return false;
    previous = each;
  }
  link(hash, previous, member.vyxNext(), ops);
  ops.setNext(member, nullptr);
  ++changeCount_;
  if (--size_ == 0)
    freeBuckets();
  return true;
}

void HashMapGeneric::emptyAllBuckets(HashMapVTable const& ops) noexcept {
  for (std::size_t bucket = 0; size_ != 0; ++bucket) {
    while (HashMember* const member = headOf(bucket)) {
      headOf(bucket) = member->vyxNext();
      // Unlinked without `ops.setNext`, so clearing does not count as a change of the member. The
      // release comes last because it may destroy the member.
      member->vyxNextIs(nullptr);
      --size_;
      ++changeCount_;
      ops.release(*member);
    }
  }
  freeBuckets();
}

HashMember* HashMapGeneric::scan(std::size_t bucket, std::uint32_t* found) const {
  for (; bucket < bucketCount(); ++bucket) {
    // Hash order leaps through memory. Asking for many members at once lets their misses overlap.
    if (bucket % lookAhead == 0 && bucket + lookAhead < bucketCount())
      for (std::size_t ahead = lookAhead; ahead < 2 * lookAhead; ++ahead)
        prefetch(headOf(bucket + ahead));
    if (HashMember* const head = headOf(bucket)) {
      if (found)
        *found = static_cast<std::uint32_t>(bucket);
      return head;
    }
  }
  return nullptr;
}

HashMember* HashMapGeneric::findNextG(HashMember const& member, HashMapVTable const& ops) const {
  std::uint32_t const hash = ops.hash(member);
  // Looks for the first member that sorts after the key, so `member` itself need not be in the
  // chain. All later buckets hold larger reversed hashes, hence the fallback to the next one.
  for (HashMember* each = chainOf(hash); each; each = each->vyxNext())
    if (precedes(member, *each, ops.hash(*each), ops))
      return each;
  return findNextBucket(bucketOf(hash) + 1);
}

void HashMapGeneric::link(std::uint32_t hash, HashMember* previous, HashMember* next,
                          HashMapVTable const& ops) {
  if (previous)
    ops.setNext(*previous, next);
  else
    buckets_[hash & mask_] = next;
}

// The chains are sorted, so growing only cuts them where the bucket changes.
void HashMapGeneric::grow(HashMapVTable const& ops) {
  constexpr std::uint8_t firstBits = 3;
  std::size_t const oldCount = bucketCount();
  auto const bits = static_cast<std::uint8_t>(bits_ == 0 ? firstBits : bits_ + 1);
  // The new table is allocated before `buckets_` changes, so a failed allocation leaves the map as
  // it was.
  HashMember** const old = std::exchange(
      buckets_, new HashMember* [std::size_t{1} << bits] {});
  bits_ = bits;
  mask_ = static_cast<std::uint32_t>(bucketCount() - 1);
  for (std::size_t slot = 0; slot < oldCount; ++slot) {
    if (slot + lookAhead < oldCount)
      __builtin_prefetch(old[slot + lookAhead]);
    HashMember* previous = nullptr;
    for (HashMember* each = old[slot]; each; previous = std::exchange(each, each->vyxNext())) {
      // Going from 8 to 16 buckets, slot 1 may hold hashes 1, 17, 9 in that order. 1 and 17 stay
      // in slot 1; 9 finds slot 9 empty, becomes its head, and the link from 17 is cut.
      HashMember*& head = buckets_[ops.hash(*each) & mask_];
      if (head)
        continue;
      head = each;
      if (previous)
        ops.setNext(*previous, nullptr);
    }
  }
  if (old != &onlyBucket_)
    delete[] old;
}

void HashMapGeneric::freeBuckets() noexcept {
  if (buckets_ != &onlyBucket_)
    delete[] buckets_;
  buckets_ = &onlyBucket_;
  // `grow` leaves the old head in here when it moves to an allocated table, so it has to be
  // cleared before the bucket is used again.
  onlyBucket_ = nullptr;
  mask_ = bits_ = 0;
}

} // namespace Vyx
