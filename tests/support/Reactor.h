#pragma once

#include <Vyx.h>

#include <stdexcept>

/// The notifiee in the entity's list through which the adapter hears it, as a host finds it.
inline Vyx::Entity::NotifieeConst& reactorOf(Vyx::Entity const& entity,
                                             Vyx::Entity::VyxNboAttrLogSa const& adapter) {
  for (auto* each = entity.notifiees().first(); each; each = entity.notifiees().next(*each))
    if (each->vyxRawReactor() == &adapter)
      return *each;
  throw std::logic_error("the adapter has no reactor");
}
