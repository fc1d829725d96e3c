/*
 * Registers one namespace's types with the reflection dictionary. `load()` walks the type table in
 * order, enters each name, fills the cache of each entity type and ends with `describeOnce()`,
 * which reports types and attributes to the global reactor if that is active. An accessor that has
 * to make its type object calls back into `describeOnce()`, so the describing may already happen
 * in the middle of `load()`; `described_` keeps it from happening twice.
 */
#include "registry/ModelFile.h"

#include <algorithm>
#include <vector>

namespace Aaa {
namespace {

using Vyx::IntrospectionReactor;
using Vyx::Ptr;
using Vyx::VyxAttr;
using Vyx::VyxType;
using Category = TypeDescription::Category;
using Form = AttributeDescription::Form;

/// `target` is a type, or an attribute that makes entities.
void addArguments(auto& target, std::span<ArgumentDescription const> arguments) {
  for (ArgumentDescription const& argument : arguments) {
    target.constructorArgNameQEnq(argument.name);
    target.constructorArgTypeQEnq(argument.typeName);
  }
}

void announce(IntrospectionReactor const& reactor, VyxType& type, Ptr<VyxAttr> const& attr) {
  type.attributeQEnq(attr);
  reactor.handleAttr(attr);
  reactor.handleAttrContextExit();
}

/// For the attributes that have more to say than `defNoninstantiatingAttr` takes.
Ptr<VyxAttr> build(VyxAttr& table, AttributeDescription const& from) {
  // An entry of this name goes first, so that `attrIs` starts without one. `key` holds its
  // reference while the raw pointer is in use.
  table.attrDel(from.name);
  Ptr<VyxAttr> const key = from.keyType ? table.attr(from.keyAttrName) : nullptr;
  Ptr<VyxAttr> attr =
      table.attrIs(from.name, from.valueType(), key.get(), nullptr, from.flags.words, from.id);
  if (from.keyType)
    attr->keyTypeIs(from.keyType());
  addArguments(*attr, from.memberArguments);
  if (!from.keyAttrName.empty())
    attr->keyAttrNameIs(from.keyAttrName);
  if (from.form == Form::children)
    attr->initialCountIs(0);
  attr->introspectionFlagsIs(from.flags.introspection);
  return attr;
}

void describe(IntrospectionReactor const& reactor, VyxType& type,
              AttributeDescription const& from) {
  // Plain attributes take a single reactor call; the three forms that make or file entities are
  // built by hand. A hidden one is passed over here, yet still gets its slot in `fillCache`.
  if (from.form == Form::plain)
    reactor.defNoninstantiatingAttr(&type, from.name, from.valueType(),
                                    from.keyType ? from.keyType() : nullptr, from.flags.words,
                                    from.flags.introspection, from.id);
  else if (from.form != Form::hidden)
    announce(reactor, type, build(*type.type_Attr(), from));
}

/// An enumeration, or a value that is built from its `value` alone.
bool namesItsValue(TypeDescription const& type) {
  // An entity never qualifies. A value with the one argument `value` does; with a second argument
  // it does not. The size test guards `front()` against an empty list.
  if (type.category != Category::value)
    return type.category == Category::enumeration;
  return type.arguments.size() == 1 && type.arguments.front().name == "value";
}

void describe(IntrospectionReactor const& reactor, TypeDescription const& from) {
  VyxType& type = *from.type();
  bool const isEntity = from.category == Category::entity;
  reactor.handleType(&type, isEntity ? Vyx::Entity::_fwkType() : nullptr);
  type.sizeIs(from.size);
  // Only the flags that hold are set: a value, possibly an enumeration, or else an entity.
  if (isEntity) {
    type.isEntityIs(true);
  } else {
    type.isValueIs(true);
    if (from.category == Category::enumeration)
      type.isEnumTypeIs(true);
  }
  type.hasGenericIfSupportIs(true);
  addArguments(type, from.arguments);
  if (isEntity)
    for (Ptr<VyxAttr> const& inherited : Vyx::Entity::_fwkType()->attributeQ())
      announce(reactor, type, inherited->inheritedBy(&type));
  // Comes after the inherited attributes and before the lookups below, which search the table that
  // this loop adds to.
  for (AttributeDescription const& attribute : from.attributes)
    describe(reactor, type, attribute);
  if (namesItsValue(from))
    type.valAttrIs(type.type_Attr()->attr("value").get());
  if (!from.defaultCollection.empty())
    type.defaultCollectionIs(type.type_Attr()->attr(from.defaultCollection));
  reactor.handleScopeExit();
}

void fillCache(TypeDescription const& entity) {
  // The cache needs one slot more than the entity has attributes: three attributes fill slots 0 to
  // 3, attribute i going to slot i + 1.
  auto entry = entity.cache.begin();
  auto const lookUp = [&](std::string_view name) {
    *entry++ = entity.type()->type_Attr()->attr(name).get();
  };
  lookUp("vyxNboAttrLogSaForMsgChannel");
  for (AttributeDescription const& attribute : entity.attributes)
    lookUp(attribute.name);
}

} // namespace

void ModelFile::load() {
  for (TypeDescription const& each : types_) {
    VyxType::typeNodeIs(each.type(), each.fullName);
    if (each.category == Category::entity)
      fillCache(each);
  }
  describeOnce();
}

void ModelFile::describeOnce() {
  if (described_)
    return;
  // While the reactor is inactive `described_` stays false, so a later call tries again.
  Ptr<IntrospectionReactor> const reactor = IntrospectionReactor::global();
  if (!reactor->active())
    return;
  described_ = true; // first, since the accessors of the missing type objects call back
  makeTypeObjects();
  reactor->handleNameSpace(nameSpace_);
  for (TypeDescription const& each : types_)
    describe(*reactor, each);
  reactor->handleScopeExit();
}

void ModelFile::makeTypeObjects() const {
  // Sorts a copy, because `types_` must keep its order for the describing. Entity types made here
  // join the derived types of their base by short name.
  std::vector<TypeDescription> byName(types_.begin(), types_.end());
  std::ranges::sort(byName, {}, &TypeDescription::shortName);
  for (TypeDescription const& each : byName) {
    each.type();
    if (each.keepPointerAccess)
      each.keepPointerAccess();
  }
  Vyx::Entity::_fwkType(); // the base whose attributes every entity type takes over
  keepPointerAccess<Vyx::Entity>();
}

} // namespace Aaa
