// The wrapper of an entity, and how a client hears of the entity's changes through it.
//
//   struct Printer : Vyx::GenericIfEntity::Reactor {
//     void onAttribute(Vyx::GenericIfEntity& wrapper, Vyx::AttributeId id,
//                      Vyx::Ptr<Vyx::GenericIf const> const& key) override { ... }
//   };
//   auto wrapper = Vyx::dynamicPtrCast<Vyx::GenericIfEntity>(Vyx::wrap(config));
//   wrapper->reactorIs(Vyx::makePtr<Printer>());
//   wrapper->deferredIs(true);
//   ...
//   wrapper->drain();
#pragma once

#include <Vyx/core/Entity.h>
#include <Vyx/reflect/GenericIf.h>

#include <memory>
#include <vector>

namespace Vyx {

/// Keeps its entity alive. A wrapper of no entity answers each request with the type exception.
class VYX_API GenericIfEntity : public GenericIf {
public:
  class Reactor : public PtrInterface {
  public:
    /// `key` names the member of a collection that changed. It is empty for a collection that
    /// changed in several members, and for any other attribute.
    ///
    /// An exception keeps no other reactor from hearing of this change. The first one then reaches
    /// the caller of `drain` or `replay`, but not the caller of the entity's mutator.
    virtual void onAttribute(GenericIfEntity& wrapper, AttributeId id,
                             Ptr<GenericIf const> const& key) = 0;
  };

  /// Both report every attribute that holds one value, whether or not it has changed.
  enum Replay : AttributeId {
    changedCollections = -1, ///< and the collections with deferred changes
    allCollections = -2,     ///< and every collection, as a whole
  };

  void const* voidPtrIs(Ptr<VyxType const> const& as) const override;
  String8 attributeString(AttributeId id) const override;
  /// These two serve `name`, `vyxHasAttrLogInterface` and, where the type has one, `fwkKey`.
  AttributeId attributeId(String8 name) const override;
  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& key,
                             Ptr<GenericIf> const& value) override;
  /// The entity's full name in quotes, or None.
  String8 strRep() const override;
  /// The entity, or null.
  virtual Entity const* obj() const = 0;
  virtual Entity* obj() = 0;

  /// The wrapper holds its reactors, and calls each once in the order in which they came. An empty
  /// pointer raises the range exception.
  void reactorIs(Ptr<Reactor> const& reactor);
  void reactorDel(Ptr<Reactor> const& reactor);

  /// While it is on, changes wait for `drain`. Switching it off drains.
  void deferredIs(bool deferred);
  bool hasDeferredChanges() const { return !waiting_.empty(); }
  /// Reports each attribute that has changed once, in the order of their first changes. Changes
  /// that the reactors make meanwhile, and what an exception leaves over, wait for the next call.
  void drain();
  /// Reports now, in id order, in place of what is waiting.
  void replay(Replay which);

  // For the code that implements a wrapper.

  /// False while a change would be neither reported nor counted, and need not be offered.
  bool wantsChanges() const { return reactors_ || deferred_ || hasDeferredChanges(); }
  /// Offers a change. True if it is deferred: `handleNotification` will be asked for it, and
  /// `changeCount`, if given, has risen unless it stood at 255.
  bool vyxOnAttribute(AttributeId id, std::uint8_t* changeCount = nullptr);
  /// Tells the reactors.
  void onAttribute(AttributeId id, Ptr<GenericIf const> const& key = nullptr);

protected:
  explicit GenericIfEntity(bool isConst) : GenericIf(isConst) {}

  /// Reports one deferred attribute or carries out a Replay, without offering anything again.
  virtual void handleNotification(AttributeId pending) = 0;
  /// Takes the attribute off the waiting list, just before it is reported.
  void redispatch(AttributeId id);
  /// The key under which a collection holds the entity; empty if its type has none.
  virtual Ptr<GenericIf> fwkKey() const = 0;

private:
  using Reactors = std::vector<Ptr<Reactor>>;

  bool hasReactor(Ptr<Reactor> const& reactor) const;
  Ptr<GenericIf> frameworkAttribute(AttributeId id) const;

  bool deferred_ = false;
  std::vector<AttributeId> waiting_;
  /// Replaced, never changed, so that a report can hold on to it.
  std::shared_ptr<Reactors const> reactors_;
};

} // namespace Vyx
