#pragma once

#include "model/schema/Arguments.h"
#include "tests/support/Reactor.h"

#include <random>
#include <vector>

/// The same numbers from the same seed, with any standard library and at either word size.
class Dice {
public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}

  std::uint32_t below(std::size_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }
  bool oneIn(std::size_t chances) { return below(chances) == 0; }
  template <class Range> auto& among(Range& range) { return range[below(std::size(range))]; }

private:
  std::mt19937 engine_;
};

/// What a host does to a link's adapter of an entity of a tree: binds the adapter, or its reactor,
/// to none, to another entity of the same type or to the same one; or it takes the adapter off the
/// link.
struct Rebinding {
  enum Call { bindAdapter, bindReactor, remountOffTheLink, unmount, remove };

  Vyx::Ptr<Vyx::Entity> entity;
  Vyx::Ptr<Vyx::Entity> elsewhere;
  Call call = bindAdapter;

  /// All but binding to the same entity close the link.
  bool closes() const { return elsewhere != entity || call > bindReactor; }
  void carryOut(Vyx::Entity::VyxNboAttrLogSa& adapter,
                Vyx::Ptr<Vyx::NboAttrLog::Out const> const& stream) const {
    switch (call) {
    case bindAdapter: return adapter.notifierIs(elsewhere);
    case bindReactor: return reactorOf(*entity, adapter).notifierIs(elsewhere);
    case remountOffTheLink: return adapter.doRemountSelf(Vyx::makePtr<Vyx::NboAttrLog::Out>());
    case unmount: return adapter.doRemountSelf(nullptr);
    case remove: entity->vyxNboAttrLogSaDel(stream); return;
    }
  }
};

/// Makes random changes to any attribute of any entity, as one host would.
class Mutator {
public:
  explicit Mutator(Dice& dice) : dice_(dice) {}

  /// References may lead into this status.
  void knowsOf(Vyx::Ptr<Aaa::Status> status) { statuses_.push_back(std::move(status)); }

  template <class X> void change(X& entity) {
    using Attributes = Aaa::AttributesOf<X>;
    auto const attempt = [&]<class A>(A) {
      if constexpr (Aaa::Notifying<A>)
        change(A{}, entity);
      return Aaa::Notifying<A>;
    };
    auto const anyId = [&] { return Attributes::firstId + int(dice_.below(Attributes::size)); };
    while (!Attributes::withId(anyId(), attempt, [] { return false; })) {
    }
  }

  /// Changes or lets go an account or a session that may have left its status.
  void tendHeldEntities() {
    tend(std::get<0>(held_));
    tend(std::get<1>(held_));
  }

  /// The root or one of its children, with another child of the same attribute, a new root or
  /// none.
  template <class X> Rebinding rebinding(X& root) {
    std::vector<std::vector<Vyx::Ptr<Vyx::Entity>>> groups = {{&root}};
    Aaa::AttributesOf<X>::forEach([&]<class A>(A) {
      std::vector<Vyx::Ptr<Vyx::Entity>> group;
      if constexpr (Aaa::Is<A, Aaa::Kind::Children>)
        for (auto const& entry : A::get(root))
          group.emplace_back(entry.get());
      else if constexpr (Aaa::Owning<A>)
        if (auto const child = A::get(root))
          group.emplace_back(child);
      if (!group.empty())
        groups.push_back(std::move(group));
    });
    std::vector<Vyx::Ptr<Vyx::Entity>> const& group = dice_.among(groups);
    Vyx::Ptr<Vyx::Entity> const entity = dice_.among(group);
    // Binding the adapter is the most common call, and the others take it off the link.
    static constexpr Rebinding::Call calls[] = {
        Rebinding::bindAdapter, Rebinding::bindAdapter, Rebinding::bindAdapter,
        Rebinding::bindReactor, Rebinding::bindReactor, Rebinding::remountOffTheLink,
        Rebinding::unmount,     Rebinding::remove};
    Rebinding::Call const call = dice_.among(calls);
    if (dice_.oneIn(3))
      return {entity, nullptr, call};
    if (entity.get() == &root && dice_.oneIn(2))
      return {entity, make<X>(), call};
    return {entity, dice_.among(group), call};
  }

  template <class X> Vyx::Ptr<X> make() {
    return std::apply([](auto const&... each) { return Vyx::makePtr<X>(each...); }, arguments<X>());
  }

private:
  template <class T> using Held = std::vector<Vyx::Ptr<T>>;

  // Keys and values come from small sets, so that they collide.
  template <class T> T any() {
    if constexpr (std::derived_from<T, Vyx::String8>)
      return std::string(dice_.below(6), 'k');
    else if constexpr (std::same_as<T, Aaa::HostSpec>)
      return {any<Vyx::String8>(), any<std::uint16_t>(), any<std::uint16_t>(), any<L3::VrfName>()};
    else if constexpr (std::same_as<T, Aaa::HostGroupMember>)
      return T(any<Aaa::HostSpec>());
    else if constexpr (std::same_as<T, AaaPlugin::Timeout>)
      return T(1.0 + dice_.below(999));
    else if constexpr (std::same_as<T, bool>)
      return dice_.oneIn(2);
    else if constexpr (std::is_scalar_v<T>)
      return static_cast<T>(dice_.below(7));
    else
      return T(any<std::remove_cvref_t<decltype(T().value())>>());
  }

