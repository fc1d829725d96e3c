#include <Vyx/core/Dir.h>

#include <Vyx/core/detail/FrameworkKeys.h>

namespace Vyx {

Dir::~Dir() {
  for (auto const& [name, entry] : entries_)
    entry->entity()->parentIs(frameworkKey(), nullptr);
}

Ptr<Dir> const& Dir::root() {
  static auto const* const only = new Ptr<Dir>(new Dir({}));
  return *only;
}

Ptr<Dir::Entry> Dir::entry(Name const& name) const {
  auto const found = entries_.find(name);
  return found == entries_.end() ? nullptr : found->second;
}

Ptr<Dir::Entry> Dir::entryIs(ValidPtr<Entity> const& entity) {
  Hold const hold(*this);
  if (entity->parent())
    throwRangeException("the entity has a parent already");
  for (Ptr<Entity> above = this; above; above = above->parent())
    if (above == entity)
      throwRangeException("a directory cannot hold itself");
  auto const [place, isNew] = entries_.try_emplace(entity->name(), makePtr<Entry>(entity));
  if (!isNew)
    throwNameInUseException(concat({"the directory already holds ", entity->name().view()}).view());
  entity->parentIs(frameworkKey(), this);
  vyxCountChange();
  return place->second;
}

Ptr<Entity> Dir::entryDel(Name const& name) {
  auto const removed = entries_.extract(name);
  if (!removed)
    return nullptr;
  removed.mapped()->entity()->parentIs(frameworkKey(), nullptr);
  vyxCountChange();
  return removed.mapped()->entity();
}

} // namespace Vyx
