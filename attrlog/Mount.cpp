// No entity can be mounted yet.
#include "model/schema/Schema.h"

#include <Vyx/attrlog/StateAdapter.h>

#define DEFINE_MOUNT(Space, Class, TABLE)                                                          \
  Vyx::ValidPtr<Vyx::Entity::VyxNboAttrLogSa> Space::Class::vyxNboAttrLogSaIs(                     \
      Vyx::NotifieeFlags flags, unsigned word, Aaa::OutPtr const& out, Vyx::PtrInterface* owner) { \
    return Entity::vyxNboAttrLogSaIs(flags, word, out, owner);                                     \
  }
AAA_ENTITIES(DEFINE_MOUNT)
