/*
 * Checks how setters and keyed collections of the model report changes. A change raises the
 * version by one and reaches the recorders, while an equal or refused value does neither.
 * Recorders are attached before the step under test and their log is compared afterwards, together
 * with the version. The plugin tests then derive from the model's classes to see which calls pass
 * through virtual methods.
 */
#include "tests/support/Raises.h"
#include "tests/support/Recorder.h"

#include <cmath>

namespace {

using namespace Aaa;
using Vyx::makePtr;

TEST(Setter, RefusesADscpValueAbove63) {
  auto const config = configFactory("config");
  config->dscpValueIs(63);
  // Attached after the accepted change, so an empty log speaks for the refused one alone.
  auto const recorder = record(config);
  EXPECT_RAISES(config->dscpValueIs(64), Vyx::RangeException,
                "Config::dscpValue < 0 or > 63 not allowed");
  EXPECT_EQ(config->dscpValue(), 63U);
  EXPECT_EQ(config->version(), 1U);
  EXPECT_EQ(recorder->take(), "");
}

TEST(Setter, ComparesDoublesAsNumbers) {
  auto const counters = countersFactory();
  // Minus zero equals the initial zero, so nothing is stored and the sign stays positive. NAN
  // equals nothing, itself included, so both calls below count and the version is 2.
  counters->lastClearTimeIs(-0.0);
  EXPECT_FALSE(std::signbit(counters->lastClearTime()));
  counters->lastClearTimeIs(NAN);
  counters->lastClearTimeIs(NAN);
  EXPECT_EQ(counters->version(), 2U);
}

TEST(Setter, ComparesReferencesByIdentityAndKeepsThemAlive) {
  auto const session = makePtr<Session>(SessionId(1));
  session->accountIs(nullptr);
  // The two accounts have equal names and ids but are different objects, so both calls count. The
  // nullptr before them changes nothing.
  session->accountIs(makePtr<Account>("bob", UserId(7)));
  session->accountIs(makePtr<Account>("bob", UserId(7)));
  EXPECT_EQ(session->version(), 2U);

  auto const account = record(session->account());
  // The session held the last reference to the second account, so clearing the field ends it.
  session->accountIs(nullptr);
  EXPECT_EQ(session->version(), 3U);
  EXPECT_EQ(account->take(), "onZeroReferences()");
}

TEST(Setter, TheChangeStaysWhenAnExceptionEndsTheWalk) {
  auto const config = configFactory("config");
  auto const first = record(config);
  auto const second = record(config);
  // The text of the exception is read from the config during the notification. That it says
  // "/bin/sh" shows that the value is stored before the recorders are called.
  first->reaction = [&] { throw std::runtime_error(config->shell().c_str()); };
  first->rethrows = true;
  EXPECT_RAISES(config->shellIs("/bin/sh"), std::runtime_error, "/bin/sh");
  EXPECT_EQ(config->shell(), "/bin/sh");
  EXPECT_EQ(config->version(), 1U);
  // The walk ended at the first recorder, so the second one never heard of the change.
  EXPECT_EQ(second->take(), "");
}

TEST(ValueMap, ReplacesValuesAndTellsAnEmptyOneFromNone) {
  auto const property = makePtr<SessionProperty>("local");
  auto const recorder = record(property);
  // An empty value under an empty key is still an entry, so it is announced and counted.
  property->attrIs("", "");
  property->attrIs("key", "old");
  property->attrIs("key", "new");
  EXPECT_EQ(property->attr().size(), 2U);
  EXPECT_EQ(property->attrDel("key"), "new");
  // The key is gone, so this returns the empty string without a notification. The next line
  // returns the same string but removes a real entry, which makes five changes in all.
  EXPECT_EQ(property->attrDel("key"), "");
  EXPECT_EQ(property->attrDel(""), "");
  EXPECT_EQ(recorder->take(), "onAttr() onAttr(key) onAttr(key) onAttr(key) onAttr()");
  EXPECT_EQ(property->version(), 5U);
}

TEST(ValueMap, InsertsQuietlyAndRemovesOneByOneInHashOrder) {
  auto list = authenMethodListFactory("list");
  auto const recorder = record(list);
  for (std::uint32_t const index : {0U, 1U, 2U, 3U, 4U, 8U})
    list->newMethod(MethodIndex(index), AuthenMethod(std::to_string(index)));
  // A taken key raises here, and the quiet insertions leave the version at 0.
  EXPECT_THROW(list->newMethod(MethodIndex(0), {}), Vyx::NameInUseException);
  EXPECT_EQ(list->version(), 0U);

  auto it = list->method().begin();
  EXPECT_EQ(list->methodDel(it), AuthenMethod("0"));
  // The iterator still stands at key 0, which has no entry any more. Moving on from there reaches
  // 8, the next key in hash order.
  EXPECT_EQ(list->methodDel(it), AuthenMethod());
  EXPECT_EQ((++it)->key(), MethodIndex(8));
  list->methodDelAll();
  it = list->method().begin();
  EXPECT_EQ(list->methodDel(it), AuthenMethod());
  EXPECT_EQ(recorder->take(),
            "onMethod(0) onMethod(8) onMethod(4) onMethod(2) onMethod(1) onMethod(3)");
  EXPECT_EQ(list->version(), 6U);

  list->newMethod(MethodIndex(5), {});
  // The list still holds method 5, but its end is the one thing announced.
  list = nullptr;
  EXPECT_EQ(recorder->take(), "onZeroReferences()");
}

TEST(Plugin, TheMapOperationsReachOneAnotherThroughTheVirtualTable) {
  struct Derived : AaaPlugin::Config, Log {
    using Config::Config;
    using Config::srcIntfNameDel;
    // This override would hide the overload by key, which the using declaration above brings back.
    Vyx::String8 srcIntfNameDel(SrcIntfNameMap::Iterator& it) override {
      // Reads the value first, since the call below takes the entry out of the map.
      add("del:", it->value());
      return Config::srcIntfNameDel(it);
    }
    // Does not call the base method, which is why the recorder hears nothing.
    void srcIntfNameNotify(L3::VrfName vrf) override { add("notify:", vrf.value()); }
  };
  auto const config = makePtr<Derived>("config");
  auto const recorder = record<AaaPlugin::Config>(config);
  config->srcIntfNameIs(L3::VrfName("a"), "eth0");
  config->srcIntfNameIs(L3::VrfName("b"), "eth1");
  EXPECT_EQ(config->srcIntfNameDel(L3::VrfName("a")), "eth0");
  config->srcIntfNameDelAll();
  // Removal by key skips the override by iterator, so there is no "del:eth0"; srcIntfNameDelAll
  // goes through it.
  EXPECT_EQ(config->take(), "notify:a notify:b notify:a del:eth1 notify:b");
  EXPECT_EQ(recorder->take(), "");
}

TEST(Plugin, ADerivedClassCanTakeOverEverySetter) {
  // Each override compiles only if the base declares a matching virtual method, which is the whole
  // check for CounterConfig and Host: they are never created.
  struct Config : AaaPlugin::Config {
    using AaaPlugin::Config::Config;
    void keyIs(Vyx::String8) override {}
    void srcIntfNameIs(L3::VrfName, Vyx::String8) override {}
    void timeoutIs(AaaPlugin::Timeout const&) override {}
  };
  struct CounterConfig : AaaPlugin::CounterConfig {
    void clearCounterRequestTimeIs(double const&) override {}
  };
  struct Host : AaaPlugin::Host {
    void indexIs(std::uint32_t) override {}
    void keyIs(Vyx::String8) override {}
    void useKeyIs(bool) override {}
    void timeoutIs(AaaPlugin::Timeout const&) override {}
    void useTimeoutIs(bool) override {}
  };
  Vyx::Ptr<AaaPlugin::Config> const config = makePtr<Config>("config");
  config->keyIs("secret");
  // The call through the base pointer reached the empty override, so no key was stored.
  EXPECT_EQ(config->key(), "");
}

} // namespace
