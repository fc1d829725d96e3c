#pragma once

#include "fuzz/Script.h"
#include "tests/replication/Mutator.h"

#include <Vyx.h>

#include <functional>
#include <memory>

namespace Fuzz {

/// Two populated trees, one of the scene's type and a status, whose references may cross. Equal
/// scenes give equal trees, and equal changes.
class Trees {
public:
  static constexpr std::size_t count = 2;
  static std::size_t const types;

  explicit Trees(Scene const& scene);
  ~Trees();

  Vyx::Ptr<Vyx::Entity> const& root(std::size_t index) const;
  void change();
  /// An entity of the tree, and where to bind its adapter instead.
  Rebinding rebinding(std::size_t index);
  /// A notifiee of the root that runs `reaction` in each of its hooks.
  Vyx::Ptr<Vyx::PtrInterface::NotifieeConst> watch(std::size_t index,
                                                   std::function<void()> reaction) const;
  /// The path of the first difference; empty if there is none.
  std::string difference(Trees const& other) const;

private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

/// One end of a link, with both trees mounted in the scene's role.
class Host {
public:
  explicit Host(Scene const& scene);

  void toggleMount(std::size_t index);
  /// Binds an adapter of the tree elsewhere, now or in the root's next hook. Binding one anywhere
  /// but to its own entity must close the link at once.
  void rebind(std::size_t index, bool inHook);
  /// What a rebinding found amiss; empty while all is well.
  std::string const& broken() const { return broken_; }

  Trees trees;
  Vyx::NboAttrLog::Link link;

private:
  void rebindNow(std::size_t index);

  Scene::Role role_;
  bool mounted_[Trees::count] = {};
  Vyx::Ptr<Vyx::PtrInterface::NotifieeConst> watcher_;
  std::string broken_;
};

} // namespace Fuzz
