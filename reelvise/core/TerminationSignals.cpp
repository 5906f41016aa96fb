/*
 * Turns SIGTERM and SIGINT into an orderly exit of the Qt event loop. The handler only writes a
 * byte to a non-blocking pipe. A socket notifier on the pipe's read end drains it, sets the flag
 * that TerminationRequested reports and calls QCoreApplication::exit(0).
 */
#include "core/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {
int wakeFds[2] = {-1, -1};
bool terminationRequested = false;

void onSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here; the event loop does the rest.
  [[maybe_unused]] ssize_t written = write(wakeFds[1], &byte, 1);
}
}  // namespace

void QuitOnTerminationSignals() {
  // A second call, or a failed pipe2, returns before any notifier or handler is installed.
  if (wakeFds[0] >= 0 || pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char byte;
    // The read end is non-blocking, so the loop ends once every queued byte has been read.
    while (read(wakeFds[0], &byte, 1) > 0) {
    }
    terminationRequested = true;
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return terminationRequested; }
