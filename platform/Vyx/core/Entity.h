#pragma once

#include <Vyx/core/ListRaw.h>
#include <Vyx/core/NotifieeBase.h>

namespace Vyx {

class EntityId;

/// A named, counted object whose changes can be observed, reflected and replicated.
class VYX_API Entity : public PtrInterface {
public:
  class NotifieeConst;
  class VyxNboAttrLogSa;

  static VyxType* _fwkType();

  VyxType* fwkType() const override { return _fwkType(); }
  ~Entity() override;

  virtual Name name() const { return name_; }
  /// A child holds no reference to its parent; the parent clears the link when it lets go.
  virtual Ptr<Entity const> parent() const { return parent_; }
  virtual Ptr<Entity> parent() { return parent_; }
  virtual void parentIs(FrameworkKey, Ptr<Entity> const& parent) { parent_ = parent.get(); }
  /// Describes the attribute of the parent that holds this entity; empty if none does. Where the
  /// parent's type is not described, the answer has the name and the id alone.
  virtual Ptr<VyxAttr const> parentAttr() const;
  /// The attribute of the parent that holds, or last held, this entity; 0 if none ever did.
  virtual AttributeId parentAttrId() const { return parentAttrId_; }
  virtual void parentAttrIdIs(FrameworkKey, AttributeId id) { parentAttrId_ = id; }
  /// The names from the topmost parent down, joined by slashes.
  virtual String8 fullName() const;
  /// The attribute's name; "attribute(<id>)" for an id that the type does not name.
  virtual String8 attributeString(AttributeId id) const;

  // The ties to attribute-log streams. A host leaves them to NboAttrLog::Link, but may find an
  // adapter with `vyxNboAttrLogSa`, and remove it, which closes its link.

  virtual Ptr<VyxNboAttrLogSa const> vyxNboAttrLogSa(Ptr<NboAttrLog::Out const> const& out) const;
  virtual bool vyxHasAttrLogInterface() const { return false; }
  /// The state adapter for `out`, or empty.
  virtual Ptr<VyxNboAttrLogSa> vyxNboAttrLogSa(Ptr<NboAttrLog::Out const> const& out);
  /// Another state adapter of this entity with the same owner, on a stream that shares entity ids.
  virtual Ptr<VyxNboAttrLogSa>
  vyxNboAttrLogSaForMsgChannel(Ptr<VyxNboAttrLogSa> const& adapter) const;
  /// Mounts the entity on `out`. If it is mounted there already, only the flags are updated.
  virtual ValidPtr<VyxNboAttrLogSa> vyxNboAttrLogSaIs(FrameworkKey, NotifieeFlags flags,
                                                      unsigned word,
                                                      Ptr<NboAttrLog::Out> const& out,
                                                      PtrInterface* owner);
  /// Makes the stream's demultiplexer forget the adapter, and answers it. Unless the library does
  /// so itself, that closes the link, and the adapter leaves the stream.
  virtual Ptr<VyxNboAttrLogSa> vyxNboAttrLogSaDel(Ptr<NboAttrLog::Out const> const& out);

  /// Counts effective changes, modulo 2^32.
  std::uint32_t version() const { return version_; }
  /// Counts calls of read accessors, modulo 2^32.
  std::uint32_t readCount() const { return readCount_; }
  /// The registered notifiees, in the order in which they hear of a change.
  ListRaw<NotifieeConst> const& notifiees() const { return notifiees_; }

  // For the code that implements an entity type.

  void vyxCountChange() { ++version_; }
  /// Unbinds every notifiee without calling a hook.
  void vyxDissolveNotifiees(FrameworkKey) noexcept;
  /// The state adapter on whose behalf the notifiee hears its entity, or null. A notifiee's word is
  /// taken only for an adapter that hears the same entity.
  static VyxNboAttrLogSa* vyxAdapterBehind(FrameworkKey, NotifieeConst const& notifiee);

protected:
  explicit Entity(Name name = {}) : name_(std::move(name)) {}

  /// Calls `onZeroReferences()` on the notifiees.
  void zeroReferencesIs(bool) override;
  void vyxCountRead() const { ++readCount_; }

  Name const& storedName() const { return name_; }
  /// The body of a read accessor.
  template <class T> T const& read(T const& field) const {
    vyxCountRead();
    return field;
  }

private:
  static bool vyxSharesEntityIds(VyxNboAttrLogSa const& adapter);

  std::uint32_t version_ = 0;
  mutable std::uint32_t readCount_ = 0;
  AttributeId parentAttrId_ = 0;
  mutable ListRaw<NotifieeConst> notifiees_;
  /// The notifiees that are bound but not registered, so that none is left dangling.
  mutable NotifieeConst* parked_ = nullptr;
  Name name_;
  Entity* parent_ = nullptr;
};

} // namespace Vyx
