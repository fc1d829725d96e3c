// A seeded simulation of hosts that replicate over unreliable wires, in one thread.
//
// AAA_SEEDS=<count> runs more seeds than the default, and AAA_FIRST_SEED=<seed> replays a failure.
// Seeds are 32-bit, so a run that would pass 4294967295 stops there, and says so. A setting that is
// not a number, or that asks for no seed, fails each test and names the setting.
#include "tests/replication/Mutator.h"
#include "tests/replication/Seeds.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <stdexcept>

namespace {

using Vyx::Ptr;
using Vyx::NboAttrLog::Link;

/// One root, of any type, with a copy on each host.
struct Tree {
  std::string path;
  std::vector<Ptr<Vyx::Entity>> copies;
  std::function<void(Mutator&, Vyx::Entity&)> change;
  std::function<void(Comparison&, Vyx::Entity const&, Vyx::Entity const&)> compare;
  std::function<Rebinding(Mutator&, Vyx::Entity&)> rebinding;
};

template <class X> Tree treeOf(std::deque<Mutator>& hosts) {
  Tree tree;
  for (Mutator& host : hosts) {
    Ptr<X> const copy = host.make<X>();
    tree.copies.emplace_back(copy);
    if constexpr (std::same_as<X, Aaa::Status>)
      host.knowsOf(copy);
  }
  tree.change = [](Mutator& host, Vyx::Entity& root) { host.change(static_cast<X&>(root)); };
  tree.compare = [](Comparison& comparison, Vyx::Entity const& source, Vyx::Entity const& replica) {
    comparison.roots(static_cast<X const&>(source), static_cast<X const&>(replica));
  };
  tree.rebinding = [](Mutator& host, Vyx::Entity& root) {
    return host.rebinding(static_cast<X&>(root));
  };
  return tree;
}

Tree anyTree(Dice& dice, std::deque<Mutator>& hosts) {
#define TREE_OF(Space, Class, TABLE) &treeOf<Space::Class>,
  static constexpr std::array everyType = {AAA_ENTITIES(TREE_OF)};
#undef TREE_OF
  static constexpr std::array deepTypes = {&treeOf<Aaa::Status>, &treeOf<Aaa::Status>,
                                           &treeOf<Aaa::Config>};
  return dice.oneIn(4) ? dice.among(everyType)(hosts) : dice.among(deepTypes)(hosts);
}

/// A connection from the host that publishes to the one that mirrors.
struct Wire {
  std::size_t publisher;
  std::size_t mirror;
  std::unique_ptr<Connection> links = {};
  std::vector<bool> mounted = {};
  Vyx::NboAttrLog::RecordBuffer sentByMirror = {};
  /// A host bound one of its adapters elsewhere or took it off, which closed the link; the hosts
  /// have dropped the connection.
  bool cut = false;
};

enum class Shape { pair, twoRoots, twoMirrors, chain };

struct Scenario {
  char const* name;
  Shape shape;
  Link::Access access;
};

class Simulation {
public:
  Simulation(Scenario const& scenario, std::uint32_t seed) : access_(scenario.access), dice_(seed) {
    wires_.push_back({0, 1});
    if (scenario.shape == Shape::twoMirrors || scenario.shape == Shape::chain)
      wires_.push_back({scenario.shape == Shape::chain ? 1U : 0U, 2});
    while (hosts_.size() <= wires_.size())
      hosts_.emplace_back(dice_);
    for (char const* path : {"first", "second"}) {
      trees_.push_back(anyTree(dice_, hosts_));
      trees_.back().path = path;
      if (scenario.shape != Shape::twoRoots)
        break;
    }
  }

