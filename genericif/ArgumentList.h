#pragma once

#include "genericif/Request.h"
#include "registry/Traits.h"

#include <Vyx/reflect/List.h>

namespace Aaa {

/// Takes constructor arguments from a generic list.
class ArgumentList {
public:
  /// Anything but a `List_` raises the type exception. The wrapper must outlive this object.
  explicit ArgumentList(Vyx::GenericIf const* wrapper);

  bool empty() const { return rest_.empty(); }

  /// A tuple of the arguments of X. A missing one raises the type exception with its name, and one
  /// too many the unknown-argument exception with `taker`.
  template <class X> auto take(std::string_view taker) {
    auto const takeAll = [this]<class... P>(std::tuple<P...>) {
      // The braces fix the order.
      return std::tuple<typename P::Value...>{required<typename P::Value>(next(), P::name)...};
    };
    auto arguments = takeAll(Parameters<X>());
    if (!empty())
      Vyx::GenericIf::throwUnknownArgException(taker);
    return arguments;
  }

private:
  /// Null at the end.
  Vyx::GenericIf const* next();

  std::span<Answer const> rest_;
};

} // namespace Aaa
