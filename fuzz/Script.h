// The form of the fuzzer's inputs.
//
// An input is a Scene and then steps, each an Action and its operand. A separator stands before
// every step, and the target frames the records itself, so that a mutation which inserts or removes
// bytes spoils one step and not all that follow.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Fuzz {

inline constexpr std::string_view separator = "\xf5\xa7\xc9";

struct Scene {
  enum Role : std::uint8_t { readOnlyPublisher, writablePublisher, mirror, textParser, roles };

  /// Like every number here, it is taken modulo the number of choices.
  std::uint8_t role;
  /// Of the first root. A text parser takes all that follows the scene as a text of every type.
  std::uint8_t type;
  /// Decides what the trees hold, and how the host changes them.
  std::uint8_t seed;
};

enum Action : std::uint8_t {
  record,       ///< arrives; the operand is its header, without the length, and its payload
  paddedRecord, ///< the same, after two bytes that count the zeros to append to the payload
  bytes,        ///< arrive as they are
  send,         ///< the host takes the link's output: all, or as many bytes as the operand has
  change,       ///< the host changes one of its trees
  toggleMount,  ///< the host unmounts a root or mounts it again; the operand's length picks it
  rebind, ///< the host binds an adapter of a tree or its reactor elsewhere, or takes it off the
          ///< link; half the operand's length picks the tree, and an odd length waits to do it in
          ///< the next hook that the tree's root hears
  actions
};

inline std::string_view asText(std::span<std::byte const> bytes) {
  return {reinterpret_cast<char const*>(bytes.data()), bytes.size()};
}

} // namespace Fuzz
