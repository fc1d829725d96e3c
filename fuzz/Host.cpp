/*
 * Builds and changes the trees that a fuzzed link carries, and mounts them on that link. A table
 * with one row of functions per entity type lets `Trees` treat its two roots alike, whatever their
 * types. All choices come from dice seeded by the scene, so the order of the draws is part of the
 * result. `Host` mounts both roots under their index as path, and can bind an adapter elsewhere,
 * at once or from within a hook. It then checks whether the link closed exactly when it should,
 * and keeps the first surprise in `broken_`.
 */
#include "fuzz/Host.h"

#include "tests/support/Comparison.h"
#include "tests/support/Recorder.h"

namespace Fuzz {
namespace {

using Vyx::Entity;
using Vyx::Ptr;
using Vyx::NboAttrLog::Link;

using Watcher = Ptr<Vyx::PtrInterface::NotifieeConst>;

// The functions take a plain `Entity` and cast it down unchecked, so a root may only be given to
// the row that made it, or to another row of the same type.
struct RootType {
  Ptr<Entity> (*make)(Mutator&);
  void (*change)(Mutator&, Entity&);
  void (*compare)(Comparison&, Entity const&, Entity const&);
  Rebinding (*rebinding)(Mutator&, Entity&);
  Watcher (*watch)(Entity&, std::function<void()>);
};

// The lambdas capture nothing, so they convert to plain function pointers and the row can be a
// constant.
template <class X>
constexpr RootType rootType = {
    [](Mutator& mutator) -> Ptr<Entity> { return mutator.make<X>(); },
    [](Mutator& mutator, Entity& root) { mutator.change(static_cast<X&>(root)); },
    [](Comparison& comparison, Entity const& one, Entity const& other) {
      comparison.roots(static_cast<X const&>(one), static_cast<X const&>(other));
    },
    [](Mutator& mutator, Entity& root) { return mutator.rebinding(static_cast<X&>(root)); },
    [](Entity& root, std::function<void()> reaction) -> Watcher {
      // The leading colons are needed: within this namespace `record` is an enumerator of
      // `Action`.
      auto const watcher = ::record(Ptr<X>(static_cast<X*>(&root)));
      // The reaction holds a plain pointer to its own watcher. A `Ptr` would make the watcher own
      // itself, and it would never be freed.
      watcher->reaction = [log = watcher.get(), reaction = std::move(reaction)] {
        log->take(); // nobody reads it
        reaction();
      };
      return watcher;
    }};

/// What a host call that left the link open, or closed it, was.
std::string describe(Rebinding const& rebinding) {
  // Both tables are indexed by `call`, so they must keep the order of its enumerators:
  // `remountOffTheLink` minus itself is 0, the first of the removals.
  static constexpr char const* binds[] = {"its adapter bound", "its reactor bound"};
  static constexpr char const* removals[] = {"remounted off the link", "unmounted", "removed"};
  if (rebinding.call > Rebinding::bindReactor)
    return removals[rebinding.call - Rebinding::remountOffTheLink];
  return std::string(binds[rebinding.call]) + (rebinding.elsewhere == rebinding.entity
                                                   ? " to the same entity"
                                               : rebinding.elsewhere ? " to another entity"
                                                                     : " to none");
}

#define ROOT_TYPE(Space, Class, TABLE) rootType<Space::Class>,
// The position in this list is what a scene's type number selects, so a new order gives existing
// inputs other trees.
constexpr std::array rootTypes = {AAA_ENTITIES(ROOT_TYPE)};
#undef ROOT_TYPE

} // namespace

// Defined here because the table is visible only in this file.
std::size_t const Trees::types = rootTypes.size();

// Members are initialised in the order of their declaration, and that order matters: the roots are
// made with `types` and `mutator`, which need the dice first. The scene's number wraps round, so
// with 5 types a 7 picks the row at index 2.
struct Trees::Parts {
  explicit Parts(Scene const& scene)
      : dice(scene.seed),
        rebindingDice(scene.seed + 1U), types{rootTypes[scene.type % Trees::types],
                                              rootType<Aaa::Status>} {}

