/*
 * Gives lists of wrapped constructor arguments their type object, and their wrapper its checked
 * access and text form.
 */
#include <Vyx/reflect/List.h>

#include <Vyx/reflect/VyxType.h>

namespace Vyx {
namespace {

using List = GenericIf::List;

class ListType final : public VyxType {
public:
  ListType() : VyxType("List", nullptr, nullptr, {.isValue = true, .hasGenericIfSupport = true}) {
    sizeIs(sizeof(List));
    typeNodeIs(this, "Vyx::GenericIf::List");
  }

  using VyxType::genericIf;
  Ptr<GenericIf> genericIf(void const* list, bool isConst) const override {
    return makePtr<GenericIf::List_>(list ? *static_cast<List const*>(list) : List(), isConst);
  }
};

} // namespace

VyxType* GenericIf::List::_fwkType() {
  // The first call makes the type, which enters itself in the dictionary; until then `find` does
  // not know it.
  static VyxType* const type = new ListType;
  return type;
}

void const* GenericIf::List_::voidPtrIs(Ptr<VyxType const> const& as) const {
  // Only the very type object of List passes, compared by address.
  if (as.get() != type())
    throwWrongType();
  return &list_;
}

String8 GenericIf::List_::strRep() const {
  std::string text;
  // An entry with text "a" and an empty pointer give "[a, None]"; no entries give "[]".
  for (Ptr<GenericIf> const& entry : list_)
    text.append(text.empty() ? "" : ", ").append(entry ? entry->strRep().view() : "None");
  return concat({"[", text, "]"});
}

} // namespace Vyx
