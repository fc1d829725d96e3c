#include <Vyx/reflect/VyxAttr.h>

#include <Vyx/reflect/VyxType.h>

namespace Vyx {

Ptr<VyxAttr> VyxAttr::inheritedBy(Ptr<VyxType> const& derived) {
  Ptr<VyxAttr> copy =
      derived->type_Attr()->attrIs(name(), valueType_, keyAttr_.get(), this, flags_, id_);
  copy->keyTypeIs(keyType_);
  copy->introspectionFlagsIs(introspectionFlags_);
  return copy;
}

Ptr<VyxAttr> VyxAttr::attr(Name const& name) const {
  auto const found = attrs_.find(name);
  return found == attrs_.end() ? nullptr : found->second;
}

Ptr<VyxAttr> VyxAttr::attrDel(Name const& name) {
  auto const removed = attrs_.extract(name);
  return removed ? removed.mapped() : nullptr;
}

Ptr<VyxAttr> VyxAttr::attrIs(Name name, Ptr<VyxType> const& valueType, VyxAttr* keyAttr,
                             VyxAttr* origin, AttrFlags const& flags, AttributeId id) {
  auto made = makePtr<VyxAttr>(name, id);
  made->valueType_ = valueType.get();
  made->keyAttr_ = keyAttr;
  made->origin_ = origin;
  made->flags_ = flags;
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
