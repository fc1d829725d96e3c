#pragma once

#include <Vyx/core/Entity.h>

#include <map>
#include <optional>
#include <vector>

namespace Vyx {

/// Describes one attribute of a type. It is also a table of attributes by name: a type keeps all of
/// its own in one, `VyxType::type_Attr()`.
class VYX_API VyxAttr final : public Entity {
public:
  struct AttrFlags {
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    /// The attribute makes and owns the entities that it holds.
    bool isInstantiating() const { return (second & 0x10000000) != 0; }
  };

  class VyxAttrIntrospectionFlags {
  public:
    VyxAttrIntrospectionFlags(unsigned value = 0) : value_(value) {
      if (value > 0x3f)
        throwRangeException("VyxAttrIntrospectionFlags::value > 0x3f not allowed");
    }
    unsigned value() const { return value_; }

  private:
    unsigned value_;
  };

  /// An attribute that belongs to no table, and of which nothing more is known.
  VyxAttr(Name name, AttributeId id) : Entity(std::move(name)), id_(id) {}

  AttributeId attributeId() const { return read(id_); }
  /// For a collection, the type of its members.
  VyxType* valueType() const { return valueType_; }
  AttrFlags flags() const { return flags_; }
  /// The attribute of the supertype that this one repeats; empty for a type's own.
  Ptr<VyxAttr> const& origin() const { return origin_; }

  /// Null unless the attribute is a collection.
  VyxType* keyType() const { return keyType_; }
  void keyTypeIs(VyxType* type);
  /// Where members are filed under one of their own attributes: its name, and its description if
  /// the owning type has one of that name too.
  Name const& keyAttrName() const { return keyAttrName_; }
  void keyAttrNameIs(Name name);
  Ptr<VyxAttr> const& keyAttr() const { return keyAttr_; }

  /// What an instantiating attribute needs to make an entity: names, and full names of types.
  std::vector<Name> const& constructorArgNameQ() const { return argNames_; }
  void constructorArgNameQEnq(Name name);
  std::vector<Name> const& constructorArgTypeQ() const { return argTypes_; }
  void constructorArgTypeQEnq(Name name);
  /// The number of children that a collection of children starts with.
  std::optional<unsigned> initialCount() const { return initialCount_; }
  void initialCountIs(unsigned count);

  VyxAttrIntrospectionFlags introspectionFlags() const { return introspectionFlags_; }
  void introspectionFlagsIs(VyxAttrIntrospectionFlags flags);

  /// Enters a copy of this attribute in the table of a derived type, and answers it.
  Ptr<VyxAttr> inheritedBy(Ptr<VyxType> const& derived);

  // As a table. Lookup and removal answer an empty pointer for an unknown name.

  Ptr<VyxAttr> attr(Name const& name) const;
  Ptr<VyxAttr> attrDel(Name const& name);
  /// Raises the name-in-use exception if the name is taken.
  Ptr<VyxAttr> attrIs(Name name, Ptr<VyxType> const& valueType, VyxAttr* keyAttr, VyxAttr* origin,
                      AttrFlags const& flags, AttributeId id);

private:
  friend class IntrospectionReactor;

  /// `attrIs` without telling the receiver.
  Ptr<VyxAttr> enter(Name name, Ptr<VyxType> const& valueType, VyxAttr* keyAttr, VyxAttr* origin,
                     AttrFlags const& flags, AttributeId id);

  AttributeId id_;
  VyxType* valueType_ = nullptr;
  AttrFlags flags_;
  Ptr<VyxAttr> origin_;
  VyxType* keyType_ = nullptr;
  Name keyAttrName_;
  Ptr<VyxAttr> keyAttr_;
  std::vector<Name> argNames_;
  std::vector<Name> argTypes_;
  std::optional<unsigned> initialCount_;
  VyxAttrIntrospectionFlags introspectionFlags_;
  std::map<Name, Ptr<VyxAttr>> attrs_;
};

} // namespace Vyx
