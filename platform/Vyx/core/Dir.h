#pragma once

#include <Vyx/core/Entity.h>

#include <map>

namespace Vyx {

/// An entity that is the parent of other entities, by their names.
class VYX_API Dir : public Entity {
public:
  class Entry final : public PtrInterface {
  public:
    enum class State : std::uint32_t { local = 0, synchronized = 3 };

    explicit Entry(Ptr<Entity> entity) : entity_(std::move(entity)) {}

    Ptr<Entity> const& entity() const { return entity_; }
    /// `synchronized` once a peer has finished sending a full copy of the entity.
    State state() const { return state_; }
    void stateIs(State state) { state_ = state; }

  private:
    State state_ = State::local;
    Ptr<Entity> entity_;
  };

  explicit Dir(Name name) : Entity(std::move(name)) {}
  ~Dir() override;

  /// Where the paths that begin with a slash start. It has the empty name and never ends.
  static Ptr<Dir> const& root();

  /// Empty if there is none.
  Ptr<Entry> entry(Name const& name) const;
  /// Adopts the entity. Raises the name-in-use exception if its name is taken, and the range
  /// exception if it has a parent already or holds this directory.
  Ptr<Entry> entryIs(ValidPtr<Entity> const& entity);
  /// Answers the entity, now without a parent; empty if there is none.
  Ptr<Entity> entryDel(Name const& name);

private:
  std::map<Name, Ptr<Entry>> entries_;
};

} // namespace Vyx