  Dice dice;
  Mutator mutator{dice};
  /// Rebinding draws its own numbers, so that the changes stay those of an undisturbed host.
  Dice rebindingDice;
  Mutator rebinder{rebindingDice};
  RootType types[count];
  Ptr<Entity> roots[count] = {types[0].make(mutator), types[1].make(mutator)};
};

// The mutator hears of each status before the first change, so that all 60 can draw on it. If the
// scene's type is a status too, it is told of both.
Trees::Trees(Scene const& scene) : parts_(std::make_unique<Parts>(scene)) {
  for (Ptr<Entity> const& each : parts_->roots)
    if (auto const status = Vyx::dynamicPtrCast<Aaa::Status>(each))
      parts_->mutator.knowsOf(status);
  for (int changes = 0; changes < 60; ++changes)
    change();
}

Trees::~Trees() = default;

Ptr<Entity> const& Trees::root(std::size_t index) const { return parts_->roots[index]; }

// The index is drawn even when the held entities are tended instead. Skipping or moving a draw
// would shift all that follow, and change the trees that a seed stands for.
void Trees::change() {
  std::size_t const index = parts_->dice.below(count);
  if (parts_->dice.oneIn(8))
    parts_->mutator.tendHeldEntities();
  else
    parts_->types[index].change(parts_->mutator, *root(index));
}

Rebinding Trees::rebinding(std::size_t index) {
  return parts_->types[index].rebinding(parts_->rebinder, *root(index));
}

Watcher Trees::watch(std::size_t index, std::function<void()> reaction) const {
  return parts_->types[index].watch(*root(index), std::move(reaction));
}

// Both trees must come from scenes of the same type, because the functions of this one's rows are
// applied to the other's roots.
std::string Trees::difference(Trees const& other) const {
  Comparison comparison;
  for (std::size_t index = 0; index < count; ++index)
    parts_->types[index].compare(comparison, *root(index), *other.root(index));
  return comparison.difference();
}

// The buffer is small, so that transfers stall, but large enough for a text to be written at once.
Host::Host(Scene const& scene)
    : trees(scene),
      link({.side = scene.role == Scene::mirror ? Link::Side::second : Link::Side::first,
            .bufferBytes = 50000}),
      role_(Scene::Role(scene.role)) {
  // All flags start out false, so one toggle mounts each root.
  for (std::size_t index = 0; index < Trees::count; ++index)
    toggleMount(index);
}

// The flag is flipped first and then tells what to do: false to true mounts, true to false
// unmounts. The peer has to use the same paths, "0" and "1".
void Host::toggleMount(std::size_t index) {
  std::string const path = std::to_string(index);
  mounted_[index] = !mounted_[index];
  if (!mounted_[index])
    link.unmount(path);
  else if (role_ == Scene::mirror)
    link.mirror(path, trees.root(index));
  else
    link.publish(path, trees.root(index),
                 role_ == Scene::writablePublisher ? Link::Access::readWrite
                                                   : Link::Access::readOnly);
}

void Host::rebind(std::size_t index, bool inHook) {
  if (!inHook)
    return rebindNow(index);
  // Once only: a hook of the watcher may end it.
  watcher_ = trees.watch(index, [this, index, armed = true]() mutable {
    // Disarmed before the rebinding, not after it, since that may set off hooks of the same root
    // and would enter here again.
    if (std::exchange(armed, false))
      rebindNow(index);
  });
}

void Host::rebindNow(std::size_t index) {
  Rebinding const rebinding = trees.rebinding(index);
  Ptr<Entity::VyxNboAttrLogSa> const adapter =
      rebinding.entity->vyxNboAttrLogSa(link.demuxer().out());
  // An entity without an adapter for this link leaves nothing to bind.
  if (!adapter)
    return;
  rebinding.carryOut(*adapter, link.demuxer().out());
  // Amiss either way: a link that stayed open though the call closes it, or closed though it does
  // not. Only the first finding is kept, as later ones may merely follow from it.
  if (link.closed() != rebinding.closes() && broken_.empty())
    broken_ = describe(rebinding);
}

} // namespace Fuzz
