// Walking a collection through a wrapper.
//
//   for (auto it = config->attributeIteratorConst(id); it; ++it)
//     std::cout << it.key()->strRep() << ": " << it.member()->strRep() << '\n';
#pragma once

#include <Vyx/reflect/GenericIf.h>

#include <memory>

namespace Vyx {

/// A position in one collection. The wrapper that starts a cursor supplies it.
class VYX_API GenericIf::IteratorState {
public:
  virtual ~IteratorState() = default;

  virtual std::unique_ptr<IteratorState> clone() const = 0;
  virtual bool atEnd() const = 0;
  // Not called at the end:
  virtual void advance() = 0;
  virtual Ptr<GenericIf> key() const = 0;
  virtual Ptr<GenericIf> member(bool isConst) const = 0;
};

/// A cursor. It holds its wrapper and the member that it stands on, and survives any change to the
/// collection: it then goes on with whatever follows that member's key. Copies move independently.
class VYX_API GenericIf::AttributeIteratorConst {
public:
  /// At the end of nothing.
  AttributeIteratorConst() = default;
  AttributeIteratorConst(GenericIf const& wrapper, std::unique_ptr<IteratorState> state)
      : wrapper_(const_cast<GenericIf*>(&wrapper)), state_(std::move(state)) {}
  AttributeIteratorConst(AttributeIteratorConst const& other);
  AttributeIteratorConst(AttributeIteratorConst&&) noexcept = default;
  AttributeIteratorConst& operator=(AttributeIteratorConst other) noexcept;
  ~AttributeIteratorConst();

  /// Does it stand on a member?
  explicit operator bool() const { return wrapper_ && wrapper_->attributeIterator_nonNull(*this); }
  /// Does nothing at the end.
  AttributeIteratorConst& operator++();
  /// Both are empty at the end. The key is always const, the member if the wrapper is.
  Ptr<GenericIf const> key() const;
  Ptr<GenericIf> member() const;

private:
  friend class GenericIf;

  Ptr<GenericIf> wrapper_;
  mutable std::unique_ptr<IteratorState> state_;
};

} // namespace Vyx
