// For the code that gives a value type its wrapper and its type object.
#pragma once

#include <Vyx/reflect/Builtin.h>
#include <Vyx/reflect/Conversion.h>
#include <Vyx/reflect/Spares.h>

namespace Vyx {

/// The base of `Self`, a wrapper that holds its own copy of a T.
template <class Self, class T> class ValueWrapper : public GenericIf {
public:
  ValueWrapper(T value, bool isConst) : GenericIf(isConst), value_(std::move(value)) {
    NotifieeConst::isRegisteredNotifieeIs(true);
  }
  static Ptr<GenericIf> GenericIf_Is(T const& value, bool isConst) {
    return new Self(value, isConst);
  }

  // NOLINTNEXTLINE(misc-new-delete-overloads): the check overlooks the sized form below
  static void* operator new(std::size_t size) {
    static_assert(alignof(Self) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a kept block has no more");
    return Spares::take(size);
  }
  static void operator delete(void* block, std::size_t size) noexcept { Spares::give(block, size); }

  VyxType* type() const override { return typeOf<T>(); }
  void const* voidPtrIs(Ptr<VyxType const> const& as) const override {
    if (as.get() != typeOf<T>()) [[unlikely]]
      throwWrongType();
    return &value_;
  }
  String8 strRep() const override { return valueToStrep(value_); }
  Ptr<GenericIf> clone() override { return GenericIf_Is(value_, isConst()); }
  /// Replaces the copy, even in a const wrapper.
  virtual void valIs(T const& value) { value_ = value; }

protected:
  T value_;
};

/// What follows the last "::".
constexpr std::string_view shortNameOf(std::string_view fullName) {
  return fullName.substr(fullName.rfind(':') + 1);
}

/// The type object of a value that shows no fields.
template <class T> class OpaqueType final : public VyxType {
public:
  /// Enters itself in the dictionary.
  explicit OpaqueType(std::string_view fullName)
      : VyxType(shortNameOf(fullName), nullptr, nullptr,
                {.isValue = true, .hasGenericIfSupport = true}) {
    sizeIs(sizeof(T));
    typeNodeIs(this, fullName);
  }

  using VyxType::genericIf;
  Ptr<GenericIf> genericIf(void const* value, bool isConst) const override {
    return Wrapper::GenericIf_Is(value ? *static_cast<T const*>(value) : T(), isConst);
  }
  static Ptr<GenericIf> wrap(T const& value, bool isConst) {
    return Wrapper::GenericIf_Is(value, isConst);
  }
  Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const override {
    using Read = std::conditional_t<std::derived_from<T, String8>, String8, T>;
    return Wrapper::GenericIf_Is(strepToValue<Read>(text), isConst);
  }

private:
  struct Wrapper final : ValueWrapper<Wrapper, T> {
    using ValueWrapper<Wrapper, T>::ValueWrapper;
  };
};

} // namespace Vyx
