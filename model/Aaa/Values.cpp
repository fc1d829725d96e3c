#include <Aaa/Values.h>

namespace Aaa {
namespace {

constexpr std::string_view indexOutOfRange =
    "MethodIndex::value < MethodIndex::min or > MethodIndex::max not allowed";

// The broken constraint keeps its own text; only unreadable text is named after the field.
std::uint32_t readIndex(TextPosition& it, TextPosition const& end) {
  try {
    return static_cast<std::uint32_t>(
        Vyx::sequenceToInteger(it, end, MethodIndex::min, MethodIndex::max, indexOutOfRange));
  } catch (Vyx::RangeException const& cause) {
    if (cause.what() == indexOutOfRange)
      throw;
    Vyx::rethrowFromDeserializeAttr(cause, "value");
  }
}

} // namespace

MethodIndex::MethodIndex(std::uint32_t value) : Number(value) {
  if (value > max)
    Vyx::throwRangeException(indexOutOfRange);
}

MethodIndex::MethodIndex(TextPosition& it, TextPosition const& end) : Number(readIndex(it, end)) {}

void MethodIndex::valueIs(std::uint32_t value) {
  if (value != this->value())
    *this = MethodIndex(value);
}

} // namespace Aaa
