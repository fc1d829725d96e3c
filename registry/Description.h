// What the library tells the platform about its types, as plain data.
#pragma once

#include <Vyx/reflect/VyxType.h>

#include <span>

namespace Aaa {

using TypeAccessor = Vyx::VyxType* (*)();

struct ArgumentDescription {
  std::string_view name;
  std::string_view typeName;
};

struct AttributeFlags {
  Vyx::VyxAttr::AttrFlags words;
  unsigned introspection = 0;
};

struct AttributeDescription {
  enum class Form {
    plain,
    hidden,     ///< the dictionary does not hear of it
    child,      ///< makes one entity from `memberArguments`
    children,   ///< makes many, and files them under `keyAttrName`
    filedByKey, ///< files entities made elsewhere under `keyAttrName`
  };

  std::string_view name;
  Vyx::AttributeId id = 0;
  TypeAccessor valueType = nullptr;
  AttributeFlags flags;
  TypeAccessor keyType = nullptr;
  Form form = Form::plain;
  std::string_view keyAttrName = {};
  std::span<ArgumentDescription const> memberArguments = {};
};

struct TypeDescription {
  enum class Category { value, enumeration, entity };

  std::string_view fullName;
  std::string_view shortName;
  Category category;
  unsigned size;
  TypeAccessor type;
  std::span<ArgumentDescription const> arguments;
  std::span<AttributeDescription const> attributes;
  // Of entity types:
  std::string_view defaultCollection = {};
  std::span<Vyx::VyxAttr const*> cache = {};
  void (*keepPointerAccess)() = nullptr;
};

} // namespace Aaa
