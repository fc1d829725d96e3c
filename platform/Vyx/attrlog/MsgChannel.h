#pragma once

#include <Vyx/core/PtrInterface.h>

namespace Vyx::MsgChannel {

/// What the peer did last on a mount.
enum class Mode : std::uint32_t { idle = 0, data = 1, sync = 3 };

struct Constrainer {
  /// The owner of one mount: what the adapters of a root, its descendants and its orphans share.
  class VYX_API VyxEntry final : public PtrInterface {
  public:
    /// `isSource`: this end publishes the root, and so answers for the peer's copy.
    explicit VyxEntry(bool isSource = false) : isSource_(isSource) {}

    bool isSource() const { return isSource_; }
    Mode mode() const { return mode_; }
    void modeIs(Mode mode) { mode_ = mode; }

    /// Both ends drop a closed mount as a whole, so its entities need no notices.
    bool closed() const { return closed_; }
    void close() { closed_ = true; }

    bool drained() const { return openFlowOuts_ == 0; }
    void onFlowOutOpened() { ++openFlowOuts_; }
    void onFlowOutEnded() { --openFlowOuts_; }

  private:
    Mode mode_ = Mode::idle;
    std::size_t openFlowOuts_ = 0;
    bool isSource_;
    bool closed_ = false;
  };
};

} // namespace Vyx::MsgChannel
