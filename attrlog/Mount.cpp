// No entity can be mounted yet.
#include "model/schema/Schema.h"
#include "registry/MountChild.h"

#include <Vyx/attrlog/StateAdapter.h>

#define DEFINE_MOUNT(Space, Class, TABLE)                                                          \
  Vyx::ValidPtr<Vyx::Entity::VyxNboAttrLogSa> Space::Class::vyxNboAttrLogSaIs(                     \
      Vyx::NotifieeFlags flags, unsigned word, Aaa::OutPtr const& out, Vyx::PtrInterface* owner) { \
    return Entity::vyxNboAttrLogSaIs(flags, word, out, owner);                                     \
  }
AAA_ENTITIES(DEFINE_MOUNT)

template <class X> bool Aaa::mountChild(Vyx::VyxAttr const&, Vyx::PtrInterface*, OutPtr const&) {
  return false;
}
template bool Aaa::mountChild<Aaa::Config>(Vyx::VyxAttr const&, Vyx::PtrInterface*, OutPtr const&);
template bool Aaa::mountChild<Aaa::Status>(Vyx::VyxAttr const&, Vyx::PtrInterface*, OutPtr const&);
template bool Aaa::mountChild<Aaa::Session>(Vyx::VyxAttr const&, Vyx::PtrInterface*, OutPtr const&);
