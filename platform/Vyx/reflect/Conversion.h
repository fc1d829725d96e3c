// From a whole text to a value or an entity.
#pragma once

#include <Vyx/core/Entity.h>
#include <Vyx/core/TextForm.h>

namespace Vyx {

/// Reads a path, quoted or bare, and answers the entity that it names, or an empty pointer. A path
/// leads through directories: from `Dir::root()` if it begins with a slash, else from `start`.
VYX_API Ptr<Entity> sequenceToValueOfPtr(String8::IteratorConst& it,
                                         String8::IteratorConst const& end, Entity* start);

/// Raises the type exception: the text in the range names an entity that is no `wanted`.
[[noreturn]] VYX_API void cannotConvert(String8::IteratorConst const& it,
                                        String8::IteratorConst const& end, VyxType const* wanted);

/// Raises the range exception, which quotes `subject`, unless `it` has reached the end of its text.
VYX_API void needEnd(String8::IteratorConst const& it, char const* subject);

template <class X>
Ptr<X> sequenceToValue(String8::IteratorConst& it, String8::IteratorConst const& end, Ptr<X>*) {
  String8::IteratorConst const begin = it;
  Ptr<Entity> const found = sequenceToValueOfPtr(it, end, nullptr);
  Ptr<X> typed = dynamicPtrCast<X>(found);
  if (found && !typed)
    cannotConvert(begin, it, X::_fwkType());
  return typed;
}

/// The T whose text form is all of `text`. No error quotes a plain string: it may be a secret.
template <class T> T strepToValue(String8 const& text) {
  String8::IteratorConst it = text.begin();
  T value = [&, end = text.end()] {
    if constexpr (requires { T(it, end); })
      return T(it, end);
    else
      return sequenceToValue(it, end, static_cast<T*>(nullptr));
  }();
  needEnd(it, std::same_as<T, String8> ? "a string" : text.c_str());
  return value;
}

} // namespace Vyx
