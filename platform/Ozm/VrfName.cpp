/*
 * Enforces the length bound when a name is built, and turns a name into text for printing by way
 * of its string.
 */
#include <Ozm/VrfName.h>

#include <Vyx/core/TextForm.h>

namespace L3 {

VrfName::VrfName(Vyx::String8 name) : value_(std::move(name)) {
  if (value_.size() > maxBytes)
    Vyx::throwRangeException("VrfName::bytes > 100 not allowed");
}

// Parsed text goes through the checking constructor, so the bound holds here too.
VrfName::VrfName(Vyx::String8::IteratorConst& it, Vyx::String8::IteratorConst const& end)
    : VrfName(Vyx::sequenceToValue(it, end, static_cast<Vyx::String8*>(nullptr))) {}

Vyx::String8 valueToStrep(VrfName const& name) { return Vyx::valueToStrep(name.value()); }

std::ostream& operator<<(std::ostream& stream, VrfName const& name) {
  return stream << valueToStrep(name);
}

} // namespace L3
