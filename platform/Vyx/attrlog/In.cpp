#include <Vyx/attrlog/In.h>

namespace Vyx::NboAttrLog {

void In::throwTooShort() { throw AttrLogRecordException("payload is too short for its items"); }

bool In::nextbool() {
  std::uint8_t const byte = nextU8();
  if (byte > 1)
    throwRangeException("flag is neither 0 nor 1");
  return byte == 1;
}

Chunk In::nextChunk() {
  if (unread() == 0)
    return {};
  std::uint32_t const word = nextU32();
  return {(word & Wire::firstChunk) != 0, word & ~Wire::firstChunk, nextText(unread())};
}

EntityId In::peekEntityId() {
  EntityId const id = nextEntityId();
  position_ -= sizeof id;
  return id;
}

void In::overwriteEntityId(EntityId id) {
  if (consumed() < sizeof id)
    throwTooShort();
  std::uint64_t word = id.value();
  for (std::byte* at = position_ - sizeof id; at != position_; ++at, word >>= 8)
    *at = static_cast<std::byte>(word);
}

} // namespace Vyx::NboAttrLog
