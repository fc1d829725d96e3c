// Gives the operations on each attribute their own names, and makes a type's classes of them.
//
// In all of these macros, A is the attribute's descriptor.
#pragma once

#include "attrlog/adapter/Dispatch.h"

// clang-format off

// The shape of each kind: which of the groups of names below it takes.
#define AAA_SHAPE_Constant(...)
#define AAA_SHAPE_Derived(...)
#define AAA_SHAPE_Label(...)
#define AAA_SHAPE_Argument(...)
#define AAA_SHAPE_Projection(...)
#define AAA_SHAPE_Scalar(GROUP, ...)    GROUP##_SINGLE(__VA_ARGS__)
#define AAA_SHAPE_Hidden(GROUP, ...)    GROUP##_SINGLE(__VA_ARGS__)
#define AAA_SHAPE_Reference(GROUP, ...) GROUP##_SINGLE(__VA_ARGS__)
#define AAA_SHAPE_Text(GROUP, ...)      GROUP##_SINGLE(__VA_ARGS__) GROUP##_TEXT(__VA_ARGS__)
#define AAA_SHAPE_Child(GROUP, ...)     GROUP##_SINGLE(__VA_ARGS__) GROUP##_OWNING(__VA_ARGS__)
#define AAA_SHAPE_Children(GROUP, ...)  GROUP##_INDEX(__VA_ARGS__) GROUP##_OWNING(__VA_ARGS__)
#define AAA_SHAPE_Map(GROUP, ...)       GROUP##_MAP(__VA_ARGS__)
#define AAA_SHAPE_TextMap(GROUP, ...)   GROUP##_TEXT_MAP(__VA_ARGS__)
#define AAA_SHAPE_Index(GROUP, ...)     GROUP##_INDEX(__VA_ARGS__)
#define AAA_SHAPE_SelfIndex(GROUP, ...) GROUP##_INDEX(__VA_ARGS__)
#define AAA_SHAPE_Queue(GROUP, ...)     GROUP##_QUEUE(__VA_ARGS__)

// The state adapter: change handlers, serializers and child mounts.
#define AAA_HANDLERS_SINGLE(A, attr, Attr)                                                         \
  virtual void on##Attr() { ::Aaa::AttrLog::write(A{}, *this); }
#define AAA_HANDLERS_TEXT(A, attr, Attr)                                                           \
  bool vyxHandle##Attr##Serialize() { return ::Aaa::AttrLog::write(A{}, *this); }
#define AAA_HANDLERS_KEYED(A, attr, Attr)                                                          \
  virtual void on##Attr(A::Key key) { ::Aaa::AttrLog::write(A{}, *this, key); }                    \
  bool vyxHandle##Attr##SerializeColl() { return ::Aaa::AttrLog::flush(A{}, *this); }
#define AAA_HANDLERS_MAP(A, attr, Attr)                                                            \
  AAA_HANDLERS_KEYED(A, attr, Attr)                                                                \
  void vyxHandle##Attr##SerializeSing(A::Key key, A::Value const& value, bool isDelete) {          \
    ::Aaa::AttrLog::writeElement(A{}, *this, key, value, isDelete);                                \
  }
#define AAA_HANDLERS_INDEX(A, attr, Attr)                                                          \
  AAA_HANDLERS_KEYED(A, attr, Attr)                                                                \
  void vyxHandle##Attr##SerializeSing(A::Key key, ::Aaa::Held<A> const& member) {                  \
    ::Aaa::AttrLog::writeElement(A{}, *this, key, member);                                         \
  }
#define AAA_HANDLERS_QUEUE AAA_HANDLERS_MAP
// A value may leave over several steps, so its writer answers whether all of it has gone.
#define AAA_HANDLERS_TEXT_MAP(A, attr, Attr)                                                       \
  AAA_HANDLERS_KEYED(A, attr, Attr)                                                                \
  bool vyxHandle##Attr##SerializeSing(A::Key key, A::Value const& value, bool isDelete) {          \
    return ::Aaa::AttrLog::writeElement(A{}, *this, key, value, isDelete);                         \
  }
#define AAA_HANDLERS_OWNING(A, attr, Attr)                                                         \
  Vyx::Ptr<::Aaa::AttrLog::AnyAdapter> attr##NboAttrLogAdapterIs(                                  \
      Vyx_BitSet flags, Vyx::ValidPtr<A::Value> const& child, unsigned word, ::Aaa::OutPtr const&, \
      Vyx::PtrInterface* owner) {                                                                  \
    return ::Aaa::AttrLog::mountChild(A{}, *this, flags, *child, word, owner);                     \
  }                                                                                                \
  Vyx::Ptr<::Aaa::AttrLog::AnyAdapter> attr##NboAttrLogAdapterDel(::Aaa::Held<A> const& child) {   \
    return ::Aaa::AttrLog::unmountChild(nboAttrLogOut(), child);                                   \
  }                                                                                                \
  /* A parent keeps no adapters of its children. */                                                \
  Vyx::Ptr<::Aaa::AttrLog::AnyAdapter> attr##NboAttrLogAdapter(                                    \
      Vyx::Ptr<A::Value const> const&) const { return nullptr; }

