#pragma once

#include "registry/Description.h"

#include <Aaa/fwd.h>
#include <Vyx/reflect/IntrospectionReactor.h>

namespace Aaa {

/// The types of one namespace, which are registered together.
class ModelFile {
public:
  constexpr ModelFile(char const* nameSpace, std::span<TypeDescription const> types)
      : nameSpace_(nameSpace), types_(types) {}

  /// Enters the types in the dictionary and fills the attribute cache.
  void load();
  /// Makes all the type objects and describes them, at the first call that finds introspection on.
  void describeOnce();

private:
  void makeTypeObjects() const;

  char const* nameSpace_;
  std::span<TypeDescription const> types_;
  bool described_ = false;
};

/// `describeOnce()` of the two model files.
void vyxInitAaa();
void vyxInitAaaPlugin();

template <class X> constexpr bool isPluginType = Schema<X>::fullName.starts_with("AaaPlugin::");

/// Lets a debugger look through a `Ptr<X>`.
template <class X> void keepPointerAccess() {
  auto const star = &Vyx::Ptr<X>::operator*;
  auto const arrow = &Vyx::Ptr<X>::operator->;
  Vyx::forcePointerAccessH(&star);
  Vyx::forcePointerAccessH(&arrow);
}

} // namespace Aaa
