// A link whose peer is played by the test, record by record.
#pragma once

#include "tests/support/Framework.h"
#include "tests/support/Recorder.h"
#include "tests/support/Records.h"

#include <Vyx.h>

/// The test is the first side, so the ids that it assigns are 3, 5, 7 and so on.
struct ScriptedPeer {
  using Link = Vyx::NboAttrLog::Link;
  /// The ids that the link assigns are this plus 3, 5, 7 and so on.
  static constexpr std::uint64_t ownIds = std::uint64_t{1} << 63;

  void receive(Records::List const& records) { link.input(Records::encode(records)); }
  /// What the link has written since the last call.
  Records::List sent() {
    std::span<std::byte const> const bytes = link.output();
    Records::List records = Records::decode(bytes);
    link.outputSent(bytes.size());
    return records;
  }

  /// Lets the link ask for a root, and grants it under `id`.
  void grant(Vyx::Ptr<Vyx::Entity> const& replica, std::uint64_t id, bool writable = true) {
    using namespace Records;
    link.mirror(std::to_string(id), replica);
    Items const number = sent().at(0).payload.substr(0, 4);
    receive({{0, 2, number + u64(id) + u8(writable)}});
  }

  AnyAdapter& adapter(std::uint64_t id) const {
    return AnyAdapter::of(
        *Vyx::ValidPtr<Vyx::Entity::VyxNboAttrLogSa>(link.demuxer().reactor(Vyx::EntityId(id))));
  }
  std::size_t flowIns() const { return link.demuxer().flowInCount(); }

  /// Hands a record to its adapter in a stream of its own. Answers how many bytes stay unread.
  std::size_t present(Records::Record record,
                      Vyx::Ptr<Vyx::NboAttrLog::In> const& in = new Vyx::NboAttrLog::In) const {
    Vyx::NboAttrLog::In::Payload const payload(*in,
                                               std::as_writable_bytes(std::span(record.payload)));
    adapter(record.entity)
        .handleAttrDeserialization(record.attribute, record.role,
                                   static_cast<unsigned>(record.payload.size()), in);
    return in->unread();
  }

  Link link{{.side = Link::Side::second, .peerName = "script"}};
};

/// One entity under the id 3. The mirror is writable, so that whatever it echoes shows in `sent()`.
template <class X> struct Mirror : ScriptedPeer {
  explicit Mirror(auto const&... arguments) : Mirror(Vyx::makePtr<X>(arguments...)) {}
  /// `stale` keeps what it holds, but none of its children has an id yet.
  explicit Mirror(Vyx::Ptr<X> const& stale) : entity(stale), recorder(record(stale)) {
    grant(entity, 3);
  }

  X* operator->() const { return entity.get(); }
  std::string heard() { return recorder->take(); }

  Vyx::Ptr<X> entity;
  Vyx::Ptr<Recorder<X>> recorder;
};
