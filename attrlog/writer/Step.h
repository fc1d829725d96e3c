// One flow-out step: the attributes that are owed, in id order, while the stream has room.
#pragma once

#include "attrlog/writer/Collection.h"
#include "attrlog/writer/Scalar.h"

namespace Aaa::AttrLog {

/// One attribute that a type writes, as the step sees it.
struct StepEntry {
  AttributeId id;
  /// Can it be left half sent?
  bool resumable;
  /// Writes what is owed of it, and answers whether that is finished.
  bool (*visit)(AnyAdapter& adapter);
};

AttributeId runStep(AnyAdapter& adapter, std::span<StepEntry const> attributes, AttributeId start);

template <Notifying A> constexpr bool resumable = Keyed<A> || Is<A, Kind::Text>;

template <Notifying A> bool visit(AnyAdapter& any) {
  auto& adapter = static_cast<AdapterOf<A>&>(any);
  auto& flowOut = *adapter.flowOut();
  if (!flowOut.owes(A{}))
    return true;
  if constexpr (MarkedByKey<A>) {
    return flush(A{}, adapter);
  } else if constexpr (resumable<A>) {
    bool finished = false;
    if constexpr (Keyed<A>)
      finished = flush(A{}, adapter);
    else
      finished = write(A{}, adapter);
    flowOut.bitIs(A{}, !finished || flowOut.take(AnyFlowOut::changedAgain));
    return finished;
  } else {
    A::call(adapter.named());
    return true;
  }
}

template <class... A> constexpr auto stepEntries(AttributeList<A...>) {
  std::array<StepEntry, (std::size_t{Notifying<A>} + ...)> entries{};
  auto next = entries.begin();
  AttributeList<A...>::forEach([&]<class Each>(Each) {
    if constexpr (Notifying<Each>)
      *next++ = {Each::id, resumable<Each>, &visit<Each>};
  });
  return entries;
}

} // namespace Aaa::AttrLog
