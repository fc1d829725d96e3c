#pragma once

#include <Aaa/Entity.h>

namespace Aaa {

/// The attribute-value pairs that one method gave a session. Made by `Session::propertyIs`.
class AAA_API SessionProperty : public NamedChild {
public:
  explicit SessionProperty(Vyx::Name name) : NamedChild(std::move(name)) {}
  AAA_ENTITY_MEMBERS(SessionProperty);

  using AttrMap = ValueMap<Vyx::String8, Vyx::String8>;
  using VyxAttr = AttrMap::Entry;
  AttrMap const& attr() const { return read(attr_); }
  Vyx::String8 attr(Vyx::String8 const& key) const;
  void attrIs(Vyx::String8 key, Vyx::String8 value);
  Vyx::String8 attrDel(Vyx::String8 key);
  Vyx::String8 attrDel(AttrMap::Iterator& it);
  void attrDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxAttr> newAttr(Vyx::String8 key, Vyx::String8 value);
  void attrNotify(Vyx::String8 key);

private:
  AttrMap attr_;
};

class SessionProperty::NotifieeConst : public Vyx::NotifieeConstOf<SessionProperty> {
public:
  virtual void onAttr(Vyx::String8) {}
  virtual void onAttrvyxImmediate() {}
  virtual void onAttr() {}
};

} // namespace Aaa
