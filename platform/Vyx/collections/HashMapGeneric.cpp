#include <Vyx/collections/HashMapGeneric.h>

#include <algorithm>
#include <utility>

namespace Vyx {
namespace {

/// Does `a` come before `b`, whose hash is given?
bool precedes(HashMember const& a, HashMember const& b, std::uint32_t hashOfB,
              HashMapVTable const& ops) {
  std::uint32_t const hashOfA = ops.hash(a);
  return hashOfA != hashOfB ? hashOfA < hashOfB : ops.keyLessThan(a, b);
}

} // namespace

bool HashMapGeneric::newMemberG(HashMember& member, HashMapVTable const& ops) {
  std::uint32_t const hash = ops.hash(member);
  HashMember* previous = nullptr;
  HashMember* next = chainOf(hash);
  while (next && precedes(*next, member, hash, ops))
    previous = std::exchange(next, next->vyxNext());
  if (next && ops.hash(*next) == hash && !ops.keyLessThan(member, *next))
    return false;
  if (size_ >= std::max<std::size_t>(bucketCount(), initialSize)) {
    grow(ops); // only now, since a refusal must not step the members' versions
    return newMemberG(member, ops);
  }
  ops.setNext(member, next);
  link(bucketOf(hash), previous, &member, ops);
  ++size_;
  ++changeCount_;
  return true;
}

bool HashMapGeneric::deleteMember(HashMember& member, HashMapVTable const& ops) {
  std::size_t const bucket = bucketOf(ops.hash(member));
  HashMember* previous = nullptr;
  for (HashMember* each = buckets_[bucket]; each != &member; each = each->vyxNext()) {
    if (!each)
      return false;
    previous = each;
  }
  link(bucket, previous, member.vyxNext(), ops);
  ops.setNext(member, nullptr);
  ++changeCount_;
  if (--size_ == 0)
    freeBuckets();
  return true;
}

void HashMapGeneric::emptyAllBuckets(HashMapVTable const& ops) noexcept {
  for (std::size_t bucket = 0; size_ != 0; ++bucket) {
    while (HashMember* const member = buckets_[bucket]) {
      buckets_[bucket] = member->vyxNext();
      member->vyxNextIs(nullptr);
      --size_;
      ++changeCount_;
      ops.release(*member);
    }
  }
  freeBuckets();
}

HashMember* HashMapGeneric::findNextBucket(std::size_t bucket, std::uint32_t* found) const {
  while (bucket < bucketCount() && !buckets_[bucket])
    ++bucket;
  if (found)
    *found = static_cast<std::uint32_t>(bucket);
  return bucket < bucketCount() ? buckets_[bucket] : nullptr;
}

HashMember* HashMapGeneric::findNextG(HashMember const& member, HashMapVTable const& ops) const {
  std::uint32_t const hash = ops.hash(member);
  for (HashMember* each = chainOf(hash); each; each = each->vyxNext())
    if (precedes(member, *each, ops.hash(*each), ops))
      return each;
  return findNextBucket(bucketOf(hash) + 1);
}

void HashMapGeneric::link(std::size_t bucket, HashMember* previous, HashMember* next,
                          HashMapVTable const& ops) {
  if (previous)
    ops.setNext(*previous, next);
  else
    buckets_[bucket] = next;
}

// The chains are sorted, so growing only cuts them where the bucket changes.
void HashMapGeneric::grow(HashMapVTable const& ops) {
  constexpr std::uint8_t firstBits = 3;
  std::size_t const oldCount = bucketCount();
  auto const bits = static_cast<std::uint8_t>(bits_ == 0 ? firstBits : bits_ + 1);
  HashMember** const old = std::exchange(
      buckets_, new HashMember* [std::size_t{1} << bits] {});
  bits_ = bits;
  for (std::size_t bucket = 0; bucket < oldCount; ++bucket) {
    HashMember* previous = nullptr;
    for (HashMember* each = old[bucket]; each; previous = std::exchange(each, each->vyxNext())) {
      HashMember*& head = buckets_[bucketOf(ops.hash(*each))];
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
  onlyBucket_ = nullptr;
  bits_ = 0;
}

} // namespace Vyx
