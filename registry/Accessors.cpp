// No type has a type object yet.
#include "model/schema/Schema.h"

#define DEFINE_ACCESSOR(Space, Class, TABLE)                                                       \
  Vyx::VyxType* Space::Class::_fwkType() { return nullptr; }
AAA_ENTITIES(DEFINE_ACCESSOR)
