#pragma once

#include <utility>

namespace Vyx {

/// Gives a variable a value for a scope, and afterwards the one it had before.
template <class T> class ScopedValue {
public:
  ScopedValue(T& variable, T value)
      : variable_(variable), before_(std::exchange(variable, std::move(value))) {}
  ScopedValue(ScopedValue const&) = delete;
  ScopedValue& operator=(ScopedValue const&) = delete;
  ~ScopedValue() { variable_ = std::move(before_); }

private:
  T& variable_;
  T before_;
};

} // namespace Vyx
