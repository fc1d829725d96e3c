#include "attrlog/writer/Text.h"

namespace Aaa::AttrLog {
namespace {

using Position = String8::IteratorConst;

/// What a record of a map adds to its key, and an insert to that; generous estimates.
constexpr std::size_t deleteOverhead = 33;
constexpr std::size_t insertOverhead = 37;
/// The key and the chunk of one record share this many bytes.
constexpr std::size_t chunkRoom = Out::maxMessageSize() - deleteOverhead;
/// A long key leaves its chunks at least this much, even if the record outgrows the usual size.
constexpr std::size_t smallestChunk = 0x1000;

void writeChunk(AnyAdapter const& adapter, AttributeId id, String8 const* key, Position& position) {
  std::size_t const taken = key ? key->size() : 0;
  adapter.nboAttrLogOut()->addChunk({adapter.entityId(), id}, key, position,
                                    chunkRoom - std::min(taken, chunkRoom - smallestChunk));
}

/// Outside a step, a chunk must leave a whole block of the buffer to others.
bool hasBlockToSpare(AnyAdapter const& adapter, std::size_t bytes = 0) {
  return adapter.nboAttrLogOut()->availableSpace() >= bytes + Out::bufferBlockSize();
}

bool save(AnyAdapter& adapter, AttributeId id, Position position, String8 key = {}) {
  openFlowOut(adapter, id).valueIterIs(id, std::move(position), std::move(key));
  return false;
}

/// A change to the value that is half sent makes the peer forget the part that it has.
bool deferPair(AnyFlowOut& flowOut, AttributeId id, String8 const& key, String8 const& value,
               bool isDelete) {
  if (flowOut.hasValueIter(id) && flowOut.valueIterKey() == key) {
    flowOut.pendingAbortIs(id);
    flowOut.valueIterDeq();
    if (!isDelete)
      flowOut.valueIterIs(id, value.begin(), key);
  }
  return false;
}

} // namespace

bool sendText(AnyAdapter& adapter, AttributeId id, Position position) {
  bool const inStep = adapter.flowOut() != nullptr;
  for (bool room = inStep ? adapter.continueFlowOut() : hasBlockToSpare(adapter); room;
       room = inStep && adapter.continueFlowOut()) {
    writeChunk(adapter, id, nullptr, position);
    if (position.atEnd())
      return true;
  }
  return save(adapter, id, std::move(position));
}

bool sendPair(AnyAdapter& adapter, AttributeId id, String8 const& key, String8 const& value,
              bool isDelete) {
  if (key.size() + deleteOverhead >= Out::bufferBlockSize())
    Vyx::throwRangeException("a key of more than 49118 bytes cannot be replicated");
  AnyFlowOut* const flowOut = adapter.flowOut();
  if (flowOut && !adapter.inFlowOutStep())
    return deferPair(*flowOut, id, key, value, isDelete);

  std::size_t const estimate =
      key.size() + (isDelete ? deleteOverhead : value.size() + insertOverhead);
  bool room = flowOut ? adapter.continueFlowOut() : hasBlockToSpare(adapter, estimate);
  if (isDelete) {
    if (room)
      writeRecord(adapter.nboAttrLogOut(), {adapter.entityId(), -id}, key);
    return room;
  }
  bool const resumed = flowOut && flowOut->hasValueIter(id);
  if (resumed && flowOut->valueIterKey() != key)
    return false;
  Position position = resumed ? flowOut->valueIterDeq() : value.begin();
  for (; room; room = flowOut ? adapter.continueFlowOut() : hasBlockToSpare(adapter)) {
    writeChunk(adapter, id, &key, position);
    if (position.atEnd())
      return true;
  }
  return save(adapter, id, std::move(position), key);
}

} // namespace Aaa::AttrLog
