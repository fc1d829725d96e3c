// Constructor arguments, as a generic client hands them over.
//
//   auto arguments = Vyx::wrap(Vyx::GenericIf::List{Vyx::wrap(Vyx::Name("servers"))});
#pragma once

#include <Vyx/reflect/GenericIf.h>

#include <vector>

namespace Vyx {

class VYX_API GenericIf::List : public std::vector<Ptr<GenericIf>> {
public:
  using vector::vector;

  static VyxType* _fwkType();
};

/// The wrapper of a List. Its text form is for people: nothing reads it back.
class VYX_API GenericIf::List_ final : public GenericIf {
public:
  explicit List_(List list, bool isConst = false) : GenericIf(isConst), list_(std::move(list)) {}

  VyxType* type() const override { return List::_fwkType(); }
  void const* voidPtrIs(Ptr<VyxType const> const& as) const override;
  String8 strRep() const override;
  Ptr<GenericIf> clone() override { return makePtr<List_>(list_, isConst()); }

private:
  List list_;
};

} // namespace Vyx
