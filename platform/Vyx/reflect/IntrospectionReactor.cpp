/*
 * Passes the description events of a loading library on to the one process-wide receiver, and
 * drops them while none is set or the receiver is inactive. Attributes that are defined in one
 * call are also built here, through private access to the type and the attribute. The steps that
 * type objects and attributes take by themselves reach the same receiver through
 * `reportDescriptionStep`.
 */
#include <Vyx/reflect/IntrospectionReactor.h>

#include <Vyx/reflect/detail/DescriptionStep.h>

namespace Vyx {

Ptr<IntrospectionReactor> IntrospectionReactor::global() {
  // The pointer is never freed, so the reactor still answers while static objects are being
  // destroyed.
  static auto const* const only = new Ptr<IntrospectionReactor>(new IntrospectionReactor);
  return *only;
}

// Each holds the receiver, which may replace itself.

void IntrospectionReactor::handleNameSpace(char const* name) const {
  if (active())
    receiver()->onNameSpace(name);
}

void IntrospectionReactor::handleType(Ptr<VyxType const> const& type,
                                      Ptr<VyxType const> const& supertype) const {
  // `type` must not be empty, as it is dereferenced; an empty `supertype` reaches the receiver as
  // null.
  if (active())
    receiver()->onType(*type, supertype.get());
}

void IntrospectionReactor::handleScopeExit() const {
  if (active())
    receiver()->onScopeExit();
}

void IntrospectionReactor::handleAttr(Ptr<VyxAttr> const& attr) const {
  if (active())
    receiver()->onAttr(*attr);
}

void IntrospectionReactor::handleAttrContextExit() const {
  if (active())
    receiver()->onAttrContextExit();
}

Ptr<VyxAttr> IntrospectionReactor::defNoninstantiatingAttr(
    Ptr<VyxType> const& type, Name name, Ptr<VyxType> const& valueType, Ptr<VyxType> const& keyType,
    VyxAttr::AttrFlags const& flags, VyxAttr::VyxAttrIntrospectionFlags introspectionFlags,
    AttributeId id) const {
  // One call, and so one report: the steps that it takes are its own.
  Ptr<VyxAttr> attr =
      type->type_Attr()->enter(std::move(name), valueType, nullptr, nullptr, flags, id);
  attr->keyType_ = keyType.get();
  attr->introspectionFlags_ = introspectionFlags;
  // Reached only if `enter` did not throw, so a taken name leaves the ordered list as it was.
  type->attributes_.push_back(attr);
  if (active())
    receiver()->onNoninstantiatingAttr(*attr);
  return attr;
}

void reportDescriptionStep(Entity const& subject, std::string_view step,
                           std::string_view argument) {
  IntrospectionReactor const& reactor = *IntrospectionReactor::global();
  if (reactor.active())
    reactor.receiver()->onStep(subject, step, argument);
}

void forcePointerAccessH(void const*) {}

} // namespace Vyx
