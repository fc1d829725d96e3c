#pragma once

#include <Vyx/reflect/VyxType.h>

namespace Vyx {

/// What a library describes its types to while it is being loaded.
///
/// It is active from the start. Before it loads a library, a host may put in a receiver of its own,
/// or switch introspection off: the types then work and can be found, but list no attributes.
class VYX_API IntrospectionReactor final : public PtrInterface {
public:
  /// Follows the descriptions as they are given.
  class Receiver : public PtrInterface {
  public:
    bool active() const { return active_; }
    void activeIs(bool active) { active_ = active; }

    /// Each of the two opens a scope.
    virtual void onNameSpace(std::string_view /*name*/) {}
    virtual void onType(VyxType const& /*type*/, VyxType const* /*supertype*/) {}
    virtual void onScopeExit() {}
    /// An attribute that was inherited or built step by step, and the end of its context.
    virtual void onAttr(VyxAttr const&) {}
    virtual void onAttrContextExit() {}
    /// An attribute that was defined in one step.
    virtual void onNoninstantiatingAttr(VyxAttr const& attr) {
      onAttr(attr);
      onAttrContextExit();
    }
    /// A step that a type object, an attribute or a table of attributes took between the calls
    /// above: the name of the operation, and its argument if that is a name, a number or a flag.
    /// `attrIs` is told of by the attribute that it made. What the platform does within one call,
    /// such as `defNoninstantiatingAttr` or `inheritedBy`, is not told of step by step.
    virtual void onStep(Entity const& /*subject*/, std::string_view /*step*/,
                        std::string_view /*argument*/) {}

  private:
    bool active_ = true;
  };

  /// Never empty.
  static Ptr<IntrospectionReactor> global();

  Ptr<Receiver> receiver() const { return receiver_; }
  /// An empty pointer switches introspection off.
  void receiverIs(Ptr<Receiver> receiver) { receiver_ = std::move(receiver); }
  bool active() const { return receiver_ && receiver_->active(); }

  void handleNameSpace(char const* name) const;
  void handleType(Ptr<VyxType const> const& type, Ptr<VyxType const> const& supertype) const;
  void handleScopeExit() const;
  void handleAttr(Ptr<VyxAttr> const& attr) const;
  void handleAttrContextExit() const;
  /// Makes the attribute, adds it to the type and announces it.
  Ptr<VyxAttr> defNoninstantiatingAttr(Ptr<VyxType> const& type, Name name,
                                       Ptr<VyxType> const& valueType, Ptr<VyxType> const& keyType,
                                       VyxAttr::AttrFlags const& flags,
                                       VyxAttr::VyxAttrIntrospectionFlags introspectionFlags,
                                       AttributeId id) const;

private:
  IntrospectionReactor() = default;

  Ptr<Receiver> receiver_ = makePtr<Receiver>();
};

/// Does nothing. Being handed the address of an inline function's address makes the compiler keep
/// a copy of that function which a debugger can call.
VYX_API void forcePointerAccessH(void const* memberPointer);

} // namespace Vyx
