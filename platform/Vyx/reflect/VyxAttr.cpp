/*
 * Keeps what is known of an attribute, and the table of attributes by name that each type owns.
 * The setters change the field first and then report the step, so a receiver that looks at the
 * subject sees the new value. `enter` does the work of adding to a table in silence; `attrIs` adds
 * the report, while `inheritedBy` stays quiet.
 */
#include <Vyx/reflect/VyxAttr.h>

#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/VyxType.h>
#include <Vyx/reflect/detail/DescriptionStep.h>

namespace Vyx {

void VyxAttr::keyTypeIs(VyxType* type) {
  keyType_ = type;
  reportDescriptionStep(*this, "keyTypeIs");
}

void VyxAttr::keyAttrNameIs(Name name) {
  keyAttrName_ = std::move(name);
  reportDescriptionStep(*this, "keyAttrNameIs", keyAttrName_.view());
}

void VyxAttr::constructorArgNameQEnq(Name name) {
  enqueueReported(*this, "constructorArgNameQEnq", argNames_, std::move(name));
}

void VyxAttr::constructorArgTypeQEnq(Name name) {
  enqueueReported(*this, "constructorArgTypeQEnq", argTypes_, std::move(name));
}

void VyxAttr::initialCountIs(unsigned count) {
  initialCount_ = count;
  reportDescriptionStep(*this, "initialCountIs", format("%u", count).view());
}

void VyxAttr::introspectionFlagsIs(VyxAttrIntrospectionFlags flags) {
  introspectionFlags_ = flags;
  reportDescriptionStep(*this, "introspectionFlagsIs", format("0x%x", flags.value()).view());
}

Ptr<VyxAttr> VyxAttr::inheritedBy(Ptr<VyxType> const& derived) {
  // This fills only the derived type's table by name, not its ordered `attributeQ`. The copy names
  // this attribute as its origin, one level up.
  Ptr<VyxAttr> copy =
      derived->type_Attr()->enter(name(), valueType_, keyAttr_.get(), this, flags_, id_);
  copy->keyType_ = keyType_;
  copy->introspectionFlags_ = introspectionFlags_;
  return copy;
}

Ptr<VyxAttr> VyxAttr::attr(Name const& name) const {
  auto const found = attrs_.find(name);
  return found == attrs_.end() ? nullptr : found->second;
}

Ptr<VyxAttr> VyxAttr::attrDel(Name const& name) {
  // `extract` hands over the map node, so the attribute outlives its removal and can be answered.
  // The step is reported for an unknown name too.
  auto const removed = attrs_.extract(name);
  reportDescriptionStep(*this, "attrDel", name.view());
  return removed ? removed.mapped() : nullptr;
}

Ptr<VyxAttr> VyxAttr::attrIs(Name name, Ptr<VyxType> const& valueType, VyxAttr* keyAttr,
                             VyxAttr* origin, AttrFlags const& flags, AttributeId id) {
  Ptr<VyxAttr> made = enter(std::move(name), valueType, keyAttr, origin, flags, id);
  reportDescriptionStep(*made, "attrIs", made->name().view());
  return made;
}

Ptr<VyxAttr> VyxAttr::enter(Name name, Ptr<VyxType> const& valueType, VyxAttr* keyAttr,
                            VyxAttr* origin, AttrFlags const& flags, AttributeId id) {
  auto made = makePtr<VyxAttr>(name, id);
  made->valueType_ = valueType.get();
  made->keyAttr_ = keyAttr;
  made->origin_ = origin;
  made->flags_ = flags;
  // A taken name leaves the old entry untouched, and the throw lets go of the new attribute.
  if (!attrs_.try_emplace(std::move(name), made).second)
    throwNameInUseException(made->name().view());
  return made;
}

Ptr<VyxAttr const> Entity::parentAttr() const {
  Ptr<Entity const> const owner = parent();
  AttributeId const id = parentAttrId();
  if (!owner || id == 0)
    return nullptr;
  if (Ptr<VyxAttr> described = owner->fwkType()->attrWithId(id))
    return described;
  return makePtr<VyxAttr>(owner->attributeString(id), id);
}

} // namespace Vyx
