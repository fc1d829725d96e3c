#pragma once

#include <Vyx/core/FrameworkKey.h>
#include <Vyx/core/fwd.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace Vyx {

/// What all reference counts share, those of objects and those of string data.
class VYX_API VFPtrInterface {
public:
  /// Makes every reference count atomic. Set it before a second thread touches a counted object.
  static bool enableThreadSafePointers;

  // NOLINTNEXTLINE(misc-new-delete-overloads): the check overlooks the sized form below
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* storage, std::size_t) noexcept { ::operator delete(storage); }

  /// Both answer the word as it is afterwards.
  static std::uint32_t increment(std::uint32_t& word) noexcept {
    if (enableThreadSafePointers) [[unlikely]]
      return __atomic_add_fetch(&word, 1, __ATOMIC_RELAXED);
    return ++word;
  }
  static std::uint32_t decrement(std::uint32_t& word) noexcept {
    if (enableThreadSafePointers) [[unlikely]]
      return __atomic_sub_fetch(&word, 1, __ATOMIC_ACQ_REL);
    return --word;
  }
};

/// Base of every counted object. It is born without references and ends with its last one.
class VYX_API PtrInterface : public VFPtrInterface {
public:
  class NotifieeConst;
  class Hold;

  PtrInterface(PtrInterface const&) = delete;
  PtrInterface& operator=(PtrInterface const&) = delete;

  static VyxType* _fwkType();

  virtual void hasNotificationActiveIs(bool active) { markIs(activeMark, active); }
  /// The type object; null for a class that has none.
  virtual VyxType* fwkType() const { return nullptr; }
  virtual ~PtrInterface() = default;

  std::uint32_t references() const noexcept { return word() & countMask; }
  bool hasNotificationActive() const noexcept { return (word() & activeMark) != 0; }
  bool vyxMarkedForDeletion() const noexcept { return (word() & deletionMark) != 0; }
  void vyxMarkedForDeletionIs(FrameworkKey, bool marked) const noexcept {
    markIs(deletionMark, marked);
  }

  /// Takes a reference that is never given back.
  void referencesLeak(FrameworkKey) const noexcept { referencesInc(); }

protected:
  PtrInterface() = default;

  /// Runs when the last reference has gone, while the object is still whole. A reference that it
  /// takes and keeps saves the object.
  virtual void zeroReferencesIs(bool);

private:
  // The counts are Ptr's and Hold's to keep, and the framework's collections'.
  template <class> friend class Ptr;
  template <class, class, class> friend class HashMap;
  friend class SnapshotIterator;

  static constexpr std::uint32_t countMask = (1U << 29) - 1;
  static constexpr std::uint32_t activeMark = 1U << 29;
  static constexpr std::uint32_t deletionMark = 1U << 31;

  std::uint32_t word() const noexcept { return __atomic_load_n(&word_, __ATOMIC_RELAXED); }
  void markIs(std::uint32_t mark, bool set) const noexcept {
    if (((word() & mark) != 0) != set)
      toggle(mark);
  }
  /// Answers the count as it is afterwards.
  std::uint32_t referencesInc() const noexcept { return increment(word_) & countMask; }
  /// The last reference ends the object, unless it was lent to one that nobody has `owned` yet.
  void referencesDec(bool owned = true) const noexcept {
    if ((decrement(word_) & countMask) == 0) [[unlikely]]
      if (owned)
        end();
  }
  /// Gives a reference back without ending the object.
  void referencesUndo() const noexcept { decrement(word_); }

  void toggle(std::uint32_t mark) const noexcept;
  void end() const noexcept;

  mutable std::uint32_t word_ = activeMark;
};

/// Keeps an object alive for a scope. Unlike a `Ptr` it never adopts an object that has no owner
/// yet, so a constructor that opens with `Hold const hold(*this);` may hand out pointers to itself.
class PtrInterface::Hold {
public:
  explicit Hold(PtrInterface const& object) noexcept
      : object_(object), owned_(object.referencesInc() > 1) {}
  Hold(Hold const&) = delete;
  Hold& operator=(Hold const&) = delete;
  ~Hold() { object_.referencesDec(owned_); }

private:
  PtrInterface const& object_;
  bool owned_;
};

} // namespace Vyx
