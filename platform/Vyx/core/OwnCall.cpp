#include <Vyx/core/OwnCall.h>

#include <utility>

namespace Vyx {

namespace {
thread_local void const* actingFor = nullptr;
} // namespace

OwnCall::OwnCall(void const* actor) noexcept : before_(actingFor) {
  if (actor)
    actingFor = actor;
}

OwnCall::OwnCall(Lift) noexcept : before_(std::exchange(actingFor, nullptr)) {}

OwnCall::~OwnCall() { actingFor = before_; }

bool OwnCall::by(void const* actor) noexcept { return actor && actingFor == actor; }

} // namespace Vyx
