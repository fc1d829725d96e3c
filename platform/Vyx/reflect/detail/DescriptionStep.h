#pragma once

#include <Vyx/core/Entity.h>

#include <string_view>
#include <utility>
#include <vector>

namespace Vyx {

/// Tells the introspection receiver, if one is active, of a step that `subject` has taken
/// (`Receiver::onStep`). Only the type objects and attributes of this library call it.
void reportDescriptionStep(Entity const& subject, std::string_view step,
                           std::string_view argument = {});

/// Appends `name` to `names`, and reports that as `step`.
inline void enqueueReported(Entity const& subject, char const* step, std::vector<Name>& names,
                            Name name) {
  names.push_back(std::move(name));
  reportDescriptionStep(subject, step, names.back().view());
}

} // namespace Vyx
