#include <Vyx/core/String8.h>

#include <Vyx/core/Exception.h>

#include <cstring>
#include <ostream>

namespace Vyx {

String8::Data* String8::Data::make(std::string_view text) {
  if (text.size() > maxSize)
    throwRangeException("String8 is too long");
  auto* storage = static_cast<char*>(::operator new(sizeof(Data) + text.size() + 1));
  std::memcpy(storage + sizeof(Data), text.data(), text.size());
  storage[sizeof(Data) + text.size()] = '\0';
  return new (storage) Data{1, static_cast<std::uint32_t>(text.size()), 0};
}

void String8::Data::free(Data* data) noexcept { ::operator delete(data); }

// FNV-1a. Tables index by the low bits, which it mixes least, so the high half is folded in.
std::uint32_t String8::Data::computeHash() noexcept {
  constexpr std::uint32_t offsetBasis = 2166136261;
  constexpr std::uint32_t prime = 16777619;
  std::uint32_t result = offsetBasis;
  for (char const byte : std::string_view(bytes(), size))
    result = (result ^ static_cast<unsigned char>(byte)) * prime;
  result ^= result >> 16;
  __atomic_store_n(&hash, result, __ATOMIC_RELAXED);
  return result;
}

std::ostream& operator<<(std::ostream& stream, String8 const& text) {
  return stream.write(text.c_str(), static_cast<std::streamsize>(text.size()));
}

String8 concat(std::initializer_list<std::string_view> parts) {
  std::string whole;
  for (std::string_view const part : parts)
    whole += part;
  return whole;
}

} // namespace Vyx
