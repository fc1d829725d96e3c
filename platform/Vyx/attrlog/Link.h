// Replication as a host sees it.
//
//   Link a({.side = Link::Side::first, .peerName = "standby"});
//   a.publish("aaa/status", status, Link::Access::readOnly);
//
//   Link b({.side = Link::Side::second, .peerName = "active"});
//   b.mirror("aaa/status", replica);
//
//   std::span<std::byte const> bytes = b.output();   // and likewise from a to b
//   a.input(bytes);
//   b.outputSent(bytes.size());
#pragma once

#include <Vyx/attrlog/Demuxer.h>

namespace Vyx::NboAttrLog {

class MountTable;

/// One end of a connection. It does no I/O and starts no thread: the host carries the bytes, in
/// order, over a transport that must be private and authenticated.
class VYX_API Link {
public:
  using Side = NboAttrLog::Side;
  /// What the peer may do with a published root and with all that it reaches. A descendant of a
  /// root that is published read-only stays so, even if a writable root names it.
  enum class Access { readOnly, readWrite };

  struct Options {
    Side side = Side::first;
    /// Appears in the texts of errors.
    String8 peerName = {};
    /// How many bytes may wait for the host. Less than 64 KiB counts as 64 KiB. While much is
    /// owed, each `output()` shows at least half of this.
    std::size_t bufferBytes = Out::defaultBufferBytes;
  };

  explicit Link(Options const& options);
  Link(Link const&) = delete;
  Link& operator=(Link const&) = delete;
  /// Unmounts everything. The entities keep their values.
  ~Link();

  /// Offers `root` to the peer. Raises MountException if the path is in use at this end.
  void publish(std::string_view path, ValidPtr<Entity> const& root, Access access);
  /// Asks the peer for `path`. `replica` may hold stale state: what still matches is kept. If the
  /// peer has no such path, or a root of another type there, a later `input()` raises
  /// MountException.
  void mirror(std::string_view path, ValidPtr<Entity> const& replica);
  /// Ends the publication or the mirror, at both ends. Does nothing for an unknown path. If memory
  /// runs out, the link is closed.
  void unmount(std::string_view path);
  /// True once the first full copy, descendants included, has arrived; or, at the end that
  /// publishes it, has been handed to `output()`.
  bool synced(std::string_view path) const;

  /// Writes what is owed and shows all that waits. The bytes stay valid until this link is called
  /// again or one of its entities changes. A record that cannot be written raises once and is
  /// skipped. Call it after every change and after every `input()`. If memory runs out, the
  /// exception leaves and the link is closed.
  std::span<std::byte const> output();
  /// Drops that many bytes from the front of the output. Raises only if fewer wait.
  void outputSent(std::size_t bytes);
  /// Takes bytes from the peer, split in any way, and applies the records that they complete.
  ///
  /// A refused record is skipped and its exception leaves the call; the bytes behind it are applied
  /// by the next call, which may bring none. Broken framing raises too, and closes the link; so
  /// does std::bad_alloc, which may strike half-way through a record.
  ///
  /// A notifiee may call the link or destroy it, but `input()` raises if it is entered again.
  void input(std::span<std::byte const> bytes) { demuxer_->input(bytes); }
  /// A closed link has unmounted everything, and raises LinkClosedException from `publish`,
  /// `mirror` and `input`.
  bool closed() const { return demuxer_->closed(); }

  /// For counters and diagnosis.
  Demuxer& demuxer() const { return *demuxer_; }

private:
  MountTable& mounts() const;

  Ptr<Demuxer> demuxer_;
};

} // namespace Vyx::NboAttrLog
