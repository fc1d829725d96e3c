// No type has a type object yet.
#include <Vyx/core/Entity.h>

Vyx::VyxType* Vyx::Entity::_fwkType() { return nullptr; }
