#include <Aaa.h>
#include <AaaPlugin.h>

using Vyx::makePtr;
using Vyx::Name;
using Vyx::Ptr;

namespace Aaa {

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
