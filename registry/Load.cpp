// What happens when the library is loaded.
#include "registry/Describe.h"

#include <ios>

namespace Aaa {
namespace {

// In the order of registration: a type follows those that it uses.
constexpr auto& aaaTypes =
    Describe::types<UserId, Account, SessionId, SessionState, SessionProperty, Session, MethodIndex,
                    AuthenMethod, AuthenMethodList, AuthzMethod, AuthzMethodList, AcctAction,
                    AcctMethod, AcctMethodList, HostSpec, HostGroupMember, HostGroupType, HostGroup,
                    CounterConfig, Config, Counters, Status>;
constexpr auto& pluginTypes = Describe::types<AaaPlugin::Timeout, AaaPlugin::CounterConfig,
                                              AaaPlugin::Config, AaaPlugin::Host>;

constinit ModelFile aaa("Aaa", aaaTypes);
constinit ModelFile plugin("AaaPlugin", pluginTypes);

struct Initialiser {
  explicit Initialiser(ModelFile& file) { file.load(); }
  std::ios_base::Init streams; // a host's receiver may write to them
};

Initialiser const loadAaa(aaa);
Initialiser const loadPlugin(plugin);

/// Passes `put` the bytes of the type list: the full names, each with its NUL, each file's in
/// reverse order.
constexpr void spellTypeList(auto put) {
  using Types = std::span<TypeDescription const>;
  for (Types const types : {Types(aaaTypes), Types(pluginTypes)})
    std::for_each(types.rbegin(), types.rend(), [&](TypeDescription const& type) {
      std::ranges::for_each(type.fullName, put);
      put('\0');
    });
}

constexpr std::size_t typeListSize = [] {
  std::size_t size = 0;
  spellTypeList([&](char) { ++size; });
  return size;
}();

/// Tells a tool which types the library holds, without loading it.
[[gnu::section(".vyx.type"), gnu::used, gnu::aligned(1)]] constinit auto typeList = [] {
  std::array<char, typeListSize> list{};
  std::size_t size = 0;
  spellTypeList([&](char byte) { list[size++] = byte; });
  return list;
}();

} // namespace

void vyxInitAaa() { aaa.describeOnce(); }
void vyxInitAaaPlugin() { plugin.describeOnce(); }

} // namespace Aaa
