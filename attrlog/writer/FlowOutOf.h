#pragma once

#include "attrlog/adapter/fwd.h"
#include "model/schema/Schema.h"

#include <tuple>

namespace Aaa::AttrLog {

/// A collection that is resent once and then follows key by key. A queue is always resent whole.
template <class A>
concept MarkedByKey = Keyed<A> && !Is<A, Kind::Queue>;

/// Bit k of a flow-out's word belongs to the k-th attribute that is written, counting from 1.
template <Notifying A> consteval std::uint32_t bitOf() {
  int position = 0;
  AttributesOf<typename A::Owner>::forEach(
      [&]<class Each>(Each) { position += Notifying<Each> && Each::id <= A::id ? 1 : 0; });
  if (position > 31)
    throw "a flow-out has bits for 31 attributes";
  return std::uint32_t{1} << position;
}

/// The keys of one collection that wait for a step.
template <class Key> class DirtyMap {
public:
  using Entry = Vyx::MapEntry<Key, bool>;
  using Map = Vyx::HashMap<Entry, Key, bool>;

  bool empty() const { return map_.empty(); }
  std::size_t size() const { return map_.size(); }
  void clear() noexcept {
    taken_ = nullptr;
    map_.clear();
  }

  Ptr<Entry> insert(Key const& key, bool flag) {
    if (map_.empty())
      taken_ = nullptr; // the next pass starts at the first key
    auto entry = Vyx::makePtr<Entry>(key, flag);
    map_.insert(*entry);
    return entry;
  }
  void mark(Key const& key, bool flag = true) {
    if (Entry* const entry = map_.find(key))
      entry->vyxValueIs(flag);
    else
      insert(key, flag);
  }
  /// Both answer the flag of the entry that they remove; false if there is none.
  bool unmark(Key const& key) { return !empty() && flagOf(map_.remove(map_.find(key))); }
  bool unmark(typename Map::Iterator const& it) { return flagOf(map_.remove((*it).get())); }

  /// Removes and answers the key after the one taken last, going round at the end. So a pass that
  /// paused goes on where it stopped: no key waits for ever, and no step searches the buckets that
  /// earlier steps have emptied.
  Key takeNext() {
    Entry* next = taken_ ? map_.findNext(*taken_) : nullptr;
    taken_ = map_.remove(next ? next : (*map_.begin()).get());
    return taken_->key();
  }

private:
  static bool flagOf(Ptr<Entry> const& entry) { return entry && entry->value(); }

  Map map_;
  Ptr<Entry> taken_;
};

/// The flow-out of entity type X.
///
/// For a collection that is marked by key, the attribute's bit is set once no resend is owed
/// ("synced"). For every other attribute it is set while the value is owed ("dirty").
template <class X> class FlowOutOf : public AnyFlowOut {
public:
  FlowOutOf(OutPtr const&, Ptr<AnyAdapter> const& adapter, Vyx::ConnectDesc const&, bool,
            AttributeId start)
      : AnyFlowOut(*adapter) {
    markOwed(start, nothingOwed);
  }

  bool hasDirtyAttributes() const override {
    auto const anyKey = [](auto const&... each) { return (each.waits() || ...); };
    return bits_ != nothingOwedBits() || std::apply(anyKey, dirtyMaps_) ||
           AnyFlowOut::hasDirtyAttributes();
  }
  void owe(AttributeId first, AttributeId last) override {
    AnyFlowOut::owe(first, last);
    markOwed(first, last);
  }

  std::uint32_t bits() const { return bits_; }
  template <Notifying A> bool bit(A) const { return (bits_ & bitOf<A>()) != 0; }
  template <Notifying A> void bitIs(A, bool on) {
    bits_ = on ? bits_ | bitOf<A>() : bits_ & ~bitOf<A>();
  }
  template <MarkedByKey A> DirtyMap<typename A::Key>& dirtyKeys(A) {
    return std::get<Keys<A>>(dirtyMaps_);
  }

  template <Notifying A> bool owes(A attr) {
    if constexpr (MarkedByKey<A>)
      return !bit(attr) || !dirtyKeys(attr).empty() || halfSent() == A::id;
    else
      return bit(attr) || halfSent() == A::id;
  }
  /// Notes a change that waits for a step.
  template <Notifying A> void mark(A attr, auto const&... key) {
    if constexpr (MarkedByKey<A>) {
      dirtyKeys(attr).mark(key...);
    } else {
      bitIs(attr, true);
      onChange(A::id);
    }
  }
  /// Notes a change of a collection that now has `members`. Once the marks outnumber the members
  /// by more than `spareMarks`, the whole collection is owed again in their place: it is resent
  /// between markers, and the peer's sweep removes what the marks would have deleted. So while the
  /// stream is full the marks stay within what is live, however much comes and goes.
  template <MarkedByKey A> void markKey(A attr, typename A::Key const& key, std::size_t members) {
    auto& keys = dirtyKeys(attr);
    keys.mark(key);
    if (keys.size() <= members + spareMarks)
      return;
    keys.clear();
    owe(A::id, A::id);
  }
  /// The change is about to be written. One member does not settle what a queue owes.
  template <Notifying A> void unmark(A attr, auto const&... key) {
    if constexpr (MarkedByKey<A>)
      dirtyKeys(attr).unmark(key...);
    else if constexpr (Single<A>)
      bitIs(attr, false);
  }

private:
  static constexpr std::size_t spareMarks = 64;

  template <class A> struct Keys {
    static constexpr bool waits() { return false; }
  };
  template <MarkedByKey A> struct Keys<A> : DirtyMap<typename A::Key> {
    bool waits() const { return !this->empty(); }
  };
  template <class... A> static std::tuple<Keys<A>...> keysOf(AttributeList<A...>);

  static constexpr std::uint32_t nothingOwedBits() {
    std::uint32_t synced = 0;
    AttributesOf<X>::forEach([&]<class A>(A) {
      if constexpr (MarkedByKey<A>)
        synced |= bitOf<A>();
    });
    return synced;
  }

  // As an unsigned number, a negative start lies above every attribute.
  void markOwed(AttributeId first, AttributeId last) {
    AttributesOf<X>::forEach([&]<class A>(A) {
      if constexpr (Notifying<A>)
        if (static_cast<unsigned>(first) <= unsigned{A::id} && A::id <= last)
          bitIs(A{}, !MarkedByKey<A>);
    });
  }

  std::uint32_t bits_ = nothingOwedBits();
  decltype(keysOf(AttributesOf<X>{})) dirtyMaps_;
};

} // namespace Aaa::AttrLog
