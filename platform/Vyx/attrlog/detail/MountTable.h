#pragma once

#include <Vyx/attrlog/Demuxer.h>

#include <list>
#include <map>
#include <string>

namespace Vyx::NboAttrLog {

/// The demultiplexer of a Link: it also agrees with the peer on what is mounted.
///
/// The mirror numbers each request. The source answers with a grant or a refusal. Either end may
/// then end the mount, the mirror with a release and the source with a withdrawal, and the other
/// confirms that with its own record.
class MountTable final : public Demuxer {
public:
  using Demuxer::Demuxer;

  void publish(std::string_view path, Ptr<Entity> const& root, bool writable);
  void mirror(std::string_view path, Ptr<Entity> const& replica);
  void unmountPath(std::string_view path);
  bool synced(std::string_view path) const;

  /// Closes the sync mode of every published root whose whole tree has drained.
  void finishFirstTransfers() {
    if (transfersRunning_)
      finishDrainedTransfers();
  }

private:
  enum class Role { source, mirror };
  enum class Refusal : std::uint8_t { unknownPath = 1, wrongType = 2, overlap = 3 };

  struct Publication {
    Ptr<Entity> root;
    bool writable;
  };

  struct Mount {
    Role role;
    std::uint32_t number;
    std::string path;
    /// Empty once this end has ended the mount and waits for the confirmation.
    Ptr<Entity> root;
    /// Empty until the grant.
    Ptr<Adapter> adapter = {};
    bool peerWrites = true;
    bool transferring = false;
  };
  using Mounts = std::list<Mount>;

  void handleLinkRecord(AttributeId id, In& in) override;
  bool admitsOrphans() const override;
  bool isGuarded(Entity const& entity) const override;

  void receiveRequest(In& in);
  void receiveGrant(In& in);
  void receiveRefusal(In& in);
  void receiveEnd(Role role, In& in);

  std::optional<Refusal> whyRefuse(std::string_view path, String8 const& typeName) const;
  void requireMountable(std::string_view path, Entity const& root) const;
  bool overlaps(Entity const& root) const;
  Mounts::iterator numbered(Role role, std::uint32_t number);
  /// The mount that a grant or a refusal answers.
  Mounts::iterator request(std::uint32_t number);
  void attach(Mount& mount, std::uint32_t accessFlag);
  void end(Mount& mount);
  void finishDrainedTransfers();

  std::map<std::string, Publication, std::less<>> publications_;
  Mounts mounts_;
  std::uint32_t lastRequest_ = 0;
  bool transfersRunning_ = false;
};

} // namespace Vyx::NboAttrLog
