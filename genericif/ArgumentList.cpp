/*
 * Checks that a generic value is a list, then hands out its elements from the front, with null
 * once none are left.
 */
#include "genericif/ArgumentList.h"

namespace Aaa {

using Vyx::GenericIf;

ArgumentList::ArgumentList(GenericIf const* wrapper) {
  if (!dynamic_cast<GenericIf::List_ const*>(wrapper))
    GenericIf::throwTypeException("Vyx::GenericIf::List_");
  rest_ = *static_cast<GenericIf::List const*>(wrapper->voidPtrIs(GenericIf::List::_fwkType()));
}

GenericIf const* ArgumentList::next() {
  return empty() ? nullptr : std::exchange(rest_, rest_.subspan(1)).front().get();
}

} // namespace Aaa
