#include <Vyx/attrlog/Link.h>

#include <Vyx/attrlog/detail/MountTable.h>
#include <Vyx/core/detail/FrameworkKeys.h>

namespace Vyx::NboAttrLog {

Link::Link(Options const& options)
    : demuxer_(makePtr<MountTable>(options.side, options.bufferBytes, options.peerName)) {}

Link::~Link() { demuxer_->close(); }

MountTable& Link::mounts() const { return static_cast<MountTable&>(*demuxer_); }

void Link::publish(std::string_view path, ValidPtr<Entity> const& root, Access access) {
  mounts().publish(path, root, access == Access::readWrite);
}

void Link::mirror(std::string_view path, ValidPtr<Entity> const& replica) {
  mounts().mirror(path, replica);
}

void Link::unmount(std::string_view path) {
  demuxer_->closingOnAllocationFailure([&] { mounts().unmountPath(path); });
}

bool Link::synced(std::string_view path) const { return mounts().synced(path); }

std::span<std::byte const> Link::output() {
  demuxer_->closingOnAllocationFailure([&] {
    demuxer_->runFlowOuts();
    mounts().finishFirstTransfers();
  });
  return demuxer_->out()->pending();
}

void Link::outputSent(std::size_t bytes) { demuxer_->out(frameworkKey())->consume(bytes); }

} // namespace Vyx::NboAttrLog
