// Wrappers: the view of an entity or a value for a client that does not know its class.
//
//   using Op = Vyx::GenericIf::AttributeOp;
//   Vyx::Ptr<Vyx::GenericIf> config = Vyx::VyxType::genericIf(entity, false);
//   Vyx::AttributeId const id = config->attributeId("dscpValue");
//   config->attributeOp({id, Op::opSet}, nullptr, Vyx::wrap(10U));
//   std::cout << config->attributeOp({id, Op::opGet}, nullptr, nullptr)->strRep();
#pragma once

#include <Vyx/core/NotifieeBase.h>
#include <Vyx/reflect/Exceptions.h>

namespace Vyx {

class VYX_API GenericIf : public PtrInterface::NotifieeConst {
public:
  class AttributeIteratorConst;
  class IteratorState;
  class List;
  class List_;

  struct AttributeOp {
    enum OpId : std::int32_t {
      opGet = 0,      ///< the attribute, or the member under the key
      opCount = 1,    ///< the number of members
      opVersion = 2,  ///< the collection's count of insertions and removals
      opContains = 3, ///< is there a member under the key?
      opEqual = 100,  ///< with id 0: does the key equal this value?
      opSet = 128,    ///< stores the value; makes a child from a List_ of arguments
      opDel = 129,    ///< removes and answers the child, or the member under the key
      opEnq = 130,    ///< appends the value to a queue
      opDeq = 131,    ///< removes and answers the first member of a queue
    };

    bool modifies() const { return opId >= opSet; }

    AttributeId attributeId;
    OpId opId;
  };

  /// A const wrapper refuses to modify, and the wrappers that it answers are const too.
  bool isConst() const { return isConst_; }

  virtual VyxType* type() const = 0;
  /// The address of what is wrapped, valid while the wrapper lives. Raises the type exception, with
  /// the short name of the wrapper's own type, unless that is an `as`.
  virtual void const* voidPtrIs(Ptr<VyxType const> const& as) const = 0;
  /// The attribute's name; "attribute(<id>)" for an id that the type does not name.
  virtual String8 attributeString(AttributeId id) const;
  /// Raises the unknown-attribute exception for a name that the type does not have.
  virtual AttributeId attributeId(String8 name) const;
  /// Answers a new wrapper; an empty pointer if the operation has no result or finds no entity. A
  /// request that is refused changes nothing.
  virtual Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& key,
                                     Ptr<GenericIf> const& value);
  /// The text form. The type object reads back a value's, and an entity's if directories lead to it
  /// from `Dir::root()`.
  virtual String8 strRep() const = 0;
  /// Marks the wrapper for deletion, which ends its reports, or revives it.
  virtual void vyxDoZombieReactors(bool zombie);

  /// A cursor at the first member of a collection, or at the member under `key` (at the end if
  /// there is none). Any other attribute raises the unknown-attribute exception.
  virtual AttributeIteratorConst attributeIteratorConst(AttributeId id) const;
  virtual AttributeIteratorConst attributeIteratorKeyConst(AttributeId id,
                                                           Ptr<GenericIf const> const& key) const;

  // What a cursor asks of its wrapper.
  virtual Ptr<GenericIf> attributeIterator_iterObj(AttributeIteratorConst const& it);
  virtual Ptr<GenericIf const> attributeIterator_iterObj(AttributeIteratorConst const& it) const;
  virtual void attributeIterator_iterInc(AttributeIteratorConst const& it) const;
  virtual Ptr<GenericIf const> attributeIterator_iterKey(AttributeIteratorConst const& it) const;
  virtual IteratorState* attributeIterator_iterClone(AttributeIteratorConst const& it) const;
  virtual bool attributeIterator_nonNull(AttributeIteratorConst const& it) const;
  virtual void attributeIterator_iterDel(AttributeIteratorConst const& it) const;

  /// A new wrapper of the same entity, or of a copy of the value.
  virtual Ptr<GenericIf> clone() = 0;
  Ptr<GenericIf> clone() const { return const_cast<GenericIf*>(this)->clone(); }

  [[noreturn]] static void throwConstException(std::string_view text);
  [[noreturn]] static void throwBadIndexAttrException(std::string_view attribute);
  [[noreturn]] static void throwTypeException(std::string_view name);
  [[noreturn]] static void throwOpNotSupportedException(std::string_view attribute,
                                                        AttributeOp::OpId opId);
  [[noreturn]] static void throwUnknownArgException(std::string_view name);
  [[noreturn]] static void throwUnknownAttrException(std::string_view name);

protected:
  explicit GenericIf(bool isConst) : isConst_(isConst) {}

  /// The first check of every request.
  void requireAllowed(AttributeOp const& op) const {
    if (isConst_ && op.modifies()) [[unlikely]]
      throwConstException("attempting to modify a const instance");
  }
  /// Raises the type exception with the short name of the wrapper's type.
  [[noreturn]] void throwWrongType() const;

private:
  bool isConst_;
};

} // namespace Vyx
