#pragma once

#include <Vyx/core/PtrInterface.h>

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace Vyx {

/// An immutable string of any bytes. Copies share the text; the empty string holds none.
class VYX_API String8 {
public:
  class IteratorConst;

  /// A longer text raises the range exception.
  static constexpr std::size_t maxSize = 0x7fffff00;

  String8() noexcept = default;
  String8(std::string_view text) : data_(text.empty() ? nullptr : Data::make(text)) {}
  String8(std::string const& text) : String8(std::string_view(text)) {}
  String8(char const* text) : String8(std::string_view(text ? text : "")) {}
  String8(String8 const& other) noexcept : data_(other.data_) {
    if (data_)
      VFPtrInterface::increment(data_->references);
  }
  String8(String8&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
  ~String8() {
    if (data_ && VFPtrInterface::decrement(data_->references) == 0)
      Data::free(data_);
  }
  String8& operator=(String8 other) noexcept {
    std::swap(data_, other.data_);
    return *this;
  }

  bool empty() const noexcept { return data_ == nullptr; }
  std::size_t size() const noexcept { return data_ ? data_->size : 0; }
  /// Both stay valid as long as any copy of this string holds the text.
  char const* c_str() const noexcept { return data_ ? data_->bytes() : ""; }
  std::string_view view() const noexcept { return {c_str(), size()}; }

  /// Depends on the bytes alone: the same in every process and at both word sizes.
  std::uint32_t hash() const noexcept {
    if (!data_)
      return 0;
    std::uint32_t const known = __atomic_load_n(&data_->hash, __ATOMIC_RELAXED);
    return known != 0 ? known : data_->computeHash();
  }

  IteratorConst begin() const noexcept;
  IteratorConst end() const noexcept;

  friend bool operator==(String8 const& a, String8 const& b) noexcept {
    return a.data_ == b.data_ || a.view() == b.view();
  }
  template <std::convertible_to<std::string_view> Text>
  friend bool operator==(String8 const& a, Text const& b) noexcept {
    return a.view() == std::string_view(b);
  }
  /// Byte by byte, as unsigned numbers.
  friend std::strong_ordering operator<=>(String8 const& a, String8 const& b) noexcept {
    return a.view() <=> b.view();
  }

private:
  /// Followed in memory by the bytes and a NUL.
  struct VYX_API Data {
    std::uint32_t references;
    std::uint32_t size;
    std::uint32_t hash; // 0 until somebody asks

    static Data* make(std::string_view text);
    static void free(Data* data) noexcept;
    char const* bytes() const noexcept { return reinterpret_cast<char const*>(this + 1); }
    std::uint32_t computeHash() noexcept;
  };

  Data* data_ = nullptr;
};

/// A position in a text. It holds the text, so it stays valid whatever becomes of the string.
class String8::IteratorConst {
public:
  IteratorConst() = default;

  std::size_t offset() const noexcept { return offset_; }
  bool atEnd() const noexcept { return offset_ == text_.size(); }
  /// The bytes from here to the end of the text, or to `end` if that comes first.
  std::string_view rest() const noexcept { return text_.view().substr(offset_); }
  std::string_view upTo(IteratorConst const& end) const noexcept {
    return rest().substr(0, end.offset_ > offset_ ? end.offset_ - offset_ : 0);
  }

  /// NUL at the end.
  char operator*() const noexcept { return text_.c_str()[offset_]; }
  /// Neither moves past the end.
  IteratorConst& operator++() noexcept { return *this += 1; }
  IteratorConst& operator+=(std::size_t bytes) noexcept {
    offset_ += std::min(bytes, text_.size() - offset_);
    return *this;
  }
  bool operator==(IteratorConst const& other) const noexcept { return offset_ == other.offset_; }

private:
  friend class String8;
  IteratorConst(String8 text, std::size_t offset) noexcept
      : text_(std::move(text)), offset_(offset) {}

  String8 text_;
  std::size_t offset_ = 0;
};

inline String8::IteratorConst String8::begin() const noexcept { return {*this, 0}; }
inline String8::IteratorConst String8::end() const noexcept { return {*this, size()}; }

/// The name of an entity or an attribute: a string with a type object of its own.
class VYX_API Name : public String8 {
public:
  using String8::String8;
  Name() noexcept = default;
  Name(String8 text) noexcept : String8(std::move(text)) {}

  static VyxType* _fwkType();
};

/// Writes the bytes as they are.
VYX_API std::ostream& operator<<(std::ostream& stream, String8 const& text);

/// The parts, one after another.
VYX_API String8 concat(std::initializer_list<std::string_view> parts);

} // namespace Vyx
