// A notifiee, for any entity type, that writes down what it hears.
//
//   auto const recorder = record(config);
//   config->hostgroupIs("a");
//   EXPECT_EQ(recorder->take(), "onHostgroup(a)");
#pragma once

#include "model/schema/Tables.h"
#include "tests/support/Log.h"

#include <Aaa.h>
#include <AaaPlugin.h>

#include <functional>

template <class X> class RecorderBase : public X::Notifiee, public Log {
public:
  /// Runs in every attribute's hook, after the call was written down. It may throw.
  std::function<void()> reaction;
  /// Passes on what the reaction raises, after writing down "!" and the attribute's id.
  bool rethrows = false;

  void onZeroReferences() override { add("onZeroReferences()"); }
  void onNotificationException(Vyx::AttributeId id) override {
    add('!', id);
    if (rethrows)
      throw;
  }

protected:
  void hear(char const* hook, auto const&... key) {
    add(hook, '(', key..., ')');
    if (reaction)
      reaction();
  }
};

template <class X> class Recorder;

// clang-format off
#define RECORD_NOTHING(...)
#define RECORD_SINGLE(X, attr, Attr) void on##Attr() override { hear("on" #Attr); }
#define RECORD_KEYED(X, attr, Attr)                                                                \
  RECORD_SINGLE(X, attr, Attr)                                                                     \
  RECORD_SINGLE(X, attr, Attr##vyxImmediate)                                                       \
  void on##Attr(std::remove_cvref_t<decltype(std::declval<X&>().attr())>::Key key) override {      \
    hear("on" #Attr, key);                                                                         \
  }

#define RECORD_Constant   RECORD_NOTHING
#define RECORD_Derived    RECORD_NOTHING
#define RECORD_Label      RECORD_NOTHING
#define RECORD_Argument   RECORD_NOTHING
#define RECORD_Projection RECORD_NOTHING
#define RECORD_Scalar     RECORD_SINGLE
#define RECORD_Hidden     RECORD_SINGLE
#define RECORD_Text       RECORD_SINGLE
#define RECORD_Reference  RECORD_SINGLE
#define RECORD_Child      RECORD_SINGLE
#define RECORD_Children   RECORD_KEYED
#define RECORD_Map        RECORD_KEYED
#define RECORD_TextMap    RECORD_KEYED
#define RECORD_Index      RECORD_KEYED
#define RECORD_SelfIndex  RECORD_KEYED
#define RECORD_Queue      RECORD_KEYED

#define RECORD_ROW(X, KIND, ID, attr, Attr, ...) RECORD_##KIND(X, attr, Attr)
#define RECORD_ENTITY(Space, Class, TABLE)                                                         \
  template <> class Recorder<Space::Class> : public RecorderBase<Space::Class> {                   \
    TABLE(RECORD_ROW, Space::Class)                                                                \
  };
// clang-format on

AAA_ENTITIES(RECORD_ENTITY)

/// A new recorder at the end of the entity's list. It is weak, so it can hear the entity end.
template <class X> Vyx::Ptr<Recorder<X>> record(Vyx::Ptr<X> const& entity) {
  auto recorder = Vyx::makePtr<Recorder<X>>();
  recorder->isWeakReferenceIs(true);
  recorder->isRegisteredNotifieeIs(true);
  recorder->notifierIs(entity);
  return recorder;
}
