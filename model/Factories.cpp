#include <Aaa.h>
#include <AaaPlugin.h>

#include "model/schema/Tables.h"

using Vyx::makePtr;
using Vyx::Name;
using Vyx::Ptr;

namespace Aaa {

NamedChild::~NamedChild() = default;

Ptr<Status> statusFactory(Name name) { return makePtr<Status>(std::move(name)); }
Ptr<HostGroup> hostGroupFactory(Name name) { return makePtr<HostGroup>(std::move(name)); }
Ptr<Config> configFactory(Name name) { return makePtr<Config>(std::move(name)); }
Ptr<Counters> countersFactory() { return makePtr<Counters>(); }

Ptr<CounterConfig> counterConfigFactory(Name name) {
  return makePtr<CounterConfig>(std::move(name));
}
Ptr<AcctMethodList> acctMethodListFactory(Name name) {
  return makePtr<AcctMethodList>(std::move(name));
}
Ptr<AuthzMethodList> authzMethodListFactory(Name name) {
  return makePtr<AuthzMethodList>(std::move(name));
}
Ptr<AuthenMethodList> authenMethodListFactory(Name name) {
  return makePtr<AuthenMethodList>(std::move(name));
}

} // namespace Aaa

namespace AaaPlugin {

Ptr<Config> configFactory(Name name) { return makePtr<Config>(std::move(name)); }

Ptr<CounterConfig> counterConfigFactory(Name name) {
  return makePtr<CounterConfig>(std::move(name));
}

} // namespace AaaPlugin

// The bases of the reactor interfaces have no key function: explicitly instantiated here, their
// vtables have their home in the library, whichever the compiler.
#define INSTANTIATE(Space, Class, TABLE) template class Vyx::NotifieeConstOf<Space::Class>;
AAA_ENTITIES(INSTANTIATE)
#undef INSTANTIATE
