// A client that knows no class of the model: it builds a configuration by name, prints the whole
// tree and hears of changes, through the dictionary and the wrappers alone.
#include <Vyx.h>

#include <iostream>

namespace {

using Op = Vyx::GenericIf::AttributeOp;
using Wrapper = Vyx::Ptr<Vyx::GenericIf>;

// Never answers null: a type that is not loaded ends in an exception, so callers can use the
// result directly.
Vyx::VyxType const& type(std::string_view fullName) {
  if (Vyx::VyxType const* const found = Vyx::VyxType::find(fullName))
    return *found;
  throw std::runtime_error("no library with the type " + std::string(fullName) + " is loaded");
}

// The text is in the notation of the type, so a string brings its own quotes, as in `'tacacs'`,
// while an index is a bare `0`.
Wrapper parse(std::string_view typeName, char const* text) {
  return type(typeName).genericIf(text, false);
}

/// The constructor arguments of an entity that takes a name.
Wrapper named(Vyx::Name const& name) { return Vyx::wrap(Vyx::GenericIf::List{Vyx::wrap(name)}); }

// The value stands before the key here, the other way round than in `attributeOp`, so that
// attributes without a key can leave it out.
Wrapper ask(Wrapper const& entity, char const* attribute, Op::OpId code, Wrapper const& value,
            Wrapper const& key = nullptr) {
  return entity->attributeOp({entity->attributeId(attribute), code}, key, value);
}

// Declared early because `printValue` and `printEntity` call each other.
void printEntity(Vyx::GenericIf& entity, std::string const& indent);

/// Children are printed whole; of an entity that is only referred to, its name.
void printValue(Vyx::VyxAttr const& attr, Wrapper const& value, std::string const& indent) {
  // Only attributes that own their entity lead deeper. Following mere references too could print
  // an entity twice, or go round for ever where two refer to each other.
  if (value && attr.flags().isInstantiating())
    printEntity(*value, indent + "  ");
  else if (attr.name() == "key")
    std::cout << "(secret)\n";
  else
    std::cout << (value ? value->strRep() : "None") << '\n';
}

void printEntity(Vyx::GenericIf& entity, std::string const& indent) {
  std::cout << entity.type()->fullName() << '\n';
  for (auto const& attr : entity.type()->attributeQ()) {
    Vyx::AttributeId const id = attr->attributeId();
    if (id == Vyx::FrameworkAttr::key || id == Vyx::FrameworkAttr::hasAttrLogInterface)
      continue;
    // No key type means a single value, which is read with `opGet`; everything else is a
    // collection and is walked below.
    if (!attr->keyType()) {
      std::cout << indent << attr->name() << " = ";
      printValue(*attr, entity.attributeOp({id, Op::opGet}, nullptr, nullptr), indent);
      continue;
    }
    // The iterator turns false at the end, so an empty collection prints no line at all.
    for (auto it = entity.attributeIteratorConst(id); it; ++it) {
      std::cout << indent << attr->name() << '[' << it.key()->strRep() << "] = ";
      printValue(*attr, it.member(), indent);
    }
  }
}

struct ChangePrinter : Vyx::GenericIfEntity::Reactor {
  void onAttribute(Vyx::GenericIfEntity& entity, Vyx::AttributeId id,
                   Vyx::Ptr<Vyx::GenericIf const> const& key) override {
    // The key is null for an attribute that has none; otherwise it follows in brackets and tells
    // which member changed.
    std::cout << "changed: " << entity.attributeString(id);
    if (key)
      std::cout << '[' << key->strRep() << ']';
    std::cout << '\n';
  }
};

void configureAaa() {
  // The reactor, the deferral and `drain` belong to the entity's wrapper, hence the cast from the
  // general one.
  auto const config = Vyx::dynamicPtrCast<Vyx::GenericIfEntity>(
      type("Aaa::Config").genericIf(named("config").get(), false));
  config->reactorIs(Vyx::makePtr<ChangePrinter>());
  config->deferredIs(true);

  // Two writes, but `drain` reports this attribute once, and the tree then shows 46.
  ask(config, "dscpValue", Op::opSet, Vyx::wrap(10U));
  ask(config, "dscpValue", Op::opSet, Vyx::wrap(46U));
  // Setting a member of this collection by its name answers the member itself, which the next call
  // then changes.
  Wrapper const methods = ask(config, "defaultLoginMethodList", Op::opSet, named("default"));
  ask(methods, "method", Op::opSet, parse("Aaa::AuthenMethod", "'group servers'"),
      parse("Aaa::MethodIndex", "0"));
  Wrapper const group = ask(config, "hostgroup", Op::opSet, named("servers"));
  ask(group, "groupType", Op::opSet, parse("Aaa::HostGroupType", "'tacacs'"));
  // Members form a queue, so this one is appended with `opEnq` and needs no key.
  ask(group, "member", Op::opEnq,
      parse("Aaa::HostGroupMember", "Value('Aaa::HostSpec', ** {'hostname': 'a', 'port': 49})"));

  config->drain(); // each attribute once, however often it changed
  printEntity(*config, "  ");
}

void configurePlugin() {
  Wrapper const plugin = type("AaaPlugin::Config").genericIf(named("plugin").get(), false);
  ask(plugin, "key", Op::opSet, Vyx::wrap(Vyx::String8("not to be shown")));
  // This collection is keyed by VRF, so the key is parsed from text like any other value of a
  // model type.
  ask(plugin, "srcIntfName", Op::opSet, Vyx::wrap(Vyx::String8("Management1")),
      parse("L3::VrfName", "'mgmt'"));
  printEntity(*plugin, "  ");
}

} // namespace

// An exception from either half ends the program with status 1. The first half has printed its
// tree by the time the second looks for the plugin's type.
int main() try {
  configureAaa();
  configurePlugin();
} catch (std::exception const& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
