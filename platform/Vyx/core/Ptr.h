// Counted pointers.
//
//   Vyx::Ptr<Thing> thing(new Thing);   // takes the first reference
//   Vyx::Ptr<Thing const> view = thing; // two references
//   thing = nullptr;                    // the Thing lives until `view` goes
//
// The count lives in the object (see PtrInterface), so a plain pointer to an object that has an
// owner can always be turned into another Ptr.
#pragma once

#include <Vyx/core/Exception.h>
#include <Vyx/core/PtrInterface.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

namespace Vyx {

template <class T> class Ptr {
public:
  using element_type = T;

  Ptr() noexcept = default;
  Ptr(std::nullptr_t) noexcept {}
  Ptr(T* object) noexcept : object_(object) {
    if (object_)
      object_->referencesInc();
  }
  Ptr(Ptr const& other) noexcept : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  Ptr(Ptr<U> other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  ~Ptr() {
    if (object_)
      object_->referencesDec();
  }

  /// The old object is released last, when this pointer already holds the new one.
  Ptr& operator=(Ptr other) noexcept {
    swap(other);
    return *this;
  }

  T* get() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  void reset() noexcept { *this = nullptr; }
  void swap(Ptr& other) noexcept { std::swap(object_, other.object_); }

  template <class U> bool operator==(Ptr<U> const& other) const noexcept {
    return object_ == other.get();
  }
  bool operator==(std::nullptr_t) const noexcept { return object_ == nullptr; }
  template <class U> std::strong_ordering operator<=>(Ptr<U> const& other) const noexcept {
    return std::compare_three_way{}(object_, other.get());
  }

private:
  template <class U> friend class Ptr;

  T* object_ = nullptr;
};

/// A Ptr that is not empty: making one from an empty pointer raises the range exception.
template <class T> class ValidPtr : public Ptr<T> {
public:
  ValidPtr(Ptr<T> object) : Ptr<T>(std::move(object)) {
    if (!*this) [[unlikely]]
      throwRangeException("null ValidPtr");
  }
  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  ValidPtr(Ptr<U> object) : ValidPtr(Ptr<T>(std::move(object))) {}
  ValidPtr(T* object) : ValidPtr(Ptr<T>(object)) {}

  void reset() = delete;
  void swap(Ptr<T>&) = delete;
};

template <class T, class... Args> Ptr<T> makePtr(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

/// Empty when the object is no T.
template <class T, class U> Ptr<T> dynamicPtrCast(Ptr<U> const& object) {
  return dynamic_cast<T*>(object.get());
}

} // namespace Vyx

template <class T> struct std::hash<Vyx::Ptr<T>> {
  std::size_t operator()(Vyx::Ptr<T> const& object) const noexcept {
    return std::hash<T*>{}(object.get());
  }
};
