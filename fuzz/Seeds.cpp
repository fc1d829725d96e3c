// write_seeds <folder>: records what one real host sends to another, as first inputs for the
// fuzzer.
#include "fuzz/Host.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace Fuzz {
namespace {

namespace Log = Vyx::NboAttrLog;

// The target reads these bytes back by position as role, type and seed, so the order of Scene's
// fields is part of the input format.
std::string beginning(Scene const& scene) {
  return std::string(asText(std::as_bytes(std::span(&scene, 1))));
}

template <class T> std::string encoded(T number) {
  number = Log::Wire::swapOrder(number);
  return std::string(asText(std::as_bytes(std::span(&number, 1))));
}

/// Writes down all that happens to a host, so that the target can do it again.
class Recording {
public:
  // Records everything during construction. The host's own doings are noted as actions; the peer's
  // appear only as the records that reach the host. The peer's seed is the complement, so 0 meets
  // 255.
  Recording(Scene const& scene, Scene::Role peerRole)
      : host_(scene), peer_({peerRole, scene.type, static_cast<std::uint8_t>(~scene.seed)}),
        script_(beginning(scene)), wraps_(scene.seed % 2 == 1) {
    drain();
    if (scene.role != Scene::readOnlyPublisher)
      takeTurn([&] { peer_.trees.change(); });
    if (peerRole != Scene::readOnlyPublisher)
      takeTurn([&] {
        note(change);
        host_.trees.change();
      });
    scene.role == Scene::mirror ? remountHere() : remountAtPeer();
    askForResend();
    // Last, because a closed link ends every later drain at once.
    if (wraps_)
      rebindInAHook(Scene::Role(scene.role));
  }

  std::string const& script() const { return script_; }

private:
  void takeTurn(auto const& changeOnce) {
    // Draining after changes 10, 20 and 30 lets ten pile up for one exchange and leaves none
    // behind.
    for (int changes = 1; changes <= 30; ++changes) {
      changeOnce();
      if (changes % 10 == 0)
        drain();
    }
  }

  void remountHere() {
    for (int times = 0; times < 2; ++times) {
      note(toggleMount);
      host_.toggleMount(0);
      drain();
    }
  }

  void remountAtPeer() {
    peer_.toggleMount(0);
    peer_.toggleMount(0);
    drain();
  }

  /// A real peer asks only when changes cross, which turns never do.
  void askForResend() {
    constexpr std::uint32_t userid = 259;
    auto const adapter = host_.trees.root(1)->vyxNboAttrLogSa(host_.link.demuxer().out());
    // Goes into the script alone; host_ itself never gets it.
    noteRecord({Log::linkAddress, Log::LinkRecordId::resend},
               encoded(adapter->entityId().value()) + encoded(userid));
  }

  /// The host binds an adapter elsewhere from the first hook of its first root, which closes the
  /// link, while changes go on.
  void rebindInAHook(Scene::Role role) {
    // Run::take decodes an operand of size 1 as index 1 / 2 = 0 and flag 1 % 2 = 1, the arguments
    // of the call below.
    note(rebind, "x");
    host_.rebind(0, true);
    for (int changes = 0; changes < 10 && !host_.link.closed(); ++changes) {
      if (role == Scene::mirror) {
        peer_.trees.change();
      } else {
        note(change);
        host_.trees.change();
      }
      drain();
    }
  }

  void drain() {
    // Starts at 1 only to enter the loop, which ends after a round that moves no byte either way.
    for (std::size_t carried = 1; carried != 0 && !host_.link.closed();) {
      note(send);
      carried = carry(host_.link, peer_.link).size();
      std::vector<std::byte> const arrived = carry(peer_.link, host_.link);
      carried += arrived.size();
      Log::RecordBuffer records;
      records.append(arrived);
      while (auto const each = records.next())
        noteRecord(each->header, std::string(asText(each->payload)));
    }
  }

  static std::vector<std::byte> carry(Log::Link& from, Log::Link& to) {
    std::span<std::byte const> const output = from.output();
    // Copied, because the bytes are still needed after outputSent.
    std::vector<std::byte> carried(output.begin(), output.end());
    from.outputSent(carried.size());
    to.input(carried);
    return carried;
  }

  void noteRecord(Log::MsgHeader header, std::string payload) {
    if (wraps_ && header.role == Log::MsgHeader::instantiation)
      wrap(header, payload);
    // Without the length field, which frame in the target puts back.
    std::array<std::byte, Log::Wire::headerBytes - sizeof(std::uint32_t)> stored{};
    Log::Wire::storeHeader(stored.data(), header);
    std::string const head(asText(stored));
    constexpr std::size_t kept = 200; // more can only be the bytes of a long text
    if (payload.size() <= kept)
      return note(record, head + payload);
    // Of 500 bytes, the first 50 are kept and 450 is noted as the count; the target appends that
    // many zero bytes, which restores the length.
    note(paddedRecord,
         encoded(std::uint16_t(payload.size() - kept / 4)) + head + payload.substr(0, kept / 4));
  }

  /// The library reads wrapper records, but writes none.
  static void wrap(Log::MsgHeader& header, std::string& payload) {
    constexpr std::uint16_t scanEnd = 8;
    constexpr std::uint16_t noKeyEnd = 0;
    // These twelve leading bytes hold the attribute id, so they must be built before the header's
    // id is overwritten.
    payload = encoded(scanEnd) + encoded(noKeyEnd) + encoded(std::uint32_t(header.attributeId)) +
              encoded(std::uint32_t(0)) + payload;
    header.attributeId = Log::RecordId::wrapper;
  }

  void note(Action action, std::string_view operand = {}) {
    script_.append(separator).append(1, static_cast<char>(action)).append(operand);
  }

  Host host_;
  Host peer_;
  std::string script_;
  bool wraps_;
};

constexpr char const* texts[] = {
    "-1",
    " +8",
    "2.5e2",
    "True",
    "'startStop'",
    R"("a\x00\n\\'")",
    "/a/b",
    "Value('Aaa::HostSpec', ** {'hostname': 'h', 'port': 49, 'acctPort': 0, 'vrf': 'mgmt'})",
};

void writeSeeds(std::filesystem::path const& folder) {
  constexpr std::pair<Scene::Role, Scene::Role> pairings[] = {
      {Scene::readOnlyPublisher, Scene::mirror},
      {Scene::writablePublisher, Scene::mirror},
      {Scene::mirror, Scene::readOnlyPublisher},
      {Scene::mirror, Scene::writablePublisher}};
  // Both file name and seed, so the two variants of a pairing get one even and one odd seed, and
  // only the odd one wraps. Each type takes 8 files and the texts 8 more, so beyond 31 types the
  // count would wrap around and overwrite files.
  std::uint8_t count = 0;
  auto const write = [&](std::string const& input) {
    std::ofstream file(folder / std::to_string(count++), std::ios::binary);
    // Set after opening, so a failed open raises here too.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    // The flush makes a write error raise here; the destructor would swallow it.
    file << input << std::flush;
  };
  for (std::uint8_t type = 0; type < Trees::types; ++type)
    for (auto const& [role, peerRole] : pairings)
      for (int variants = 0; variants < 2; ++variants)
        write(Recording({role, type, count}, peerRole).script());
  for (char const* const text : texts)
    write(beginning({Scene::textParser, 0, 0}) + text);
}

} // namespace
} // namespace Fuzz

int main(int argc, char** argv) try {
  if (argc != 2)
    throw std::invalid_argument("usage: write_seeds <folder>");
  Fuzz::writeSeeds(argv[1]);
} catch (std::exception const& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
