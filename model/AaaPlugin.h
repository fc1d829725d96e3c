// The settings of the servers that the protocol plug-ins talk to. Their setters are virtual, so a
// derived class sees every change, replicated ones included.
#pragma once

#include <AaaPlugin/Config.h>
#include <AaaPlugin/CounterConfig.h>
#include <AaaPlugin/Host.h>

#include <Vyx.h>
