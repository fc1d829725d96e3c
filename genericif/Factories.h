// What the type objects call. Each file instantiates it for the wrapper classes that it defines.
#pragma once

#include "genericif/Request.h"
#include "registry/Wrappers.h"

namespace Aaa {

/// An enumeration cannot nest its wrapper class, and names it here.
template <class X> struct WrapperClass : std::type_identity<typename X::GenericIf_> {};

template <class X> Answer Wrappers<X>::of(Subject const& subject, bool isConst) {
  return new typename WrapperClass<X>::type(subject, isConst);
}

template <class X> Answer Wrappers<X>::fromList(KeyOperand const& arguments) {
  return X::GenericIf_::genericIfListConstructor(arguments);
}

} // namespace Aaa
