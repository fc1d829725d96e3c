/*
 * Holds the dictionary of type objects and the parts that type objects share. A type is
 * constructed with its short name and becomes findable once `typeNodeIs` has entered it under its
 * full name. Setters change the description and then report the step to the introspection
 * receiver. The factories here all refuse, so a concrete type overrides those that it supports.
 */
#include <Vyx/reflect/VyxType.h>

#include <Vyx/core/detail/FrameworkKeys.h>

#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/detail/DescriptionStep.h>

#include <unordered_map>

namespace Vyx {
namespace {

struct Dictionary {
  std::vector<VyxType*> inOrder;
  std::unordered_map<std::string_view, VyxType*> byName; // each key points into its type
};

// Never destroyed, so that it also serves the destructors of other static objects.
Dictionary& dictionary() {
  static auto* const only = new Dictionary;
  return *only;
}

// Lets the setters below report an empty name when they are given no attribute.
String8 nameOf(VyxAttr const* attr) { return attr ? attr->name() : String8(); }

} // namespace

// `name` is copied twice and moved last: members are initialized in the order of their
// declaration, and `table_` comes after `fullName_`. The supertype is not told; `derivedTypeQEnq`
// does that separately.
VyxType::VyxType(Name name, VyxType*, VyxType* supertype, VyxTypeFlags const& flags)
    : Entity(name), fullName_(name), supertype_(supertype), flags_(flags),
      table_(makePtr<VyxAttr>(std::move(name), 0)) {}

VyxType::~VyxType() = default;

void VyxType::isValueIs(bool is) { typeFlagIs(&VyxTypeFlags::isValue, is, "isValueIs"); }
void VyxType::isEnumTypeIs(bool is) { typeFlagIs(&VyxTypeFlags::isEnumType, is, "isEnumTypeIs"); }
void VyxType::isEntityIs(bool is) { typeFlagIs(&VyxTypeFlags::isEntity, is, "isEntityIs"); }
void VyxType::hasGenericIfSupportIs(bool has) {
  typeFlagIs(&VyxTypeFlags::hasGenericIfSupport, has, "hasGenericIfSupportIs");
}

void VyxType::typeFlagIs(bool VyxTypeFlags::*flag, bool value, char const* step) {
  flags_.*flag = value;
  reportDescriptionStep(*this, step, value ? "true" : "false");
}

void VyxType::sizeIs(unsigned size) {
  size_ = size;
  reportDescriptionStep(*this, "sizeIs", format("%u", size).view());
}

void VyxType::constructorArgNameQEnq(Name name) {
  enqueueReported(*this, "constructorArgNameQEnq", argNames_, std::move(name));
}

void VyxType::constructorArgTypeQEnq(Name name) {
  enqueueReported(*this, "constructorArgTypeQEnq", argTypes_, std::move(name));
}

void VyxType::attributeQEnq(Ptr<VyxAttr> const& attr) {
  // Adds to the ordered list only. Lookup by name goes through `type_Attr()`, which is filled on
  // its own.
  attributes_.push_back(attr);
  reportDescriptionStep(*this, "attributeQEnq", nameOf(attr.get()).view());
}

void VyxType::valAttrIs(VyxAttr* attr) const {
  valAttr_ = attr;
  reportDescriptionStep(*this, "valAttrIs", nameOf(attr).view());
}

void VyxType::defaultCollectionIs(Ptr<VyxAttr> const& attr) {
  defaultCollection_ = attr;
  reportDescriptionStep(*this, "defaultCollectionIs", nameOf(attr.get()).view());
}

VyxType* VyxType::find(std::string_view fullName) {
  auto const found = dictionary().byName.find(fullName);
  return found == dictionary().byName.end() ? nullptr : found->second;
}

std::span<VyxType* const> VyxType::all() { return dictionary().inOrder; }

void VyxType::typeNodeIs(VyxType const* type, Name const& fullName) {
  VyxType const* const holder = find(fullName.view());
  // Entering the same type again under the same name does nothing.
  if (holder == type)
    return;
  // Refuses a name that another type holds, and also a second name for a type that is already
  // entered: its `fullName_` then finds the type itself.
  if (holder || find(type->fullName_.view()) == type)
    throwNameInUseException(fullName.view());
  auto* const entered = const_cast<VyxType*>(type);
  entered->referencesLeak(frameworkKey());
  // The name must be in place before the `emplace` below, because the key is a view of it.
  // Changing `fullName_` after that would break the lookup.
  entered->fullName_ = fullName;
  dictionary().inOrder.push_back(entered);
  dictionary().byName.emplace(entered->fullName_.view(), entered);
}

Ptr<GenericIf> VyxType::genericIf(PtrInterface* object, bool isConst) {
  if (!object)
    return nullptr;
  VyxType const* const type = object->fwkType();
  // An object that reports no type is wrapped by the type object of PtrInterface.
  return (type ? type : PtrInterface::_fwkType())->genericIf_(object, isConst);
}

Ptr<VyxAttr> VyxType::attrWithId(AttributeId id) const {
  // A linear search in list order: the first attribute with the id wins.
  for (Ptr<VyxAttr> const& attr : attributes_)
    if (attr->attributeId() == id)
      return attr;
  return nullptr;
}

void VyxType::throwNoFactory() const { GenericIf::throwTypeException(storedName().view()); }

Ptr<Entity> VyxType::newEntity(Name const&, Dir*) const { throwNoFactory(); }
Ptr<Entity> VyxType::newEntity(Ptr<NboAttrLog::In> const&, NotifieeFlags, unsigned,
                               PtrInterface*) const {
  throwNoFactory();
}
// Unlike the factories, this default is silent, as a type without children has nothing to mount.
void VyxType::childAttrLogIs(FrameworkKey, Ptr<VyxAttr const> const&, Ptr<PtrInterface> const&,
                             Ptr<NboAttrLog::Out> const&) const {}
Ptr<GenericIf> VyxType::genericIf(void const*, bool) const { throwNoFactory(); }
Ptr<GenericIf> VyxType::genericIf(GenericIf const*, bool) const { throwNoFactory(); }
Ptr<GenericIf> VyxType::genericIf(String8 const&, bool) const { throwNoFactory(); }
Ptr<GenericIf> VyxType::genericIf_(PtrInterface*, bool) const { throwNoFactory(); }

} // namespace Vyx
