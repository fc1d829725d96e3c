// Carries the bytes of a link over a stream socket.
#pragma once

#include <Vyx.h>

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <system_error>

/// Waits until the socket is ready, then moves what it can in both directions. Answers false once
/// the connection has ended. It blocks in `poll` alone, so two ends with full buffers cannot lock
/// each other up; a host with an event loop waits for the same events there.
///
/// The exception of a refused record leaves the call. A host that wants to go on calls
/// `link.input({})` until that returns or the link is `closed()`.
inline bool pump(Vyx::NboAttrLog::Link& link, int socket) {
  auto const tryAgain = [] { return errno == EAGAIN || errno == EINTR; };

  std::span<std::byte const> const waiting = link.output();
  pollfd ready{socket, static_cast<short>(waiting.empty() ? POLLIN : POLLIN | POLLOUT), 0};
  if (poll(&ready, 1, -1) < 0 && !tryAgain())
    throw std::system_error(errno, std::generic_category(), "poll");

  if (ready.revents & POLLOUT) {
    ssize_t const sent = send(socket, waiting.data(), waiting.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0)
      return tryAgain();
    link.outputSent(static_cast<std::size_t>(sent));
  }
  if (ready.revents & ~POLLOUT) { // data, the end of it, or an error
    std::array<std::byte, 0x4000> buffer;
    ssize_t const received = recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (received <= 0)
      return received < 0 && tryAgain();
    link.input(std::span(buffer).first(static_cast<std::size_t>(received)));
  }
  return true;
}
