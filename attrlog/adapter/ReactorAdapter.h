#pragma once

#include "attrlog/adapter/fwd.h"
#include "model/schema/Relay.h"

namespace Aaa::AttrLog {

/// The notifiee through which a state adapter hears its entity.
template <class X> class ReactorAdapter : public Relay<X, AnyAdapter> {
protected:
  ReactorAdapter(X& entity, AnyAdapter& adapter) : Relay<X, AnyAdapter>(&entity, &adapter) {}

  template <class A> void forward(A, auto const&... key) {
    if (AnyAdapter* const adapter = this->owner())
      A::call(static_cast<typename X::VyxNboAttrLogSa&>(*adapter), key...);
  }
};

} // namespace Aaa::AttrLog
