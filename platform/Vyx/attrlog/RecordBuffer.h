#pragma once

#include <Vyx/attrlog/Exceptions.h>
#include <Vyx/attrlog/Wire.h>

#include <optional>
#include <span>
#include <vector>

namespace Vyx::NboAttrLog {

/// Cuts the bytes from the peer into records. It holds only bytes that have arrived.
class VYX_API RecordBuffer {
public:
  struct Record {
    MsgHeader header;
    /// Valid until the next `append`.
    std::span<std::byte> payload;
  };

  void append(std::span<std::byte const> bytes);
  /// Takes the next record, if all of it is there. Raises AttrLogFramingException as soon as the
  /// bytes cannot be one.
  std::optional<Record> next();

private:
  std::vector<std::byte> bytes_;
  std::size_t taken_ = 0;
};

} // namespace Vyx::NboAttrLog
