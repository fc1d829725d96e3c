// The attributes that no entity stores: one overload for each Derived row.
#pragma once

#include "model/schema/Schema.h"

namespace Aaa {

/// The configured prompt, or else the default.
Vyx::String8 derive(Schema<Config>::UserPrompt, Config const& config);
Vyx::String8 derive(Schema<Config>::PasswordPrompt, Config const& config);

/// In seconds; 0 if the server named no limit, and 2^32 - 60 for one that 32 bits cannot hold.
double derive(Schema<Session>::TimeLimit, Session const& session);
double derive(Schema<Session>::IdleTimeout, Session const& session);
/// 0 unless the server named a level from 0 to 255.
std::uint8_t derive(Schema<Session>::PrivilegeLevel, Session const& session);

} // namespace Aaa
