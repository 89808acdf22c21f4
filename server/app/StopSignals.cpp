#include "server/app/StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace lobbyd {
namespace {

// A signal handler may only write to a descriptor; the event loop reads it.
int signalPipe[2] = {-1, -1};

void onSignal(int signal) {
  const char byte = char(signal);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void OnStopSignals(QCoreApplication& app, std::function<void()> drain) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app,
                   [&app, drain = std::move(drain), draining = false]() mutable {
                     char byte = 0;
                     if (::read(signalPipe[1], &byte, 1) != 1) return;
                     if (byte == SIGTERM && !draining) {
                       draining = true;
                       return drain();
                     }
                     app.quit();
                   });
  struct sigaction action = {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace lobbyd
