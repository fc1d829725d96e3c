#pragma once

#include "attrlog/adapter/fwd.h"
#include "model/schema/Relay.h"

namespace Aaa::AttrLog {

/// The notifiee through which a state adapter hears its entity.
template <class X> class ReactorAdapter : public Relay<X, AnyAdapter> {
public:
  /// Bound elsewhere by the host, it would leave its state adapter deaf to the entity: that closes
  /// the link, as binding the state adapter elsewhere does.
  void notifierIs(Ptr<Vyx::PtrInterface const> const& notifier) override {
    // The stream may have held the state adapter alone, and the state adapter this.
    Vyx::PtrInterface::Hold const keep(*this);
    X const* const next = dynamic_cast<X const*>(notifier.get());
    if (AnyAdapter* const adapter = this->owner(); adapter && next != this->entity())
      adapter->closeStream();
    this->entityIs(next);
  }

  /// Leaving the entity's list silences the state adapter just as well, and that closes the link
  /// too. Switching notification off or marking the pair as zombies leaves the list this way. Out
  /// of line, since each state adapter's destructor would otherwise take a copy.
  [[gnu::noinline]] void isRegisteredNotifieeIs(bool registered) const override {
    Vyx::PtrInterface::Hold const keep(*this);
    AnyAdapter* const adapter = this->owner();
    if (adapter && !registered && this->isRegisteredNotifiee())
      adapter->closeStream();
    Relay<X, AnyAdapter>::isRegisteredNotifieeIs(registered);
  }

protected:
  ReactorAdapter(X& entity, AnyAdapter& adapter) : Relay<X, AnyAdapter>(&entity, &adapter) {}

  template <class A> void forward(A, auto const&... key) {
    if (AnyAdapter* const adapter = this->owner())
      A::call(static_cast<typename X::VyxNboAttrLogSa&>(*adapter), key...);
  }
};

} // namespace Aaa::AttrLog
