// Gives each entity type its wrapper and its adapter, whose hooks forward by attribute.
#include "genericif/EntityWrapper.h"
#include "genericif/Factories.h"

// clang-format off
#define HOOK_Constant(...)
#define HOOK_Derived(...)
#define HOOK_Label(...)
#define HOOK_Argument(...)
#define HOOK_Projection(...)

#define HOOK_Scalar(A, Attr) void on##Attr() override { forward(A{}); }
#define HOOK_Hidden HOOK_Scalar
#define HOOK_Text HOOK_Scalar
#define HOOK_Reference HOOK_Scalar
#define HOOK_Child HOOK_Scalar

#define HOOK_Map(A, Attr)                                                                          \
  void on##Attr(A::Key key) override { forward(A{}, key); }                                        \
  HOOK_Scalar(A, Attr)
#define HOOK_Children HOOK_Map
#define HOOK_TextMap HOOK_Map
#define HOOK_Index HOOK_Map
#define HOOK_SelfIndex HOOK_Map
#define HOOK_Queue HOOK_Map

#define HOOK(X, KIND, ID, attr, Attr, ...) HOOK_##KIND(Aaa::Schema<X>::Attr, Attr)

#define DEFINE_WRAPPER(Space, Class, TABLE)                                                        \
  class Space::Class::GenericIf_ final : public Aaa::EntityWrapper<Class> {                        \
  public:                                                                                          \
    using EntityWrapper::EntityWrapper;                                                            \
    class GenericIf_Adapter_ final : public Aaa::Adapter<Class> {                                  \
      using Adapter::Adapter;                                                                      \
      TABLE(HOOK, Space::Class)                                                                    \
    };                                                                                             \
  };                                                                                               \
  template struct Aaa::Wrappers<Space::Class>;
// clang-format on

AAA_ENTITIES(DEFINE_WRAPPER)
