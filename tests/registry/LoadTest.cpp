/*
 * Loads a library of model types at run time and checks what its registration leaves behind. The
 * `Load` fixture installs a `Recorder` as the global introspection receiver before the library
 * comes in, so that the calls made during `dlopen` reach it. The recorder queues a closure for
 * what it is told and runs the queue in `text()`, whose result is compared with a description on
 * disk. The other tests read the type dictionary afterwards, with introspection off or after an
 * unload, and the last one reads the library as a plain ELF file without loading it.
 */
#include "tests/support/Raises.h"

#include <Vyx.h>

#include <dlfcn.h>
#include <link.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace Vyx;
using namespace std::literals;
using Op = GenericIf::AttributeOp;

// A file that is empty or cannot be opened gives an empty string and no exception, because the
// failed insertion merely sets a flag on the temporary stream.
std::string contentsOf(char const* path) {
  return (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
}

/// Notes the calls, and prints them once loading is over and the types have their full names. The
/// steps that the type objects and their attributes take are noted in their places among the calls.
/// The flags of an attribute are read when it is told of, since a receiver may act on them then.
class Recorder : public IntrospectionReactor::Receiver {
public:
  // The queue is swapped out before it is run, so a second call prints just what came in since,
  // while `out_` keeps the earlier text and the result grows. The closures hold references to
  // types and attributes, which therefore have to live until this is called.
  std::string text() {
    for (auto const& call : std::exchange(calls_, {}))
      call();
    return out_.str();
  }

  void onNameSpace(std::string_view name) override { say("namespace " + std::string(name) + '\n'); }
  // `described_` is set at once and not in the closure, since `depthOf` needs it while the
  // following steps arrive. The printing waits.
  void onType(VyxType const& type, VyxType const* supertype) override {
    described_ = &type;
    calls_.emplace_back([this, &type, supertype] { print(type, supertype); });
  }
  void onScopeExit() override { say("exit\n"); }
  void onAttr(VyxAttr const& attr) override {
    calls_.emplace_back([this, &attr, flags = flagsOf(attr)] { print("attr", attr, flags); });
  }
  void onAttrContextExit() override { say(" end\n"); }
  // An attribute prints without a line end. After `onAttr` the context exit supplies it with "
  // end"; here no exit is waited for, so the line is closed directly.
  void onNoninstantiatingAttr(VyxAttr const& attr) override {
    calls_.emplace_back([this, &attr, flags = flagsOf(attr)] { print("def", attr, flags); });
    say("\n");
  }
  // The depth is settled now, against the type being described at this moment, and a step of depth
  // 0 is dropped. Step and argument are copied because the views need not outlast the call,
  // whereas the closure runs later.
  void onStep(Entity const& subject, std::string_view step, std::string_view argument) override {
    if (std::size_t const depth = depthOf(subject, step))
      calls_.emplace_back(
          [this, &subject, step = std::string(step), text = std::string(argument),
           indent = std::string(2 * depth, ' ')] { printStep(subject, step, text, indent); });
  }

private:
  /// 1 for a step of the type being described, of its table, or the `attrIs` that adds to that
  /// table; 2 for one of an attribute in the table, whether it is built step by step or made in one
  /// call; and 0 for one of a type that is made on the way.
  std::size_t depthOf(Entity const& subject, std::string_view step) const {
    if (!described_)
      return 0;
    Ptr<VyxAttr> const& table = described_->type_Attr();
    if (&subject == described_ || &subject == table.get())
      return 1;
    // Looking up by name and then comparing addresses keeps out an attribute of the same name that
    // belongs to another type's table.
    if (table->attr(subject.name()).get() != &subject)
      return 0;
    return step == "attrIs" ? 1 : 2;
  }

  static std::string flagsOf(VyxAttr const& attr) {
    return std::string(format(" 0x%x 0x%x 0x%x", attr.flags().first, attr.flags().second,
                              attr.introspectionFlags().value())
                           .view());
  }

  void printStep(Entity const& subject, std::string const& step, std::string const& argument,
                 std::string const& indent) {
    // Null when the subject is a type or a table. The branches for `attrIs` and `keyTypeIs`
    // dereference it unchecked, so those two steps have to be reported with an attribute as their
    // subject.
    auto const* const attr = dynamic_cast<VyxAttr const*>(&subject);
    out_ << indent << step;
    if (step == "attrIs") {
      out_ << ' ' << attr->attributeId() << ' ' << attr->name() << ' '
           << attr->valueType()->fullName()
           << format(" 0x%x 0x%x", attr->flags().first, attr->flags().second);
      if (attr->keyAttr())
        out_ << " by " << attr->keyAttr()->name();
    } else if (step == "keyTypeIs") {
      out_ << ' ' << attr->keyType()->fullName();
    } else if (step != "sizeIs" && !argument.empty()) { // a size depends on the machine
      out_ << ' ' << argument;
    }
    out_ << '\n';
  }

  void say(std::string const& words) {
    calls_.emplace_back([this, words] { out_ << words; });
  }

  // Names and types are parallel lists, paired by index: names a, b with types A, B print as "(a:
  // A, b: B)", and empty lists as "()".
  void printArguments(auto const& taker) {
    out_ << '(';
    for (std::size_t i = 0; i < taker.constructorArgNameQ().size(); ++i)
      out_ << (i == 0 ? "" : ", ") << taker.constructorArgNameQ()[i] << ": "
           << taker.constructorArgTypeQ().at(i);
    out_ << ')';
  }

  void print(VyxType const& type, VyxType const* supertype) {
    VyxType::VyxTypeFlags const flags = type.typeFlags();
    // A type has to be exactly one of value and entity. An enumeration counts as a value, which is
    // why the choice of word below asks for entity first.
    EXPECT_TRUE(flags.hasGenericIfSupport && flags.isValue != flags.isEntity);
    EXPECT_EQ(type.supertype(), supertype);
    out_ << (flags.isEntity ? "entity" : flags.isEnumType ? "enumeration" : "value");
    out_ << ' ' << type.fullName();
    printArguments(type);
    if (supertype)
      out_ << " : " << supertype->fullName();
    for (auto const& main : {type.valAttr(), type.defaultCollection()})
      if (main)
        out_ << " = " << main->name();
    out_ << '\n';
  }

  void print(char const* call, VyxAttr const& attr, std::string const& flags) {
    out_ << "  " << call << ' ' << attr.attributeId() << ' ' << attr.name() << ' '
         << attr.valueType()->fullName();
    if (attr.keyType())
      out_ << '[' << attr.keyType()->fullName() << ']';
    out_ << flags;
    if (!attr.constructorArgNameQ().empty()) {
      out_ << " makes";
      printArguments(attr);
    }
    // The key attribute is known by name and, once resolved, by pointer. As this runs from
    // `text()`, "(found)" tells whether it was resolved by then, not when the attribute was
    // reported.
    if (!attr.keyAttrName().empty())
      out_ << " by " << attr.keyAttrName() << (attr.keyAttr() ? " (found)" : "");
    // The test is for presence, so a count of 0 is printed as well.
    if (attr.initialCount())
      out_ << " from " << *attr.initialCount();
    if (attr.origin())
      out_ << " inherited";
  }

  std::vector<std::function<void()>> calls_;
  std::ostringstream out_;
  // The type named by the latest `onType`. It is not cleared when a scope ends, so steps are
  // judged against it until the next type is described.
  VyxType const* described_ = nullptr;
};

// The prefix matches both the `Aaa` and the `AaaPlugin` namespace. A space follows every name, the
// last included, so the expected strings end in one too.
std::string modelTypesAmong(auto const& types) {
  std::string names;
  for (auto const& type : types)
    if (type->fullName().view().starts_with("Aaa"))
      names.append(type->fullName().view()).append(" ");
  return names;
}

constexpr std::string_view registrationOrder =
    "Aaa::UserId Aaa::Account Aaa::SessionId Aaa::SessionState Aaa::SessionProperty Aaa::Session "
    "Aaa::MethodIndex Aaa::AuthenMethod Aaa::AuthenMethodList Aaa::AuthzMethod "
    "Aaa::AuthzMethodList Aaa::AcctAction Aaa::AcctMethod Aaa::AcctMethodList Aaa::HostSpec "
    "Aaa::HostGroupMember Aaa::HostGroupType Aaa::HostGroup Aaa::CounterConfig Aaa::Config "
    "Aaa::Counters Aaa::Status AaaPlugin::Timeout AaaPlugin::CounterConfig AaaPlugin::Config "
    "AaaPlugin::Host ";

Ptr<GenericIf> newConfig() { return wrap(VyxType::find("Aaa::Config")->newEntity("c", nullptr)); }

class Load : public testing::Test {
protected:
  void SetUp() override {
    // `RTLD_NOLOAD` yields a handle only if the library is already in the process. Its
    // registration would then have run before the recorder was installed, and there would be
    // nothing to observe. The skip also returns before the receiver is set.
    if (dlopen(LIBRARY, RTLD_NOW | RTLD_NOLOAD))
      GTEST_SKIP() << "needs a process of its own, as ctest gives it";
    IntrospectionReactor::global()->receiverIs(recorder);
  }
  static void* load() {
    // `RTLD_NOW` resolves the symbols during the call, so an undefined one shows up here as an
    // exception with the loader's text instead of at a later call.
    void* const library = dlopen(LIBRARY, RTLD_NOW);
    if (!library)
      throw std::runtime_error(dlerror());
    return library;
  }

  Ptr<Recorder> recorder = makePtr<Recorder>();
};

TEST_F(Load, DescribesEveryTypeToTheHostsReceiver) {
  EXPECT_EQ(VyxType::find("Aaa::Config"), nullptr);
  load();
  EXPECT_EQ(recorder->text(), contentsOf(DESCRIPTION));
  EXPECT_EQ(modelTypesAmong(VyxType::all()), registrationOrder);
  // Described types come out sorted by name within their namespace, unlike the registration order
  // above. With introspection off, the next test finds these same entities in registration order.
  EXPECT_EQ(modelTypesAmong(Entity::_fwkType()->derivedTypeQ()),
            "Aaa::Account Aaa::AcctMethodList Aaa::AuthenMethodList Aaa::AuthzMethodList "
            "Aaa::Config Aaa::CounterConfig Aaa::Counters Aaa::HostGroup Aaa::Session "
            "Aaa::SessionProperty Aaa::Status AaaPlugin::Config AaaPlugin::CounterConfig "
            "AaaPlugin::Host ");
}

TEST_F(Load, WithIntrospectionOffEntersTheTypesWithoutDescribingThem) {
  recorder->activeIs(false);
  load();
  recorder->activeIs(true); // too late
  Ptr<GenericIf> const config = newConfig();
  // Turning the receiver on after the load replays nothing, and making an entity does not set off
  // a late description either.
  EXPECT_EQ(recorder->text(), "");
  EXPECT_EQ(modelTypesAmong(VyxType::all()), registrationOrder);
  EXPECT_EQ(modelTypesAmong(Entity::_fwkType()->derivedTypeQ()),
            "Aaa::Account Aaa::SessionProperty Aaa::Session Aaa::AuthenMethodList "
            "Aaa::AuthzMethodList Aaa::AcctMethodList Aaa::HostGroup Aaa::CounterConfig "
            "Aaa::Config Aaa::Counters Aaa::Status AaaPlugin::CounterConfig AaaPlugin::Config "
            "AaaPlugin::Host ");
  // Without a description the type has no attribute objects, so `hostgroup` cannot be found by
  // name, while the names asked for below still resolve to their ids.
  EXPECT_TRUE(config->type()->attributeQ().empty());
  EXPECT_RAISES(config->attributeId("hostgroup"), UnknownAttrException, "hostgroup");
  EXPECT_EQ(config->attributeId("vyxHasAttrLogInterface"), 154);
  EXPECT_EQ(VyxType::find("Aaa::AcctAction")->genericIf(nullptr, false)->attributeId("value"), 1);

  // Requests by id work all the same, and a child can tell where it belongs.
  Ptr<GenericIf> const group =
      config->attributeOp({276, Op::opSet}, nullptr, wrap(GenericIf::List{wrap(Name("g"))}));
  EXPECT_EQ(group->attributeId("fwkKey"), 0);
  // The holder is found although `attributeQ` is empty for the config's type.
  Ptr<VyxAttr const> const holder = unwrap<Entity>(*group)->parentAttr();
  EXPECT_EQ(holder->name(), "hostgroup");
  EXPECT_EQ(holder->attributeId(), 276);
}

TEST_F(Load, TypesAndWrappersOutliveAnUnload) {
  void* const library = load();
  Ptr<GenericIf> const before = newConfig();
  ASSERT_EQ(dlclose(library), 0);
  EXPECT_EQ(newConfig()->attributeId("dscpValue"), 280);
  load();
  EXPECT_EQ(newConfig()->type(), before->type());
  // The recorder is read once, after both loads. Equality with a single description shows that
  // loading again described nothing a second time.
  EXPECT_EQ(recorder->text(), contentsOf(DESCRIPTION));
  EXPECT_EQ(modelTypesAmong(VyxType::all()), registrationOrder);
}

// Copying the bytes out avoids any demand on their alignment within the string, and needs a
// trivially copyable `T`. An offset beyond the end throws `std::out_of_range`.
template <class T> T readAt(std::string const& file, std::size_t offset) {
  T item;
  file.copy(reinterpret_cast<char*>(&item), sizeof item, offset);
  return item;
}

// Walks the section table, whose entries lie `e_shentsize` bytes apart from `e_shoff`. A section
// gives its name as an offset into the string section that `e_shstrndx` selects, and comparing
// from that address reads up to the terminator.
ElfW(Shdr) sectionNamed(std::string const& file, std::string_view name) {
  auto const header = readAt<ElfW(Ehdr)>(file, 0);
  auto const section = [&](std::size_t i) {
    return readAt<ElfW(Shdr)>(file, header.e_shoff + i * header.e_shentsize);
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i)
    if (&file.at(section(header.e_shstrndx).sh_offset + section(i).sh_name) == name)
      return section(i);
  // A zeroed header stands for "not found", so a missing section fails the size check in the
  // caller.
  return {};
}

TEST(TypeList, NamesEveryTypeInASectionOfItsOwn) {
  std::string const file = contentsOf(LIBRARY);
  ElfW(Shdr) const list = sectionNamed(file, ".vyx.type");
  // 26 names of 417 characters together, and one terminator for each, make 443. Any padding
  // between the strings would change the sum, hence the check for an alignment of 1.
  EXPECT_EQ(list.sh_size, 443U);
  EXPECT_EQ(list.sh_flags, unsigned{SHF_WRITE | SHF_ALLOC});
  EXPECT_EQ(list.sh_addralign, 1U);
  // Within each namespace this is `registrationOrder` backwards. The `sv` suffix is needed because
  // a plain literal would end at its first zero byte.
  EXPECT_EQ(file.substr(list.sh_offset, list.sh_size),
            "Aaa::Status\0Aaa::Counters\0Aaa::Config\0Aaa::CounterConfig\0Aaa::HostGroup\0"
            "Aaa::HostGroupType\0Aaa::HostGroupMember\0Aaa::HostSpec\0Aaa::AcctMethodList\0"
            "Aaa::AcctMethod\0Aaa::AcctAction\0Aaa::AuthzMethodList\0Aaa::AuthzMethod\0"
            "Aaa::AuthenMethodList\0Aaa::AuthenMethod\0Aaa::MethodIndex\0Aaa::Session\0"
            "Aaa::SessionProperty\0Aaa::SessionState\0Aaa::SessionId\0Aaa::Account\0Aaa::UserId\0"
            "AaaPlugin::Host\0AaaPlugin::Config\0AaaPlugin::CounterConfig\0AaaPlugin::Timeout\0"sv);
}

} // namespace
