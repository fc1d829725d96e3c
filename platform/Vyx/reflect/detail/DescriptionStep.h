#pragma once

#include <Vyx/core/Entity.h>

#include <string_view>

namespace Vyx {

/// Tells the introspection receiver, if one is active, of a step that `subject` has taken
/// (`Receiver::onStep`). Only the type objects and attributes of this library call it.
void reportDescriptionStep(Entity const& subject, std::string_view step,
                           std::string_view argument = {});

} // namespace Vyx
