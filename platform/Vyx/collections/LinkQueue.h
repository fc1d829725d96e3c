#pragma once

#include <Vyx/collections/Cursor.h>

#include <limits>

namespace Vyx {

template <class Entry, class Index, class Value> class LinkQueue;

/// The entry of a LinkQueue.
template <class Index, class Value> class QueueEntry final : public PtrInterface {
public:
  QueueEntry(Index index, Value value) : index_(index), value_(std::move(value)) {}

  Index key() const { return index_; }
  Value const& value() const { return value_; }

  Index fwkKey() const { return index_; }
  Index vyx_index() const { return index_; }
  /// For the owner of the queue: nobody hears of it.
  void vyxValueIs(Value value) { value_ = std::move(value); }

private:
  friend class LinkQueue<QueueEntry, Index, Value>;

  Index index_;
  Value value_;
  Ptr<QueueEntry> next_;
};

/// A queue whose entries carry strictly increasing indices.
///
/// Work at either end takes constant time, and so does each step of a pass in index order.
template <class EntryType, class Index, class ValueType> class LinkQueue {
public:
  using Entry = EntryType;
  using Key = Index;
  using Value = ValueType;
  using Iterator = Cursor<LinkQueue, Entry>;

  LinkQueue() = default;
  LinkQueue(LinkQueue const&) = delete;
  LinkQueue& operator=(LinkQueue const&) = delete;
  ~LinkQueue() {
    while (head_)
      head_ = std::move(head_->next_);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// Rises by one with every insertion, replacement and removal.
  std::uint32_t changeCount() const { return changeCount_; }

  Index firstIndex() const { return firstIndex_; }
  /// The index that the next append takes.
  Index appendIndex() const {
    return tail_ && Index(tail_->index_ + 1) > nextIndex_ ? tail_->index_ + 1 : nextIndex_;
  }
  /// Stores both as they are, whatever the entries' indices.
  void indicesAre(Index first, Index next) {
    firstIndex_ = first;
    nextIndex_ = next;
  }
  /// Settles the next index, and raises the range exception unless an append can take it.
  void requireRoom() {
    nextIndex_ = appendIndex();
    if (Index(nextIndex_ + 1) == firstIndex_ || (tail_ && tail_->index_ == lastIndex))
      throwRangeException("linkqueue index space full");
  }

  Entry* front() const { return head_.get(); }
  Entry* find(Index index) const {
    Entry* const found = tail_ && tail_->index_ == index ? tail_ : lowerBound(index);
    return found && found->index_ == index ? found : nullptr;
  }

  Iterator begin() const { return {*this, front()}; }
  Iterator end() const { return {}; }
  /// Stands on the entry with that index, or at the end.
  Iterator iteratorAt(Index index) const { return {*this, find(index)}; }
  /// Stands on the first entry whose index is not below `index`.
  Iterator startAt(Index index) const { return {*this, lowerBound(index)}; }
  /// The successor of an entry that is in the queue.
  Entry* next(Entry const& current) const { return current.next_.get(); }
  /// The successor of an entry that may have left the queue.
  Entry* findNext(Entry const& current) const {
    return current.index_ == lastIndex ? nullptr : lowerBound(current.index_ + 1);
  }

  /// Puts the entry in its place, instead of one with the same index if there is one.
  void insert(Entry& entry) {
    Index const index = entry.index_;
    nextIndex_ = appendIndex();
    Entry* const previous = before(index);
    if (index == nextIndex_ && previous == tail_)
      requireRoom();
    Ptr<Entry>& link = previous ? previous->next_ : head_;
    bool const replaces = link && link->index_ == index;
    entry.next_ = std::move(replaces ? link->next_ : link);
    link = &entry;
    if (!previous)
      firstIndex_ = index;
    if (!entry.next_)
      tail_ = &entry;
    if (!entry.next_ && nextIndex_ <= index)
      nextIndex_ = index + 1;
    size_ += replaces ? 0 : 1;
    ++changeCount_;
  }

  /// Takes out an entry that is in the queue, and answers it; null gives an empty pointer.
  /// Removing the tail of a longer queue frees its index for the next append.
  Ptr<Entry> remove(Entry* entry) {
    if (!entry)
      return nullptr;
    Entry* const previous = before(entry->index_);
    Ptr<Entry> removed = std::exchange(previous ? previous->next_ : head_, std::move(entry->next_));
    if (entry == tail_) {
      tail_ = previous;
      nextIndex_ = previous ? previous->index_ + 1 : nextIndex_;
    } else if (!previous) {
      nextIndex_ = appendIndex();
    }
    firstIndex_ = head_ ? head_->index_ : nextIndex_;
    --size_;
    ++changeCount_;
    return removed;
  }

private:
  static constexpr Index lastIndex = std::numeric_limits<Index>::max();

  /// The last entry whose index is below `index`, or null.
  Entry* before(Index index) const {
    if (tail_ && tail_->index_ < index)
      return hint_ = tail_;
    if (hint_ && hint_->index_ >= index)
      hint_ = nullptr;
    for (Entry* each = after(hint_); each && each->index_ < index; each = after(each))
      hint_ = each;
    return hint_;
  }
  Entry* after(Entry* entry) const { return entry ? entry->next_.get() : head_.get(); }
  Entry* lowerBound(Index index) const { return after(before(index)); }

  Index firstIndex_ = 0;
  Index nextIndex_ = 0;
  std::uint32_t changeCount_ = 0;
  std::uint32_t size_ = 0;
  Ptr<Entry> head_;
  Entry* tail_ = nullptr;
  /// The latest answer of `before`. Every change asks first, so it never names a removed entry.
  mutable Entry* hint_ = nullptr;
};

} // namespace Vyx
