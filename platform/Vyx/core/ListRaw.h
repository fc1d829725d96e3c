#pragma once

#include <cstdint>

namespace Vyx {

/// A singly linked list through the members' own `next_` field. It holds no references.
template <class Member> class ListRaw {
public:
  ListRaw() = default;
  ListRaw(ListRaw const&) = delete;
  ListRaw& operator=(ListRaw const&) = delete;

  Member* first() const { return first_; }
  static Member* next(Member const& member) { return member.next_; }
  bool empty() const { return first_ == nullptr; }
  std::uint32_t count() const { return count_; }
  /// Rises by one with every member that comes or goes.
  std::uint32_t changeCount() const { return changeCount_; }

  void pushFront(Member& member) { insertAfter(nullptr, member); }
  void pushBack(Member& member) { insertAfter(last_, member); }

  /// Does nothing for a member that is not in the list.
  void remove(Member const& member) {
    Member* previous = nullptr;
    for (Member* each = first_; each != &member; each = each->next_) {
      if (!each)
        return;
      previous = each;
    }
    linkAfter(previous) = member.next_;
    if (last_ == &member)
      last_ = previous;
    --count_;
    ++changeCount_;
  }

private:
  Member*& linkAfter(Member* previous) { return previous ? previous->next_ : first_; }

  void insertAfter(Member* previous, Member& member) {
    member.next_ = linkAfter(previous);
    linkAfter(previous) = &member;
    if (last_ == previous)
      last_ = &member;
    ++count_;
    ++changeCount_;
  }

  Member* first_ = nullptr;
  Member* last_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t changeCount_ = 0;
};

} // namespace Vyx
