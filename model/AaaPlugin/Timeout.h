#pragma once

#include <Aaa/Values.h>

namespace AaaPlugin {

/// How long to wait for a server. Anything but 1.0 to 1000.0 seconds raises the range exception,
/// except when it is read from an attribute log.
class AAA_API Timeout : public Aaa::Wrapped<Timeout, Vyx::Seconds> {
public:
  static constexpr Vyx::Seconds defaultValue = 5.0;

  Timeout() : Wrapped(defaultValue) {}
  explicit Timeout(Vyx::Seconds value);
  Timeout(Aaa::TextPosition& it, Aaa::TextPosition const& end);
  Timeout(Vyx::NboAttrLog::In* in, Vyx::StreamBogon) : Wrapped(in->nextSeconds()) {}
  AAA_VALUE_MEMBERS;
};

using Aaa::valueToStrep;
using Aaa::operator<<;

} // namespace AaaPlugin
