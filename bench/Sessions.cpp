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

Mirror::Mirror(Vyx::Ptr<Aaa::Status> const& source)
    : active(Link::Options{.side = Link::Side::first}),
      standby(Link::Options{.side = Link::Side::second}) {
  active->publish("status", source, Link::Access::readOnly);
  standby->mirror("status", replica);
  do
    carry(*standby, *active);
  while (carry(*active, *standby));
}
