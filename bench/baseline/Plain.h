// The same jobs in plain C++, with none of the library's guarantees. They live in a shared library
// of their own, so that a call costs them what it costs libAaa.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#pragma GCC visibility push(default)

namespace Aaa {
class Account;
class Session;
} // namespace Aaa

namespace Plain {

struct Observer {
  virtual ~Observer() = default;
  virtual void onValue() = 0;
};

/// Compares, stores, counts the change and calls each observer.
template <std::size_t Observers> struct Counter {
  void valueIs(std::uint32_t next);

  std::uint32_t value = 0;
  std::uint32_t version = 0;
  std::array<Observer*, Observers> observers{};
};

/// A counted number on the heap.
struct Box {
  struct Release {
    void operator()(Box* box) const {
      if (--box->references == 0)
        delete box;
    }
  };
  using Ptr = std::unique_ptr<Box, Release>;

  static Ptr make(std::uint32_t value);
  explicit Box(std::uint32_t number) : value(number) {}
  virtual ~Box();

  std::uint32_t references = 1;
  std::uint32_t value;
};

/// Reaches four counters by their ids.
struct Reflected {
  enum Op { get, set };

  static std::unique_ptr<Reflected> make();
  virtual ~Reflected() = default;
  virtual Box::Ptr attributeOp(int id, Op op, Box::Ptr const& operand) = 0;
};

template <class Key, class Value> struct Table {
  /// Null if there is none.
  Value* find(Key const& key) const;

  std::unordered_map<Key, Value*> members;
};

struct Change {
  std::uint64_t id;
  std::uint32_t attribute;
  std::uint32_t value;
};

struct Sender {
  /// The bytes stay valid until the next call.
  std::span<std::byte const> output(std::uint64_t id, std::uint32_t attribute, std::uint32_t value);

  std::array<std::byte, sizeof(Change)> buffer;
};

struct Receiver {
  void input(std::span<std::byte const> bytes);

  std::unordered_map<std::uint64_t, Counter<0>*> counters;
};

} // namespace Plain

#pragma GCC visibility pop
