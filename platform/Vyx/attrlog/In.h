#pragma once

#include <Vyx/attrlog/Exceptions.h>
#include <Vyx/attrlog/Wire.h>
#include <Vyx/core/Entity.h>

#include <span>

namespace Vyx::NboAttrLog {

/// One piece of a text.
struct Chunk {
  bool first = true;
  /// The bytes that later chunks will bring.
  std::uint32_t missing = 0;
  std::string_view bytes;

  bool isWholeText() const { return first && missing == 0; }
};

/// Reads the items of one payload. Reading beyond it raises AttrLogRecordException.
class VYX_API In final : public PtrInterface {
public:
  /// The stream does not copy the bytes: they must stay while they are read.
  explicit In(std::span<std::byte> payload = {}) { payloadIs(payload); }
  void payloadIs(std::span<std::byte> payload) {
    begin_ = position_ = payload.data();
    end_ = begin_ + payload.size();
  }

  /// Lends the stream a payload for a scope.
  class Payload {
  public:
    Payload(In& in, std::span<std::byte> bytes) : in_(in) { in.payloadIs(bytes); }
    Payload(Payload const&) = delete;
    Payload& operator=(Payload const&) = delete;
    ~Payload() { in_.payloadIs({}); }

  private:
    In& in_;
  };

  std::size_t consumed() const { return static_cast<std::size_t>(position_ - begin_); }
  std::size_t unread() const { return static_cast<std::size_t>(end_ - position_); }

  std::span<std::byte> nextBytes(std::size_t count) {
    if (count > unread()) [[unlikely]]
      throwTooShort();
    return {std::exchange(position_, position_ + count), count};
  }
  std::uint8_t nextU8() { return next<std::uint8_t>(); }
  std::uint16_t nextU16() { return next<std::uint16_t>(); }
  std::uint32_t nextU32() { return next<std::uint32_t>(); }
  std::int32_t nextint() { return static_cast<std::int32_t>(nextU32()); }
  Seconds nextSeconds() { return std::bit_cast<Seconds>(next<std::uint64_t>()); }
  bool nextbool();
  String8 nextString() { return nextText(nextU32()); }
  /// Takes the rest of the payload. Nothing at all is the empty text.
  Chunk nextChunk();

  EntityId nextEntityId() { return EntityId(next<std::uint64_t>()); }
  EntityId peekEntityId();
  /// Replaces the entity id that was just read by `id`, least significant byte first.
  void overwriteEntityId(EntityId id);

  /// Reads an entity id and answers its entity: empty for 0. An id that was never announced raises
  /// AttrLogEntityException.
  Ptr<Entity> nextEntity();
  template <class T> Ptr<T> nextEntity() {
    Ptr<Entity> const entity = nextEntity();
    Ptr<T> typed = dynamicPtrCast<T>(entity);
    if (entity && !typed)
      throw AttrLogEntityException("Entity is the wrong type");
    return typed;
  }

  Demuxer* demuxer() const { return demuxer_; }
  /// Does an entity have the same id here as on other streams that say so?
  bool sharesEntityIds() const { return sharesEntityIds_; }
  void sharesEntityIdsIs(bool shares) { sharesEntityIds_ = shares; }

private:
  friend class Demuxer;

  template <class T> T next() {
    std::byte const* at = nextBytes(sizeof(T)).data();
    return Wire::load<T>(at);
  }
  std::string_view nextText(std::size_t count) {
    return {reinterpret_cast<char const*>(nextBytes(count).data()), count};
  }
  [[noreturn]] static void throwTooShort();

  bool sharesEntityIds_ = false;
  std::byte* begin_ = nullptr;
  std::byte* position_ = nullptr;
  std::byte* end_ = nullptr;
  Demuxer* demuxer_ = nullptr;
};

} // namespace Vyx::NboAttrLog

namespace Vyx {

/// The demultiplexer that feeds `in`; null if none does.
inline NboAttrLog::Demuxer* demuxFor(NboAttrLog::In const* in) {
  return in ? in->demuxer() : nullptr;
}

} // namespace Vyx
