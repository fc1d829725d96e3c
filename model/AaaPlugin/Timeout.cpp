#include <AaaPlugin/Timeout.h>

namespace AaaPlugin {

Timeout::Timeout(Vyx::Seconds value) : Wrapped(value) {
  bool const inRange = value >= 1.0 && value <= 1000.0; // false for NaN
  if (!inRange)
    Vyx::throwRangeException("Timeout::value < 1.0 or > 1000.0 not allowed");
}

Timeout::Timeout(Aaa::TextPosition& it, Aaa::TextPosition const& end)
    : Timeout(Vyx::readField<Vyx::Seconds>("value", it, end)) {}

} // namespace AaaPlugin
