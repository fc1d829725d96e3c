#pragma once

#include "model/schema/Relay.h"
#include "model/schema/Schema.h"

#include <tuple>

namespace Aaa {

template <class X> class EntityWrapper;

/// The changes of one collection that have been deferred; nothing for any other attribute.
template <class A> struct PendingChanges {};
template <Keyed A> struct PendingChanges<A> {
  typename A::Key lastKey{};
  std::uint8_t count = 0;
};

/// The notifiee through which a wrapper hears its entity.
template <class X> class Adapter : public Relay<X, EntityWrapper<X>> {
  using Wrapper = EntityWrapper<X>;

public:
  Adapter(Vyx::Ptr<X> const& entity, Vyx::Ptr<Wrapper> const& wrapper)
      : Relay<X, Wrapper>(entity.get(), wrapper.get()) {}
  static Vyx::Ptr<Adapter> GenericIf_Adapter_Is(Vyx::Ptr<X> const& entity,
                                                Vyx::Ptr<Wrapper> const& wrapper) {
    return new typename X::GenericIf_::GenericIf_Adapter_(entity, wrapper);
  }

  template <Keyed A> PendingChanges<A>& pending(A) { return std::get<PendingChanges<A>>(pending_); }

protected:
  /// Holds the wrapper for the call, since a reactor may drop it.
  template <Notifying A> void forward(A, auto const&... key) {
    if (this->owner() && this->owner()->wantsChanges())
      A::call(static_cast<typename X::GenericIf_&>(*this->vyxReactorAdapter()), key...);
  }

private:
  template <class... A> static std::tuple<PendingChanges<A>...> slotsFor(AttributeList<A...>);

  decltype(slotsFor(AttributesOf<X>{})) pending_;
};

} // namespace Aaa
