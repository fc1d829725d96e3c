// The libFuzzer target. Besides what the sanitizers see, it fails on any exception that is not the
// library's own, and on each broken promise that a `require` below names.
#include "fuzz/Host.h"

#include <sanitizer/allocator_interface.h>

#include <iostream>

namespace Fuzz {
namespace {

namespace Wire = Vyx::NboAttrLog::Wire;

void require(bool holds, std::string_view promise, std::string_view detail = {}) {
  if (holds)
    return;
  std::cerr << "Broken: " << promise << ' ' << detail << '\n';
  std::abort();
}

/// Answers whether the library has raised.
bool raises(auto const& operation) {
  try {
    operation();
    return false;
  } catch (Vyx::Exception const&) {
    return true;
  }
}

void parseAsEveryType(Vyx::String8 const& text) {
  for (Vyx::VyxType const* const type : Vyx::VyxType::all()) {
    Vyx::Ptr<Vyx::GenericIf> value;
    // Entity types are parsed as well, but spared the round trip below.
    if (raises([&] { value = type->genericIf(text, false); }) || type->typeFlags().isEntity)
      continue;
    Vyx::String8 const written = value->strRep();
    // Compares the written form with its own reparse, not with the input, which may spell the same
    // value differently. The second parse is outside raises, so a refusal there fails too.
    require(type->genericIf(written, false)->strRep() == written, "a text form reads back",
            written.view());
  }
}

std::string frame(std::string_view record, std::size_t padding) {
  using Token = Vyx::NboAttrLog::TransactToken;
  std::string framed = std::string(sizeof(std::uint32_t), '\0').append(record);
  // A record too short for a header is filled up with zeros: an empty one with padding 3 gets a
  // whole header and 3 bytes, and the length below is 3.
  framed.resize(std::max(framed.size(), Wire::headerBytes) + padding);
  auto* length = reinterpret_cast<std::byte*>(framed.data());
  // Stored before the insert, which may reallocate the string and would add the token to the size.
  Wire::store(length, static_cast<std::uint32_t>(framed.size() - Wire::headerBytes));
  framed.insert(Wire::headerBytes, 1, static_cast<char>(Token::begin));
  return framed += static_cast<char>(Token::commit);
}

/// Plays the steps of one input against a host.
class Run {
public:
  explicit Run(Scene const& scene) : scene_(scene), host_(scene) {}

  void play(std::string_view script) {
    constexpr std::size_t mostBytes = 0x80000;
    while (!script.empty() && !host_.link.closed() && received_ < mostBytes) {
      std::string_view const step = script.substr(0, script.find(separator));
      // The last step has no separator after it, and remove_prefix must not go past the end.
      script.remove_prefix(std::min(step.size() + separator.size(), script.size()));
      if (!step.empty())
        take(Action(static_cast<std::uint8_t>(step[0]) % actions), step.substr(1));
    }
    for (int rounds = 0; sendOutput(SIZE_MAX); ++rounds)
      require(rounds < 1000, "a link falls silent");
    if (scene_.role == Scene::readOnlyPublisher)
      requireOnlyOwnChanges();
  }

private:
  // A paddedRecord too short for its count matches no branch, so only the final check runs.
  void take(Action action, std::string_view operand) {
    if (action == paddedRecord && operand.size() >= sizeof(std::uint16_t)) {
      auto const* count = reinterpret_cast<std::byte const*>(operand.data());
      receive(frame(operand.substr(sizeof(std::uint16_t)), Wire::load<std::uint16_t>(count)));
    } else if (action == record) {
      receive(frame(operand, 0));
    } else if (action == bytes) {
      receive(operand);
    } else if (action == send) {
      // The operand's size is the number of bytes to send, so an operand of three bytes cuts the
      // output after at most three.
      sendOutput(operand.empty() ? SIZE_MAX : operand.size());
    } else if (action == change) {
      ++changes_;
      raises([&] { host_.trees.change(); });
    } else if (action == toggleMount) {
      raises([&] { host_.toggleMount(operand.size() % Trees::count); });
    } else if (action == rebind) {
      // One size carries both arguments: 1 gives index 0 and true, 2 gives index 1 % count and
      // false.
      host_.rebind(operand.size() / 2 % Trees::count, operand.size() % 2 == 1);
    }
    require(host_.broken().empty(), "an adapter bound elsewhere closes its link", host_.broken());
  }

  // scripts/fuzz limits each single allocation, which also catches those that are freed at once.
  void receive(std::string_view text) {
    constexpr std::int64_t heapForBuffers = 0x100000;
    constexpr std::int64_t heapPerByte = 32;
    auto const heap = [] { return std::int64_t(__sanitizer_get_current_allocated_bytes()); };

    received_ += text.size();
    // Subtracting before and adding after counts only what the link's input leaves allocated: 100
    // bytes before and 140 after add 40.
    heapGrowth_ -= heap();
    std::span<std::byte const> input = std::as_bytes(std::span(text));
    // The first pass hands over the bytes; after a refusal, an empty span makes the link go on
    // with what it already has. The limit on refusals keeps it from raising forever over the same
    // record.
    while (!host_.link.closed() && raises([&] { host_.link.input(std::exchange(input, {})); }))
      require(++refusals_ <= received_ / Wire::framingBytes + 1, "a record is refused only once");
    heapGrowth_ += heap();
    require(heapGrowth_ <= heapForBuffers + heapPerByte * std::int64_t(received_),
            "the heap grows in proportion to the input");
  }

  /// Answers whether there may be more.
  bool sendOutput(std::size_t limit) {
    std::span<std::byte const> output;
    // After a refusal the caller is to ask again, unless the link is closed.
    if (host_.link.closed() || raises([&] { output = host_.link.output(); }))
      return !host_.link.closed();
    output = output.first(std::min(limit, output.size()));
    sent_.append(output);
    while (sent_.next()) { // raises if the link has broken its own framing
    }
    host_.link.outputSent(output.size());
    return !output.empty();
  }

  void requireOnlyOwnChanges() const {
    // A fresh copy of the same scene makes the same number of changes, so a remaining difference
    // is laid to the peer. This relies on change doing the same for equal scenes.
    Trees undisturbed(scene_);
    for (std::size_t done = 0; done < changes_; ++done)
      undisturbed.change();
    std::string const difference = undisturbed.difference(host_.trees);
    require(difference.empty(), "a read-only peer changes nothing", difference);
  }

  Scene scene_;
  Host host_;
  // Kept across calls, since a partial send may end inside a record.
  Vyx::NboAttrLog::RecordBuffer sent_;
  std::size_t received_ = 0;
  std::size_t refusals_ = 0;
  std::size_t changes_ = 0;
  std::int64_t heapGrowth_ = 0;
};

} // namespace
} // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  using Fuzz::Scene;
  if (size < sizeof(Scene))
    return 0;
  // The modulo turns every first byte into a role; type and seed are taken as they come.
  Scene const scene{static_cast<std::uint8_t>(data[0] % Scene::roles), data[1], data[2]};
  std::string_view const rest =
      Fuzz::asText(std::as_bytes(std::span(data, size))).substr(sizeof scene);
  if (scene.role == Scene::textParser)
    Fuzz::parseAsEveryType(rest);
  else
    Fuzz::Run(scene).play(rest);
  return 0;
}