  void run() {
    for (std::size_t host = 0; host < hosts_.size(); ++host)
      for (std::uint32_t changes = dice_.below(150); changes > 0; --changes)
        change(host); // every replica starts stale
    for (Wire& wire : wires_)
      connect(wire);
    for (std::size_t turn = 0, host = 0; turn < 6 && !testing::Test::HasFailure(); ++turn) {
      takeTurn(host);
      drain();
      for (Wire& wire : wires_)
        check(wire);
      if (access_ == Link::Access::readWrite)
        host = dice_.below(hosts_.size());
    }
  }

private:
  void takeTurn(std::size_t host) {
    std::size_t const stall = 1 + dice_.below(40);
    for (std::uint32_t events = dice_.below(200); events > 0; --events) {
      change(host);
      Wire& wire = dice_.among(wires_);
      while (dice_.oneIn(stall + 1))
        carry(wire, dice_.oneIn(3), dice_.below(dice_.oneIn(2) ? 100 : 50000));
      // A mirror's changes must not cross a resend, so only the first host's turn is disturbed.
      if (host == 0 && dice_.oneIn(150))
        connect(wire);
      if (host == 0 && dice_.oneIn(100))
        toggleMount(wire, dice_.below(trees_.size()));
      if (host == 0 && dice_.oneIn(120))
        rebind(wire, dice_.below(trees_.size()));
    }
    for (auto const& [adapter, entity] : boundBack_)
      adapter->notifierIs(entity);
    boundBack_.clear();
    for (Wire& wire : wires_)
      if (wire.cut)
        connect(wire);
    if (access_ == Link::Access::readWrite)
      for (Wire& wire : wires_)
        mountAll(wire);
  }

  void change(std::size_t host) {
    Tree const& tree = dice_.among(trees_);
    dice_.oneIn(8) ? hosts_[host].tendHeldEntities()
                   : tree.change(hosts_[host], *tree.copies[host]);
  }

  /// Cuts the wire wherever it stands, and makes a new link onto the same entities.
  void connect(Wire& wire) {
    static constexpr std::size_t buffers[] = {0, 0, 33000, 50000, 0x40000};
    wire.links = nullptr;
    wire.links = std::make_unique<Connection>(dice_.among(buffers));
    wire.sentByMirror = {};
    wire.mounted.assign(trees_.size(), false);
    for (Tree const& tree : trees_)
      wire.links->active.publish(tree.path, tree.copies[wire.publisher], access_);
    mountAll(wire);
  }

  void mountAll(Wire& wire) {
    for (std::size_t tree = 0; tree < trees_.size(); ++tree)
      if (!wire.mounted[tree])
        toggleMount(wire, tree);
  }

  /// Binds an adapter of one end of the wire, or its reactor, elsewhere, or takes it off the link.
  /// That closes the link unless it is bound to its own entity again. A bound adapter may be bound
  /// back at the end of the turn.
  void rebind(Wire& wire, std::size_t index) {
    if (wire.cut || !wire.mounted[index])
      return;
    bool const atMirror = dice_.oneIn(2);
    std::size_t const host = atMirror ? wire.mirror : wire.publisher;
    Link const& link = atMirror ? wire.links->standby : wire.links->active;
    Tree const& tree = trees_[index];
    Rebinding const rebinding = tree.rebinding(hosts_[host], *tree.copies[host]);
    Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter =
        rebinding.entity->vyxNboAttrLogSa(link.demuxer().out());
    if (!adapter)
      return; // not announced yet
    rebinding.carryOut(*adapter, link.demuxer().out());
    wire.cut = rebinding.closes();
    EXPECT_EQ(link.closed(), wire.cut);
    if (rebinding.call == Rebinding::bindAdapter && dice_.oneIn(2))
      boundBack_.emplace_back(adapter, rebinding.entity);
  }

  void toggleMount(Wire& wire, std::size_t index) {
    if (wire.cut)
      return;
    Tree const& tree = trees_[index];
    if (wire.mounted[index])
      wire.links->standby.unmount(tree.path);
    else
      wire.links->standby.mirror(tree.path, tree.copies[wire.mirror]);
    wire.mounted[index].flip();
  }

