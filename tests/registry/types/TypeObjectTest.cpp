/*
 * Checks the runtime type objects of a model that is linked in. Types are fetched from the
 * dictionary by full name and then used as factories: for entities from a name or a byte stream,
 * and for generic wrappers from nothing, another wrapper or a text. The tests compare the results
 * with what the generated classes give directly, and pin the exception texts for refused input.
 * The path test enters objects in the process-wide root directory and has to take them out again.
 */
#include "tests/support/Bytes.h"
#include "tests/support/Log.h"
#include "tests/support/Raises.h"

#include <Aaa.h>
#include <AaaPlugin.h>

namespace {

using namespace Vyx;

// `ValidPtr` stands between lookup and dereference, so a misspelled name raises an exception here.
VyxType const& type(char const* fullName) { return *ValidPtr<VyxType>(VyxType::find(fullName)); }

/// The model types for which `make` does not raise the type exception with the type's own name.
std::string typesWith(auto make) {
  // The exception text is compared with the short name, such as "Config", not "Aaa::Config". A
  // type is therefore also listed when `make` raises a Vyx exception with some other text: being
  // listed means that a factory exists, not that it accepted the argument.
  Log found;
  for (VyxType const* each : VyxType::all())
    if (each->fullName().view().starts_with("Aaa") &&
        raised<Exception>([&] { make(*each); }) != each->name())
      found.add(each->fullName());
  return found.take();
}

TEST(TypeObject, IsWhatTheDictionaryAndTheInstancesName) {
  EXPECT_EQ(&type("Aaa::Config"), Aaa::configFactory("c")->fwkType());
  EXPECT_EQ(&type("AaaPlugin::Config"), AaaPlugin::Config::_fwkType());
  EXPECT_EQ(&type("Aaa::UserId"), Aaa::UserId().fwkType());
  EXPECT_EQ(&type("Aaa::AcctAction"), Aaa::_fwkType_AcctAction());
  EXPECT_EQ(&type("L3::VrfName"), L3::VrfName().fwkType());
  // `name()` leaves out the namespace, and two model types share the name "Config". That is why
  // the dictionary finds nothing under the short name below.
  EXPECT_EQ(type("AaaPlugin::Config").name(), "Config");
  EXPECT_EQ(type("Aaa::Session").size(), sizeof(Aaa::Session));
  EXPECT_EQ(type("Aaa::SessionState").size(), 4U);
  EXPECT_EQ(VyxType::find("Config"), nullptr);
  // A full name can be entered once; giving it to a second type raises and names the one in use.
  EXPECT_RAISES(VyxType::typeNodeIs(Aaa::Status::_fwkType(), "Aaa::Config"), NameInUseException,
                "Aaa::Config");
  // 0x3f is six set bits, so 0x40 is the first value beyond the range.
  EXPECT_RAISES(VyxAttr::VyxAttrIntrospectionFlags{0x40}, RangeException,
                "VyxAttrIntrospectionFlags::value > 0x3f not allowed");
}

TEST(TypeObject, DescribesTheAttributeThatHoldsAChild) {
  auto const config = Aaa::configFactory("c");
  auto const group = config->hostgroupIs("g");
  EXPECT_EQ(group->parentAttr(), type("Aaa::Config").type_Attr()->attr("hostgroup"));
  config->hostgroupDel("g");
  // The variable still holds the group, so the entity lives on after its removal, but it no longer
  // has an attribute that holds it.
  EXPECT_EQ(group->parentAttr(), nullptr);
}

TEST(TypeObject, HasOnlyItsOwnFactories) {
  // These are the entity types that can be made from a name alone. `Aaa::Account`, for one, also
  // needs an id and so refuses with its own name.
  EXPECT_EQ(typesWith([](VyxType const& each) { each.newEntity("n", nullptr); }),
            "Aaa::AuthenMethodList Aaa::AuthzMethodList Aaa::AcctMethodList Aaa::CounterConfig "
            "Aaa::Config Aaa::Status AaaPlugin::CounterConfig");
  // With no source to convert, value types give a wrapper of their default, and entity types
  // refuse.
  EXPECT_EQ(typesWith([](VyxType const& each) { each.genericIf(nullptr, false); }),
            "Aaa::UserId Aaa::SessionId Aaa::SessionState Aaa::MethodIndex Aaa::AuthenMethod "
            "Aaa::AuthzMethod Aaa::AcctAction Aaa::AcctMethod Aaa::HostSpec Aaa::HostGroupMember "
            "Aaa::HostGroupType AaaPlugin::Timeout");
  EXPECT_EQ(typesWith([](VyxType const& each) { each.genericIf(wrap(1U).get(), false); }),
            "Aaa::UserId Aaa::SessionId Aaa::MethodIndex Aaa::AuthenMethod Aaa::AuthenMethodList "
            "Aaa::AuthzMethod Aaa::AuthzMethodList Aaa::AcctMethod Aaa::AcctMethodList "
            "Aaa::HostSpec Aaa::HostGroupMember Aaa::HostGroup Aaa::CounterConfig Aaa::Config "
            "Aaa::Counters Aaa::Status AaaPlugin::Timeout AaaPlugin::CounterConfig "
            "AaaPlugin::Config");
  // A value type has no stream factory for entities and refuses before the empty stream matters.
  EXPECT_RAISES(type("Aaa::UserId").newEntity(makePtr<NboAttrLog::In>(), {}, 0, nullptr),
                TypeException, "UserId");
  EXPECT_RAISES(wrap(makePtr<Dir>("d")), TypeException, "Entity");
}

TEST(TypeObject, MakesAnEntityThatBelongsNowhere) {
  auto const dir = makePtr<Dir>("d");
  Ptr<Entity> const made = type("Aaa::Status").newEntity("s", dir.get());
  EXPECT_NE(dynamic_cast<Aaa::Status*>(made.get()), nullptr);
  EXPECT_EQ(made->fullName(), "s");
  // The directory passed to the factory has not taken the entity in: the sole reference is the one
  // held here, the full name has no path, and the directory has no such entry.
  EXPECT_EQ(made->references(), 1U);
  EXPECT_EQ(dir->entry("s"), nullptr);
}

/// The arguments are followed by one more byte, which must be left.
template <class X> Ptr<X> fromStream(std::string const& hex) {
  // The extra byte catches a factory that reads too far as well as one that stops early, since in
  // both cases the unread count would differ from 1.
  std::vector<std::byte> bytes = fromHex(hex + "ff");
  auto const in = makePtr<NboAttrLog::In>(bytes);
  Ptr<Entity> const made = X::_fwkType()->newEntity(in, {}, 0, nullptr);
  EXPECT_EQ(in->unread(), 1U);
  // A factory that made an entity of another class gives null from the cast, and `ValidPtr` raises
  // on that.
  return ValidPtr<X>(dynamicPtrCast<X>(made));
}

TEST(TypeObject, ReadsConstructorArgumentsFromAStream) {
  // A length of 2, the bytes of "al", then 0x3e8 = 1000 as the four-byte id.
  auto const account = fromStream<Aaa::Account>("00000002 616c 000003e8");
  EXPECT_EQ(account->name(), "al");
  EXPECT_EQ(account->id(), Aaa::UserId(1000));
  EXPECT_EQ(fromStream<Aaa::Session>("00000007")->id(), Aaa::SessionId(7));
  EXPECT_EQ(fromStream<Aaa::Counters>("")->name(), "");
  EXPECT_EQ(fromStream<Aaa::HostGroup>("00000001 67")->name(), "g");
  // The fields follow one another as in the constructor: "h" with its length, two-byte ports 0x31
  // = 49 and 0x32 = 50, then "v" with its length.
  EXPECT_EQ(fromStream<AaaPlugin::Host>("00000001 68 0031 0032 00000001 76")->spec(),
            Aaa::HostSpec("h", 49, 50, L3::VrfName("v")));
  // After the name just the one trailing byte is left where the id needs four.
  EXPECT_THROW(fromStream<Aaa::Account>("00000002 616c"), AttrLogRecordException);
  EXPECT_RAISES(Aaa::Counters::_fwkType()->newEntity(nullptr, {}, 0, nullptr), RangeException,
                "null ValidPtr");
}

TEST(TypeObject, WrapsADefaultAndReadsTheTextFormBack) {
  // `standard` is the text of the type's default. `other` has to be in the exact form that the
  // wrapper prints, since it is parsed and then compared with its own output.
  struct Case {
    char const *type, *standard, *other;
  };
  for (Case const each : {
           Case{"Aaa::UserId", "0", "1000"},
           Case{"Aaa::MethodIndex", "0", "8"},
           Case{"Aaa::AcctMethod", "''", "'logging'"},
           Case{"Aaa::SessionState", "'pending'", "'established'"},
           Case{"AaaPlugin::Timeout", "5.0", "2.5"},
           Case{"Aaa::HostGroupMember",
                "Value('Aaa::HostSpec', ** {'hostname': '', 'port': 0, 'acctPort': 0, 'vrf': ''})",
                "Value('Aaa::HostSpec', ** {'hostname': 'h', 'port': 1, 'acctPort': 2, 'vrf': "
                "'v'})"},
           Case{"bool", "0", "1"},
           Case{"U8", "0", "255"},
           Case{"U16", "0", "65535"},
           Case{"U32", "0", "4294967295"},
           Case{"Vyx::Seconds", "0.0", "0.5"},
           Case{"Vyx::String", "''", "'it\\'s'"},
           Case{"Vyx::Name", "''", "'n'"},
           Case{"L3::VrfName", "''", "'mgmt'"},
       }) {
    SCOPED_TRACE(each.type);
    // The default need not be zero: `Timeout` accepts 1.0 to 1000.0 and starts at 5.0.
    EXPECT_EQ(type(each.type).genericIf(nullptr, false)->strRep(), each.standard);
    Ptr<GenericIf> const parsed = type(each.type).genericIf(each.other, true);
    EXPECT_EQ(parsed->strRep(), each.other);
    // The wrapper keeps the type that was asked for, even where its text names another, as
    // `Aaa::HostGroupMember` prints itself as an `Aaa::HostSpec`.
    EXPECT_EQ(parsed->type(), &type(each.type));
    EXPECT_TRUE(parsed->isConst());
  }
}

TEST(TypeObject, RefusesABadText) {
  // Columns count from 0, so the x after "12" stands at column 2.
  EXPECT_RAISES(type("Aaa::UserId").genericIf("12x", false), RangeException,
                "junk at column 2 deserializing 12x");
  // A plain string may be a key, and is never quoted.
  for (auto const& each : {std::pair{"'secret'x", "junk at column 8 deserializing a string"},
                           {"secret", "expected a quoted string"},
                           {"'secret", "unterminated string"},
                           {"'se\\cret'", "bad escape in string"}})
    EXPECT_RAISES(type("Vyx::String").genericIf(each.first, false), RangeException, each.second);
  EXPECT_RAISES(type("AaaPlugin::Timeout").genericIf("0.5", false), RangeException,
                "Timeout::value < 1.0 or > 1000.0 not allowed");
  // A word that is no enumerator is reported by the name of the enumeration, without the word
  // itself.
  EXPECT_RAISES(type("Aaa::AcctAction").genericIf("'often'", false), RangeException, "AcctAction");
  EXPECT_RAISES(type("U8").genericIf("256", false), RangeException, "number out of range");
}

TEST(TypeObject, FindsAnEntityByItsPath) {
  auto const dir = makePtr<Dir>("aaa");
  auto const config = Aaa::configFactory("config");
  // The entries have to be in place first, because an absolute path is followed from the root
  // directory.
  Dir::root()->entryIs(dir.get());
  dir->entryIs(config.get());
  auto const found = [](String8 const& text) {
    return unwrap<Aaa::Config>(*type("Aaa::Config").genericIf(text, false));
  };

  EXPECT_EQ(found("/aaa/config"), config);
  EXPECT_EQ(wrap(config)->strRep(), "'/aaa/config'");
  // The quoted form that `strRep` prints is accepted as well as the bare path, so a printed entity
  // can be read back.
  EXPECT_EQ(found("'/aaa/config'"), config);
  for (char const* nothing : {"", "None", "aaa/config", "/aaa/other", "/aaa/config/below"})
    EXPECT_EQ(found(nothing), nullptr) << nothing;
  // A path that leads to an entity of the wrong type raises, unlike one that leads nowhere, which
  // gives null. Here the path ends at the directory.
  EXPECT_RAISES(found("/aaa"), TypeException, "cannot convert /aaa to Aaa::Config");
  // "/aaa/config" is 11 characters long, so the junk begins at the space.
  EXPECT_RAISES(found("/aaa/config x"), RangeException,
                "junk at column 11 deserializing /aaa/config x");

  String8 const relative = "config";
  auto it = relative.begin();
  // Given a directory to start from, a path without a leading slash resolves, although
  // "aaa/config" found nothing above.
  EXPECT_EQ(sequenceToValueOfPtr(it, relative.end(), dir.get()), config);
  // The root directory is shared by the whole process, so the entry has to go or later tests would
  // see it.
  Dir::root()->entryDel("aaa");
}

} // namespace
