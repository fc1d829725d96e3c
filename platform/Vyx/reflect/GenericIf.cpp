/*
 * Supplies what a wrapper answers for an attribute that it does not serve, namely a name for the
 * error text and then the unknown-attribute exception, and derived wrappers such as
 * GenericIfEntity fall back on it.
 */
#include <Vyx/reflect/GenericIf.h>

#include <Vyx/core/TextForm.h>
#include <Vyx/core/detail/FrameworkKeys.h>
#include <Vyx/reflect/AttributeIterator.h>
#include <Vyx/reflect/VyxType.h>

namespace Vyx {

String8 GenericIf::attributeString(AttributeId id) const {
  Ptr<VyxAttr> const attr = type()->attrWithId(id);
  // An id that the type does not describe still gets a text for errors: 7 gives `attribute(7)`.
  return attr ? attr->name() : format("attribute(%d)", id);
}

void GenericIf::vyxDoZombieReactors(bool zombie) { vyxMarkedForDeletionIs(frameworkKey(), zombie); }

AttributeId GenericIf::attributeId(String8 name) const { throwUnknownAttrException(name.view()); }

Ptr<GenericIf> GenericIf::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const&,
                                      Ptr<GenericIf> const&) {
  // Comes first, so a const wrapper refuses opSet (128) with the const exception even for an
  // unknown id, while opGet (0) goes on to the unknown-attribute exception.
  requireAllowed(op);
  throwUnknownAttrException(attributeString(op.attributeId).view());
}

GenericIf::AttributeIteratorConst GenericIf::attributeIteratorConst(AttributeId id) const {
  throwUnknownAttrException(attributeString(id).view());
}

GenericIf::AttributeIteratorConst
GenericIf::attributeIteratorKeyConst(AttributeId id, Ptr<GenericIf const> const&) const {
  throwUnknownAttrException(attributeString(id).view());
}

void GenericIf::throwWrongType() const { throwTypeException(type()->name().view()); }

void GenericIf::throwConstException(std::string_view text) {
  throw ConstException(std::string(text));
}
void GenericIf::throwBadIndexAttrException(std::string_view attribute) {
  throw BadIndexAttrException(std::string(attribute));
}
void GenericIf::throwTypeException(std::string_view name) {
  throw TypeException(std::string(name));
}
void GenericIf::throwOpNotSupportedException(std::string_view attribute, AttributeOp::OpId opId) {
  throw OpNotSupportedException(std::string(attribute), opId);
}
void GenericIf::throwUnknownArgException(std::string_view name) {
  throw UnknownArgException(std::string(name));
}
// The name is copied because callers such as `attributeOp` pass a view of a temporary String8,
// which is gone once the exception leaves them.
void GenericIf::throwUnknownAttrException(std::string_view name) {
  throw UnknownAttrException(std::string(name));
}

} // namespace Vyx
