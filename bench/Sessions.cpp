/*
 * Builds and checks the tree that the jobs carry, and runs two links against each other. `fill`
 * and `isFilled` must agree: a string changed in one alone makes the check of any non-empty status
 * fail. `logIn` and `logOut` keep the sessions and the index by process id in step. A `Mirror`
 * publishes its source on one link and drains it into the replica on the other.
 */
#include "Sessions.h"

#include <algorithm>

namespace {

constexpr std::array<std::array<std::string_view, 2>, 3> pairs = {
    {{"priv-lvl", "15"}, {"idletime", "600"}, {"roles", "operator"}}};

void fill(Aaa::Session& session) {
  session.authenMethodIs("group tacacs+");
  session.serviceIs("sshd");
  session.ttyIs("vty17");
  session.remoteHostIs("workstation");
  session.remoteUserIs("alice");
  auto const property = session.propertyIs("group tacacs+");
  for (auto const& [key, value] : pairs)
    property->attrIs(key, value);
}

bool isFilled(Vyx::Ptr<Aaa::Session> const& session) {
  auto const property = session->property(session->authenMethod());
  // Dereferences `property`, so the test for null below must stay to the left of `all_of`.
  auto const isThere = [&](auto const& pair) { return property->attr(pair[0]) == pair[1]; };
  return session->authenMethod() == "group tacacs+" && session->service() == "sshd" &&
         session->tty() == "vty17" && session->remoteHost() == "workstation" &&
         session->remoteUser() == "alice" && property &&
         std::all_of(pairs.begin(), pairs.end(), isThere);
}

} // namespace

Vyx::Ptr<Aaa::Status> statusWithSessions(std::uint32_t count) {
  auto status = Aaa::statusFactory("status");
  for (std::uint32_t number = 0; number < count; ++number)
    fill(*status->sessionIs(Aaa::SessionId(number)));
  return status;
}

bool holdsSessions(Aaa::Status const& status, std::uint32_t count) {
  auto const& sessions = status.session();
  return sessions.size() == count && std::all_of(sessions.begin(), sessions.end(), isFilled);
}

void logIn(Aaa::Status& status, std::uint32_t number) {
  auto const session = status.sessionIs(Aaa::SessionId(number));
  fill(*session);
  status.pidToSessionIs(number, session);
}

void logOut(Aaa::Status& status, std::uint32_t number) {
  status.pidToSessionDel(number);
  status.sessionDel(Aaa::SessionId(number));
}

Mirror::Mirror(Vyx::Ptr<Aaa::Status> const& source)
    : active(Link::Options{.side = Link::Side::first}),
      standby(Link::Options{.side = Link::Side::second}) {
  active->publish("status", source, Link::Access::readOnly);
  standby->mirror("status", replica);
  firstTransferBytes = drain();
}

std::size_t Mirror::drain() {
  std::size_t sent = 0;
  // The 1 only lets the loop start and is never added, since `bytes` is overwritten before the
  // sum. The standby goes first, so that what it has to say reaches the source before the source's
  // output is taken. Passes of 500, 20 and 0 bytes answer 520.
  for (std::size_t bytes = 1; bytes != 0; sent += bytes) {
    carry(*standby, *active);
    bytes = carry(*active, *standby);
  }
  return sent;
}
