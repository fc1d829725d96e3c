/*
 * Sets a DSCP value at the limit 63, then checks that 64 raises and leaves value and version
 * alone.
 */
#include "tests/support/Raises.h"

#include <Aaa.h>

namespace {

TEST(Config, RefusesADscpValueAbove63) {
  auto const config = Aaa::configFactory("config");
  config->dscpValueIs(63);
  EXPECT_RAISES(config->dscpValueIs(64), Vyx::RangeException,
                "Config::dscpValue < 0 or > 63 not allowed");
  EXPECT_EQ(config->dscpValue(), 63U);
  EXPECT_EQ(config->version(), 1U);
}

} // namespace
