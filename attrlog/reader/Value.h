// The readers of everything but children. Each reads all its items before it changes anything.
#pragma once

#include "attrlog/adapter/StateAdapter.h"
#include "attrlog/reader/Record.h"
#include "model/schema/Arguments.h"
#include "model/schema/Constraints.h"

namespace Aaa::AttrLog {

using Vyx::MsgChannel::Mode;

/// Reads a key or a value, under the range rule of its type.
template <class T> T readChecked(Record const& record) {
  if constexpr (Enumeration<T>)
    return static_cast<T>(record.readEnumerator(EnumNames<T>::enumerators.size()));
  else if constexpr (requires(T wrapper) { wrapper.value(); })
    return T(readItem<std::remove_cvref_t<decltype(T().value())>>(record.in()));
  else
    return readItem<T>(record.in());
}

/// The peer has named this member, so the running transaction keeps it. This comes before the
/// setter, or a notifiee's exception would leave the new value to be swept.
template <Keyed A> void keep(A, typename A::Collection const& members, typename A::Key const& key) {
  if (auto const* const entry = members.find(key))
    entry->vyxMarkedForDeletionIs(Vyx::frameworkKey(), false);
}

template <Is<Kind::Scalar, Kind::Hidden> A>
void read(A, AdapterOf<A>& adapter, Record const& record) {
  auto const value = readChecked<typename A::Value>(record);
  record.applies() ? A::set(adapter.entity(), value) : A::call(adapter.named());
}

template <Is<Kind::Reference> A> void read(A, AdapterOf<A>& adapter, Record const& record) {
  Held<A> const target = record.in().nextEntity<typename A::Value>();
  tellOwner(adapter, Mode::data);
  record.applies() ? A::set(adapter.entity(), target) : A::call(adapter.named());
}

/// Runs `read`. If it fails, no part of the attribute's text is left for the next value.
void dropPartialOnFailure(AnyAdapter& adapter, AttributeId id, auto const& read) {
  try {
    read();
  } catch (...) {
    adapter.flowIn().dropPartial(id);
    throw;
  }
}

template <Is<Kind::Text> A> void read(A, AdapterOf<A>& adapter, Record const& record) {
  tellOwner(adapter, Mode::data);
  if (!record.applies())
    return A::call(adapter.reactor());
  dropPartialOnFailure(adapter, A::id, [&] {
    if (std::optional<String8> text = record.readChunk(A::id)) {
      adapter.flowIn().endTransaction(A::id);
      A::set(adapter.entity(), std::move(*text));
    }
  });
}

template <Is<Kind::TextMap> A> void read(A attr, AdapterOf<A>& adapter, Record const& record) {
  auto& entity = adapter.entity();
  dropPartialOnFailure(adapter, A::id, [&] {
    String8 const key = record.in().nextString();
    tellOwner(adapter, Mode::data);
    if (!record.applies())
      return A::call(adapter.reactor(), key);
    if (std::optional<String8> text = record.readChunk(A::id, key)) {
      keep(attr, A::field(entity), key);
      A::set(entity, key, std::move(*text));
    }
  });
}

template <Is<Kind::Map, Kind::Queue> A>
void read(A attr, AdapterOf<A>& adapter, Record const& record) {
  auto const key = readChecked<typename A::Key>(record);
  auto const value = readChecked<typename A::Value>(record);
  if (!record.applies())
    return A::call(adapter.named(), key);
  auto& entity = adapter.entity();
  keep(attr, A::field(entity), key);
  A::set(entity, key, value);
}

template <Is<Kind::Index> A> void read(A attr, AdapterOf<A>& adapter, Record const& record) {
  auto const key = readChecked<typename A::Key>(record);
  Held<A> const target = record.in().nextEntity<typename A::Value>();
  tellOwner(adapter, Mode::data);
  if (!record.applies())
    return A::call(adapter.named(), key);
  auto& entity = adapter.entity();
  keep(attr, A::get(entity), key);
  A::set(entity, key, target);
}

template <Is<Kind::SelfIndex> A> void read(A attr, AdapterOf<A>& adapter, Record const& record) {
  Held<A> const target = record.in().nextEntity<typename A::Value>();
  tellOwner(adapter, Mode::data);
  Operations::constrain(attr, target);
  if (!record.applies())
    return A::call(adapter.named(), target->id());
  auto& entity = adapter.entity();
  keep(attr, A::get(entity), target->id());
  A::set(entity, target);
}

} // namespace Aaa::AttrLog
