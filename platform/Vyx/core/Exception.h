#pragma once

#include <Vyx/core/fwd.h>

#include <stdexcept>
#include <string_view>

namespace Vyx {

/// Base of all the platform's exceptions. `what()` is exactly the text that it was raised with.
class VYX_API Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  /// Out of line, so that the vtable has its one home in libvyx, whichever the compiler.
  char const* what() const noexcept override;
};

/// A value breaks a constraint, or a text cannot be read.
class VYX_API RangeException : public Exception {
public:
  using Exception::Exception;
};

/// A key is taken by something else.
class VYX_API NameInUseException : public Exception {
public:
  using Exception::Exception;
};

/// An operation is not allowed in the present state.
class VYX_API InternalException : public Exception {
public:
  using Exception::Exception;
};

[[noreturn]] VYX_API void throwRangeException(std::string_view text);
[[noreturn]] VYX_API void throwNameInUseException(std::string_view text);
[[noreturn]] VYX_API void throwInternalException(std::string_view text);

/// Raises `cause` again as "<field>: <text>".
[[noreturn]] VYX_API void rethrowFromDeserializeAttr(RangeException const& cause,
                                                     std::string_view field);

} // namespace Vyx
