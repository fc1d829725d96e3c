/*
 * Exercises the generic wrappers, which reach an entity or a value through numbered attributes and
 * operation codes instead of typed accessors. The early tests pin name lookup, unwrapping, cloning
 * and wrappers that have lost their entity; a later one counts allocations per request. The broad
 * tests draw on oneOfEach(): sweep() sends good and bad requests to each wrapper and compares
 * stateOf() before and after a refusal, while unusual() supplies the values for the round trip
 * through stored scalars.
 */
#include "tests/genericif/Client.h"
#include "tests/support/Allocations.h"

#include <thread>

namespace {

using namespace Aaa;
using Vyx::unwrap;

TEST(Wrapper, MapsNamesToIdsAndBack) {
  Wrapper const group = wrap(hostGroupFactory("g"));
  EXPECT_EQ(group->attributeId("member"), 259);
  EXPECT_EQ(group->attributeId("fwkKey"), 0);
  EXPECT_EQ(group->attributeString(260), "groupType");
  EXPECT_EQ(wrap(HostGroupMember())->attributeId("hostname"), 3);
  // Lookup is exact, so case and a trailing blank matter. memberMetadata is refused although the
  // group has such an attribute: its id 258 carries no name and prints as "attribute(258)".
  for (char const* unknownName : {"memberMetadata", "Member", "member ", ""})
    EXPECT_RAISES(group->attributeId(unknownName), Vyx::UnknownAttrException, unknownName);
  EXPECT_RAISES(wrap(configFactory("c"))->attributeId("fwkKey"), Vyx::UnknownAttrException,
                "fwkKey");
  EXPECT_RAISES(wrap(UserId())->attributeId("vyxHasAttrLogInterface"), Vyx::UnknownAttrException,
                "vyxHasAttrLogInterface");
}

TEST(Wrapper, GivesUpItsSubjectOnlyAsItsOwnTypeOrABase) {
  auto const config = configFactory("c");
  Wrapper const wrapper = wrap(config);
  EXPECT_EQ(unwrap<Config>(*wrapper), config);
  EXPECT_EQ(unwrap<Vyx::Entity>(*wrapper), config);
  EXPECT_EQ(unwrap<Vyx::PtrInterface>(*wrapper), config);
  // This type shares the short name Config but lives in another namespace, so the match must go by
  // type and not by name.
  EXPECT_RAISES(unwrap<AaaPlugin::Config>(*wrapper), Vyx::TypeException, "Config");
  EXPECT_RAISES(wrapper->voidPtrIs(nullptr), Vyx::TypeException, "Config");
  EXPECT_RAISES(unwrap<std::uint32_t>(*wrap(UserId())), Vyx::TypeException, "UserId");
  EXPECT_RAISES(unwrap<std::uint32_t>(*list()), Vyx::TypeException, "List");
  EXPECT_EQ(show(list(name("n"), nullptr, wrap(1U))->clone()), "List ['n', None, 1]");
}

TEST(Wrapper, ACloneSharesAnEntityButNotAValue) {
  auto const config = configFactory("c");
  Wrapper clone = wrap(config, true)->clone();
  EXPECT_TRUE(clone->isConst());
  EXPECT_EQ(unwrap<Config>(*clone), config);
  // The temporary wrapper that was cloned is gone by now, so the two references are the local
  // pointer and the clone. The clone is also the single registered notifiee, and dropping it must
  // undo both.
  EXPECT_EQ(config->references(), 2U);
  EXPECT_EQ(config->notifiees().count(), 1U);
  clone = nullptr;
  EXPECT_EQ(config->references(), 1U);
  EXPECT_TRUE(config->notifiees().empty());

  Wrapper const index = wrap(MethodIndex(1));
  // Sets the clone of a value to 2; the source still shows 1 below, so the two share no storage.
  EXPECT_EQ(ask(index->clone(), 2, opSet, {}, wrap(2U)), "empty");
  EXPECT_EQ(show(index), "MethodIndex 1");
  EXPECT_TRUE(wrap(tacacs, true)->clone()->isConst());
}

TEST(Wrapper, OfNoEntityRefusesEveryRequest) {
  auto const status = statusFactory("s");
  Wrapper const rebound = wrap(configFactory("c"));
  rebound->notifierIs(status);
  Wrapper const weak = wrap(configFactory("c"));
  // The wrapper holds the only reference to its config, so turning it weak ends the config and
  // leaves the wrapper empty.
  weak->isWeakReferenceIs(true);
  // Four ways to have no entity: a subject of the wrong type, none at all, a later rebinding to
  // the wrong type, and a subject that has died.
  for (Wrapper const& empty : {Config::_fwkType()->genericIf_(status.get(), false),
                               Config::_fwkType()->genericIf_(nullptr, false), rebound, weak}) {
    EXPECT_EQ(show(empty->clone()), "Config None");
    EXPECT_EQ(unwrap<Config>(*empty), nullptr);
    EXPECT_EQ(ask(empty, 279, opGet), "type: Config");
    EXPECT_RAISES(empty->attributeIteratorConst(276), Vyx::TypeException, "Config");
  }
  // Neither the wrapper built on the status nor the rebound one may stay registered with an entity
  // that it cannot serve.
  EXPECT_TRUE(status->notifiees().empty());
  // A null typed pointer yields no wrapper at all, unlike genericIf_ with null, which yields an
  // empty one.
  EXPECT_EQ(wrap(Vyx::Ptr<Config>()), nullptr);
}

/// Each runs in a thread of its own. Once an answer has gone, the next one of its size takes its
/// block.
TEST(Wrapper, ARequestAllocatesOnlyItsAnswer) {
  auto const counters = countersFactory();
  auto const session = statusFactory("s")->sessionIs(SessionId(1));
  session->propertyIs("")->attrIs("timeout", "5");
  auto const twice = [](Vyx::Ptr<Vyx::Entity> const& entity, Vyx::AttributeId id) {
    std::thread([&] {
      Wrapper const wrapper = wrap(entity);
      Op const get{id, opGet};
      // The first block that a thread keeps arms what frees them when it ends, which may allocate.
      // The answer held takes that block again, so none is kept.
      wrapper->attributeOp(get, nullptr, nullptr);
      Wrapper const held = wrapper->attributeOp(get, nullptr, nullptr);
      // The held answer occupies the block that the first one freed, so this answer needs a new
      // block. It dies with its statement, and the next answer reuses that block: 1, then 0.
      EXPECT_EQ(ALLOCATIONS(wrapper->attributeOp(get, nullptr, nullptr)), 1U) << id;
      EXPECT_EQ(ALLOCATIONS(wrapper->attributeOp(get, nullptr, nullptr)), 0U) << id;
    }).join();
  };
  twice(counters, 258);
  for (Vyx::AttributeId const id : {262, 263, 264})
    twice(session, id);

  Wrapper const wrapper = wrap(counters);
  Wrapper const five = wrap(5U);
  wrapper->attributeOp({258, opSet}, nullptr, five); // arms this thread, as above
  EXPECT_EQ(ALLOCATIONS(wrapper->attributeOp({258, opSet}, nullptr, five)), 0U);

  Wrapper const methods = wrap(authzMethodListFactory("l"));
  Wrapper const index = wrap(MethodIndex());
  Wrapper const method = wrap(AuthzMethod("m"));
  // Creates the entry under this index beforehand, so that the measured request only replaces the
  // method in it and adds nothing to the map.
  EXPECT_EQ(ask(methods, 258, opSet, index, wrap(AuthzMethod())), "empty");
  EXPECT_EQ(ALLOCATIONS(methods->attributeOp({258, opSet}, index, method)), 0U);
}

/// A wrapper of each of the 26 types.
std::vector<Wrapper> oneOfEach() {
  std::vector<Wrapper> wrappers;
  std::array<std::byte, 16> zeros{};
  for (Vyx::VyxType const* type : Vyx::VyxType::all())
    if (type->fullName().view().starts_with("Aaa"))
      wrappers.push_back(
          type->typeFlags().isEntity
              ? wrap(type->newEntity(Vyx::makePtr<Vyx::NboAttrLog::In>(zeros), {}, 0, nullptr))
              : type->genericIf(nullptr, false));
  return wrappers;
}

/// What a refused request must leave as it is.
std::string stateOf(Wrapper const& wrapper) {
  // The cast fails for wrappers of plain values, whose printed form is then their whole state. For
  // an entity the read count is compared too, so a refused read must not count either.
  auto const entity = Vyx::dynamicPtrCast<Vyx::GenericIfEntity>(wrapper);
  if (!entity)
    return show(wrapper);
  return std::to_string(entity->obj()->version()) + ' ' +
         std::to_string(entity->obj()->readCount());
}

/// Tries the attribute with every code, and with operands that are missing, wrong and right.
void sweep(Wrapper const& wrapper, Vyx::AttributeId id) {
  // Builds an operand of the described type: a wrapper without an entity, or a value's default.
  // With no described type it returns a list, so the "right" key of an unkeyed attribute is in
  // fact a wrong one.
  auto const standard = [](Vyx::VyxType const* type) -> Wrapper {
    if (!type)
      return list(name("n"));
    return type->typeFlags().isEntity ? type->genericIf_(nullptr, false)
                                      : type->genericIf(nullptr, false);
  };
  Vyx::Ptr<Vyx::VyxAttr> const attr = wrapper->type()->attrWithId(id);
  Wrapper const rightKey = standard(attr ? attr->keyType() : nullptr);
  Wrapper const rightValue = standard(attr ? attr->valueType() : nullptr);
  for (int const code : {-1, 0, 1, 2, 3, 100, 128, 129, 130, 131, 132})
    for (Wrapper const& key : {Wrapper(), rightKey, wrapper})
      for (Wrapper const& value : {Wrapper(), rightValue, list(name("n"))}) {
        // Taken anew for each of the 11 * 3 * 3 = 99 requests, because an accepted one may change
        // the state. Only a Vyx::Exception counts as a refusal; another exception escapes and
        // fails the test.
        std::string const before = stateOf(wrapper);
        try {
          wrapper->attributeOp({id, Op::OpId(code)}, key, value);
        } catch (Vyx::Exception const&) {
          ASSERT_EQ(stateOf(wrapper), before) << show(wrapper) << ' ' << id << ' ' << code;
        }
      }
}

TEST(Wrapper, NoRequestCrashesAndARefusedOneChangesNothing) {
  std::vector<Wrapper> const wrappers = oneOfEach();
  ASSERT_EQ(wrappers.size(), 26U);
  for (Wrapper const& wrapper : wrappers) {
    Vyx::AttributeId last = 0;
    for (auto const& attr : wrapper->type()->attributeQ()) {
      sweep(wrapper, attr->attributeId());
      last = std::max(last, attr->attributeId());
    }
    // Covers the extremes and the edges of the described range: entity ids begin at 258, and for a
    // last id of 280 this tries 281.
    for (Vyx::AttributeId const id : {INT32_MIN, -1, 0, 1, 257, 258, last + 1, INT32_MAX})
      sweep(wrapper, id);
  }
}

/// A value that no attribute of that type starts with.
Wrapper unusual(Vyx::VyxType const& type) {
  // An enum describes its values as attributes, so the text comes from the name of the one with id
  // 1.
  if (type.typeFlags().isEnumType)
    return type.genericIf(Vyx::valueToStrep(type.attrWithId(1)->name()), false);
  if (type.name() == "String")
    return text("x");
  // Numbers use 2 because 1 can be an initial value, as it is for nextSessionId.
  return type.genericIf(type.name() == "bool" ? "1" : "2", false);
}

TEST(Wrapper, EveryStoredScalarTakesAndAnswersItsDescribedType) {
  constexpr std::uint32_t settable = 0x2;
  int stored = 0;
  for (Wrapper const& wrapper : oneOfEach())
    for (auto const& attr : wrapper->type()->attributeQ()) {
      // Skips keyed attributes and those that refer to an entity, such as a session's account,
      // since unusual() makes only plain values.
      if (!wrapper->type()->typeFlags().isEntity || (attr->flags().first & settable) == 0 ||
          attr->keyType() || attr->valueType()->typeFlags().isEntity)
        continue;
      SCOPED_TRACE(attr->name().c_str());
      Wrapper const value = unusual(*attr->valueType());
      // Without this check, a set that did nothing could pass below when the value was already
      // there.
      EXPECT_NE(get(wrapper, attr->name().c_str()), show(value));
      EXPECT_EQ(ask(wrapper, attr->attributeId(), opSet, {}, value), "empty");
      EXPECT_EQ(get(wrapper, attr->name().c_str()), show(value));
      ++stored;
    }
  // Matches the SCALAR lines with plain values in AttributesTest.cpp, among them 10 for Session,
  // 10 for Counters and 8 for Config. A lower count means that the filter above skipped some.
  EXPECT_GE(stored, 44);
}

} // namespace
