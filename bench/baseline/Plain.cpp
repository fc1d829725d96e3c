/*
 * Does in plain code what the library's jobs do: sets and observes a number, reaches one by its
 * id, finds a child in a table and carries a change as bytes. Sets end in `Counter::valueIs` on
 * each path: `Reflected` gets there through a switch over ids, and `Receiver::input` by reading
 * the bytes that `Sender::output` has laid out.
 */
#include "baseline/Plain.h"

#include <cstring>

namespace Plain {

template <std::size_t Observers> void Counter<Observers>::valueIs(std::uint32_t next) {
  if (value == next)
    return;
  // Stored and counted before the calls, so an observer that reads the counter sees the new state.
  value = next;
  ++version;
  for (Observer* const observer : observers)
    observer->onValue();
}

// The member bodies are in this file, so other files can link only the sizes named here.
template struct Counter<0>;
template struct Counter<1>;
template struct Counter<8>;

Box::Ptr Box::make(std::uint32_t value) { return Ptr(new Box(value)); }

Box::~Box() = default;

namespace {

class Counters final : public Reflected {
public:
  Box::Ptr attributeOp(int id, Op op, Box::Ptr const& operand) override {
    switch (id) {
    case 0: return operate(allowed_, op, operand);
    case 1: return operate(denied_, op, operand);
    case 2: return operate(failed_, op, operand);
    case 3: return operate(pending_, op, operand);
    default: return nullptr;
    }
  }

private:
  static Box::Ptr operate(Counter<0>& counter, Op op, Box::Ptr const& operand) {
    if (op == get)
      return Box::make(counter.value);
    // A set needs an operand that is not null; a get ignores it.
    counter.valueIs(operand->value);
    return nullptr;
  }

  Counter<0> allowed_, denied_, failed_, pending_;
};

} // namespace

std::unique_ptr<Reflected> Reflected::make() { return std::make_unique<Counters>(); }

template <class Key, class Value> Value* Table<Key, Value>::find(Key const& key) const {
  auto const found = members.find(key);
  return found == members.end() ? nullptr : found->second;
}

template struct Table<std::uint32_t, Aaa::Session>;
template struct Table<std::string, Aaa::Account>;

std::span<std::byte const> Sender::output(std::uint64_t id, std::uint32_t attribute,
                                          std::uint32_t value) {
  Change const change{id, attribute, value};
  std::memcpy(buffer.data(), &change, sizeof change);
  return buffer;
}

void Receiver::input(std::span<std::byte const> bytes) {
  Change change;
  std::memcpy(&change, bytes.data(), sizeof change);
  // A change for an unknown id is dropped.
  if (auto const found = counters.find(change.id); found != counters.end())
    found->second->valueIs(change.value);
}

} // namespace Plain
