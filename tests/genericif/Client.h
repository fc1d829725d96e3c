// Shorthand for a generic client.
#pragma once

#include "tests/support/Log.h"
#include "tests/support/Raises.h"

#include <Aaa.h>
#include <AaaPlugin.h>

using Op = Vyx::GenericIf::AttributeOp;
using Wrapper = Vyx::Ptr<Vyx::GenericIf>;
using enum Op::OpId;
using Vyx::wrap;

inline Wrapper text(char const* value) { return wrap(Vyx::String8(value)); }
inline Wrapper name(char const* value) { return wrap(Vyx::Name(value)); }
// Each entry becomes a Wrapper first, so a nullptr still counts as an entry. list() is a list with
// no entries, which differs from passing no list at all.
Wrapper list(auto const&... entries) { return wrap(Vyx::GenericIf::List{Wrapper(entries)...}); }

// Port 49 and VRF "v" are fixed, so two servers can differ only in hostname and acctPort.
inline Aaa::HostSpec server(char const* hostname, std::uint16_t acctPort = 50) {
  return {hostname, 49, acctPort, L3::VrfName("v")};
}

/// "<short type name> <text form>", or "empty".
inline std::string show(Vyx::Ptr<Vyx::GenericIf const> const& wrapper) {
  if (!wrapper)
    return "empty";
  // The returned std::string copies the characters before the concatenated temporary dies at the
  // end of the statement, so the pointer stays valid long enough.
  return Vyx::concat({wrapper->type()->name().view(), " ", wrapper->strRep().view()}).c_str();
}

/// Shows what `action` answers, or else how it is refused.
std::string outcome(auto action) try {
  // The showing runs inside the try block too, so a refusal raised while the text is made is also
  // caught. Exception types without a handler below pass on to the caller.
  return show(action());
} catch (Vyx::ConstException const& refusal) {
  return std::string("const: ") + refusal.what();
} catch (Vyx::BadIndexAttrException const& refusal) {
  return std::string("bad index: ") + refusal.what();
} catch (Vyx::TypeException const& refusal) {
  return std::string("type: ") + refusal.what();
} catch (Vyx::OpNotSupportedException const& refusal) {
  return "no op " + std::to_string(refusal.opId()) + ": " + refusal.what();
} catch (Vyx::UnknownArgException const& refusal) {
  return std::string("unknown argument: ") + refusal.what();
} catch (Vyx::UnknownAttrException const& refusal) {
  return std::string("unknown attribute: ") + refusal.what();
} catch (Vyx::RangeException const& refusal) {
  return std::string("range: ") + refusal.what();
} catch (Vyx::NameInUseException const&) {
  return "name in use";
}

inline std::string ask(Wrapper const& wrapper, Vyx::AttributeId id, Op::OpId code,
                       Wrapper const& key = nullptr, Wrapper const& value = nullptr) {
  return outcome([&] { return wrapper->attributeOp({id, code}, key, value); });
}

inline std::string get(Wrapper const& wrapper, char const* attribute) {
  // The name is resolved before outcome() is entered, so an unknown attribute name raises out of
  // this function instead of coming back as text.
  return ask(wrapper, wrapper->attributeId(attribute), opGet);
}

/// One request, what it answers, and by how much it steps the entity's version and read count.
struct Step {
  Vyx::AttributeId id;
  Op::OpId code;
  Wrapper key;
  Wrapper value;
  std::string outcome;
  // Both counts default to zero, so a row that omits them asserts that the entity did not move.
  std::uint32_t changes = 0;
  std::uint32_t reads = 0;
};

inline void run(Vyx::Ptr<Vyx::Entity> const& entity, std::initializer_list<Step> steps) {
  Wrapper const wrapper = wrap(entity);
  for (Step const& step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << &step - steps.begin() << ", id " << step.id);
    // Sampling before the request makes the expected counts differences, so a row does not depend
    // on what earlier rows or the setup added.
    std::uint32_t const version = entity->version();
    std::uint32_t const readCount = entity->readCount();
    EXPECT_EQ(ask(wrapper, step.id, step.code, step.key, step.value), step.outcome);
    EXPECT_EQ(entity->version() - version, step.changes);
    EXPECT_EQ(entity->readCount() - readCount, step.reads);
  }
}
