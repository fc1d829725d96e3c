// Bytes as hexadecimal text, in which blanks mean nothing.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline std::string toHex(std::span<std::byte const> bytes) {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string text;
  for (std::byte const byte : bytes)
    text += {digits[std::to_integer<unsigned>(byte) / 16],
             digits[std::to_integer<unsigned>(byte) % 16]};
  return text;
}

// Each pair of digits makes one byte, so "01 ff" gives 1 and 255. Text that is no hexadecimal
// number makes `stoul` throw.
inline std::vector<std::byte> fromHex(std::string text) {
  std::erase(text, ' ');
  std::vector<std::byte> bytes;
  for (std::size_t at = 0; at < text.size(); at += 2)
    bytes.push_back(static_cast<std::byte>(std::stoul(text.substr(at, 2), nullptr, 16)));
  return bytes;
}

// Compares text, so a failure prints readable digits; `hex` takes the round trip to lose its
// blanks and capitals.
#define EXPECT_BYTES(bytes, hex) EXPECT_EQ(toHex(bytes), toHex(fromHex(hex)))
