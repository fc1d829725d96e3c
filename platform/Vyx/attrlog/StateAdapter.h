#pragma once

#include <Vyx/core/Entity.h>

class VYX_API Vyx::Entity::VyxNboAttrLogSa : public PtrInterface::NotifieeConst {};
