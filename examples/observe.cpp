// Configures AAA, logs a user in and out, and prints what two observers hear.
#include <Aaa.h>

#include <iostream>

namespace {

// A hook gets the name but not what happened to it. Looking the name up tells: an entry that is
// found was added, a null one was removed.
struct ConfigObserver : Aaa::Config::NotifieeConst {
  void onLoginMethodList(Vyx::Name name) override {
    std::cout << "login method list " << name
              << (notifier()->loginMethodList(name) ? " added\n" : " removed\n");
  }
  void onDscpValue() override { std::cout << "DSCP is now " << notifier()->dscpValue() << '\n'; }
};

struct LoginObserver : Aaa::Status::NotifieeConst {
  void onPidToSession(std::uint32_t pid) override {
    // The session's account and terminal are read at once, so both must be set before the process
    // is entered.
    if (auto const session = notifier()->pidToSession(pid))
      std::cout << session->account()->userName() << " logged in on " << session->tty()
                << " as process " << pid << '\n';
    else
      std::cout << "process " << pid << " logged out\n";
  }
};

/// The observer hears of changes for as long as the caller keeps it.
template <class Observer> Vyx::Ptr<Observer> observe(Vyx::Ptr<Vyx::Entity> const& entity) {
  auto observer = Vyx::makePtr<Observer>();
  observer->notifierIs(entity);
  observer->isRegisteredNotifieeIs(true);
  return observer;
}

void configure(Aaa::Config& config) {
  auto const console = config.loginMethodListIs("console");
  console->methodIs(Aaa::MethodIndex(0), Aaa::AuthenMethod("local"));

  config.dscpValueIs(46);
  config.dscpValueIs(46); // no change, so nobody hears of it
  try {
    // A DSCP has six bits, so 63 is the greatest. The exception is caught here, and the program
    // goes on to the login.
    config.dscpValueIs(64);
  } catch (Vyx::RangeException const& refusal) {
    std::cout << "refused: " << refusal.what() << '\n';
  }
}

void logInAndOut(Aaa::Status& status) {
  Aaa::SessionId const id(1);
  std::uint32_t const pid = 4711;

  auto const session = status.sessionIs(id);
  session->accountIs(status.accountIs("alice", Aaa::UserId(1000)));
  session->ttyIs("ttyS0");
  session->stateIs(Aaa::established);
  // Comes last, because this is what the observer waits for: by now the session has the account
  // and terminal that it prints.
  status.pidToSessionIs(pid, session);

  // The lookup in the hook now finds nothing, which prints "process 4711 logged out".
  status.pidToSessionDel(pid);
  status.sessionDel(id);
}

} // namespace

int main() {
  auto const config = Aaa::configFactory("config");
  // Nothing reads this variable, but it keeps the observer alive. It must exist before `configure`
  // runs, or the changes would go unheard.
  auto const configObserver = observe<ConfigObserver>(config);
  configure(*config);

  auto const status = Aaa::statusFactory("status");
  auto const loginObserver = observe<LoginObserver>(status);
  logInAndOut(*status);
}
