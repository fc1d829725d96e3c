// What `attributeOp` does, once for each kind of attribute. The fields of values count as scalars.
#pragma once

#include "genericif/ArgumentList.h"
#include "genericif/Derived.h"

namespace Aaa {

template <class A> using OwnerOf = typename A::Owner;

template <class A>
concept Settable = Single<A> || A::settable;

template <Keyed A> typename A::Key requiredKey(A attr, Vyx::GenericIf const* operand) {
  constexpr std::string_view name = keyAttrName(attr);
  return required<typename A::Key>(operand, name.empty() ? "vyx_index" : name);
}

/// A pointer to an entity may be left out, to clear it; any other value is needed.
template <class A> Held<A> newValue(A, Request const& request) {
  if constexpr (ModelEntity<typename A::Value>)
    return request.value ? Vyx::unwrap<typename A::Value>(*request.value) : nullptr;
  else
    return required<typename A::Value>(request.value, A::name);
}

template <class A> auto valueOf(A attr, OwnerOf<A> const& owner) {
  if constexpr (Is<A, Kind::Derived> && ModelEntity<OwnerOf<A>>)
    return derive(attr, owner);
  else
    return A::get(owner);
}

template <class A> Answer performSet(A attr, OwnerOf<A>& owner, Request const& request) {
  if constexpr (Owning<A>) {
    request.requireNoKey(A::name);
    auto const make = [&](auto const&... arguments) { return A::set(owner, arguments...); };
    return request.answer(
        std::apply(make, ArgumentList(request.value).take<typename A::Value>(A::name)));
  } else if constexpr (Keyed<A> && !Is<A, Kind::SelfIndex>) {
    auto const key = requiredKey(attr, request.key);
    A::set(owner, key, newValue(attr, request));
  } else {
    request.requireNoKey(A::name);
    A::set(owner, newValue(attr, request));
  }
  return nullptr;
}

/// Without keys: the key is checked before the code.
template <class A> Answer operate(A attr, OwnerOf<A>& owner, Request const& request) {
  request.requireNoKey(A::name);
  if (request.code == Op::opGet)
    return request.answer(valueOf(attr, owner));
  if constexpr (Settable<A>)
    if (request.code == Op::opSet)
      return performSet(attr, owner, request);
  if constexpr (Is<A, Kind::Child>)
    if (request.code == Op::opDel)
      return request.answer(A::del(owner));
  request.refuse(A::name);
}

/// With keys: each code checks the operands that it uses. Of the reads only opGet is counted.
template <Keyed A> Answer operate(A attr, OwnerOf<A>& owner, Request const& request) {
  auto const& collection = A::field(owner);
  auto const key = [&] { return requiredKey(attr, request.key); };
  switch (request.code) {
  case Op::opGet: return request.answer(A::get(owner, key()));
  case Op::opCount: return request.answer(static_cast<std::uint32_t>(collection.size()));
  case Op::opVersion: return request.answer(collection.changeCount());
  case Op::opContains: return request.answer(collection.find(key()) != nullptr);
  case Op::opSet: return performSet(attr, owner, request);
  case Op::opDel: return request.answer(A::del(owner, key()));
  default: break;
  }
  if constexpr (Is<A, Kind::Queue>) {
    if (request.code == Op::opDeq)
      return request.answer(A::deq(owner));
    if (request.code == Op::opEnq) {
      A::enq(owner, newValue(attr, request));
      return nullptr;
    }
  }
  request.refuse(A::name);
}

/// Carries out the request on the attribute with that id, or else answers `otherwise()`.
template <class X>
Answer operateOn(X& owner, Vyx::AttributeId id, Request const& request, auto const& otherwise) {
  auto const known = [&]<class A>(A attr) -> Answer {
    if constexpr (Is<A, Kind::Hidden>)
      return otherwise();
    else
      return operate(attr, owner, request);
  };
  return AttributesOf<X>::withId(id, known, otherwise);
}

} // namespace Aaa
