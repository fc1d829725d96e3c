#include <Vyx/core/Exception.h>

#include <string>

namespace Vyx {

char const* Exception::what() const noexcept { return std::runtime_error::what(); }

void throwRangeException(std::string_view text) { throw RangeException(std::string(text)); }

void throwNameInUseException(std::string_view text) { throw NameInUseException(std::string(text)); }

void throwInternalException(std::string_view text) { throw InternalException(std::string(text)); }

void rethrowFromDeserializeAttr(RangeException const& cause, std::string_view field) {
  throw RangeException(std::string(field) + ": " + cause.what());
}

} // namespace Vyx
