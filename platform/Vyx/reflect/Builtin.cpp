#include <Vyx/reflect/Builtin.h>

#include <Vyx/reflect/List.h>
#include <Vyx/reflect/ValueWrapper.h>

namespace Vyx {
namespace {

VyxType* makeBaseType(std::string_view fullName, VyxType* supertype, unsigned size) {
  auto* const type = new VyxType(shortNameOf(fullName), nullptr, supertype, {});
  type->sizeIs(size);
  VyxType::typeNodeIs(type, fullName);
  if (supertype)
    supertype->derivedTypeQEnq(type);
  return type;
}

VyxType* makeEntityType() {
  constexpr VyxAttr::AttrFlags readOnly = {0x220001, 0x400};
  VyxType* const type = makeBaseType("Vyx::Entity", PtrInterface::_fwkType(), sizeof(Entity));
  type->isEntityIs(true);
  type->attributeQEnq(type->type_Attr()->attrIs("name", Name::_fwkType(), nullptr, nullptr,
                                                readOnly, FrameworkAttr::name));
  return type;
}

/// A client finds these by name even if nothing has used them yet.
[[gnu::constructor]] void enterPlatformTypes() {
  for (auto* const accessor :
       {typeOf<bool>, typeOf<std::uint8_t>, typeOf<std::uint16_t>, typeOf<std::uint32_t>,
        typeOf<Seconds>, typeOf<String8>, typeOf<Name>, typeOf<GenericIf::List>, typeOf<Entity>})
    accessor();
}

} // namespace

template <class T> VyxType* Builtin<T>::type_ = nullptr;
template <class T> VyxType* Builtin<T>::makeType() {
  return type_ = new OpaqueType<T>(builtinName<T>);
}
template <class T> Ptr<GenericIf> Builtin<T>::wrap(T const& value, bool isConst) {
  return OpaqueType<T>::wrap(value, isConst);
}

template struct Builtin<bool>;
template struct Builtin<std::uint8_t>;
template struct Builtin<std::uint16_t>;
template struct Builtin<std::uint32_t>;
template struct Builtin<Seconds>;
template struct Builtin<String8>;
template struct Builtin<Name>;

VyxType* Name::_fwkType() { return Builtin<Name>::_fwkType(); }

VyxType* PtrInterface::_fwkType() {
  static VyxType* const type = makeBaseType("Vyx::PtrInterface", nullptr, sizeof(PtrInterface));
  return type;
}

VyxType* Entity::_fwkType() {
  static VyxType* const type = makeEntityType();
  return type;
}

} // namespace Vyx
