#pragma once

#include <Vyx/core/NotifieeFlags.h>
#include <Vyx/core/Ptr.h>
#include <Vyx/core/String8.h>

namespace Vyx {

/// Something that watches a counted object, its notifier.
class VYX_API PtrInterface::NotifieeConst : public PtrInterface {
public:
  using Vyx_BitSet = NotifieeFlags;

  /// False suspends the notifiee by unregistering it; true registers it again if it was before.
  void hasNotificationActiveIs(bool active) override;
  ~NotifieeConst() override {
    if (notifier_)
      hold(nullptr);
  }

  /// The object on whose behalf this one listens: itself, unless it is somebody's adapter.
  virtual Ptr<NotifieeConst> vyxReactor() const { return vyxRawReactor(); }
  virtual NotifieeConst* vyxRawReactor() const { return const_cast<NotifieeConst*>(this); }
  /// True for an `Entity::VyxNboAttrLogSa` and for nothing else.
  bool isStreamAdapter() const { return streamAdapter_; }
  virtual void isRegisteredNotifieeIs(bool registered) const { registered_ = registered; }
  virtual String8 name() const { return {}; }
  virtual void notifierIs(Ptr<PtrInterface const> const& notifier) { hold(notifier.get()); }

  /// Called while the exception that left one of this notifiee's hooks is being handled. Returning
  /// lets the notification go on to the next notifiee; `throw;` passes it to the mutator's caller.
  virtual void onNotificationException() {}
  virtual void onNotificationException(AttributeId) { onNotificationException(); }

  bool isRegisteredNotifiee() const { return registered_; }
  bool isWeakReference() const { return weak_; }
  /// A weak notifiee does not keep its notifier alive.
  void isWeakReferenceIs(bool weak);

  /// The flag word, which steers the framework's adapters.
  Vyx_BitSet vyx_bitSet() const { return flags_; }

protected:
  NotifieeConst() = default;

  /// The notifier has lost its last reference. Only a weak notifiee can hear that.
  virtual void onZeroReferences() {}

  Vyx_BitSet& vyx_bitSet() { return flags_; }
  void vyx_bitSetIs(Vyx_BitSet flags) { flags_ = flags; }
  /// Marks this notifiee as a stream adapter, which the adapter's own constructor does.
  void vyxStreamAdapterIs(FrameworkKey) { streamAdapter_ = true; }

  PtrInterface* rawNotifier() const { return const_cast<PtrInterface*>(notifier_); }
  /// Stores the notifier, with a reference unless this notifiee is weak.
  void hold(PtrInterface const* notifier);
  /// Forgets a notifier that is being destroyed, without touching its count.
  void forgetNotifier() { notifier_ = nullptr; }

private:
  Vyx_BitSet flags_ = Flag::outputEnabled;
  PtrInterface const* notifier_ = nullptr;
  bool weak_ = false;
  mutable bool registered_ = false;
  /// Set by the framework alone, so that nothing else passes for an adapter.
  bool streamAdapter_ = false;
};

} // namespace Vyx
