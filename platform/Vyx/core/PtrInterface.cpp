#include <Vyx/core/PtrInterface.h>

namespace Vyx {

bool VFPtrInterface::enableThreadSafePointers = false;

void PtrInterface::zeroReferencesIs(bool) {}

void PtrInterface::toggle(std::uint32_t mark) const noexcept {
  if (enableThreadSafePointers)
    __atomic_xor_fetch(&word_, mark, __ATOMIC_RELAXED);
  else
    word_ ^= mark;
}

void PtrInterface::end() const noexcept {
  // This reference outlasts the destructor, so a temporary Ptr cannot end the object again.
  ++word_;
  try {
    const_cast<PtrInterface*>(this)->zeroReferencesIs(true);
  } catch (...) {
    // The last reference usually goes in a destructor: there is no caller to tell.
  }
  if ((__atomic_load_n(&word_, __ATOMIC_ACQUIRE) & countMask) != 1) [[unlikely]] {
    if ((decrement(word_) & countMask) != 0)
      return;
    ++word_;
  }
  delete this;
}

} // namespace Vyx
