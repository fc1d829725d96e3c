#pragma once

#include <Vyx.h>

#include <string>

/// Every attribute of an entity and of all that it reaches, as one text. Server keys are among
/// them: compare it, but do not print it.
inline std::string describe(Vyx::Ptr<Vyx::GenericIf> const& value) {
  if (!Vyx::dynamicPtrCast<Vyx::GenericIfEntity>(value))
    return std::string(value ? value->strRep().view() : "None");
  std::string text = "{";
  for (auto const& attr : value->type()->attributeQ()) {
    Vyx::AttributeId const id = attr->attributeId();
    text.append(" ").append(attr->name().view()).append("=");
    if (attr->keyType())
      for (auto it = value->attributeIteratorConst(id); it; ++it)
        text.append(it.key()->strRep().view()).append(":").append(describe(it.member()));
    else
      text += describe(value->attributeOp({id, Vyx::GenericIf::AttributeOp::opGet}, {}, {}));
  }
  return text + '}';
}
