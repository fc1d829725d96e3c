// The type objects and their accessors.
#include "registry/ModelFile.h"

#include "registry/MountChild.h"
#include "registry/Traits.h"
#include "registry/Wrappers.h"
#include <Vyx/core/detail/FrameworkKeys.h>

namespace Aaa {
namespace {

using Vyx::GenericIf;
using Vyx::Ptr;
using Vyx::VyxType;

template <class X> class TypeObject : public VyxType {
public:
  // Only entity types get a supertype. Asking for it here also makes the base's type object before
  // the derived one is complete.
  TypeObject()
      : VyxType(Schema<X>::shortName, nullptr, ModelEntity<X> ? Entity::_fwkType() : nullptr, {}) {}

  using VyxType::genericIf;
  Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const override {
    // The choice is made at compile time because `fromList` does not exist for enumerations. The
    // other excluded types fall back to the base class as well.
    if constexpr (MadeFromList<X>)
      return Wrappers<X>::fromList(arguments);
    else
      return VyxType::genericIf(arguments, isConst);
  }
  Ptr<GenericIf> genericIf(Vyx::String8 const& text, bool isConst) const override {
    return Wrappers<X>::of(Vyx::strepToValue<typename Wrappers<X>::Subject>(text), isConst);
  }
};

// Serves enumerations too. The using-declaration keeps the inherited overloads visible beside the
// one added here.
template <class X> class ValueType : public TypeObject<X> {
public:
  using TypeObject<X>::genericIf;
  // `value` must point to an X, since the cast is unchecked. Null stands for a value-initialised
  // X, which for an enumeration is the enumerator value 0.
  Ptr<GenericIf> genericIf(void const* value, bool isConst) const override {
    return Wrappers<X>::of(value ? *static_cast<X const*>(value) : X(), isConst);
  }
};

template <class X> class EntityType : public TypeObject<X> {
public:
  Ptr<Vyx::Entity> newEntity(Vyx::Name const& name, Vyx::Dir* dir) const override {
    if constexpr (MadeFromName<X>)
      return Vyx::makePtr<X>(name);
    else
      return VyxType::newEntity(name, dir);
  }

  Ptr<Vyx::Entity> newEntity(Ptr<Vyx::NboAttrLog::In> const& in, Vyx::NotifieeFlags, unsigned,
                             Vyx::PtrInterface*) const override {
    // The tuple read from the log is spread over the constructor in order, so its element types
    // must match the constructor's parameters.
    return std::apply([](auto const&... arguments) { return Vyx::makePtr<X>(arguments...); },
                      readArguments<X>(*Vyx::ValidPtr<Vyx::NboAttrLog::In>(in)));
  }

  void childAttrLogIs(Vyx::FrameworkKey, Ptr<Vyx::VyxAttr const> const& attr,
                      Ptr<Vyx::PtrInterface> const& child, OutPtr const& out) const override {
    // `mountChild` is defined only for types that own children, hence the compile-time test. For
    // those, a null `attr` or an attribute it does not know goes on to the supertype.
    if constexpr (HasChildren<X>)
      if (!attr || !mountChild<X>(*attr, child.get(), out))
        this->supertype()->childAttrLogIs(Vyx::frameworkKey(), attr, child, out);
  }

  Ptr<GenericIf> genericIf_(Vyx::PtrInterface* object, bool isConst) const override {
    // An object of another type, like a null one, becomes an empty pointer in the wrapper.
    return Wrappers<X>::of(dynamic_cast<X*>(object), isConst);
  }
};

/// Fills the empty slot of a type object.
[[gnu::noinline]] void create(VyxType*& slot, void (*describeModelFile)(), VyxType* (*make)()) {
  // Describing can re-enter the accessor of this very type and fill `slot`. Without the second
  // test below, another object would replace the one already handed out.
  describeModelFile(); // if it runs, it makes every type object of the file
  if (slot)
    return;
  slot = make();
  slot->referencesLeak(Vyx::frameworkKey());
  if (VyxType* const supertype = slot->supertype())
    supertype->derivedTypeQEnq(slot);
}

template <class X, class Type> VyxType* typeObject() {
  // Constant initialisation matters: accessors run while the library loads and may re-enter
  // themselves, and re-entering the initialiser of an ordinary local static is undefined
  // behaviour.
  static constinit VyxType* slot = nullptr;
  if (!slot) [[unlikely]]
    create(slot, isPluginType<X> ? vyxInitAaaPlugin : vyxInitAaa,
           []() -> VyxType* { return new Type; });
  return slot;
}

} // namespace
} // namespace Aaa

#define DEFINE_TYPE(X, Base)                                                                       \
  class X::_Type final : public Aaa::Base<X> {};                                                   \
  Vyx::VyxType* X::_fwkType() { return Aaa::typeObject<X, _Type>(); }
#define DEFINE_ENTITY_TYPE(Space, Class, TABLE) DEFINE_TYPE(Space::Class, EntityType)
#define DEFINE_VALUE_TYPE(Space, Class) DEFINE_TYPE(Space::Class, ValueType)
// An enumeration cannot hold a nested class or a static member, so both go beside it in its
// namespace: an E called Foo gets `Foo__Type` and `_fwkType_Foo()`.
#define DEFINE_ENUMERATION_TYPE(Space, E)                                                          \
  namespace Space {                                                                                \
  class E##__Type final : public ValueType<E> {};                                                  \
  Vyx::VyxType* _fwkType_##E() { return typeObject<E, E##__Type>(); }                              \
  }

AAA_ENTITIES(DEFINE_ENTITY_TYPE)
AAA_VALUES(DEFINE_VALUE_TYPE)
AAA_ENUMERATIONS(DEFINE_ENUMERATION_TYPE)
