#include <Vyx/core/TextForm.h>

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace Vyx {
namespace {

using Position = String8::IteratorConst;

constexpr std::string_view whiteSpace = " \t\n\v\f\r";
constexpr std::string_view hexDigits = "0123456789abcdef";
// A backslash and a byte of the first stand for the byte of the second at the same place.
constexpr std::string_view escapeLetters = "\\'nrt\"";
constexpr std::string_view escapedBytes = "\\'\n\r\t\"";

/// Skips white space and answers what is left.
std::string_view skipSpace(Position& it, Position const& end) {
  std::string_view const text = it.upTo(end);
  it += std::min(text.find_first_not_of(whiteSpace), text.size());
  return it.upTo(end);
}

template <class T> std::errc readNumber(Position& it, Position const& end, T& number) {
  std::string_view const text = skipSpace(it, end);
  bool const plus = text.starts_with('+') && !text.starts_with("+-");
  auto const [stop, error] =
      std::from_chars(text.data() + (plus ? 1 : 0), text.data() + text.size(), number);
  if (error == std::errc::invalid_argument)
    throwRangeException("expected a number");
  it += static_cast<std::size_t>(stop - text.data());
  return error;
}

/// Consumes what follows a backslash and answers the byte that it stands for.
char unescape(std::string_view& text) {
  if (text.size() >= 3 && text[0] == 'x') {
    unsigned char byte = 0;
    char const* const stop = text.data() + 3;
    if (std::from_chars(text.data() + 1, stop, byte, 16).ptr == stop) {
      text.remove_prefix(3);
      return static_cast<char>(byte);
    }
  }
  std::size_t const known = text.empty() ? std::string_view::npos : escapeLetters.find(text[0]);
  if (known == std::string_view::npos)
    throwRangeException("bad escape in string");
  text.remove_prefix(1);
  return escapedBytes[known];
}

void appendEscaped(std::string& quoted, char byte) {
  auto const code = static_cast<unsigned char>(byte);
  if (std::size_t const known = escapedBytes.find(byte);
      known != std::string_view::npos && byte != '"')
    quoted += {'\\', escapeLetters[known]};
  else if (code < ' ' || code > '~')
    quoted += {'\\', 'x', hexDigits[code / 16], hexDigits[code % 16]};
  else
    quoted += byte;
}

} // namespace

String8 format(char const* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  int const size = std::vsnprintf(nullptr, 0, pattern, arguments);
  va_end(arguments);
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  va_start(arguments, pattern);
  std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
  va_end(arguments);
  return text;
}

String8 valueToStrep(String8 const& text) {
  std::string quoted = "'";
  for (char const byte : text.view())
    appendEscaped(quoted, byte);
  return quoted += '\'';
}

String8 valueToStrep(double number) {
  std::array<char, 32> digits{};
  std::string text(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr);
  if (text.find_first_not_of("-0123456789") == std::string::npos)
    text += ".0";
  return text;
}

void needString(Position& it, Position const& end, std::string_view literal) {
  for (char const wanted : literal) {
    if (wanted == ' ')
      skipSpace(it, end);
    else if (it.upTo(end).starts_with(wanted))
      ++it;
    else
      throwRangeException("expected \"" + std::string(literal) + '"');
  }
}

std::int64_t sequenceToInteger(Position& it, Position const& end, std::int64_t min,
                               std::int64_t max, std::string_view outOfRange) {
  std::int64_t number = 0;
  if (readNumber(it, end, number) != std::errc() || number < min || number > max)
    throwRangeException(outOfRange);
  return number;
}

double sequenceToValue(Position& it, Position const& end, double*) {
  double number = 0;
  if (readNumber(it, end, number) != std::errc())
    throwRangeException("number out of range");
  return number;
}

String8 sequenceToValue(Position& it, Position const& end, String8*) {
  std::string_view const whole = skipSpace(it, end);
  if (!whole.starts_with('\'') && !whole.starts_with('"'))
    throwRangeException("expected a quoted string");
  std::string value;
  for (std::string_view text = whole.substr(1); !text.empty();) {
    char const byte = text.front();
    text.remove_prefix(1);
    if (byte == whole.front()) {
      it += whole.size() - text.size();
      return value;
    }
    value += byte == '\\' ? unescape(text) : byte;
  }
  throwRangeException("unterminated string");
}

} // namespace Vyx
