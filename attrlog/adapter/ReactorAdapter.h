#pragma once

#include "attrlog/adapter/fwd.h"
#include "model/schema/Relay.h"

namespace Aaa::AttrLog {

/// The notifiee through which a state adapter hears its entity.
template <class X> class ReactorAdapter : public Relay<X, AnyAdapter> {
public:
  /// Bound elsewhere by the host, it takes its state adapter along, which closes the link as
  /// binding the state adapter does: the pair always hears one entity, whose end it hears too.
  void notifierIs(Ptr<Vyx::PtrInterface const> const& notifier) override {
    // The stream may have held the state adapter alone, and the state adapter this.
    Vyx::PtrInterface::Hold const keep(*this);
    if (AnyAdapter* const adapter = this->owner())
      adapter->notifierIs(notifier);
    else
      this->entityIs(dynamic_cast<X const*>(notifier.get()));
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
  /// Switching notification off leaves the list as above, and then reads this: after the stream
  /// has closed and let the pair go, but for the hold.
  [[gnu::noinline]] void hasNotificationActiveIs(bool active) override {
    Vyx::PtrInterface::Hold const keep(*this);
    Relay<X, AnyAdapter>::hasNotificationActiveIs(active);
  }
  /// Switches notification off after the state adapter has heard of it.
  void onZeroReferences() override {
    Vyx::PtrInterface::Hold const keep(*this);
    Relay<X, AnyAdapter>::onZeroReferences();
  }

protected:
  ReactorAdapter(X& entity, AnyAdapter& adapter) : Relay<X, AnyAdapter>(&entity, &adapter) {}

  template <class A> void forward(A, auto const&... key) {
    if (AnyAdapter* const adapter = this->owner())
      A::call(static_cast<typename X::VyxNboAttrLogSa&>(*adapter), key...);
  }
};

} // namespace Aaa::AttrLog
