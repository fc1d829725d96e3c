#pragma once

#include <Aaa/Counters.h>
#include <Aaa/Session.h>

namespace Aaa {

/// The root of the live state.
///
/// `userid` and `pidToSession` are indexes: they keep what they name alive, own nothing, and change
/// only through their own operations. Keeping them in step with the collections is up to the
/// caller.
class AAA_API Status : public Vyx::Entity {
public:
  /// An entry of `userid`. Its key is read from the account.
  class VyxUserid final : public Vyx::PtrInterface, public Vyx::HashMember {
  public:
    explicit VyxUserid(Vyx::ValidPtr<Account> account) : account_(std::move(account)) {}

    UserId key() const { return account_->id(); }
    Vyx::Ptr<Account> const& value() const { return account_; }

    UserId fwkKey() const { return key(); }
    void vyxValueIs(Vyx::Ptr<Account> account) { account_ = std::move(account); }

  private:
    Vyx::Ptr<Account> account_;
  };

  explicit Status(Vyx::Name name) : Entity(std::move(name)) {}
  AAA_ENTITY_MEMBERS(Status);

  Children<Account> const& account() const { return read(account_); }
  Vyx::Ptr<Account> account(Vyx::Name const& name) const;
  /// Raises the name-in-use exception if the account exists with another id.
  Vyx::ValidPtr<Account> accountIs(Vyx::Name name, UserId id);
  Vyx::Ptr<Account> accountDel(Vyx::Name name);
  Vyx::Ptr<Account> accountDel(Children<Account>::Iterator& it);
  void accountDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<Account> newAccount(Vyx::Name name, UserId id);
  void accountNotify(Vyx::Name name);

  using UseridIndex = Vyx::HashMap<VyxUserid, UserId, Account>;
  UseridIndex const& userid() const { return read(userid_); }
  Vyx::Ptr<Account> userid(UserId const& id) const;
  Vyx::Ptr<VyxUserid> vyxUserid(UserId id) const { return read(userid_).find(id); }
  /// Files the account under its own id. An empty pointer raises the range exception.
  void useridIs(Vyx::Ptr<Account> const& account);
  Vyx::Ptr<Account> useridDel(UserId id);
  Vyx::Ptr<Account> useridDel(UseridIndex::Iterator& it);
  void useridDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxUserid> newUserid(Vyx::Ptr<Account> const& account);
  void useridNotify(UserId id);

  /// Making a session neither reads nor advances it.
  SessionId nextSessionId() const { return read(nextSessionId_); }
  void nextSessionIdIs(SessionId id);

  Children<Session, SessionId> const& session() const { return read(session_); }
  Vyx::Ptr<Session> session(SessionId const& id) const;
  Vyx::ValidPtr<Session> sessionIs(SessionId id);
  Vyx::Ptr<Session> sessionDel(SessionId id);
  Vyx::Ptr<Session> sessionDel(Children<Session, SessionId>::Iterator& it);
  void sessionDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<Session> newSession(SessionId id);
  void sessionNotify(SessionId id);

  using VyxPidToSession = Vyx::MapEntry<std::uint32_t, Vyx::Ptr<Session>>;
  using PidIndex = Vyx::HashMap<VyxPidToSession, std::uint32_t, Session>;
  PidIndex const& pidToSession() const { return read(pidToSession_); }
  Vyx::Ptr<Session> pidToSession(std::uint32_t const& pid) const;
  /// An empty pointer removes the entry.
  void pidToSessionIs(std::uint32_t pid, Vyx::Ptr<Session> const& session);
  Vyx::Ptr<Session> pidToSessionDel(std::uint32_t pid);
  Vyx::Ptr<Session> pidToSessionDel(PidIndex::Iterator& it);
  void pidToSessionDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxPidToSession> newPidToSession(std::uint32_t pid, Vyx::Ptr<Session> const& session);
  void pidToSessionNotify(std::uint32_t pid);

  Vyx::Ptr<Counters> counters() const;
  Vyx::ValidPtr<Counters> countersIs();
  Vyx::Ptr<Counters> countersDel();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<Counters> newCounters();

  bool reloadStatusAcctGenerated() const { return read(reloadStatusAcctGenerated_); }
  void reloadStatusAcctGeneratedIs(bool generated);

private:
  Children<Account> account_;
  UseridIndex userid_;
  SessionId nextSessionId_{1};
  Children<Session, SessionId> session_;
  PidIndex pidToSession_;
  Vyx::SingleChild<Counters> counters_;
  bool reloadStatusAcctGenerated_ = false;
};

class Status::NotifieeConst : public Vyx::NotifieeConstOf<Status> {
public:
  virtual void onAccount(Vyx::Name) {}
  virtual void onAccountvyxImmediate() {}
  virtual void onAccount() {}
  virtual void onUserid(UserId) {}
  virtual void onUseridvyxImmediate() {}
  virtual void onUserid() {}
  virtual void onNextSessionId() {}
  virtual void onSession(SessionId) {}
  virtual void onSessionvyxImmediate() {}
  virtual void onSession() {}
  virtual void onPidToSession(std::uint32_t) {}
  virtual void onPidToSessionvyxImmediate() {}
  virtual void onPidToSession() {}
  virtual void onCounters() {}
  virtual void onReloadStatusAcctGenerated() {}
};

AAA_API Vyx::Ptr<Status> statusFactory(Vyx::Name name);

} // namespace Aaa
