// The AAA configuration, the live logins and the counters.
#pragma once

#include <Aaa/Config.h>
#include <Aaa/CounterConfig.h>
#include <Aaa/Status.h>

#include <Vyx.h>
