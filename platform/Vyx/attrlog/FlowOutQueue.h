#pragma once

#include <Vyx/attrlog/FlowOut.h>

namespace Vyx::NboAttrLog {

/// The open flow-outs of one stream. They take turns, and each turn costs constant time.
class VYX_API FlowOutQueue {
public:
  FlowOutQueue() = default;
  FlowOutQueue(FlowOutQueue const&) = delete;
  FlowOutQueue& operator=(FlowOutQueue const&) = delete;

  std::size_t size() const { return size_; }

  /// Gives the flow-out to its adapter, which stops pacing itself.
  void open(Ptr<FlowOut> const& flowOut);
  /// Takes the adapter's flow-out away, if it has one.
  void end(StreamAdapter& adapter) noexcept;
  void endAll() noexcept;

  /// Runs steps until nothing is owed, the stream is full, or no flow-out can make progress.
  void run(Out const& out);

  /// A step that has opened many flow-outs gives way to them. That bounds their number, and they
  /// run while their entities are still in the cache at both ends.
  void onStepBegun() { openedInStep_ = 0; }
  bool stepMayGoOn() const { return openedInStep_ < stepAllowance; }

private:
  static constexpr std::size_t stepAllowance = 64;

  bool step(FlowOut& flowOut, Out const& out);

  FlowOut* front_ = nullptr; // of a ring
  std::size_t size_ = 0;
  std::size_t openedInStep_ = 0;
};

} // namespace Vyx::NboAttrLog
