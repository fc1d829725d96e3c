// Type objects and their dictionary.
//
//   Vyx::VyxType const* type = Vyx::VyxType::find("Aaa::Config");
//   for (auto const& attr : type->attributeQ())
//     std::cout << attr->name() << ' ' << attr->attributeId() << '\n';
#pragma once

#include <Vyx/reflect/GenericIf.h>
#include <Vyx/reflect/VyxAttr.h>

#include <span>

namespace Vyx {

class Dir;

/// Describes a type, and makes its instances and wrappers. It lives until the process ends.
///
/// A factory that the type does not have raises the type exception with the type's name.
class VYX_API VyxType : public Entity {
public:
  struct VyxTypeFlags {
    bool isValue = false;
    bool isEnumType = false;
    bool isEntity = false;
    bool hasGenericIfSupport = false;
  };

  // The dictionary. It is written while libraries are loaded and only read afterwards.

  /// Null if no type has that full name.
  static VyxType* find(std::string_view fullName);
  /// In the order in which they were entered.
  static std::span<VyxType* const> all();
  /// Enters a type. Raises the name-in-use exception if another one has the name.
  static void typeNodeIs(VyxType const* type, Name const& fullName);

  /// The wrapper that the object's own type makes of it; empty for null.
  static Ptr<GenericIf> genericIf(PtrInterface* object, bool isConst);

  /// The name in the dictionary; until the type is entered there, its short name.
  String8 fullName() const override { return fullName_; }

  // The factories. What they make has no parent and is announced to nobody.

  virtual Ptr<Entity> newEntity(Name const& name, Dir* dir) const;
  /// Reads the constructor arguments, and no more, from the stream.
  virtual Ptr<Entity> newEntity(Ptr<NboAttrLog::In> const& in, NotifieeFlags flags, unsigned word,
                                PtrInterface* owner) const;
  /// Mounts `child`, which an entity of this type holds in `attr`, on its parent's stream. Does
  /// nothing for an attribute that holds no children.
  virtual void childAttrLogIs(FrameworkKey, Ptr<VyxAttr const> const& attr,
                              Ptr<PtrInterface> const& child,
                              Ptr<NboAttrLog::Out> const& out) const;
  /// Wraps a copy of a value of this type; for null, the default value.
  virtual Ptr<GenericIf> genericIf(void const* value, bool isConst) const;
  /// Builds an instance from a `GenericIf::List_` of arguments. Its wrapper is never const.
  virtual Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const;
  /// Wraps the value with that text form, or the entity with that path.
  virtual Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const;
  /// Anything but an entity of this type gives a wrapper of no entity.
  virtual Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const;

  /// A literal is a text, not the address of a value.
  Ptr<GenericIf> genericIf(char const* text, bool isConst) const {
    return genericIf(String8(text), isConst);
  }
  Ptr<GenericIf> genericIf(std::nullptr_t, bool isConst) const {
    return genericIf(static_cast<void const*>(nullptr), isConst);
  }

  VyxType* supertype() const { return read(supertype_); }
  std::vector<Ptr<VyxType>> const& derivedTypeQ() const { return derivedTypes_; }
  void derivedTypeQEnq(Ptr<VyxType> const& type) { derivedTypes_.push_back(type); }

  // The description. It stays empty for a type that was loaded while introspection was off.

  VyxTypeFlags typeFlags() const { return flags_; }
  void isValueIs(bool is);
  void isEnumTypeIs(bool is);
  void isEntityIs(bool is);
  void hasGenericIfSupportIs(bool has);
  /// Of one instance, in bytes.
  unsigned size() const { return size_; }
  void sizeIs(unsigned size);

  /// The constructor's arguments: their names, and the full names of their types.
  std::vector<Name> const& constructorArgNameQ() const { return argNames_; }
  void constructorArgNameQEnq(Name name);
  std::vector<Name> const& constructorArgTypeQ() const { return argTypes_; }
  void constructorArgTypeQEnq(Name name);

  /// The attributes by name.
  Ptr<VyxAttr> const& type_Attr() const { return read(table_); }
  /// The attributes in order, inherited ones first.
  std::vector<Ptr<VyxAttr>> const& attributeQ() const { return attributes_; }
  void attributeQEnq(Ptr<VyxAttr> const& attr);
  /// Empty if there is none.
  Ptr<VyxAttr> attrWithId(AttributeId id) const;

  /// The one field that makes up a value, or empty.
  Ptr<VyxAttr> const& valAttr() const { return valAttr_; }
  void valAttrIs(VyxAttr* attr) const;
  /// The collection that an entity of this type stands for, or empty.
  Ptr<VyxAttr> const& defaultCollection() const { return defaultCollection_; }
  void defaultCollectionIs(Ptr<VyxAttr> const& attr);

  /// Types do not nest, so `scope` is null.
  VyxType(Name name, VyxType* scope, VyxType* supertype, VyxTypeFlags const& flags);
  ~VyxType() override;

private:
  friend class IntrospectionReactor;

  [[noreturn]] void throwNoFactory() const;
  void typeFlagIs(bool VyxTypeFlags::*flag, bool value, char const* step);

  String8 fullName_;
  VyxType* supertype_;
  std::vector<Ptr<VyxType>> derivedTypes_;
  VyxTypeFlags flags_;
  unsigned size_ = 0;
  std::vector<Name> argNames_;
  std::vector<Name> argTypes_;
  Ptr<VyxAttr> table_;
  std::vector<Ptr<VyxAttr>> attributes_;
  mutable Ptr<VyxAttr> valAttr_;
  Ptr<VyxAttr> defaultCollection_;
};

} // namespace Vyx
