// Text forms of numbers and strings. None depends on the locale, and each reads back exactly.
//
// A reader takes the range [it, end), skips leading white space, and moves `it` past what it read.
// What it cannot read raises the range exception; the error never quotes the input.
#pragma once

#include <Vyx/core/Exception.h>
#include <Vyx/core/String8.h>

#include <concepts>
#include <cstdint>
#include <limits>

namespace Vyx {

/// Like `sprintf`.
VYX_API String8 format(char const* pattern, ...) __attribute__((format(printf, 1, 2)));

/// In single quotes; a backslash escapes quotes, backslashes and all that is not printable ASCII.
VYX_API String8 valueToStrep(String8 const& text);
/// The shortest decimal that reads back as the same number; whole numbers end in ".0".
VYX_API String8 valueToStrep(double number);
template <std::integral T> String8 valueToStrep(T number) { return std::to_string(number); }

/// Consumes `literal`, in which a blank stands for any amount of white space, also none.
VYX_API void needString(String8::IteratorConst& it, String8::IteratorConst const& end,
                        std::string_view literal);

/// Reads a decimal integer. One outside [min, max] raises `outOfRange`.
VYX_API std::int64_t sequenceToInteger(String8::IteratorConst& it,
                                       String8::IteratorConst const& end, std::int64_t min,
                                       std::int64_t max,
                                       std::string_view outOfRange = "number out of range");

// The pointer only selects the type.
VYX_API String8 sequenceToValue(String8::IteratorConst& it, String8::IteratorConst const& end,
                                String8*);
VYX_API double sequenceToValue(String8::IteratorConst& it, String8::IteratorConst const& end,
                               double*);
template <std::integral T>
T sequenceToValue(String8::IteratorConst& it, String8::IteratorConst const& end, T*) {
  using Limits = std::numeric_limits<T>;
  static_assert(Limits::digits < 64, "the reader's range is that of a signed 64-bit number");
  return static_cast<T>(sequenceToInteger(it, end, Limits::min(), Limits::max()));
}

/// Answers `read()`. A range exception from it is raised again under the name of the field.
template <class Read> auto readField(std::string_view field, Read read) {
  try {
    return read();
  } catch (RangeException const& cause) {
    rethrowFromDeserializeAttr(cause, field);
  }
}

/// Reads one field of a value with `sequenceToValue`.
template <class T>
T readField(std::string_view field, String8::IteratorConst& it, String8::IteratorConst const& end) {
  return readField(field, [&] { return sequenceToValue(it, end, static_cast<T*>(nullptr)); });
}

} // namespace Vyx
