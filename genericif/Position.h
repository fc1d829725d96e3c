#pragma once

#include "genericif/Operate.h"

#include <Vyx/reflect/AttributeIterator.h>

namespace Aaa {

/// The state behind a generic cursor in the collection A. It counts no read of the entity.
template <Keyed A> class Position final : public Vyx::GenericIf::IteratorState {
public:
  /// At the first member.
  explicit Position(OwnerOf<A> const& owner) : owner_(&owner), it_(A::field(owner).begin()) {}
  /// At the member under the key, or at the end.
  Position(OwnerOf<A> const& owner, KeyOperand const& key)
      : owner_(&owner), it_(A::field(owner).iteratorAt(requiredKey(A{}, key.get()))) {}

  std::unique_ptr<IteratorState> clone() const override {
    return std::make_unique<Position>(*this);
  }
  bool atEnd() const override { return !it_; }
  void advance() override { ++it_; }
  Answer key() const override { return Vyx::wrap(it_->fwkKey(), true); }
  Answer member(bool isConst) const override {
    return Vyx::wrap(heldBy(A{}, (*it_).get()), isConst);
  }

private:
  Vyx::Ptr<Vyx::Entity const> owner_; // the wrapper may be bound to another entity meanwhile
  typename A::Collection::Iterator it_;
};

} // namespace Aaa
