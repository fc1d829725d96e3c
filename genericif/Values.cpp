// The wrappers of the value types and the enumerations.
#include "genericif/Factories.h"
#include "genericif/Operate.h"

#include <Vyx/reflect/ValueWrapper.h>

namespace Aaa {

// False for SessionId alone, whose whole-value opEqual goes on to operateOn. The test using this
// is a plain if, so the comparison must still compile for SessionId.
template <class X> constexpr bool answersOpEqual = !std::same_as<X, SessionId>;

template <class Self, class X> class FieldsWrapper : public Vyx::ValueWrapper<Self, X> {
  using GenericIf = Vyx::GenericIf;

public:
  using Vyx::ValueWrapper<Self, X>::ValueWrapper;

  /// An empty list gives the default value.
  static Answer genericIfListConstructor(KeyOperand const& list) {
    ArgumentList arguments(list.get());
    // An empty list returns before take is called, so X must be default constructible as well as
    // constructible from the taken tuple.
    if (arguments.empty())
      return Self::GenericIf_Is(X(), false);
    return Self::GenericIf_Is(std::make_from_tuple<X>(arguments.take<X>(Schema<X>::shortName)),
                              false);
  }

  Vyx::AttributeId attributeId(Vyx::String8 name) const override {
    Vyx::Ptr<Vyx::VyxAttr> const attr = describedAttr(*this, name);
    return attr ? attr->attributeId() : GenericIf::attributeId(name);
  }

  Answer attributeOp(Op const& op, KeyOperand const& key, Answer const& value) override {
    constexpr Vyx::AttributeId wholeValue = 0;
    this->requireAllowed(op);
    Request const request{op.opId, this->isConst(), key.get(), value.get()};
    // Id 0 stands for the value as a whole. The other operand of the comparison arrives in key,
    // not in value.
    if (answersOpEqual<X> && op.attributeId == wholeValue && op.opId == Op::opEqual)
      return request.answer(this->value_ == required<X>(request.key, "vyxOpArg"));
    // The fallback hands the base the untouched op, key and value. The call is qualified because
    // an unqualified one would dispatch back to this override and recurse.
    return operateOn(this->value_, op.attributeId, request,
                     [&] { return GenericIf::attributeOp(op, key, value); });
  }
};

/// Has one attribute, which answers a copy whatever is asked of it.
template <class Self, Enumeration E> class EnumerationWrapper : public Vyx::ValueWrapper<Self, E> {
  static constexpr Vyx::AttributeId valueId = 1;

public:
  using Vyx::ValueWrapper<Self, E>::ValueWrapper;

  /// The dictionary's ids are those of the enumerators, and would give this one a wrong name.
  Vyx::String8 attributeString(Vyx::AttributeId id) const override {
    return id == valueId ? "value" : Vyx::GenericIf::attributeString(id);
  }
  Vyx::AttributeId attributeId(Vyx::String8 name) const override {
    return name == "value" ? valueId : Vyx::GenericIf::attributeId(name);
  }

  Answer attributeOp(Op const& op, KeyOperand const&, Answer const&) override {
    // Id 0, which means the whole value in FieldsWrapper, throws here like every other id but 1.
    if (op.attributeId != valueId)
      Vyx::GenericIf::throwUnknownAttrException(Schema<E>::shortName);
    return Self::GenericIf_Is(this->value_, false);
  }
};

} // namespace Aaa

// The class itself must already declare GenericIf_, which is completed here before Wrappers is
// instantiated.
#define DEFINE_VALUE_WRAPPER(Space, Class)                                                         \
  class Space::Class::GenericIf_ final : public Aaa::FieldsWrapper<GenericIf_, Class> {            \
    using FieldsWrapper::FieldsWrapper;                                                            \
  };                                                                                               \
  template struct Aaa::Wrappers<Space::Class>;

// An enumeration cannot hold a nested class, so AcctAction gets AcctAction_GenericIf_ beside it,
// and WrapperClass leads from one to the other. That specialization comes before the instantiation
// because it must be declared before its first use.
#define DEFINE_ENUMERATION_WRAPPER(Space, E)                                                       \
  namespace Space {                                                                                \
  class E##_GenericIf_ final : public EnumerationWrapper<E##_GenericIf_, E> {                      \
    using EnumerationWrapper::EnumerationWrapper;                                                  \
  };                                                                                               \
  template <> struct WrapperClass<E> : std::type_identity<E##_GenericIf_> {};                      \
  template Answer Wrappers<E>::of(E const&, bool);                                                 \
  }

// Expanded at global scope, since the macros qualify or open the namespace themselves; inside Aaa,
// a Space of Aaa would open Aaa::Aaa.
AAA_VALUES(DEFINE_VALUE_WRAPPER)
AAA_ENUMERATIONS(DEFINE_ENUMERATION_WRAPPER)
