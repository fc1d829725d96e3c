#pragma once

#include <Vyx/core/Ptr.h>

#include <utility>
#include <vector>

namespace Vyx {

/// The field behind an attribute that holds at most one child entity.
template <class Child> class SingleChild {
public:
  using Value = Child;

  SingleChild() = default;
  SingleChild(SingleChild const&) = delete;
  SingleChild& operator=(SingleChild const&) = delete;
  /// Takes the children that name the owner as their parent without being stored: when the owner
  /// ends, they lose it.
  std::vector<Ptr<Child>> straysDeq() { return std::exchange(strays_, {}); }

  Ptr<Child> const& get() const { return child_; }
  Ptr<Child> exchange(Ptr<Child> child) { return std::exchange(child_, std::move(child)); }

  /// Notes a child that names the owner as its parent without being stored, so that it loses its
  /// parent when the owner ends.
  void strayIs(Ptr<Child> stray) {
    std::erase_if(strays_, [](Ptr<Child> const& each) { return each->references() == 1; });
    strays_.push_back(std::move(stray));
  }

private:
  Ptr<Child> child_;
  std::vector<Ptr<Child>> strays_;
};

} // namespace Vyx
