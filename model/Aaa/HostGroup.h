#pragma once

#include <Aaa/Entity.h>
#include <Aaa/Enums.h>
#include <Aaa/HostSpec.h>

#include <Vyx/collections/LinkQueue.h>

namespace Aaa {

/// An ordered list of servers that speak one protocol. A member keeps its index while it stays.
class AAA_API HostGroup : public NamedChild {
public:
  /// The first index of the queue and the one that the next append takes.
  class MemberMetadata {
  public:
    MemberMetadata() = default;
    MemberMetadata(std::uint32_t firstIndex, std::uint32_t nextIndex)
        : firstIndex_(firstIndex), nextIndex_(nextIndex) {}
    MemberMetadata(Vyx::NboAttrLog::In* in, Vyx::StreamBogon)
        : firstIndex_(in->nextU32()), nextIndex_(in->nextU32()) {}

    std::uint32_t firstIndex() const { return firstIndex_; }
    std::uint32_t nextIndex() const { return nextIndex_; }
    bool operator==(MemberMetadata const&) const = default;

  private:
    std::uint32_t firstIndex_ = 0;
    std::uint32_t nextIndex_ = 0;
  };

  explicit HostGroup(Vyx::Name name) : NamedChild(std::move(name)) {}
  AAA_ENTITY_MEMBERS(HostGroup);

  MemberMetadata memberMetadata() const;
  /// Gives a replica the numbering of its source. Always notifies, and never steps the version.
  void memberMetadataIs(MemberMetadata const& metadata);

  using VyxMember = Vyx::QueueEntry<std::uint32_t, HostGroupMember>;
  using MemberQueue = Vyx::LinkQueue<VyxMember, std::uint32_t, HostGroupMember>;
  MemberQueue const& member() const { return read(member_); }
  HostGroupMember member(std::uint32_t const& index) const;
  /// An equal value is passed over only if `index` is below the number of members.
  void memberIs(std::uint32_t index, HostGroupMember const& member);
  /// Appends. Raises the range exception when no index is left.
  void memberEnq(HostGroupMember const& member);
  HostGroupMember memberDeq();
  HostGroupMember memberDel(std::uint32_t index);
  HostGroupMember memberDel(MemberQueue::Iterator& it);
  void memberDelAll();
  /// Takes the place of a member with the same index.
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxMember> newMember(std::uint32_t index, HostGroupMember const& member);
  void memberNotify(std::uint32_t index);

  HostGroupType groupType() const { return read(groupType_); }
  void groupTypeIs(HostGroupType type);

private:
  MemberQueue member_;
  HostGroupType groupType_ = unknown;
};

class HostGroup::NotifieeConst : public Vyx::NotifieeConstOf<HostGroup> {
public:
  virtual void onMemberMetadata() {}
  virtual void onMember(std::uint32_t) {}
  virtual void onMembervyxImmediate() {}
  virtual void onMember() {}
  virtual void onGroupType() {}
};

inline OutPtr const& operator<<(OutPtr const& out, HostGroup::MemberMetadata const& metadata) {
  return out << metadata.firstIndex() << metadata.nextIndex();
}

AAA_API Vyx::Ptr<HostGroup> hostGroupFactory(Vyx::Name name);

} // namespace Aaa
