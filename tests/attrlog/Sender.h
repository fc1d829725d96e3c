#pragma once

#include "tests/support/Framework.h"
#include "tests/support/Raises.h"
#include "tests/support/Records.h"

#include <Aaa.h>
#include <AaaPlugin.h>

/// Expects exactly these records, in this order.
#define EXPECT_RECORDS(actual, ...) EXPECT_EQ(actual, (Records::List{__VA_ARGS__}))

/// The sending end of a stream, with a test in the place of the peer. It assigns the entity ids 3,
/// 5, 7 and so on.
class Sender {
public:
  /// The library's own view of its adapters.
  using Adapter = AnyAdapter;
  using Demuxer = Vyx::NboAttrLog::Demuxer;

  /// The room that a record needs, and that which a text needs outside a step.
  static constexpr std::size_t recordRoom = 32768;
  static constexpr std::size_t textRoom = 49152;
  /// The bytes of a text that fit one record.
  static constexpr std::size_t chunkBytes = 32731;

  explicit Sender(std::size_t bufferBytes = 0x40000)
      : demuxer(Vyx::makePtr<Demuxer>(Vyx::NboAttrLog::Side::first, bufferBytes)),
        out(demuxer->out(Vyx::frameworkKey())) {}

  /// Mounts the entity alone, as if the peer knew its values.
  Vyx::Ptr<Adapter> mount(Vyx::Ptr<Vyx::Entity> const& entity, std::uint32_t flags = 0) const {
    Vyx::Ptr<Adapter> adapter = Adapter::of(entity->vyxNboAttrLogSaIs(
        Vyx::frameworkKey(), flags | Vyx::Flag::weakHold, 1, out, nullptr));
    adapter->vyxOnInit();
    return adapter;
  }

  /// Fills the empty buffer until that many bytes are free. The next `written()` ends that.
  void leaveRoom(std::size_t bytes) {
    filler_ = out->availableSpace() - bytes;
    out->putString(std::string(filler_ - 4, '-'));
  }
  void fill() { leaveRoom(0); }

  /// Takes what has been written so far.
  Records::List written() {
    Records::List records = Records::decode(out->pending().subspan(std::exchange(filler_, 0)));
    out->consume(out->pending().size());
    return records;
  }
  /// The same, after the flow-outs have used up the room.
  Records::List stepped() {
    demuxer->runFlowOuts();
    return written();
  }
  /// Takes all that is written or owed, and expects every flow-out to end.
  Records::List drained() {
    Records::List all = written();
    for (Records::List more; all.size() < 100'000 && !(more = stepped()).empty();)
      all.insert(all.end(), more.begin(), more.end());
    EXPECT_EQ(demuxer->flowOuts(Vyx::frameworkKey()).size(), 0U);
    return all;
  }

  Vyx::Ptr<Demuxer> const demuxer;
  Vyx::Ptr<Vyx::NboAttrLog::Out> const out;

private:
  std::size_t filler_ = 0;
};

struct SenderTest : testing::Test, Sender {
  static Aaa::HostGroupMember server(char const* hostname) {
    return Aaa::HostGroupMember({hostname, 49, 1813, L3::VrfName("mgmt")});
  }
  static Records::Items serverItems(char const* hostname) {
    using namespace Records;
    return text(hostname) + u16(49) + u16(1813) + text("mgmt");
  }

  Vyx::Ptr<Aaa::Config> const config = Aaa::configFactory("config");
  Vyx::Ptr<Aaa::Status> const status = Aaa::statusFactory("status");
  Vyx::Ptr<Aaa::HostGroup> const group = Aaa::hostGroupFactory("group");
  Vyx::Ptr<Aaa::AuthenMethodList> const methods = Aaa::authenMethodListFactory("methods");
  Vyx::Ptr<Aaa::Session> const session = Vyx::makePtr<Aaa::Session>(Aaa::SessionId(9));
  Vyx::Ptr<Aaa::SessionProperty> const property = Vyx::makePtr<Aaa::SessionProperty>("property");
};
