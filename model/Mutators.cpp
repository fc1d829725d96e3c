// Defines the members that the entities' headers declare: each forwards to its kind's operation.
#include "model/schema/Operations.h"

namespace Op = Aaa::Operations;

namespace {

/// Setters take times and the larger values by reference, all others by value.
template <class T>
constexpr bool byReference = std::same_as<T, double> || std::same_as<T, AaaPlugin::Timeout> ||
                             std::same_as<T, Aaa::HostGroupMember>;
template <class A>
using Param = std::conditional_t<byReference<Aaa::Held<A>> || Aaa::ModelEntity<typename A::Value>,
                                 Aaa::Held<A> const&, Aaa::Held<A>>;

template <class A> using Valid = Vyx::ValidPtr<typename A::Value>;

} // namespace

// In all of these, X is the entity class and A the attribute's descriptor.
// clang-format off
#define DEFINE_Constant(...)
#define DEFINE_Derived(...)
#define DEFINE_Label(...)
#define DEFINE_Argument(...)
#define DEFINE_Projection(...)
#define DEFINE_Hidden(...)

#define DEFINE_Scalar(X, A, attr, ...)                                                             \
  void X::attr##Is(Param<A> value) { Op::assign(A{}, *this, std::forward<Param<A>>(value)); }
#define DEFINE_Text DEFINE_Scalar
#define DEFINE_Reference DEFINE_Scalar

#define DEFINE_Child(X, A, attr, Attr, ...)                                                        \
  Aaa::Held<A> X::attr() const { return read(attr##_).get(); }                                     \
  Valid<A> X::attr##Is(__VA_OPT__(__VA_ARGS__ name)) {                                             \
    return Op::keepOrReplace(A{}, *this __VA_OPT__(, name));                                       \
  }                                                                                                \
  Aaa::Held<A> X::attr##Del() { return Op::removeChild(A{}, *this); }                              \
  Aaa::Held<A> X::new##Attr(__VA_OPT__(__VA_ARGS__ name)) {                                        \
    return Op::createStray(A{}, *this __VA_OPT__(, name));                                         \
  }

#define DEFINE_KEYED(X, A, attr)                                                                   \
  Aaa::Held<A> X::attr(A::Key const& key) const { return Op::lookUp(A{}, *this, key); }            \
  Aaa::Held<A> X::attr##Del(A::Key key) { return Op::removeKey(A{}, *this, key); }                 \
  Aaa::Held<A> X::attr##Del(A::Collection::Iterator& it) { return Op::removeAt(A{}, *this, it); }  \
  void X::attr##DelAll() { Op::removeAll(A{}, *this); }                                            \
  void X::attr##Notify(A::Key key) { Op::notify(A{}, *this, key); }

#define DEFINE_Children(X, A, attr, Attr, ...)                                                     \
  DEFINE_KEYED(X, A, attr)                                                                         \
  Valid<A> X::attr##Is(A::Key key __VA_OPT__(, __VA_ARGS__ more)) {                                \
    return Op::findOrCreate(A{}, *this, key __VA_OPT__(, more));                                   \
  }                                                                                                \
  Aaa::Held<A> X::new##Attr(A::Key key __VA_OPT__(, __VA_ARGS__ more)) {                           \
    return Op::create(A{}, *this, key __VA_OPT__(, more));                                         \
  }

#define DEFINE_ENTRIES(X, A, attr, Attr, setter)                                                   \
  DEFINE_KEYED(X, A, attr)                                                                         \
  void X::attr##Is(A::Key key, Param<A> value) {                                                   \
    Op::setter(A{}, *this, key, std::forward<Param<A>>(value));                                    \
  }                                                                                                \
  Op::EntryPtr<A> X::new##Attr(A::Key key, Param<A> value) {                                       \
    return Op::insert(A{}, *this, key, value);                                                     \
  }

#define DEFINE_Map(X, A, attr, Attr, ...) DEFINE_ENTRIES(X, A, attr, Attr, put)
#define DEFINE_TextMap DEFINE_Map
#define DEFINE_Index DEFINE_Map

#define DEFINE_SelfIndex(X, A, attr, Attr, ...)                                                    \
  DEFINE_KEYED(X, A, attr)                                                                         \
  void X::attr##Is(Param<A> member) { Op::file(A{}, *this, member); }                              \
  Op::EntryPtr<A> X::new##Attr(Param<A> member) { return Op::insert(A{}, *this, member); }

#define DEFINE_Queue(X, A, attr, Attr, ...)                                                        \
  DEFINE_ENTRIES(X, A, attr, Attr, putAt)                                                          \
  void X::attr##Enq(Param<A> value) { Op::append(A{}, *this, value); }                             \
  A::Value X::attr##Deq() { return Op::remove(A{}, *this, attr##_.front()); }

#define DEFINE_ROW(X, KIND, ID, attr, Attr, ...)                                                   \
  DEFINE_##KIND(X, Aaa::Schema<X>::Attr, attr, Attr, __VA_ARGS__)

#define DEFINE_ENTITY(Space, Class, TABLE)                                                         \
  TABLE(DEFINE_ROW, Space::Class)                                                                  \
  Space::Class::~Class() { Op::tearDown(*this); }                                                  \
  Vyx::String8 Space::Class::attributeString(Vyx::AttributeId id) const {                          \
    return Op::attributeString(*this, id);                                                         \
  }
// clang-format on

AAA_ENTITIES(DEFINE_ENTITY)

Aaa::HostGroup::MemberMetadata Aaa::HostGroup::memberMetadata() const {
  return {read(member_).firstIndex(), member_.appendIndex()};
}

void Aaa::HostGroup::memberMetadataIs(MemberMetadata const& metadata) {
  member_.indicesAre(metadata.firstIndex(), metadata.nextIndex());
  Op::notify(Schema<HostGroup>::MemberMetadata{}, *this);
}
