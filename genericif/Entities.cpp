// Gives each entity type its wrapper and its adapter, and names their handlers and hooks.
#include "genericif/EntityWrapper.h"
#include "genericif/Factories.h"

// clang-format off
// The names that each kind takes. FOR is HOOK or HANDLER, and A the attribute's descriptor.
#define NAMES_Constant(...)
// These kinds expand to nothing, so they get neither hook nor handler.
#define NAMES_Derived(...)
#define NAMES_Label(...)
#define NAMES_Argument(...)
#define NAMES_Projection(...)

#define NAMES_Scalar(FOR, A, Attr) FOR##_WHOLE(A, Attr)
// An alias without parameters: the arguments that follow are read when the result is scanned again
// as NAMES_Scalar.
#define NAMES_Hidden NAMES_Scalar
#define NAMES_Text NAMES_Scalar
#define NAMES_Reference NAMES_Scalar
#define NAMES_Child NAMES_Scalar

// A collection gets two overloads, one with the key of the changed member and one for the whole.
#define NAMES_Map(FOR, A, Attr) FOR##_MEMBER(A, Attr) FOR##_WHOLE(A, Attr)
#define NAMES_Children NAMES_Map
#define NAMES_TextMap NAMES_Map
#define NAMES_Index NAMES_Map
#define NAMES_SelfIndex NAMES_Map
#define NAMES_Queue NAMES_Map

// Overrides the entity's notification in the adapter; forward then reaches the wrapper's handler
// through the descriptor.
#define HOOK_WHOLE(A, Attr) void on##Attr() override { forward(A{}); }
#define HOOK_MEMBER(A, Attr) void on##Attr(A::Key key) override { forward(A{}, key); }
// KIND picks the expansion: a Map row yields both HOOK_MEMBER and HOOK_WHOLE, a Scalar row only
// HOOK_WHOLE.
#define HOOK(X, KIND, ID, attr, Attr, ...) NAMES_##KIND(HOOK, Aaa::Schema<X>::Attr, Attr)

#define HANDLER_WHOLE(A, Attr) void on##Attr() { onChange(A{}); }
#define HANDLER_MEMBER(A, Attr) void on##Attr(A::Key key) { onChange(A{}, std::move(key)); }
#define HANDLER(X, KIND, ID, attr, Attr, ...) NAMES_##KIND(HANDLER, Aaa::Schema<X>::Attr, Attr)

// The adapter is nested so that Adapter can create it by name as
// X::GenericIf_::GenericIf_Adapter_. The closing instantiation emits the members of Wrappers that
// Factories.h defines, so an entity type must pass through here only once.
#define DEFINE_WRAPPER(Space, Class, TABLE)                                                        \
  class Space::Class::GenericIf_ final : public Aaa::EntityWrapper<Class> {                        \
  public:                                                                                          \
    using EntityWrapper::EntityWrapper;                                                            \
    TABLE(HANDLER, Space::Class)                                                                   \
    class GenericIf_Adapter_ final : public Aaa::Adapter<Class> {                                  \
      using Adapter::Adapter;                                                                      \
      TABLE(HOOK, Space::Class)                                                                    \
    };                                                                                             \
  };                                                                                               \
  template struct Aaa::Wrappers<Space::Class>;
// clang-format on

AAA_ENTITIES(DEFINE_WRAPPER)
