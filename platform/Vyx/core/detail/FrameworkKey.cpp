// Each of the framework's libraries, and each of its test programs, builds this constructor for
// itself, with hidden visibility, so that no library exports it.
#include <Vyx/core/FrameworkKey.h>

Vyx::FrameworkKey::FrameworkKey() noexcept = default;