// The reactor adapter's hooks.
#define AAA_HOOKS_SINGLE(A, attr, Attr) void on##Attr() override { forward(A{}); }
#define AAA_HOOKS_MAP(A, attr, Attr) void on##Attr(A::Key key) override { forward(A{}, key); }
#define AAA_HOOKS_INDEX AAA_HOOKS_MAP
#define AAA_HOOKS_TEXT_MAP AAA_HOOKS_MAP
#define AAA_HOOKS_QUEUE AAA_HOOKS_MAP
#define AAA_HOOKS_TEXT(...)
#define AAA_HOOKS_OWNING(...)

// The setters of the flow-out's bits.
#define AAA_BITS_SINGLE(A, attr, Attr)                                                             \
  void vyxIs##Attr##DirtyIs(bool dirty) { flowOut.bitIs(A{}, dirty); }
#define AAA_BITS_MAP(A, attr, Attr)                                                                \
  void vyx##Attr##HasSyncedIs(bool synced) { flowOut.bitIs(A{}, synced); }
#define AAA_BITS_INDEX AAA_BITS_MAP
#define AAA_BITS_TEXT_MAP AAA_BITS_MAP
#define AAA_BITS_QUEUE AAA_BITS_SINGLE
#define AAA_BITS_TEXT(...)
#define AAA_BITS_OWNING(...)

// The flow-out's dirty maps.
#define AAA_KEYS_MAP(A, attr, Attr)                                                                \
  using VyxVyxIs##Attr##Dirty = ::Aaa::AttrLog::DirtyMap<A::Key>::Entry;                           \
  auto newVyxIs##Attr##Dirty(A::Key key, bool flag) { return dirtyKeys(A{}).insert(key, flag); }   \
  void vyxIs##Attr##DirtyIs(A::Key key, bool flag) { dirtyKeys(A{}).mark(key, flag); }             \
  bool vyxIs##Attr##DirtyDel(A::Key key) { return dirtyKeys(A{}).unmark(key); }                    \
  bool vyxIs##Attr##DirtyDel(::Aaa::AttrLog::DirtyMap<A::Key>::Map::Iterator& it) {                \
    return dirtyKeys(A{}).unmark(it);                                                              \
  }
#define AAA_KEYS_SINGLE(...)
#define AAA_KEYS_INDEX AAA_KEYS_MAP
#define AAA_KEYS_TEXT_MAP AAA_KEYS_MAP
#define AAA_KEYS_QUEUE(...)
#define AAA_KEYS_TEXT(...)
#define AAA_KEYS_OWNING(...)

/// The tables pass their first column through, and here it names the group.
#define AAA_NAMES(GROUP, KIND, ID, attr, Attr, ...)                                                \
  AAA_SHAPE_##KIND(GROUP, ::Aaa::Schema<Mounted>::Attr, attr, Attr)

/// Defines `X::VyxNboAttrLogSa`, its two nested classes, and the mount hooks of X and its type.
#define AAA_STATE_ADAPTER(X, TABLE)                                                                \
  class X::VyxNboAttrLogSa final : public Aaa::AttrLog::StateAdapter<X> {                          \
  public:                                                                                          \
    using Mounted = ::X;                                                                           \
    VyxNboAttrLogSa(Vyx_BitSet flags, Vyx::ValidPtr<Mounted> const& entity, unsigned word,         \
                    ::Aaa::OutPtr const& out, Vyx::PtrInterface* owner)                            \
        : StateAdapter(flags, word, out, owner) { attach(*entity); }                               \
    TABLE(AAA_NAMES, AAA_HANDLERS)                                                                 \
                                                                                                   \
    class VyxNboAttrLogSaAdapter_ final : public ::Aaa::AttrLog::ReactorAdapter<Mounted> {         \
    public:                                                                                        \
      static Vyx::Ptr<VyxNboAttrLogSaAdapter_> VyxNboAttrLogSaAdapter_Is(                          \
          Mounted& entity, StateAdapter& owner) { return new VyxNboAttrLogSaAdapter_(entity, owner); } \
      TABLE(AAA_NAMES, AAA_HOOKS)                                                                  \
    private:                                                                                       \
      VyxNboAttrLogSaAdapter_(Mounted& entity, StateAdapter& owner)                                \
          : ReactorAdapter(entity, owner) {}                                                       \
    };                                                                                             \
                                                                                                   \
    class FlowOut final : public ::Aaa::AttrLog::FlowOutOf<Mounted> {                              \
    public:                                                                                        \
      using FlowOutOf::FlowOutOf;                                                                  \
      struct VyxDirtyBitSet0 {                                                                     \
        FlowOutOf& flowOut;                                                                        \
        std::uint32_t value() const { return flowOut.bits(); }                                     \
        TABLE(AAA_NAMES, AAA_BITS)                                                                 \
      };                                                                                           \
      VyxDirtyBitSet0 vyxDirtyBitSet0() { return {*this}; }                                        \
      TABLE(AAA_NAMES, AAA_KEYS)                                                                   \
    };                                                                                             \
  };                                                                                               \
                                                                                                   \
  Vyx::ValidPtr<Vyx::Entity::VyxNboAttrLogSa> X::vyxNboAttrLogSaIs(                                \
      Vyx::FrameworkKey, Vyx::NotifieeFlags flags, unsigned word, Aaa::OutPtr const& out,          \
      Vyx::PtrInterface* owner) {                                                                  \
    return Aaa::AttrLog::mount(*this, flags, word, out, owner);                                    \
  }                                                                                                \
  template bool Aaa::mountChild<X>(Vyx::VyxAttr const&, Vyx::PtrInterface*, Aaa::OutPtr const&);

// clang-format on
