#include "attrlog/writer/Step.h"

namespace Aaa::AttrLog {
namespace {

/// Visits the first of `rest`. Answers the step's result if it ends here.
std::optional<AttributeId> visitFirst(AnyAdapter& adapter, AnyFlowOut& flowOut,
                                      std::span<StepEntry const> rest) {
  StepEntry const& entry = rest.front();
  flowOut.attrIdIs(entry.id);
  bool const finished = entry.visit(adapter);
  if (finished)
    flowOut.savedStateDel(entry.id); // left over if the mount has stopped writing
  if (flowOut.has(AnyFlowOut::stall) || flowOut.halfSent() == entry.id)
    return entry.id;
  if (rest.size() == 1)
    return finished ? 0 : entry.id;
  if (adapter.continueFlowOut())
    return std::nullopt;
  if (!finished)
    return entry.id;
  return !entry.resumable || flowOut.hasDirtyAttributes() ? rest[1].id : 0;
}

} // namespace

AttributeId runStep(AnyAdapter& adapter, std::span<StepEntry const> attributes, AttributeId start) {
  AnyAdapter::HandlingScheduledFlowOutAnchor const anchor(adapter);
  AnyFlowOut* const flowOut = adapter.flowOut();
  if (!flowOut)
    return 0;
  flowOut->take(AnyFlowOut::stall);
  while (std::optional<AttributeId> const id = flowOut->pendingAbortDeq())
    adapter.sendTransactionMarker(*id, Transaction::abort, 0);

  auto const from = [&](AttributeId id) {
    auto const hasId = [id](StepEntry const& each) { return each.id == id; };
    return std::span(std::find_if(attributes.begin(), attributes.end(), hasId), attributes.end());
  };
  if (start < attributes.front().id && !adapter.continueFlowOut())
    return attributes.front().id;
  std::span<StepEntry const> rest = from(std::max(start, attributes.front().id));
  // Whatever is half sent is finished first: the peer assembles one thing at a time.
  if (!rest.empty() && flowOut->partSent() != 0)
    rest = from(flowOut->partSent());
  for (; !rest.empty(); rest = rest.subspan(1))
    if (std::optional<AttributeId> const result = visitFirst(adapter, *flowOut, rest))
      return *result;
  return 0;
}

} // namespace Aaa::AttrLog
