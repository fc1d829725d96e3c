#include <Vyx/attrlog/FlowOutQueue.h>

#include <Vyx/attrlog/StreamAdapter.h>

namespace Vyx::NboAttrLog {

void FlowOutQueue::open(Ptr<FlowOut> const& flowOut) {
  StreamAdapter& adapter = *flowOut->adapter_;
  adapter.flowOut_ = flowOut;
  adapter.vyx_bitSet().clear(Flag::selfPaced);
  flowOut->queue_ = this;
  flowOut->mount_ = adapter.owner();
  if (flowOut->mount_)
    flowOut->mount_->onFlowOutOpened();

  if (!front_)
    front_ = flowOut->previous_ = flowOut.get();
  flowOut->next_ = front_;
  flowOut->previous_ = std::exchange(front_->previous_, flowOut.get());
  flowOut->previous_->next_ = flowOut.get();
  ++size_;
  ++openedInStep_;
}

void FlowOutQueue::end(StreamAdapter& adapter) noexcept {
  Ptr<FlowOut> const flowOut = std::move(adapter.flowOut_);
  if (!flowOut)
    return;
  adapter.vyx_bitSet().set(Flag::selfPaced);
  if (flowOut->mount_)
    flowOut->mount_->onFlowOutEnded();

  flowOut->previous_->next_ = flowOut->next_;
  flowOut->next_->previous_ = flowOut->previous_;
  if (--size_ == 0)
    front_ = nullptr;
  else if (front_ == flowOut.get())
    front_ = flowOut->next_;
}

void FlowOutQueue::endAll() noexcept {
  while (front_)
    end(*front_->adapter_);
}

void FlowOutQueue::run(Out const& out) {
  // A flow-out may need two turns to find its marks: the second starts from its first attribute.
  for (std::size_t idleTurns = 0; idleTurns < 2 * size_ && out.hasSufficientBuffer();) {
    FlowOut& flowOut = *std::exchange(front_, front_->next_);
    idleTurns = step(flowOut, out) ? 0 : idleTurns + 1;
  }
}

/// Answers whether the flow-out has written something or ended.
bool FlowOutQueue::step(FlowOut& flowOut, Out const& out) {
  StreamAdapter& adapter = *flowOut.adapter_;
  if (adapter.isMuted())
    return false;
  Ptr<FlowOut> const keepFlowOut = &flowOut;
  PtrInterface::Hold const keepAdapter(adapter);
  std::size_t const before = out.pending().size();
  try {
    flowOut.resumeId_ = adapter.handleAttrFlowOut(std::exchange(flowOut.resumeId_, 0));
  } catch (ReadOnlyException const&) {
    end(adapter); // none of its marks could ever be written
    throw;
  }
  if (flowOut.hasDirtyAttributes())
    return out.pending().size() != before;
  end(adapter);
  return true;
}

} // namespace Vyx::NboAttrLog
