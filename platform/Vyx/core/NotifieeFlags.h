#pragma once

#include <cstdint>

namespace Vyx {

/// The bits of a notifiee's flag word. All but `wasRegistered` steer attribute-log adapters.
namespace Flag {
/// Local changes are refused.
inline constexpr std::uint32_t readOnlyMount = 0x4;
/// The peer's changes are refused.
inline constexpr std::uint32_t readOnlyProxy = 0x8;
/// The next change comes from the peer and is not sent back.
inline constexpr std::uint32_t handlingInput = 0x10;
/// The peer's running transfer has not named this child yet.
inline constexpr std::uint32_t resyncMark = 0x20;
/// The adapter does not keep its entity alive.
inline constexpr std::uint32_t weakHold = 0x40;
/// Nothing is written.
inline constexpr std::uint32_t outputHold = 0x100;
/// Applies to one adapter and is never handed to a child.
inline constexpr std::uint32_t rootOnly = 0x400;
/// A sync-mode record of the peer is being applied.
inline constexpr std::uint32_t peerSyncMode = 0x2000;
/// The notifiee was registered when it was last suspended.
inline constexpr std::uint32_t wasRegistered = 0x80000;
/// The adapter has no flow-out, and decides by the stream's room alone.
inline constexpr std::uint32_t selfPaced = 0x100000;
/// The entity has this adapter's id on every stream that shares ids.
inline constexpr std::uint32_t unifiedEntityId = 0x200000;
/// A flow-out step is running.
inline constexpr std::uint32_t scheduledFlowOut = 0x400000;
/// The entity was announced without a parent.
inline constexpr std::uint32_t orphan = 0x1000000;
/// A child that has an adapter already is not announced again.
inline constexpr std::uint32_t noAnnouncement = 0x2000000;
inline constexpr std::uint32_t outputEnabled = 0x4000000;
/// Changes wait for a flow-out step even when the stream has room.
inline constexpr std::uint32_t defer = 0x8000000;
/// The peer may file the adapter under another mount, or under none: it is an orphan, or was
/// announced below one. It ends by a notice, never with its mount alone.
inline constexpr std::uint32_t unsureMount = 0x10000000;
} // namespace Flag

class NotifieeFlags {
public:
  constexpr NotifieeFlags(std::uint32_t bits = 0) : bits_(bits) {}

  /// The bits that a mount asks for; the others are the adapter's own state.
  static constexpr std::uint32_t notificationBitMask() {
    return ~(Flag::selfPaced | Flag::unifiedEntityId | Flag::scheduledFlowOut | Flag::orphan |
             Flag::outputEnabled);
  }

  constexpr std::uint32_t value() const { return bits_; }
  constexpr bool any(std::uint32_t mask) const { return (bits_ & mask) != 0; }
  constexpr void set(std::uint32_t mask, bool on = true) {
    bits_ = on ? bits_ | mask : bits_ & ~mask;
  }
  constexpr void clear(std::uint32_t mask) { bits_ &= ~mask; }
  /// Takes the notification bits from `requested` and keeps the others.
  constexpr void notificationFlagsIs(NotifieeFlags requested) {
    bits_ = (requested.bits_ & notificationBitMask()) | (bits_ & ~notificationBitMask());
  }

  constexpr bool operator==(NotifieeFlags const&) const = default;

private:
  std::uint32_t bits_;
};

/// Gives a flag a value for a scope, and afterwards the one it had before.
class ScopedFlag {
public:
  ScopedFlag(NotifieeFlags& flags, std::uint32_t flag, bool on = true)
      : flags_(flags), flag_(flag), before_(flags.any(flag)) {
    flags.set(flag, on);
  }
  ScopedFlag(ScopedFlag const&) = delete;
  ScopedFlag& operator=(ScopedFlag const&) = delete;
  ~ScopedFlag() { flags_.set(flag_, before_); }

private:
  NotifieeFlags& flags_;
  std::uint32_t flag_;
  bool before_;
};

} // namespace Vyx