  std::size_t carry(Wire& wire, bool fromMirror, std::size_t limit) {
    if (wire.cut)
      return 0;
    if (!fromMirror)
      return Connection::carry(wire.links->active, wire.links->standby, limit);
    std::span<std::byte const> const bytes = wire.links->standby.output();
    wire.sentByMirror.append(bytes.first(std::min(limit, bytes.size())));
    while (auto const record = wire.sentByMirror.next())
      EXPECT_TRUE(access_ == Link::Access::readWrite || record->header.entityId.value() == 0)
          << "a read-only mirror has sent an attribute record";
    return Connection::carry(wire.links->standby, wire.links->active, limit);
  }

  void drain() {
    for (std::size_t carried = 1, rounds = 0; carried != 0; ++rounds) {
      ASSERT_LT(rounds, 100000U) << "the links never fall silent";
      carried = 0;
      for (Wire& wire : wires_)
        for (bool const fromMirror : {true, false})
          carried += carry(wire, fromMirror, Connection::everything);
    }
  }

  void check(Wire const& wire) {
    Comparison comparison;
    for (std::size_t index = 0; index < trees_.size(); ++index) {
      Tree const& tree = trees_[index];
      EXPECT_EQ(wire.links->standby.synced(tree.path), wire.mounted[index]);
      if (wire.mounted[index])
        tree.compare(comparison, *tree.copies[wire.publisher], *tree.copies[wire.mirror]);
    }
    EXPECT_EQ(comparison.difference(), "");
    for (Link const* const link : {&wire.links->active, &wire.links->standby}) {
      EXPECT_FALSE(link->closed());
      EXPECT_EQ(link->demuxer().flowOuts(Vyx::frameworkKey()).size(), 0U);
      EXPECT_EQ(link->demuxer().flowInCount(), 0U);
    }
    EXPECT_EQ(wire.links->active.demuxer().reactorCount(),
              wire.links->standby.demuxer().reactorCount());
  }

  Link::Access access_;
  Dice dice_;
  std::deque<Mutator> hosts_;
  std::vector<Tree> trees_;
  std::vector<Wire> wires_;
  std::vector<std::pair<Ptr<Vyx::Entity::VyxNboAttrLogSa>, Ptr<Vyx::Entity>>> boundBack_;
};

class Converges : public testing::TestWithParam<Scenario> {};

TEST_P(Converges, WhateverTheSeed) {
  Seeds seeds;
  try {
    seeds = seedsFrom(std::getenv("AAA_FIRST_SEED"), std::getenv("AAA_SEEDS"));
  } catch (std::invalid_argument const& refused) {
    FAIL() << refused.what();
  }
  if (!seeds.shortfall.empty())
    std::cout << seeds.shortfall << '\n';
  for (std::uint64_t seed = seeds.first; seed < seeds.end && !HasFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_NO_THROW(Simulation(GetParam(), static_cast<std::uint32_t>(seed)).run());
  }
}

constexpr Scenario scenarios[] = {
    {"OneMirror", Shape::pair, Link::Access::readOnly},
    {"TwoRootsOnOneLink", Shape::twoRoots, Link::Access::readOnly},
    {"OneRootOnTwoLinks", Shape::twoMirrors, Link::Access::readOnly},
    {"ChainOfThree", Shape::chain, Link::Access::readOnly},
    {"WritableMirror", Shape::pair, Link::Access::readWrite},
    {"TwoWritableRoots", Shape::twoRoots, Link::Access::readWrite},
    {"TwoWritableMirrors", Shape::twoMirrors, Link::Access::readWrite},
    {"WritableChain", Shape::chain, Link::Access::readWrite},
};

void PrintTo(Scenario const& scenario, std::ostream* stream) { *stream << scenario.name; }

INSTANTIATE_TEST_SUITE_P(Simulation, Converges, testing::ValuesIn(scenarios),
                         testing::PrintToStringParamName());

} // namespace
