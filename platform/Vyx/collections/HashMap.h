#pragma once

#include <Vyx/collections/Cursor.h>
#include <Vyx/collections/HashMapGeneric.h>

namespace Vyx {

/// A map that holds one reference to each of its entries.
///
/// An Entry is a counted HashMember that answers `fwkKey()`. A Key is a 32-bit number, or answers
/// `hash()`. If the Entry is an entity, its version also counts each time its chain link is set.
template <class EntryType, class KeyType, class ValueType> class HashMap : public HashMapGeneric {
public:
  using Entry = EntryType;
  using Key = KeyType;
  using Value = ValueType;
  using Iterator = Cursor<HashMap, Entry>;

  HashMap() = default;
  ~HashMap() { clear(); }

  Entry* find(Key const& key) const {
    for (HashMember* each = chainOf(hashOf(key)); each; each = each->vyxNext())
      if (keyOf(*each) == key)
        return entry(each);
    return nullptr;
  }

  Iterator begin() const {
    Entry* const first = entry(findNextBucket(0));
    return {*this, first, first ? bucketFor(first->fwkKey()) : unknownBucket};
  }
  Iterator end() const { return {}; }
  /// Stands on the entry under `key`, or at the end.
  Iterator iteratorAt(Key const& key) const { return {*this, find(key), bucketFor(key)}; }
  /// Stands on the entry under `key`, or, if there is none, on the one that would follow it.
  Iterator startAtHash(Key const& key) const {
    std::uint32_t const hash = hashOf(key);
    for (HashMember* each = chainOf(hash); each; each = each->vyxNext()) {
      std::uint32_t const own = hashOf(keyOf(*each));
      if (reversedLess(hash, own) || (own == hash && !less(keyOf(*each), key)))
        return {*this, entry(each)};
    }
    return {*this, entry(findNextBucket(bucketOf(hash) + 1))};
  }

  /// The successor of an entry that is in the map. `bucket` is the entry's, and moves along.
  Entry* next(Entry const& current, std::uint32_t& bucket) const {
    if (HashMember* const chained = current.vyxNext())
      return entry(chained);
    if (bucket == unknownBucket)
      bucket = bucketFor(current.fwkKey());
    return entry(findNextBucket(bucket + 1, &bucket));
  }
  /// The successor of an entry that may have left the map.
  Entry* findNext(Entry const& current) const { return entry(findNextG(current, ops)); }

  /// Raises the name-in-use exception if the key is taken.
  void insert(Entry& member) {
    if (!newMemberG(member, ops))
      throwNameInUseException("the key is already in the collection");
    member.referencesInc();
  }
  /// Answers the entry, or an empty pointer if it is null or not in the map.
  Ptr<Entry> remove(Entry* member) {
    if (!member || !deleteMember(*member, ops))
      return nullptr;
    Ptr<Entry> removed = member;
    member->referencesUndo();
    return removed;
  }
  /// Removes and answers the first entry from `bucket` on; `bucket` moves to the entry's. Taking
  /// entries one after another so empties the map in the order of iteration, in linear time.
  Ptr<Entry> removeFirst(std::uint32_t& bucket) {
    return remove(entry(findNextBucket(bucket, &bucket)));
  }
  void clear() noexcept { emptyAllBuckets(ops); }

private:
  static Entry* entry(HashMember* member) { return static_cast<Entry*>(member); }
  static decltype(auto) keyOf(HashMember const& member) {
    return static_cast<Entry const&>(member).fwkKey();
  }

  static std::uint32_t hashOf(Key const& key) {
    if constexpr (std::is_integral_v<Key>)
      return static_cast<std::uint32_t>(key);
    else
      return key.hash();
  }
  std::uint32_t bucketFor(Key const& key) const {
    return static_cast<std::uint32_t>(bucketOf(hashOf(key)));
  }
  // A wrapper's own order may call unequal keys equivalent; that of the value inside never does.
  static bool less(Key const& a, Key const& b) {
    if constexpr (requires { a.value(); })
      return a.value() < b.value();
    else
      return a < b;
  }
  static void setNext(HashMember& member, HashMember* next) {
    member.vyxNextIs(next);
    if constexpr (requires { entry(next)->vyxCountChange(); })
      entry(&member)->vyxCountChange();
  }

  static constexpr HashMapVTable ops = {
      [](HashMember const& member) { return hashOf(keyOf(member)); },
      [](HashMember const& a, HashMember const& b) { return less(keyOf(a), keyOf(b)); },
      &setNext,
      [](HashMember& member) { entry(&member)->referencesDec(); },
  };
};

/// The entry of a map of plain values.
template <class Key, class Value> class MapEntry final : public PtrInterface, public HashMember {
public:
  MapEntry(Key key, Value value) : key_(std::move(key)), value_(std::move(value)) {}

  Key const& key() const { return key_; }
  Value const& value() const { return value_; }

  Key const& fwkKey() const { return key_; }
  /// For the owner of the map: nobody hears of it.
  void vyxValueIs(Value value) { value_ = std::move(value); }

private:
  Key key_;
  Value value_;
};

} // namespace Vyx
