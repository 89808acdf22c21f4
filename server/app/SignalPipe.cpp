/*
 * Carries a signal from its handler into Qt's event loop over a socket pair: onSignal writes the
 * signal number as one byte, and a QSocketNotifier reads it and calls the function given to
 * OnSignals.
 */
#include "server/app/SignalPipe.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace lobbyd {
namespace {

// The write end for each signal; a handler reads only this.
std::array<int, NSIG> writeEnds = [] {
  std::array<int, NSIG> ends{};
  // -1 is no valid descriptor, whereas the 0 of a plain zeroed array would be standard input.
  ends.fill(-1);
  return ends;
}();

void onSignal(int signal) {
  const char byte = char(signal);
  [[maybe_unused]] const ssize_t written = ::write(writeEnds[std::size_t(signal)], &byte, 1);
}

}  // namespace

void OnSignals(QObject& owner, std::initializer_list<int> signalNumbers, std::function<void(int)> handle) {
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const int readEnd = ends[1];
  auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, &owner);
  QObject::connect(notifier, &QSocketNotifier::activated, &owner, [readEnd, handle = std::move(handle)] {
    char byte = 0;
    // One byte is read per activation; the notifier fires again while more are waiting, so signals
    // that arrive close together are handled one by one.
    if (::read(readEnd, &byte, 1) == 1) handle(int(byte));
  });
  struct sigaction action = {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : signalNumbers) {
    // Set before sigaction(), so that a signal arriving at once already finds its descriptor.
    writeEnds[std::size_t(signal)] = ends[0];
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace lobbyd
