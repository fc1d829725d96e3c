/*
 * Builds small directory trees to check how entering an entity sets its parent and full name, and
 * how removal or the directory's end undoes that. Refused entries must change neither side.
 */
#include "tests/support/Raises.h"

#include <Vyx.h>

namespace {

using Vyx::Dir;
using Vyx::makePtr;

TEST(Dir, IsTheParentOfItsEntriesUntilItLetsGo) {
  auto root = makePtr<Dir>("root");
  auto const middle = makePtr<Dir>("middle");
  auto const leaf = makePtr<Dir>("leaf");
  root->entryIs(middle.get());
  auto const entry = middle->entryIs(leaf.get());
  EXPECT_EQ(middle->entry("leaf"), entry);
  EXPECT_EQ(entry->entity(), leaf);
  EXPECT_EQ(leaf->fullName(), "root/middle/leaf");

  // This was the last reference to root. The name of the leaf now starts at middle, which the test
  // keeps alive.
  root = nullptr;
  EXPECT_EQ(leaf->fullName(), "middle/leaf");
  EXPECT_EQ(middle->entryDel("leaf"), leaf);
  EXPECT_EQ(leaf->parent(), nullptr);
  EXPECT_EQ(middle->entry("leaf"), nullptr);
  EXPECT_EQ(middle->entryDel("leaf"), nullptr);
  // One entry and one removal; the second entryDel found nothing and did not count.
  EXPECT_EQ(middle->version(), 2U);
}

TEST(Dir, RefusesATakenNameASecondParentAndACycle) {
  auto const root = makePtr<Dir>("root");
  auto const child = makePtr<Dir>("child");
  auto const namesake = makePtr<Dir>("child");
  root->entryIs(child.get());
  EXPECT_RAISES(root->entryIs(namesake.get()), Vyx::NameInUseException,
                "the directory already holds child");
  EXPECT_RAISES(namesake->entryIs(child.get()), Vyx::RangeException,
                "the entity has a parent already");
  // The root already holds the child, so this would close a circle.
  EXPECT_RAISES(child->entryIs(root.get()), Vyx::RangeException, "a directory cannot hold itself");
  EXPECT_EQ(namesake->parent(), nullptr);
  EXPECT_EQ(root->entry("child")->entity(), child);
  EXPECT_EQ(root->version(), 1U);
}

} // namespace
