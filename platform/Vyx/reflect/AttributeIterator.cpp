#include <Vyx/reflect/AttributeIterator.h>

namespace Vyx {

using Iterator = GenericIf::AttributeIteratorConst;

Iterator::AttributeIteratorConst(Iterator const& other)
    : wrapper_(other.wrapper_),
      state_(wrapper_ ? wrapper_->attributeIterator_iterClone(other) : nullptr) {}

Iterator& Iterator::operator=(Iterator other) noexcept {
  wrapper_.swap(other.wrapper_);
  state_.swap(other.state_);
  return *this;
}

Iterator::~AttributeIteratorConst() {
  if (wrapper_)
    wrapper_->attributeIterator_iterDel(*this);
}

Iterator& Iterator::operator++() {
  if (wrapper_)
    wrapper_->attributeIterator_iterInc(*this);
  return *this;
}

Ptr<GenericIf const> Iterator::key() const {
  return wrapper_ ? wrapper_->attributeIterator_iterKey(*this) : nullptr;
}

Ptr<GenericIf> Iterator::member() const {
  return wrapper_ ? wrapper_->attributeIterator_iterObj(*this) : nullptr;
}

Ptr<GenericIf> GenericIf::attributeIterator_iterObj(Iterator const& it) {
  return attributeIterator_nonNull(it) ? it.state_->member(isConst_) : nullptr;
}

Ptr<GenericIf const> GenericIf::attributeIterator_iterObj(Iterator const& it) const {
  return const_cast<GenericIf*>(this)->attributeIterator_iterObj(it);
}

void GenericIf::attributeIterator_iterInc(Iterator const& it) const {
  if (attributeIterator_nonNull(it))
    it.state_->advance();
}

Ptr<GenericIf const> GenericIf::attributeIterator_iterKey(Iterator const& it) const {
  return attributeIterator_nonNull(it) ? it.state_->key() : nullptr;
}

GenericIf::IteratorState* GenericIf::attributeIterator_iterClone(Iterator const& it) const {
  return it.state_ ? it.state_->clone().release() : nullptr;
}

bool GenericIf::attributeIterator_nonNull(Iterator const& it) const {
  return it.state_ && !it.state_->atEnd();
}

void GenericIf::attributeIterator_iterDel(Iterator const& it) const { it.state_.reset(); }

} // namespace Vyx
