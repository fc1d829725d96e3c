#pragma once

#include "fuzz/Script.h"

#include <Vyx.h>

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

  Trees trees;
  Vyx::NboAttrLog::Link link;

private:
  Scene::Role role_;
  bool mounted_[Trees::count] = {};
};

} // namespace Fuzz
