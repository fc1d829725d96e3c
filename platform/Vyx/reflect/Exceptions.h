// How a generic request is refused. Each text is the bare name of what was at fault.
#pragma once

#include <Vyx/core/Exception.h>

#include <string>

namespace Vyx {

/// A const wrapper was asked to modify.
class VYX_API ConstException : public Exception {
public:
  using Exception::Exception;
};

/// A key was given where none belongs.
class VYX_API BadIndexAttrException : public Exception {
public:
  using Exception::Exception;
};

/// An operand is missing or of the wrong type, or a type has no such factory.
class VYX_API TypeException : public Exception {
public:
  using Exception::Exception;
};

/// The attribute does not take the operation.
class VYX_API OpNotSupportedException : public Exception {
public:
  OpNotSupportedException(std::string const& attribute, std::int32_t opId)
      : Exception(attribute), opId_(opId) {}

  std::int32_t opId() const { return opId_; }

private:
  std::int32_t opId_;
};

/// A list holds more arguments than the constructor takes.
class VYX_API UnknownArgException : public Exception {
public:
  using Exception::Exception;
};

/// The type has no attribute with that id or name.
class VYX_API UnknownAttrException : public Exception {
public:
  using Exception::Exception;
};

} // namespace Vyx
