/*
 * Replicates a config over a connection, then removes and remakes two of its children while the
 * sending stream is held back, so that the peer sees only the outcome. The replica must still
 * replace both children with new, empty ones.
 */
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"

#include <Aaa.h>

#include <gtest/gtest.h>

namespace {

using namespace Aaa;

TEST(RemadeChild, ArrivesAsANewOneThoughItsDeletionWasNeverSent) {
  // In the second pass `removed` keeps the old children alive until after the new ones are sent.
  for (bool const oldOnesLiveOn : {false, true}) {
    auto const source = configFactory("config");
    auto const replica = configFactory("config");
    source->hostgroupIs("g")->memberEnq(HostGroupMember());
    source->defaultLoginMethodListIs("d")->methodIs(MethodIndex(0), AuthenMethod("local"));
    Connection connection;
    connection.replicate(source, replica);
    // Holding the old objects keeps a new one from reusing their address, which the inequalities
    // below depend on.
    auto const oldGroup = replica->hostgroup("g");
    auto const oldList = replica->defaultLoginMethodList();

    connection.active.demuxer().out(Vyx::frameworkKey())->readyIs(false);
    std::vector<Vyx::Ptr<Vyx::Entity>> removed{source->hostgroupDel("g"),
                                               source->defaultLoginMethodListDel()};
    if (!oldOnesLiveOn)
      removed.clear();
    source->hostgroupIs("g");
    source->defaultLoginMethodListIs("d");
    connection.active.demuxer().out(Vyx::frameworkKey())->readyIs(true);
    connection.drain();

    EXPECT_NE(replica->hostgroup("g"), oldGroup);
    EXPECT_TRUE(replica->hostgroup("g")->member().empty());
    EXPECT_NE(replica->defaultLoginMethodList(), oldList);
    EXPECT_TRUE(replica->defaultLoginMethodList()->method().empty());
  }
}

} // namespace
