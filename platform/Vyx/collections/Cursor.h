#pragma once

#include <Vyx/core/Ptr.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Vyx {

inline constexpr std::uint32_t unknownBucket = UINT32_MAX;

/// The iterator of a HashMap or a LinkQueue. It holds the entry that it stands on and survives any
/// change to the collection: it then goes on with whatever follows that entry's key. It does not
/// hold the collection.
template <class Collection, class Entry> class Cursor {
public:
  using iterator_category = std::forward_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using value_type = Ptr<Entry>;
  using pointer = Entry*;
  using reference = Ptr<Entry> const&;

  Cursor() = default;
  Cursor(Collection const& collection, Entry* entry, std::uint32_t bucket = unknownBucket)
      : collection_(&collection), entry_(entry), changeCount_(collection.changeCount()),
        bucket_(bucket) {}

  /// Does it stand on an entry?
  explicit operator bool() const { return entry_ != nullptr; }
  reference operator*() const { return entry_; }
  pointer operator->() const { return entry_.get(); }
  bool operator==(Cursor const& other) const { return entry_ == other.entry_; }

  /// Does nothing at the end.
  Cursor& operator++() {
    if (!entry_)
      return *this;
    std::uint32_t const seen = std::exchange(changeCount_, collection_->changeCount());
    if (seen != changeCount_) {
      entry_ = collection_->findNext(*entry_);
      bucket_ = unknownBucket;
    } else if constexpr (requires { collection_->next(*entry_, bucket_); }) {
      entry_ = collection_->next(*entry_, bucket_);
    } else {
      entry_ = collection_->next(*entry_);
    }
    return *this;
  }
  Cursor operator++(int) {
    Cursor before = *this;
    ++*this;
    return before;
  }

private:
  Collection const* collection_ = nullptr;
  Ptr<Entry> entry_;
  std::uint32_t changeCount_ = 0;
  /// Where the entry is in a hash map, which saves hashing its key at the end of each chain.
  std::uint32_t bucket_ = unknownBucket;
};

} // namespace Vyx