  /// From empty to several chunks. Each byte tells where it belongs, and in which text.
  Vyx::String8 anyText() {
    static constexpr std::size_t sizes[] = {0,  0,  1, 5, 5,     5,     40,   40,
                                            40, 40, 9, 9, 32731, 32732, 70000};
    std::string text(dice_.among(sizes), static_cast<char>(dice_.below(256)));
    for (std::size_t at = 1; at < text.size(); at += 997)
      text[at] = static_cast<char>(at);
    return text;
  }

  template <class X> Aaa::Arguments<X> arguments() {
    return [&]<class... T>(std::tuple<T...>*) {
      return Aaa::Arguments<X>{any<T>()...};
    }(static_cast<Aaa::Arguments<X>*>(nullptr));
  }

  template <class A> typename A::Key anyKeyOf(A, typename A::Owner const& entity) {
    auto const& members = A::get(entity);
    if (members.empty() || dice_.oneIn(4))
      return any<typename A::Key>();
    return std::next(members.begin(), std::ptrdiff_t(dice_.below(members.size())))->fwkKey();
  }

  /// A member of a status, one that was, one that never was, or none.
  template <class T> Vyx::Ptr<T> anyTarget() {
    using Status = Aaa::Schema<Aaa::Status>;
    using Members =
        std::conditional_t<std::same_as<T, Aaa::Account>, Status::Account, Status::Session>;
    Held<T>& held = std::get<Held<T>>(held_);
    if (!held.empty() && dice_.oneIn(3))
      return dice_.among(held);
    Vyx::Ptr<T> target;
    if (!statuses_.empty() && !dice_.oneIn(5)) {
      Aaa::Status const& status = *dice_.among(statuses_);
      target = Members::get(status, anyKeyOf(Members{}, status));
    } else {
      target = make<T>();
      change(*target);
    }
    if (target && dice_.oneIn(3))
      held.push_back(target);
    return target;
  }

  template <class T> void tend(Held<T>& held) {
    if (held.empty())
      return;
    std::swap(dice_.among(held), held.back());
    if (dice_.oneIn(3))
      held.pop_back();
    else
      change(*Vyx::Ptr<T>(held.back()));
  }

  template <class A> Aaa::Held<A> anyValue() {
    if constexpr (Aaa::Is<A, Aaa::Kind::Text, Aaa::Kind::TextMap>)
      return anyText();
    else if constexpr (Aaa::ModelEntity<typename A::Value>)
      return anyTarget<typename A::Value>();
    else
      return any<typename A::Value>();
  }

  /// Changes the entity that an attribute holds, most of the time.
  template <class Held> bool descend(Held const& held) {
    if constexpr (requires { held->version(); })
      if (held && !dice_.oneIn(3))
        return change(*held), true;
    return false;
  }

  template <Aaa::Owning A> void createChild(A, typename A::Owner& entity) {
    try {
      std::apply([&](auto const&... each) { descend(A::set(entity, each...)); },
                 arguments<typename A::Value>());
    } catch (Vyx::NameInUseException const&) {
      // The account exists with another id.
    }
  }

  template <Aaa::Single A> void change(A attr, typename A::Owner& entity) {
    if (descend(A::get(entity)))
      return;
    if constexpr (Aaa::Is<A, Aaa::Kind::Hidden>)
      A::set(entity, Aaa::Held<A>(A::get(entity).firstIndex(),
                                  A::get(entity).nextIndex() + dice_.below(3)));
    else if constexpr (!Aaa::Owning<A>)
      A::set(entity, anyValue<A>());
    else if (dice_.oneIn(2))
      A::del(entity);
    else
      createChild(attr, entity);
  }

  template <Aaa::Keyed A> void change(A attr, typename A::Owner& entity) {
    typename A::Key const key = anyKeyOf(attr, entity);
    if (descend(A::get(entity, key)))
      return;
    if (dice_.oneIn(3))
      A::del(entity, key);
    else if constexpr (Aaa::Owning<A>)
      createChild(attr, entity);
    else
      put(attr, entity, key, anyValue<A>());
  }

  template <class A>
  void put(A, typename A::Owner& entity, typename A::Key const& key, Aaa::Held<A> const& value) {
    if constexpr (Aaa::Is<A, Aaa::Kind::SelfIndex>) {
      if (value)
        A::set(entity, value);
    } else if constexpr (Aaa::Is<A, Aaa::Kind::Queue>) {
      dice_.oneIn(2) ? A::enq(entity, value) : A::set(entity, key, value);
    } else {
      A::set(entity, key, value);
    }
  }

  Dice& dice_;
  std::vector<Vyx::Ptr<Aaa::Status>> statuses_;
  std::tuple<Held<Aaa::Account>, Held<Aaa::Session>> held_;
};
