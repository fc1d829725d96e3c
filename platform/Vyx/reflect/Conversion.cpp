/*
 * Finds the entity that a path names by reading the path off the front of a text and walking
 * directories from the root or `start`, and raises the errors for text that does not convert.
 */
#include <Vyx/reflect/Conversion.h>

#include <Vyx/core/Dir.h>
#include <Vyx/reflect/VyxType.h>

namespace Vyx {
namespace {

using Position = String8::IteratorConst;

String8 readPath(Position& it, Position const& end) {
  needString(it, end, " ");
  std::string_view const text = it.upTo(end);
  if (text.starts_with('\'') || text.starts_with('"'))
    return sequenceToValue(it, end, static_cast<String8*>(nullptr));
  // A bare path ends at the first white space; if there is none, find_first_of answers npos and
  // substr takes all the rest.
  std::string_view const bare = text.substr(0, text.find_first_of(" \t\n\v\f\r"));
  it += bare.size();
  return bare;
}

Ptr<Entity> entryOf(Ptr<Entity> const& parent, Name const& name) {
  Ptr<Dir> const dir = dynamicPtrCast<Dir>(parent);
  Ptr<Dir::Entry> const entry = dir ? dir->entry(name) : nullptr;
  return entry ? entry->entity() : nullptr;
}

} // namespace

Ptr<Entity> sequenceToValueOfPtr(Position& it, Position const& end, Entity* start) {
  String8 const path = readPath(it, end);
  std::string_view rest = path.view();
  Ptr<Entity> found = rest.starts_with('/') ? Dir::root().get() : start;
  while (found && !rest.empty()) {
    std::string_view const name = rest.substr(0, rest.find('/'));
    // The last name has no slash after it, so the cut is capped: `a/b` loses 2 characters, then
    // min(2, 1) = 1. Empty names, as in `a//b`, are skipped.
    rest.remove_prefix(std::min(name.size() + 1, rest.size()));
    if (!name.empty())
      found = entryOf(found, name);
  }
  return found;
}

void cannotConvert(Position const& it, Position const& end, VyxType const* wanted) {
  GenericIf::throwTypeException(
      concat({"cannot convert ", it.upTo(end), " to ", wanted->fullName().view()}).view());
}

void needEnd(Position const& it, char const* subject) {
  if (!it.atEnd())
    throwRangeException(
        format("junk at column %lld deserializing %s", static_cast<long long>(it.offset()), subject)
            .view());
}

} // namespace Vyx
