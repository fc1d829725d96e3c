/*
 * Serves the few attributes that belong to the framework and carries an entity's changes to the
 * reactors. A change is offered to `vyxOnAttribute`, which queues its id while reports are
 * deferred. `drain` later takes each id off the queue and hands it to `handleNotification`, which
 * the derived wrapper implements. `onAttribute` then calls the reactors, which may change the
 * queue or the reactor list meanwhile.
 */
#include <Vyx/reflect/GenericIfEntity.h>

#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/Builtin.h>

#include <algorithm>
#include <exception>

namespace Vyx {
namespace {

bool contains(auto const& list, auto const& member) {
  return std::find(list.begin(), list.end(), member) != list.end();
}

} // namespace

void const* GenericIfEntity::voidPtrIs(Ptr<VyxType const> const& as) const {
  // Types are compared by identity, so a supertype between the wrapper's own type and Entity is
  // refused.
  for (VyxType const* accepted : {type(), Entity::_fwkType(), PtrInterface::_fwkType()})
    if (as.get() == accepted)
      return obj();
  throwWrongType();
}

String8 GenericIfEntity::attributeString(AttributeId id) const {
  bool const described = type()->attrWithId(id) != nullptr;
  return described || !obj() ? GenericIf::attributeString(id) : obj()->attributeString(id);
}

AttributeId GenericIfEntity::attributeId(String8 name) const {
  if (name == "name")
    return FrameworkAttr::name;
  if (name == "vyxHasAttrLogInterface")
    return FrameworkAttr::hasAttrLogInterface;
  if (name == "fwkKey" && fwkKey())
    return FrameworkAttr::key;
  return GenericIf::attributeId(name);
}

Ptr<GenericIf> GenericIfEntity::frameworkAttribute(AttributeId id) const {
  switch (id) {
  case FrameworkAttr::name: return wrap(obj()->name(), isConst());
  case FrameworkAttr::hasAttrLogInterface: return wrap(obj()->vyxHasAttrLogInterface(), isConst());
  case FrameworkAttr::key: return fwkKey();
  default: return nullptr;
  }
}

Ptr<GenericIf> GenericIfEntity::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& key,
                                            Ptr<GenericIf> const& value) {
  requireAllowed(op);
  if (!obj())
    throwWrongType();
  Ptr<GenericIf> answer = frameworkAttribute(op.attributeId);
  if (!answer)
    return GenericIf::attributeOp(op, key, value);
  // An empty answer above meant an unknown attribute. For `name`, a key is thus refused before the
  // operation is: opSet with a key raises the bad-index exception, without one the not-supported
  // exception.
  if (key)
    throwBadIndexAttrException(attributeString(op.attributeId).view());
  if (op.opId != AttributeOp::opGet)
    throwOpNotSupportedException(attributeString(op.attributeId).view(), op.opId);
  return answer;
}

String8 GenericIfEntity::strRep() const { return obj() ? valueToStrep(obj()->fullName()) : "None"; }

bool GenericIfEntity::hasReactor(Ptr<Reactor> const& reactor) const {
  return reactors_ && contains(*reactors_, reactor);
}

void GenericIfEntity::reactorIs(Ptr<Reactor> const& reactor) {
  if (hasReactor(reactor))
    return;
  Reactors more = reactors_ ? *reactors_ : Reactors();
  // An empty pointer raises here, before `reactors_` is replaced, so the list stays as it was.
  more.push_back(ValidPtr<Reactor>(reactor));
  reactors_ = std::make_shared<Reactors const>(std::move(more));
}

void GenericIfEntity::reactorDel(Ptr<Reactor> const& reactor) {
  if (!hasReactor(reactor))
    return;
  Reactors fewer = *reactors_;
  std::erase(fewer, reactor);
  // Null stands for no reactors, which lets `wantsChanges` answer false.
  reactors_ = fewer.empty() ? nullptr : std::make_shared<Reactors const>(std::move(fewer));
}

void GenericIfEntity::onAttribute(AttributeId id, Ptr<GenericIf const> const& key) {
  if (!reactors_)
    return;
  Hold const hold(*this);
  std::shared_ptr<Reactors const> const snapshot = reactors_;
  std::exception_ptr firstFailure;
  for (Ptr<Reactor> const& reactor : *snapshot) {
    try {
      // While the list is the one that the loop walks, no search is needed. If reactor A removes
      // B, `reactors_` points elsewhere and the search fails, so B is skipped; one added meanwhile
      // is not in the snapshot and misses this change.
      if (snapshot == reactors_ || hasReactor(reactor))
        reactor->onAttribute(*this, id, key);
    } catch (...) {
      if (!firstFailure)
        firstFailure = std::current_exception();
    }
  }
  if (firstFailure)
    std::rethrow_exception(firstFailure);
}

bool GenericIfEntity::vyxOnAttribute(AttributeId id, std::uint8_t* changeCount) {
  // An id keeps the place of its first change: 5, 3, 5 waits as 5, 3.
  if (deferred_ && !contains(waiting_, id))
    waiting_.push_back(id);
  // A change that overtakes a waiting one has taken its key slot, so it counts too.
  if (changeCount && (deferred_ || *changeCount != 0) && *changeCount != UINT8_MAX)
    ++*changeCount;
  return deferred_;
}

void GenericIfEntity::deferredIs(bool deferred) {
  // Cleared before draining, so that a change made by a reactor during this drain is not queued.
  deferred_ = deferred;
  if (!deferred)
    drain();
}

void GenericIfEntity::drain() {
  Hold const hold(*this);
  // The count is taken once, so changes made meanwhile stay queued. With 5, 3 waiting, if
  // reporting 5 changes 5 again, the queue becomes 3, 5; only 3 is still reported. The queue can
  // also run empty early if a reactor drains it.
  for (std::size_t left = waiting_.size(); left != 0 && !waiting_.empty(); --left) {
    AttributeId const id = waiting_.front();
    // Must precede the report: a new change to this id would otherwise be dropped as a duplicate.
    redispatch(id);
    handleNotification(id);
  }
}

void GenericIfEntity::replay(Replay which) {
  Hold const hold(*this);
  handleNotification(which);
}

void GenericIfEntity::redispatch(AttributeId id) { std::erase(waiting_, id); }

} // namespace Vyx
