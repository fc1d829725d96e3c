#pragma once

#include "model/schema/Arguments.h"

#include <map>
#include <string>

/// Compares entity trees, with all that their references reach. One entity of a source must always
/// meet the same entity of its replica, across all the roots that one Comparison is given.
class Comparison {
public:
  /// The path of the first difference; empty if there was none.
  std::string const& difference() const { return difference_; }

  template <class X> void roots(X const& source, X const& replica) {
    if (pairUp(source, replica))
      attributes(source, replica);
  }

private:
  void differ(std::string_view what) {
    if (difference_.empty())
      difference_ = path_ + ": " + std::string(what);
  }

  /// Answers whether the two meet for the first time.
  bool pairUp(Vyx::Entity const& source, Vyx::Entity const& replica) {
    auto const [forward, isNew] = replicaOf_.emplace(&source, &replica);
    if (forward->second != &replica ||
        sourceOf_.emplace(&replica, &source).first->second != &source)
      differ("leads to another object");
    return isNew;
  }

  template <class T> void values(T const& source, T const& replica) {
    if (source != replica)
      differ("value");
  }
  template <class X> void values(Vyx::Ptr<X> const& source, Vyx::Ptr<X> const& replica) {
    if (!source != !replica)
      differ("empty at one end");
    else if (source && Aaa::argumentsOf(*source) != Aaa::argumentsOf(*replica))
      differ("constructor arguments");
    else if (source)
      roots(*source, *replica);
  }

  template <Aaa::Keyed A> void members(A attr, auto const& source, auto const& replica) {
    if (source.size() != replica.size())
      differ("size");
    for (auto const& entry : source) {
      auto* const copy = replica.find(entry->fwkKey());
      copy ? values(heldBy(attr, entry.get()), heldBy(attr, copy)) : differ("missing key");
    }
  }

  template <class X> void attributes(X const& source, X const& replica) {
    Aaa::AttributesOf<X>::forEach([&]<class A>(A) {
      std::size_t const depth = path_.size();
      path_.append("/").append(A::name);
      if constexpr (Aaa::Keyed<A>)
        members(A{}, A::get(source), A::get(replica));
      else if constexpr (Aaa::Single<A> && !Aaa::Is<A, Aaa::Kind::Hidden>)
        values(A::get(source), A::get(replica));
      path_.resize(depth);
    });
  }

  std::map<Vyx::Entity const*, Vyx::Entity const*> replicaOf_;
  std::map<Vyx::Entity const*, Vyx::Entity const*> sourceOf_;
  std::string path_;
  std::string difference_;
};

/// The path of the first difference between two trees; empty if they are equal.
template <class X> std::string difference(Vyx::Ptr<X> const& source, Vyx::Ptr<X> const& replica) {
  Comparison comparison;
  comparison.roots(*source, *replica);
  return comparison.difference();
}
