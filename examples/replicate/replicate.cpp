// Two processes keep the same AAA state. The active one changes it; the standby mirrors it and
// prints what its observers hear. Their first connection is cut, the state moves on, and over the
// second the standby catches up. The exit status tells whether both ends agree.
//
//   replicate [shell command that starts this program, or another build of it]
#include "describe.h"
#include "pump.h"

#include <Aaa.h>
#include <AaaPlugin.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>

namespace {

using Vyx::NboAttrLog::Link;

/// Each process has one. It outlives the links.
struct State {
  Vyx::Ptr<Aaa::Config> config = Aaa::configFactory("config");
  Vyx::Ptr<AaaPlugin::Config> plugin = AaaPlugin::configFactory("plugin");
  Vyx::Ptr<Aaa::Status> status = Aaa::statusFactory("status");

  std::string description() const {
    auto const of = [](auto& root) { return describe(Vyx::VyxType::genericIf(root.get(), true)); };
    return of(config) + of(plugin) + of(status);
  }
};

void publish(Link& link, State const& state) {
  link.publish("aaa/config", state.config, Link::Access::readOnly);
  link.publish("aaa/plugin", state.plugin, Link::Access::readOnly);
  link.publish("aaa/status", state.status, Link::Access::readOnly);
}

void mirrorUntilCut(State const& replica, int socket) {
  Link link({.side = Link::Side::second, .peerName = "active"});
  link.mirror("aaa/config", replica.config);
  link.mirror("aaa/plugin", replica.plugin);
  link.mirror("aaa/status", replica.status);
  while (pump(link, socket)) {
  }
}

// The standby

struct ConfigObserver : Aaa::Config::NotifieeConst {
  void onHostgroup(Vyx::Name name) override {
    std::cout << "  server group " << name
              << (notifier()->hostgroup(name) ? " added\n" : " removed\n");
  }
  void onDscpValue() override { std::cout << "  DSCP is now " << notifier()->dscpValue() << '\n'; }
};

struct PluginObserver : AaaPlugin::Config::NotifieeConst {
  void onKey() override { std::cout << "  the server key has changed\n"; }
};

// The attributes of a new session arrive after the session itself, so this prints none of them.
struct StatusObserver : Aaa::Status::NotifieeConst {
  void onAccount(Vyx::Name name) override {
    std::cout << "  account " << name << (notifier()->account(name) ? " added\n" : " removed\n");
  }
  void onSession(Aaa::SessionId id) override {
    std::cout << "  session " << id << (notifier()->session(id) ? " began\n" : " ended\n");
  }
};

void printSessions(Aaa::Status const& status) {
  for (auto const& session : status.session())
    std::cout << "  " << session->account()->userName() << " is logged in on " << session->tty()
              << '\n';
}

/// Reads the active end's description of its state from the standard input.
bool runStandby(std::initializer_list<int> sockets) {
  State const replica;
  auto const attach = [](auto observer, auto const& root) {
    observer->notifierIs(root);
    observer->isRegisteredNotifieeIs(true);
    return observer;
  };
  auto const observers = std::tuple(attach(Vyx::makePtr<ConfigObserver>(), replica.config),
                                    attach(Vyx::makePtr<PluginObserver>(), replica.plugin),
                                    attach(Vyx::makePtr<StatusObserver>(), replica.status));
  for (int const socket : sockets) {
    std::cout << "The " << 8 * sizeof(void*) << "-bit standby connects, and hears:\n";
    mirrorUntilCut(replica, socket);
    std::cout << "The connection is cut. In the replica:\n";
    printSessions(*replica.status);
  }
  bool const agree =
      replica.description() == std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::cout << (agree ? "Both ends agree.\n" : "The ends differ.\n");
  return agree;
}

// The active end

void configure(State const& state) {
  auto const group = state.config->hostgroupIs("campus");
  group->groupTypeIs(Aaa::tacacs);
  group->memberEnq(Aaa::HostGroupMember({"tacacs1", 49, 0, L3::VrfName("mgmt")}));
  auto const methods = state.config->defaultLoginMethodListIs("default");
  methods->methodIs(Aaa::MethodIndex(0), Aaa::AuthenMethod("group campus"));
  methods->methodIs(Aaa::MethodIndex(1), Aaa::AuthenMethod("local"));
  state.plugin->keyIs("first secret");
}

Aaa::SessionId logIn(Aaa::Status& status, char const* user, std::uint32_t uid, char const* tty) {
  Aaa::SessionId const id = status.nextSessionId();
  status.nextSessionIdIs(Aaa::SessionId(id.value() + 1));
  auto const session = status.sessionIs(id);
  session->accountIs(status.accountIs(user, Aaa::UserId(uid)));
  session->ttyIs(tty);
  session->stateIs(Aaa::established);
  return id;
}

/// Returns when the standby has been sent every root, and all changes so far.
void flush(Link& link, int socket) {
  while (!link.output().empty() || !link.synced("aaa/config") || !link.synced("aaa/plugin") ||
         !link.synced("aaa/status")) {
    if (link.closed()) // it has unmounted everything, and would wait for ever
      throw std::runtime_error("the link to the standby has closed");
    if (!pump(link, socket))
      throw std::runtime_error("the standby has gone");
  }
}

/// Sends the state and then what `change` does to it, and cuts the connection.
void serve(State const& state, int socket, auto change) {
  Link link({.side = Link::Side::first, .peerName = "standby"});
  publish(link, state);
  flush(link, socket);
  change();
  flush(link, socket);
  close(socket);
}

/// The standby inherits its end, and only that.
struct SocketPair {
  SocketPair() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) < 0 || fcntl(ends[0], F_SETFD, FD_CLOEXEC) < 0)
      throw std::system_error(errno, std::generic_category(), "socketpair");
    active = ends[0];
    standby = ends[1];
  }
  int active;
  int standby;
};

bool runActive(char const* program) {
  SocketPair const first;
  SocketPair const second;
  std::FILE* const standby =
      popen(Vyx::format("%s --standby %d %d", program, first.standby, second.standby).c_str(), "w");
  if (!standby)
    throw std::system_error(errno, std::generic_category(), "popen");
  close(first.standby);
  close(second.standby);

  State const state;
  Aaa::Status& status = *state.status;
  configure(state);
  Aaa::SessionId const alice = logIn(status, "alice", 1000, "ttyS0");
  serve(state, first.active, [&] {
    state.config->dscpValueIs(46);
    logIn(status, "bob", 1001, "vty1");
  });

  // Nobody is listening now.
  state.plugin->keyIs("second secret");
  status.sessionDel(alice);
  Aaa::SessionId const carol = logIn(status, "carol", 1002, "vty2");

  serve(state, second.active, [&] { status.sessionDel(carol); });

  std::fputs(state.description().c_str(), standby);
  return pclose(standby) == 0;
}

} // namespace

int main(int argc, char** argv) try {
  bool const agree = argc == 4 && argv[1] == std::string_view("--standby")
                         ? runStandby({std::stoi(argv[2]), std::stoi(argv[3])})
                         : runActive(argv[argc > 1 ? 1 : 0]);
  return agree ? 0 : 1;
} catch (std::exception const& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
