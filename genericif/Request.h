#pragma once

#include <Vyx/reflect/Builtin.h>

namespace Aaa {

using Answer = Vyx::Ptr<Vyx::GenericIf>;
using KeyOperand = Vyx::Ptr<Vyx::GenericIf const>;
using Op = Vyx::GenericIf::AttributeOp;

/// What the operand holds. A missing one raises the type exception with `name`.
template <class T>
[[gnu::always_inline]] inline T required(Vyx::GenericIf const* operand, std::string_view name) {
  if (!operand) [[unlikely]]
    Vyx::GenericIf::throwTypeException(name);
  return Vyx::Detail::unwrapHere<T>(*operand);
}

/// The operands of one `attributeOp`.
struct Request {
  Op::OpId code;
  bool isConst;
  Vyx::GenericIf const* key;
  Vyx::GenericIf const* value;

  Answer answer(auto const& result) const { return Vyx::wrap(result, isConst); }

  void requireNoKey(std::string_view attribute) const {
    if (key) [[unlikely]]
      Vyx::GenericIf::throwBadIndexAttrException(attribute);
  }
  [[noreturn]] void refuse(std::string_view attribute) const {
    Vyx::GenericIf::throwOpNotSupportedException(attribute, code);
  }
};

/// The description of the attribute with that name, or empty.
inline Vyx::Ptr<Vyx::VyxAttr> describedAttr(Vyx::GenericIf const& wrapper, Vyx::Name const& name) {
  return wrapper.type()->type_Attr()->attr(name);
}

} // namespace Aaa
