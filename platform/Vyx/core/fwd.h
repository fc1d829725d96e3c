#pragma once

#include <cstdint>

#define VYX_API __attribute__((visibility("default")))
#define VYX_HIDDEN __attribute__((visibility("hidden")))

namespace Vyx {

template <class T> class Ptr;
template <class T> class ValidPtr;
template <class EntryType, class KeyType, class ValueType> class HashMap;
class SnapshotIterator;
class Entity;
class VyxAttr;
class VyxType;
class StreamAdapter;

namespace NboAttrLog {
class Demuxer;
class In;
class MountTable;
class Out;
} // namespace NboAttrLog

/// Numbers an attribute within its type.
using AttributeId = std::int32_t;

/// The attributes that the platform gives to every type.
namespace FrameworkAttr {
inline constexpr AttributeId key = 0;
inline constexpr AttributeId zeroReferences = 5;
inline constexpr AttributeId name = 130;
inline constexpr AttributeId hasAttrLogInterface = 154;
} // namespace FrameworkAttr

using Seconds = double;

/// Selects the constructor of a value that reads it from an attribute log.
struct StreamBogon {};

} // namespace Vyx
